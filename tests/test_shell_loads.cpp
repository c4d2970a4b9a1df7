// Slots whose state the game cannot follow: a scene id it does not have, and a restart whose
// load fails with a name typed for it.
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;
using apptest::readFile;
using apptest::writeFile;

class ShellLoadsTest : public AppFixture {
 protected:
  std::string defaultDocument() const { return readFile(fs::path(MG_BINARY_DIR) / "defaultData.xml"); }
};

TEST_F(ShellLoadsTest, AnUnknownSceneIdPlaysTheChapterAndIsSavedAsIts) {
  for (const char* bad : {"9_nowhere", "1_2", "start_screen_sounds", ""}) {
    SCOPED_TRACE(std::string("currentScene=") + bad);
    fs::remove_all(storage_);
    std::string doc = defaultDocument();
    auto at = doc.find("currentScene=\"1_intro\"");
    ASSERT_NE(at, std::string::npos);
    doc.replace(at, std::string("currentScene=\"1_intro\"").size(), std::string("currentScene=\"") + bad + "\"");
    writeFile(slotFile(1), doc);
    startLoaded();
    ok("tap main/start_screen/butt_play");
    runFor(2000);
    EXPECT_EQ(get("paused"), "false");
    EXPECT_EQ(get("exists @layer"), "true");  // the chapter, not the start screen's sound scene
    EXPECT_TRUE(logged(std::string("currentScene \"") + bad + "\" is no scene of the game")) << mg::DebugLog::instance().sinceMark();
    EXPECT_NE(slotText(1).find("currentScene=\"1_intro\""), std::string::npos) << slotText(1);
  }
}

TEST_F(ShellLoadsTest, ADocumentWithoutTheChaptersElementGetsOneSoProgressIsKept) {
  writeFile(slotFile(1), "<data><info currentScene=\"1_intro\" goTo=\"still\" playerName=\"Kid\" /><scenes>"
                         "<scene sceneID=\"1_1\" sceneURL=\"data/scene1_1.clip\" /></scenes></data>");
  startLoaded();
  ok("tap main/start_screen/butt_play");
  runFor(2000);
  ASSERT_EQ(get("exists @layer"), "true");
  ok("set attr bug_awakened 1");
  ok("tap @top/butt_back");
  runFor(100);
  std::string doc = slotText(1);
  EXPECT_NE(doc.find("sceneID=\"1_intro\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("bug_awakened=\"1\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("sceneID=\"1_1\""), std::string::npos) << doc;  // the others stay
}

TEST_F(ShellLoadsTest, ARestartWhoseLoadFailsDropsTheTypedName) {
  startLoaded();
  ok("tap main/start_screen/butt_player_settings");
  runFor(500);
  ok("tap main/settings_menu/inner/txt_name");
  for (int i = 0; i < 10; ++i) key(mg::Key::Backspace);
  ok("type Zed");
  ok("tap main/settings_menu/inner/butt_beginning");
  // The default document cannot be found: the restart's load stops without a document.
  fs::path empty = storage_ / "no-install";
  fs::create_directories(empty);
  mg::Files::instance().setInstallDir(empty.string());
  ok("tap main/settings_menu/inner/butt_ok");
  runFor(1000);  // past the panel's fade
  EXPECT_TRUE(logged("file not exist"));
  EXPECT_TRUE(logged("load stopped: the name \"Zed\" is not applied"));
  EXPECT_EQ(game().desiredPlayerName, "");
  mg::Files::instance().setInstallDir(MG_BINARY_DIR);
  // The next slot loads under its own name, and slot 1 keeps its file.
  ok("tap main/start_screen/butt_player_right");
  runFor(800);
  EXPECT_EQ(get("slot"), "2");
  EXPECT_EQ(get("info playerName"), "Player 2");
  EXPECT_NE(slotText(2).find("playerName=\"Player 2\""), std::string::npos);
  EXPECT_NE(slotText(1).find("playerName=\"Player 1\""), std::string::npos);
}

}  // namespace
}  // namespace mossglen
