// Progress reaches storage while play goes on: a new resumable label or a changed milestone is
// saved off the frame loop, so that a killed game resumes where the player was; saves that fail
// (the folder gone, a write that breaks off) are told on the start screen until one succeeds.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "game_process.h"
#include "test_chapter_support.h"
#include "support/temp_folder.h"

namespace mossglen {
namespace {

namespace fs = std::filesystem;
using chaptertest::ChapterFixture;
using chaptertest::Launch;

class ProgressSaves : public ChapterFixture {
 protected:
  // Plays on until the slot file on storage holds the value, waiting real time for the writer.
  bool untilStored(const char* element, const char* name, const std::string& value) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
      if (slotAttr(1, element, name) == value) return true;
      ticks(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }
  // Plays on for a while, giving the writer real time.
  void settle() {
    for (int i = 0; i < 30; ++i) {
      ticks(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  }
  // The notice is set on the start screen, whether or not that shows now.
  bool noticeShown() {
    mg::Node* screen = controller()->startScreen();
    mg::Node* plate = screen->find("save_notice");
    mg::Node* text = screen->find("txt_save_notice");
    EXPECT_TRUE(plate && text);
    return plate && text && plate->visible && text->visible;
  }
  void startAtTheLady() {
    launch(Launch{.goTo = "still4"});
    ok("set attr bug_awakened 1");
    ok("set attr meet_lb 1");
    play();
    runFor(1000);
  }
};

TEST_F(ProgressSaves, ANewLabelAndAChangedMilestoneReachStorageWhilePlayGoesOn) {
  startAtTheLady();
  ok("tap @loc/arr_r");
  ASSERT_TRUE(tickUntil([&] { return get("info goTo") != "still4"; }, 10000));
  const std::string label = get("info goTo");
  EXPECT_TRUE(untilStored("info", "goTo", label)) << "the label " << label << " stayed in memory";
  ok("set attr found_apple 1");
  EXPECT_TRUE(untilStored("scene", "found_apple", "1"));
  EXPECT_EQ(get("paused"), "false");
}

TEST_F(ProgressSaves, FailedSavesShowANoticeOnTheStartScreenUntilOneSucceeds) {
  startAtTheLady();
  EXPECT_FALSE(noticeShown());
  // A write that breaks off, off the frame loop: the notice is set while play goes on.
  mg::Files::failNextWriteAfterTemp(true);
  ok("set attr found_apple 1");
  settle();
  EXPECT_TRUE(noticeShown());
  EXPECT_NE(logged().find("Saving failed"), std::string::npos) << logged();
  EXPECT_NE(logged().find("data1.xml"), std::string::npos) << logged();
  // The folder gone: Back's save fails as well, and the start screen says so.
  fs::rename(dir_ / "storage", dir_ / "away");
  ok("key back");
  ASSERT_EQ(get("paused"), "true");
  EXPECT_TRUE(noticeShown());
  EXPECT_EQ(get("visible main/start_screen/txt_save_notice"), "true");
  // Back again, the next save succeeds and the notice goes.
  fs::rename(dir_ / "away", dir_ / "storage");
  mg::DebugLog::instance().mark();
  ok("tap main/start_screen/butt_play");
  runFor(1500);
  ok("key back");
  ASSERT_EQ(get("paused"), "true");
  EXPECT_FALSE(noticeShown());
  EXPECT_NE(logged().find("Saving works again"), std::string::npos) << logged();
  EXPECT_EQ(slotAttr(1, "scene", "found_apple"), "1");
}

// The whole game killed (as by an out-of-memory kill) right after the ladybug left for a new
// place: the slot on storage resumes there, and it reads as a whole document.
TEST(ProgressSavesProcess, AGameKilledAfterANewLabelResumesThere) {
  mgtest::TempFolder work("killed");
  fs::create_directories(work / "storage");
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((std::string(MG_BINARY_DIR) + "/defaultData.xml").c_str()));
  doc.child("data").child("info").attribute("goTo").set_value("still4");
  auto chapter = doc.child("data").child("scenes").find_child_by_attribute("sceneID", "1_intro");
  for (const char* m : {"bug_awakened", "meet_lb"}) chapter.append_attribute(m) = "1";
  ASSERT_TRUE(doc.save_file((work / "storage" / "data1.xml").c_str(), "  ",
                            pugi::format_default | pugi::format_no_declaration));
  const std::string commands =
      "wait 25\\ntap main/start_screen/butt_play\\nuntil label @loc == still within 30s\\nwait 30\\n"
      "tap @loc/arr_r\\nuntil label @layer != still4 within 30s\\n";
  const std::string cmd = "(printf '" + commands + "'; sleep 20) | SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                          std::string(MG_BINARY_DIR) + "/mossglen --headless --automation --install " +
                          MG_BINARY_DIR + " --storage " + (work / "storage").string() + " > " +
                          (work / "out.txt").string() + " 2>&1 & echo $! > " + (work / "pid").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  pid_t game = 0;
  for (int i = 0; i < 100 && !game; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::string text = gameprocess::readAll(work / "pid");
    if (!text.empty()) game = static_cast<pid_t>(std::stol(text));
  }
  ASSERT_GT(game, 0);
  auto storedGoTo = [&] {
    pugi::xml_document saved;
    if (!saved.load_file((work / "storage" / "data1.xml").c_str())) return std::string("<unreadable>");
    return std::string(saved.child("data").child("info").attribute("goTo").value());
  };
  std::string stored = storedGoTo();
  for (int i = 0; i < 1000 && (stored == "still4" || stored == "<unreadable>"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stored = storedGoTo();
  }
  ::kill(game, SIGKILL);
  // Until it is gone, and with it anything it might still write.
  for (int i = 0; i < 500 && ::kill(game, 0) == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string out = gameprocess::readAll(work / "out.txt");
  EXPECT_EQ(out.find("error"), std::string::npos) << out;
  EXPECT_NE(stored, "still4") << "the new label was not on storage when the game was killed\n" << out;
  EXPECT_NE(stored, "<unreadable>");
  EXPECT_EQ(storedGoTo(), stored);
}

}  // namespace
}  // namespace mossglen
