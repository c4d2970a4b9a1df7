// The program's entry: options, the runtime, the clip library, then the window or headless run.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "platform/node.h"

namespace mg {

struct LaunchOptions {
  bool headless = false;
  bool fullscreen = false;
  int width = 1280, height = 720;
  std::string storageDir;   // "" = the platform's per-user folder
  std::string installDir;   // "" = next to the executable
  std::string device = "desktop";
  std::uint64_t seed = 1;
  std::int64_t nowMs = 0;   // wall clock at start; 0 = the real time
  std::string scriptFile;
  bool automation = false;
  bool help = false;     // --help: the usage on standard output, nothing more
  bool version = false;  // --version: the version on standard output, nothing more
  // --setting NAME=VALUE: replaces a value of the install's settings file for this run.
  std::vector<std::pair<std::string, std::string>> settings;
};

// The screen sizes --size takes, in pixels on each side.
inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 16384;

// The usage text, one option a line.
const char* launchUsage();
// What --version prints; the game sets it before runApplication.
extern std::string applicationVersion;
// "1280x720": both sides whole numbers in range, nothing else in the text.
std::optional<std::pair<int, int>> parseScreenSize(std::string_view text);
// The folders the options name, or the defaults.
std::string resolvedInstallDir(const LaunchOptions& o);
std::string resolvedStorageDir(const LaunchOptions& o);

// Parses the command line; returns false with a message in `error` on bad options.
bool parseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string& error);

// Creates the application root and any game hooks (automation queries and the like).
using RootFactory = std::function<NodePtr(const LaunchOptions&)>;

// Prepares the runtime for the options: device, seed, clock, folders, clip library.
void prepareRuntime(const LaunchOptions& opts);
// Reads art/ of the install directory and checks it against the registered classes; each
// problem is also written as a debug line. Call after registering the clip classes.
std::vector<std::string> loadClipLibrary();
int runApplication(int argc, char** argv, RootFactory makeRoot);

// Set by platform code that a headless run needs before the root exists (screenshots, fonts,
// the sound device); called with the options.
extern std::function<void(const LaunchOptions&)> headlessSetupHook;

// The window loop: the media layer's, through its hook (platform/media_hooks.h).
int runWindow(const LaunchOptions& opts, RootFactory makeRoot);
// The headless run (platform/headless).
int runHeadless(const LaunchOptions& opts, RootFactory makeRoot);

}  // namespace mg
