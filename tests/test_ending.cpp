// The ending in the whole game: the end scene in the basket (end_movie, touch off, hearts, the
// hand-over to the basket outside), the films after it up to the closing text, whose button is
// dead until touch opens at the third film's frame 880 and then asks the parental gate; and the
// finale's places and films left through the app's background on the phone, which must never
// leave the player stuck.
#include "app/progress.h"
#include "chapter1/basket/krepsys_end.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

class Ending : public ChapterFixture {
 protected:
  bool reach(const std::string& label, double ms) {
    return tickUntil([&] { return layer() && layer()->currentLabel() == label; }, ms);
  }
  bool touchOn() { return get("touch") == "true"; }
};

TEST_F(Ending, TheEndScenePlaysWithTouchOffAndTheFilmsRunToTheClosingText) {
  launch(Launch{.goTo = "krepsys_end"});
  play();
  ASSERT_EQ(layer()->currentLabel(), "krepsys_end");
  EXPECT_EQ(get("attr end_movie"), "1");
  EXPECT_EQ(get("info goTo"), "krepsys_end");
  EXPECT_FALSE(touchOn());
  auto* scene = dynamic_cast<KrepsysInsideEnd*>(layer()->find("krepsys/end_scene"));
  ASSERT_TRUE(scene);
  ASSERT_TRUE(tickUntil([&] { return scene->currentFrame() >= 420; }, 30000));
  EXPECT_FALSE(scene->stars().empty());  // the hearts spring from frame 400
  ASSERT_TRUE(reach("is_krepsio_end", 10000));
  EXPECT_FALSE(layer()->find("krepsys"));  // the room went with its scene
  for (const char* label : {"is_krepsio2_end", "end_movie", "end_movie2", "end_movie3"}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(reach(label, 90000));
    EXPECT_FALSE(touchOn());
  }
  EXPECT_EQ(get("info goTo"), "krepsys_end");  // no label after the end scene is saved
  auto* last = dynamic_cast<EndMc3*>(layer()->shownClip());
  ASSERT_TRUE(last);
  ASSERT_TRUE(tickUntil([&] { return last->find("end_text/btn1") != nullptr; }, 40000));
  mg::DebugLog::instance().mark();
  ok("tap @loc/end_text/btn1");
  EXPECT_EQ(logged().find("parental gate"), std::string::npos) << "the button answered while touch was off";
  ASSERT_TRUE(tickUntil([&] { return touchOn(); }, 10000));
  EXPECT_GE(last->currentFrame(), EndMc3::kTouchBack);
  ok("tap @loc/end_text/btn1");
  EXPECT_NE(logged().find("parental gate"), std::string::npos) << logged();
  runFor(3000);
  EXPECT_EQ(last->currentFrame(), 915);  // it rests on the closing text
}

// The apple taken straight to the stump: the lady's film never played. The finished chapter is
// still the last hint point, and going to the background schedules no reminder about her apple.
TEST_F(Ending, AChapterFinishedWithoutTheLadysAppleEndsOnTheLastHintPoint) {
  launch(Launch{.device = "phone", .goTo = "krepsys_end"});
  for (Attr m : kMilestones)
    if (m != Attr::still4_ji_obuolys && m != Attr::end_movie) ok(std::string("set attr ") + name(m) + " 1");
  play();
  ASSERT_TRUE(reach("end_movie3", 240000));
  ASSERT_TRUE(tickUntil([&] { return touchOn(); }, 60000));
  EXPECT_EQ(get("attr still4_ji_obuolys"), "");
  EXPECT_EQ(get("attr hbCurrentID"), "16");
  EXPECT_EQ(get("info hintID"), "16");
  EXPECT_EQ(get("info notification_hint1"), "");
  ok("app deactivate");
  EXPECT_EQ(get("notifications"), "");
}

// A place or film of the finale, left through the background and played on.
struct LeaveRow {
  const char* label;                // the saved label the game starts at
  std::vector<const char*> before;  // taps (automation lines) before leaving
  double leaveAfterMs;
};

TEST_F(Ending, LeavingTheAppAtAnySavedLabelOfTheFinaleNeverStrandsThePlayer) {
  const LeaveRow rows[] = {
      {"still5",        {},                                   1500},
      {"still5_from_r", {},                                   300},
      {"still5_from_l", {},                                   300},
      {"still8",        {},                                   1500},
      {"still8",        {"tap @loc/muses/muse2"},             2000},  // during the fly's chase
      {"still8_from_l", {},                                   300},
      {"still8_from_r", {},                                   300},
      {"still9",        {},                                   1500},
      {"still9_from_r", {},                                   300},
      {"krepsys_end",   {},                                   3000},
  };
  for (const LeaveRow& row : rows) {
    SCOPED_TRACE(row.label);
    launch(Launch{.device = "phone", .goTo = row.label});
    if (std::string(row.label) == "still5") ok("set attr still5_apple 1");
    play();
    runFor(800);
    for (const char* line : row.before) ok(line);
    runFor(row.leaveAfterMs);
    ok("app deactivate");
    runFor(1000);
    ok("app activate");
    runFor(1500);
    if (!layer() || !layer()->shownClip()) play();
    // Played on, the game comes to rest where the player can tap again.
    const double within = std::string(row.label) == "krepsys_end" ? 240000 : 20000;
    ASSERT_TRUE(tickUntil([&] { return layer() && touchOn(); }, within)) << "stuck at " << (layer() ? layer()->currentLabel() : "");
    if (std::string(row.label) == "krepsys_end") EXPECT_EQ(layer()->currentLabel(), "end_movie3");
    else EXPECT_NE(get("info goTo"), "");
    TearDown();
  }
}

}  // namespace
}  // namespace mossglen
