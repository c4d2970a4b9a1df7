// The signs of the timed taps: each shows exactly while its tap works, so a child who taps when
// it shows succeeds. The spider waits with a tapping foot while a tap on the flies is caught;
// rings pulse on its back while the scare works and on the stump's apple while the startled
// beetle is away; a badge at the edge announces the catapult's stone from before the shot until
// it flies in.
#include <string>

#include "chapter1/basket/krepsys_inside.h"
#include "chapter1/basket/still5.h"
#include "chapter1/basket/voras_mc1.h"
#include "chapter1/machines/stones.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

TEST(TimedCueRules, TheSpiderWaitsOnlyInPassesFromWhichTheFlyFilmStillFindsItLingering) {
  struct Row {
    int pass;
    bool waits;
  };
  // 163 ticks from the tap to the test; 14 ticks a pass; 2 frames after the loop still count.
  for (Row r : {Row{0, true}, Row{10, true}, Row{17, true}, Row{18, false}, Row{29, false}}) {
    EXPECT_EQ(VorasMc1::catchWaits(r.pass), r.waits) << r.pass;
    // Tapped at the last tick of the pass, the test comes this many ticks after the spider's
    // last lingering frame (negative: in time).
    const int late = VorasMc1::kCatchTestDelay - ((VorasMc1::kLoopPasses - r.pass) * VorasMc1::kPassTicks + 2);
    EXPECT_EQ(late <= 0, r.waits) << r.pass;
  }
  for (int f : {1099, 1231, 1290}) EXPECT_FALSE(VorasMc1::scareWorks(f)) << f;
  for (int f : {1100, 1165, 1230}) EXPECT_TRUE(VorasMc1::scareWorks(f)) << f;
}

