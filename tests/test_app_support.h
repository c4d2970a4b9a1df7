// Shared by the shell's tests: the real game (application root, game controller, start screen)
// on a fresh headless runtime, with the built install folder and a temporary storage folder.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/app_settings.h"
#include "app/application_root.h"
#include "app/game_setup.h"
#include "menus/game_controller.h"
#include "menus/settings_menu.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/automation.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings_store.h"
#include "platform/sound_device.h"
#include "platform/text.h"
#include "support/temp_folder.h"

namespace mossglen {
namespace fs = std::filesystem;
}

namespace mossglen::apptest {

inline std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

inline void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class AppFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    storage_.make("app");
  }
  void TearDown() override {
    mg::SoundDevice::instance().stopAll();
    mg::Runtime::instance().reset();
    mg::SettingsStore::closeAll();
    mg::Automation::instance().reset();
    mg::DebugLog::instance().setEcho(true);
  }

  // A fresh runtime with the real game on its stage (the first frame has run; init comes at 600 ms).
  void start(mg::DeviceProfile profile = mg::DeviceProfile::desktop(), mg::Point stage = {1280, 720},
             std::int64_t wallMs = 1'800'000'000'000) {
    auto& rt = mg::Runtime::instance();
    rt.reset(1, wallMs, profile);
    rt.setStageSize(stage);
    mg::Files::instance().setInstallDir(MG_BINARY_DIR);
    mg::Files::instance().setStorageDir(storage_.string());
    mg::SettingsStore::closeAll();
    mg::Automation::instance().reset();
    mg::Services::instance().reset();
    mg::Globals::instance().reset();
    mg::SoundDevice::instance().stopAll();
    mg::openSoundDevice(false);
    mg::DebugLog::instance().setEcho(false);
    mark();
    mg::LaunchOptions opts;
    opts.headless = true;
    opts.device = profile.name;
    opts.settings = settings_;
    root_ = mg::Runtime::instance().stage().addChild(createApplication(opts));
  }
  // Starts and runs past init and the first load.
  void startLoaded(mg::DeviceProfile profile = mg::DeviceProfile::desktop()) {
    start(profile);
    runFor(700);
  }

  ApplicationRoot& root() const { return *dynamic_cast<ApplicationRoot*>(root_); }
  GameController& game() const { return *root().main(); }
  SettingsMenu& panel() const { return *game().settingsMenu(); }
  mg::Clip& inner() const { return *panel().inner(); }
  mg::Node* node(const std::string& path) const { return mg::Automation::instance().resolve(path); }

  static void tick(int n = 1) { mg::Runtime::instance().runTicks(n); }
  static void runFor(double ms) { mg::Runtime::instance().runFor(ms); }
  static double now() { return mg::Runtime::instance().now(); }
  static std::string run(const std::string& line) { return mg::Automation::instance().execute(line); }
  // Runs an automation line and fails the test when it answers an error.
  static void ok(const std::string& line) {
    std::string a = run(line);
    ASSERT_EQ(a.rfind("ok", 0), 0u) << line << " -> " << a;
  }
  static std::string get(const std::string& query) {
    std::string a = run("get " + query);
    return a.rfind("ok ", 0) == 0 ? a.substr(3) : a == "ok" ? "" : "<" + a + ">";
  }
  static void mark() { mg::DebugLog::instance().mark(); }
  static bool logged(const std::string& text) {
    return mg::DebugLog::instance().sinceMark().find(text) != std::string::npos;
  }
  static void key(mg::Key k) {
    mg::InputEvent e{mg::InputEvent::Kind::Key};
    e.key = k;
    mg::Runtime::instance().input().post(e);
    tick();
  }

  fs::path slotFile(int n) const { return storage_ / ("data" + std::to_string(n) + ".xml"); }
  std::string slotText(int n) const { return readFile(slotFile(n)); }
  // The analytics events sent so far, by name.
  static int eventsNamed(const std::string& name) {
    int n = 0;
    if (auto a = mg::Services::instance().lastAnalytics())
      for (auto& r : a->records())
        if (r.what == "event" && r.name == name) ++n;
    return n;
  }

  mgtest::TempFolder storage_;
  mg::Node* root_ = nullptr;
  // Values of settings.ini replaced for the runs of this test (as --setting does).
  std::vector<std::pair<std::string, std::string>> settings_;
};

}  // namespace mossglen::apptest
