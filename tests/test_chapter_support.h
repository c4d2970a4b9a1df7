// Shared by the chapter tests: the whole game in this process on the headless runtime, with the
// built install folder (art, sounds, the default document) and a fresh storage folder per test;
// a slot file can be written before the start, as a player who left the chapter would have it.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "app/game_setup.h"
#include "chapter1/frame/chapter_automation.h"
#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/scene1_intro.h"
#include "menus/game_controller.h"
#include "platform/app_main.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/automation.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/sound_device.h"
#include "sound/sound_manager.h"
#include "support/temp_folder.h"

namespace mossglen::chaptertest {

struct Launch {
  std::string device = "desktop";
  int width = 1280, height = 720;
  std::string goTo;  // written into the slot file before the start ("" = a new player)
  std::string installDir = MG_BINARY_DIR;
};

class ChapterFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    mg::SoundDevice::instance().stopAll();
    mg::Runtime::instance().reset();
    mg::SettingsStore::closeAll();
    mg::DebugLog::instance().setEcho(true);
  }

  // Starts the game on the start screen with a loaded slot 1.
  void launch(const Launch& l = {}) {
    // A game launched before in this test ends first: its saves still being written finish
    // before its folder goes.
    mg::Runtime::instance().reset();
    dir_.make("chapter");
    std::filesystem::create_directories(dir_ / "storage");
    if (!l.goTo.empty()) writeSlot(1, l.goTo);

    mg::LaunchOptions opts;
    opts.headless = true;
    opts.device = l.device;
    opts.width = l.width;
    opts.height = l.height;
    opts.installDir = l.installDir;
    opts.storageDir = (dir_ / "storage").string();
    opts.nowMs = 1'800'000'000'000;
    mg::SettingsStore::closeAll();
    mg::prepareRuntime(opts);
    mg::Automation::instance().reset();
    mg::Globals::instance().reset();
    mg::openSoundDevice(false);
    mg::DebugLog::instance().setEcho(false);
    auto root = createApplication(opts);
    ASSERT_TRUE(root);
    mg::Runtime::instance().stage().addChild(root);
    ASSERT_TRUE(tickUntil([&] { return controller() && controller()->infoNode; }, 5000)) << "no document loaded";
    mg::DebugLog::instance().mark();
  }

  // A slot file made from the default document with the given resume label.
  void writeSlot(int slot, const std::string& goTo) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((std::string(MG_BINARY_DIR) + "/defaultData.xml").c_str()));
    auto info = doc.child("data").child("info");
    info.attribute("goTo").set_value(goTo.c_str());
    info.attribute("playerName").set_value("Tester");
    ASSERT_TRUE(doc.save_file((dir_ / "storage" / ("data" + std::to_string(slot) + ".xml")).c_str(), "  ",
                              pugi::format_default | pugi::format_no_declaration));
  }

  // The slot file as it is on storage now.
  std::string slotAttr(int slot, const char* element, const char* name) {
    pugi::xml_document doc;
    if (!doc.load_file((dir_ / "storage" / ("data" + std::to_string(slot) + ".xml")).c_str())) return "<no file>";
    auto data = doc.child("data");
    pugi::xml_node n = std::string(element) == "info" ? data.child("info")
                                                     : data.child("scenes").find_child_by_attribute("sceneID", "1_intro");
    return n.attribute(name).value();
  }

  // Taps Play and waits until the chapter shows its first location.
  void play() {
    ok("tap main/start_screen/butt_play");
    ASSERT_TRUE(tickUntil([&] { return layer() && layer()->currentFrame() > 1; }, 10000)) << "the chapter did not start";
    runFor(300);  // the start screen's own hiding after Play is over
  }

  static bool tickUntil(const std::function<bool()>& done, double withinMs) {
    auto& rt = mg::Runtime::instance();
    double end = rt.now() + withinMs;
    while (!done()) {
      if (rt.now() > end) return false;
      rt.tick();
    }
    return true;
  }
  static void ticks(int n) { mg::Runtime::instance().runTicks(n); }
  static void runFor(double ms) { mg::Runtime::instance().runFor(ms); }
  static double now() { return mg::Runtime::instance().now(); }

  // Runs an automation line and expects "ok"; returns the value after "ok ".
  static std::string ok(const std::string& line) {
    std::string a = mg::Automation::instance().execute(line);
    EXPECT_EQ(a.rfind("ok", 0), 0u) << line << " -> " << a;
    return a.size() > 3 ? a.substr(3) : "";
  }
  static std::string get(const std::string& query) { return ok("get " + query); }

  static GameController* controller() {
    mg::Node* app = mg::Automation::instance().root();
    return app ? app->childAs<GameController>("main") : nullptr;
  }
  static ChapterRoot* chapter() { return playingChapter(); }
  static LayerMain* layer() { return chapter() ? chapter()->layerMain() : nullptr; }
  static SoundManager& sounds() { return controller()->sounds(); }
  static std::string logged() { return mg::DebugLog::instance().sinceMark(); }

  mgtest::TempFolder dir_;
};

}  // namespace mossglen::chaptertest
