// The idle nudge in the whole game on the headless runtime: after about 20 s at rest with no
// progress the thing the point needs next glows, once and again after a longer pause, for free;
// a press starts the count again, and nothing glows while the hint hand shows the point.
#include "chapter1/tools/idle_nudge.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

class Nudge : public chaptertest::ChapterFixture {
 protected:
  // Starts at rest at a point, from a save that has reached it.
  void start(const char* goTo, const std::vector<std::pair<std::string, std::string>>& attrs) {
    chaptertest::Launch l;
    l.goTo = goTo;
    launch(l);
    for (auto& [k, v] : attrs) ok("set attr " + k + " " + v);
    play();
    ASSERT_TRUE(tickUntil([] { return get("touch") == "true"; }, 20000));
    mg::DebugLog::instance().mark();
    started_ = now();
  }
  static int nudges(const std::string& line) {
    int n = 0;
    for (size_t at = logged().find(line); at != std::string::npos; at = logged().find(line, at + 1)) ++n;
    return n;
  }
  double since() const { return (now() - started_) / 1000; }
  double started_ = 0;
};

const std::vector<std::pair<std::string, std::string>> kInTheBasket = {
    {"bug_awakened", "1"}, {"meet_lb", "1"}, {"intro", "1"}, {"found_apple", "1"}, {"muse2_pagauta", "1"},
    {"spider_scene2", "1"}};

TEST_F(Nudge, AfterTwentySecondsAtRestTheNextThingGlowsOnceAndAgainLaterForFree) {
  start("krepsys_still", kInTheBasket);
  const std::string left = get("text @top/txt_hints");
  const std::string line = "Idle nudge: @loc/obuolys_butt";
  ASSERT_TRUE(tickUntil([&] { return nudges(line) == 1; }, 30000));
  EXPECT_NEAR(since(), IdleNudge::kFirstMs / 1000, 1.5);
  // The glow: rings round the apple, on the bar, above the place.
  runFor(500);
  mg::Node* glow = mg::Automation::instance().resolve("@top/idle_nudge");
  ASSERT_TRUE(glow);
  ASSERT_GT(glow->numChildren(), 0);
  mg::Rect ring = glow->childAt(0)->bounds(nullptr);
  mg::Rect apple = mg::Automation::instance().resolve("@loc/obuolys_butt")->bounds(nullptr);
  EXPECT_NEAR(ring.x + ring.w / 2, apple.x + apple.w / 2, 2);
  EXPECT_NEAR(ring.y + ring.h / 2, apple.y + apple.h / 2, 2);
  // Again after the longer pause, and then no more.
  ASSERT_TRUE(tickUntil([&] { return nudges(line) == 2; }, 60000));
  EXPECT_NEAR(since(), (IdleNudge::kFirstMs + IdleNudge::kSecondMs) / 1000, 1.5);
  runFor(120000);
  EXPECT_EQ(nudges(line), 2);
  EXPECT_EQ(get("text @top/txt_hints"), left);
  EXPECT_EQ(logged().find("Hint used"), std::string::npos);
}

TEST_F(Nudge, APressStartsTheCountAgainAndTheHandOrTheDialogKeepItAway) {
  start("krepsys_still", kInTheBasket);
  runFor(15000);
  ok("tap-at 540 560");  // the cloth: nothing happens, but the child is there
  runFor(15000);
  EXPECT_EQ(nudges("Idle nudge: "), 0);
  ASSERT_TRUE(tickUntil([&] { return nudges("Idle nudge: ") == 1; }, 8000));
  // While the dialog is open no glow comes, however long.
  ok("tap @top/butt_hint");
  runFor(80000);
  EXPECT_EQ(nudges("Idle nudge: "), 1);
}

TEST_F(Nudge, ATimedTapGlowsAtItsMoment) {
  // The karate beetle's place with the flies gone and the key taken back: at point 11 the stone
  // must be met, so the middle dandelion glows as a stone comes.
  start("still8", {{"bug_awakened", "1"}, {"meet_lb", "1"}, {"intro", "1"}, {"found_apple", "1"},
                   {"muse2_pagauta", "1"}, {"spider_scene2", "1"}, {"obuolys", "1"}, {"still4_ji_obuolys", "1"},
                   {"tree_cargo", "1"}, {"gear", "1"}, {"found_key", "1"}, {"katapultas_box_flag2", "0"}});
  ASSERT_TRUE(tickUntil([&] { return nudges("Idle nudge: @loc/piene_st8_1/piene/b1") == 1; }, 80000)) << logged();
  EXPECT_EQ(get("label @loc/still8_akmuo"), "start");
}

}  // namespace
}  // namespace mossglen
