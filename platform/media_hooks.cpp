// The core's entries into the media layer, each through its hook, and what each does when no
// media layer has installed itself.
#include "platform/media_hooks.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/automation.h"
#include "platform/debug_log.h"
#include "platform/paths.h"
#include "platform/render_service.h"
#include "platform/sound_device.h"

namespace mg {

// Hands out the process's one table of hooks, which the functions below consult at each call, so a
// hook set later takes effect from the next call. An unset hook leads to a fallback: a plain
// folder, silence, a null picture, an error text or a failing exit status. The table has no lock,
// so the hooks should be set at start-up, before worker threads read them.
MediaHooks& mediaHooks() {
  static MediaHooks hooks;
  return hooks;
}

// The link in /proc names the running program on Linux; where it cannot be read, the current
// folder "." is used.
std::string executableDir() {
  if (mediaHooks().executableDir) return mediaHooks().executableDir();
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec || exe.parent_path().empty() ? "." : exe.parent_path().string();
}

std::string defaultStorageDir() {
  return mediaHooks().defaultStorageDir ? mediaHooks().defaultStorageDir() : "./storage";
}

std::int64_t realWallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

bool displayAvailable() { return mediaHooks().displayAvailable && mediaHooks().displayAvailable(); }

void openSoundDevice(bool realOutput) {
  if (mediaHooks().openSoundDevice) return mediaHooks().openSoundDevice(realOutput);
  // Nothing to play through: the same bookkeeping over silence.
  SoundDevice::instance().open(makeNullSoundOutput(32), !realOutput);
}

bool installTextMeasurer(const std::string& installDir) {
  if (mediaHooks().installTextMeasurer) return mediaHooks().installTextMeasurer(installDir);
  debugLog("no fonts without a media layer: text sizes are estimated");
  return false;
}

// Copies the hook as it is now, so the media layer must be installed first. Without one, the
// automation's own handler stays.
void installHeadlessScreenshots() {
  if (mediaHooks().screenshot) Automation::instance().screenshot = mediaHooks().screenshot;
}

// Null without a media layer, so callers must test the result.
std::shared_ptr<Picture> paintToPicture(Node& node, double scale, int w, int h) {
  return mediaHooks().paintToPicture ? mediaHooks().paintToPicture(node, scale, w, h) : nullptr;
}

namespace {
bool gPicturesWatched = true;
}  // namespace

void setPicturesWatched(bool watched) { gPicturesWatched = watched; }
bool picturesWatched() { return gPicturesWatched; }

std::string savePicturePng(const Picture& picture, const std::string& file) {
  return mediaHooks().savePicturePng ? mediaHooks().savePicturePng(picture, file)
                                     : "cannot write " + file + ": no media layer to write pictures";
}

// The 1 is meant as the program's exit status.
int runWindow(const LaunchOptions& opts, RootFactory makeRoot) {
  if (mediaHooks().runWindow) return mediaHooks().runWindow(opts, std::move(makeRoot));
  std::cerr << "mossglen: this program has no window; run it with --headless\n";
  return 1;
}

}  // namespace mg
