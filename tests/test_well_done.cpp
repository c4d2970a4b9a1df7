// The well-done of a milestone: which milestones count as reached through play (not those of a
// loaded save, nor those set from outside, and each only once), and what the child sees when one
// is: the burst where it happened, the ladybug's happy hop, the debug line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/progress.h"
#include "chapter1/frame/milestone_watch.h"
#include "chapter1/tools/well_done.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

TEST(MilestoneWatchTest, OnlyMilestonesThatTurnDoneAfterTheFirstLookAreNewsAndEachOnlyOnce) {
  std::set<Attr> done{Attr::bug_awakened, Attr::meet_lb};
  auto isDone = [&done](Attr a) { return done.count(a) > 0; };
  MilestoneWatch watch;
  struct Step {
    const char* what;
    std::set<Attr> add, remove;
    std::vector<Attr> news;
  };
  const Step steps[] = {
      {"the first look takes the loaded save as known", {}, {}, {}},
      {"a milestone reached", {Attr::found_apple}, {}, {Attr::found_apple}},
      {"nothing changed", {}, {}, {}},
      {"undone by the puzzle", {}, {Attr::found_apple}, {}},
      {"and reached again", {Attr::found_apple}, {}, {}},
      {"two in one tick, in ladder order", {Attr::gear, Attr::tree_cargo}, {}, {Attr::tree_cargo, Attr::gear}},
      {"an attribute that is no milestone", {Attr::muse1_pagauta, Attr::intro}, {}, {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    for (Attr a : s.add) done.insert(a);
    for (Attr a : s.remove) done.erase(a);
    EXPECT_EQ(watch.news(isDone), s.news);
  }
  // Set from outside and accepted: no news, then or later.
  done.insert(Attr::found_key);
  watch.accept(isDone);
  EXPECT_TRUE(watch.news(isDone).empty());
  done.insert(Attr::end_movie);
  EXPECT_EQ(watch.news(isDone), std::vector<Attr>{Attr::end_movie});
}

TEST(MilestoneWatchTest, EveryMilestoneHasASpotForItsBurst) {
  for (Attr m : kMilestones) {
    const WellDoneSpot* spot = wellDoneSpot(m);
    ASSERT_TRUE(spot) << name(m);
    EXPECT_EQ(spot->milestone, m);
  }
  EXPECT_EQ(wellDoneSpot(Attr::intro), nullptr);
}

class WellDoneTest : public ChapterFixture {
 protected:
  Progress record() const { return Progress(controller()->getSceneNode("1_intro")); }
  std::vector<mg::Node*> bursts() const {
    std::vector<mg::Node*> out;
    for (auto& c : layer()->children())
      if (c->className == "well_done_burst") out.push_back(c.get());
    return out;
  }
  bool chiming() const {
    for (const auto& k : sounds().keysPlaying())
      if (k.rfind("milestone_chime", 0) == 0) return true;
    return false;
  }
  static int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(WellDoneTest, AMilestoneReachedInPlayBurstsWhereItHappenedAndTheLadybugHopsAndComesBack) {
  launch({.goTo = "still8"});
  play();
  ASSERT_EQ(get("label @loc"), "still");
  const std::string rest = get("label @loc/lb/lb");
  mg::DebugLog::instance().mark();
  // The key found, as the location's own code records it.
  record().set(Attr::found_key, 1);
  ticks(1);
  EXPECT_EQ(count(logged(), "Milestone reached: found_key"), 1) << logged();
  auto b = bursts();
  ASSERT_EQ(b.size(), 1u);
  // At the key in the grass, inside the play band.
  mg::Node* key = layer()->find(layer()->shownClip()->name + "/raktas_butt");
  ASSERT_TRUE(key);
  mg::Rect k = key->bounds(layer());
  EXPECT_NEAR(b[0]->x, std::clamp(k.x + k.w / 2, 110.0, 970.0), 1);
  EXPECT_NEAR(b[0]->y, std::clamp(k.y + k.h / 2, 190.0, 430.0), 1);
  EXPECT_FALSE(b[0]->mouseEnabled);
  EXPECT_EQ(get("label @loc/lb/lb"), "priekis_happy");
  EXPECT_TRUE(chiming());
  runFor(1500);
  EXPECT_EQ(get("label @loc/lb/lb"), rest);
  EXPECT_TRUE(bursts().empty());
  // Undone and done again: once is enough.
  record().set(Attr::found_key, 0);
  ticks(2);
  record().set(Attr::found_key, 1);
  ticks(2);
  EXPECT_EQ(count(logged(), "Milestone reached:"), 1) << logged();
}

TEST_F(WellDoneTest, MilestonesOfALoadedSaveOrSetFromOutsideAreNoWellDone) {
  launch({.goTo = "still8"});
  // The record as a save brings it: every milestone up to the karate beetle's flies done.
  for (size_t i = 0; i < 10; ++i) record().set(kMilestones[i], 1);
  play();
  runFor(2000);
  EXPECT_EQ(logged().find("Milestone reached"), std::string::npos) << logged();
  EXPECT_TRUE(bursts().empty());
  ok("set attr still8_muses_out 1");
  runFor(500);
  EXPECT_EQ(logged().find("Milestone reached"), std::string::npos) << logged();
  EXPECT_NE(get("label @loc/lb/lb"), "priekis_happy");
  EXPECT_FALSE(chiming());
  // The next one reached in play is.
  record().set(Attr::tree_box_key, 1);
  ticks(1);
  EXPECT_EQ(count(logged(), "Milestone reached:"), 1) << logged();
  EXPECT_EQ(count(logged(), "Milestone reached: tree_box_key"), 1);
}

TEST_F(WellDoneTest, TheHopLeavesATakeOffToFinishAndAPoseSetDuringItStands) {
  launch({.goTo = "still8"});
  play();
  auto* pose = dynamic_cast<mg::Clip*>(layer()->find(layer()->shownClip()->name + "/lb/lb"));
  ASSERT_TRUE(pose);
  struct Row {
    const char* before;
    bool hops;
  };
  for (const Row& r : {Row{"priekis_fly_start", false}, Row{"galas_lie", false}, Row{"r_fly_end", false},
                       Row{"priekis_stop", true}, Row{"l_fly", true}}) {
    SCOPED_TRACE(r.before);
    pose->gotoAndStop(r.before);
    EXPECT_EQ(cheer(pose), r.hops);
    EXPECT_EQ(pose->currentLabel(), r.hops ? "priekis_happy" : r.before);
    pose->gotoAndStop("priekis_stop");
    runFor(1500);
  }
  // Posed by the story while she hops: the story's pose stays.
  ASSERT_TRUE(cheer(pose));
  runFor(300);
  pose->gotoAndStop("r_fly");
  runFor(1500);
  EXPECT_EQ(pose->currentLabel(), "r_fly");
  EXPECT_FALSE(cheer(nullptr));
}

}  // namespace
}  // namespace mossglen