class TimedCues : public ChapterFixture {
 protected:
  void startAt(const std::string& goTo, std::initializer_list<std::pair<const char*, const char*>> attrs = {}) {
    launch(Launch{.goTo = goTo});
    for (auto& [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
  }
  mg::Clip* part(const char* name) const { return layer()->shownClip()->childAs<mg::Clip>(name); }
  bool shows(const char* cue) const {
    mg::Node* c = layer()->shownClip()->child(cue);
    return c && c->visible;
  }
  bool runTo(mg::Clip* clip, int frame, double withinMs = 60000) {
    mg::NodeRef ref(clip);
    return tickUntil([&] { return !ref || clip->currentFrame() >= frame; }, withinMs) && ref;
  }
};

// Taps on the flies at moments through the spider's wait after the lure: every tap made while it
// waits with its tapping foot is caught, and it waits for most of the time a tap can be caught.
TEST_F(TimedCues, EveryTapOnTheFliesWhileTheSpiderTapsItsFootIsCaught) {
  double lastWait = -1;
  for (double delay : {0.0, 3000.0, 6000.0, 8000.0, 8300.0, 8600.0, 9000.0}) {
    SCOPED_TRACE(delay);
    startAt("krepsys_still");
    ok("tap @loc/spider_butt1");
    auto* spider = part("spider_mc1");
    ASSERT_TRUE(runTo(spider, 276));
    runFor(delay);
    const bool waits = get("label @loc/spider_mc1/spider") == "wait";
    if (waits) lastWait = delay;
    ok("tap @loc/muses_butt");
    ASSERT_TRUE(runTo(part("muses_mc1"), VorasMc1::kCatchTestFrame + 1));
    const bool caught = spider->currentLabel() == "catch";
    if (waits) {
      EXPECT_TRUE(caught);
    }
    TearDown();
  }
  EXPECT_GE(lastWait, 8000);
}

TEST_F(TimedCues, TheRingsOnTheSpidersBackShowExactlyWhileTheScareWorks) {
  for (int f : {1099, 1100, 1165, 1230, 1231}) {
    SCOPED_TRACE(f);
    startAt("krepsys_still", {{"muse2_pagauta", "1"}});
    auto* spider = part("spider_mc1");
    spider->gotoAndStop(f);
    ticks(1);
    const bool cue = shows("scare_cue");
    EXPECT_EQ(cue, VorasMc1::scareWorks(f));
    if (cue) {
      // Over the spider's body, where the tap goes.
      mg::Node* body = spider->find("spider/kunas");
      mg::Rect b = body->bounds(layer()->shownClip());
      mg::Node* c = layer()->shownClip()->child("scare_cue");
      EXPECT_NEAR(c->x, b.x + b.w / 2, 1);
      EXPECT_NEAR(c->y, b.y + b.h / 2, 1);
      EXPECT_FALSE(c->mouseEnabled);
    }
    ok("tap @loc/spider_butt2");
    EXPECT_EQ(get("label @loc") == "hide", cue);
    // The scare film hides the room's rest: the sign goes with it.
    ticks(1);
    EXPECT_FALSE(shows("scare_cue"));
    TearDown();
  }
}

TEST_F(TimedCues, TheRingsOnTheStumpsAppleShowExactlyWhileTheStartledBeetleIsAway) {
  struct Row {
    bool beetle;
    int frame;
    bool cue, takes;
  };
  for (Row r : {Row{true, 300, false, false}, Row{true, 677, false, false}, Row{true, 678, true, true},
                Row{true, 750, true, true}, Row{true, 751, false, false}, Row{false, 1, false, true}}) {
    SCOPED_TRACE(std::to_string(r.beetle) + " " + std::to_string(r.frame));
    startAt("still5", {{"still5_apple", "1"}, {"still5_elniavabalis", r.beetle ? "1" : "0"}, {"tree_kablys", "3"}});
    ASSERT_TRUE(tickUntil([&] { return get("touch") == "true"; }, 3000));
    if (r.beetle) part("vabalas")->gotoAndStop(r.frame);
    ticks(1);
    EXPECT_EQ(shows("take_cue"), r.cue);
    ok("tap @loc/apple_stand/apple_butt");
    // A take closes touch at once; a guarded apple only frightens the ladybug.
    EXPECT_EQ(get("touch") == "false", r.takes);
    TearDown();
  }
}

TEST_F(TimedCues, TheStonesBadgeAnnouncesItFromBeforeTheShotUntilItFliesIn) {
  // No flag in the direction holes: the weak shot comes to the karate beetle's place.
  startAt("still8", {{"gear", "1"}, {"katapultas_box_flag2", "0"}});
  auto* stone = dynamic_cast<StoneClip*>(part("still8_akmuo"));
  ASSERT_TRUE(stone);
  stone->gotoAndPlay(500);
  ticks(1);
  EXPECT_FALSE(shows("stone_cue"));
  ASSERT_TRUE(runTo(stone, 507));
  ticks(1);
  EXPECT_TRUE(shows("stone_cue"));
  mg::Node* badge = layer()->shownClip()->child("stone_cue");
  EXPECT_EQ(badge->x, 80);
  EXPECT_EQ(stone->comingFlight(), std::optional<std::string>("s1p1"));
  // Through the shot and its delay, until the stone itself flies in.
  ASSERT_TRUE(tickUntil([&] { return stone->currentLabel() == "start"; }, 3000));
  ticks(10);
  EXPECT_TRUE(shows("stone_cue"));
  ASSERT_TRUE(tickUntil([&] { return stone->currentLabel() == "s1p1"; }, 3000));
  ticks(1);
  EXPECT_FALSE(shows("stone_cue"));
  TearDown();
  // Aimed at the stump: the stone never comes here, and nothing announces it.
  startAt("still8", {{"gear", "1"}, {"katapultas_box_flag2", "0"}, {"katapultas_box_flag3", "1"}});
  stone = dynamic_cast<StoneClip*>(part("still8_akmuo"));
  stone->gotoAndPlay(510);
  // Through the end of the wait and the shot, heard here too, into the next wait.
  for (int t = 0; t < 60; ++t) {
    ticks(1);
    EXPECT_FALSE(shows("stone_cue")) << stone->currentFrame();
  }
  EXPECT_EQ(stone->currentLabel(), "delay");
}

}  // namespace
}  // namespace mossglen
