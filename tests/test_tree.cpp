// The tree's place: the flag ant reads the cabinet at its two reading points and sends the crane,
// the gear ants turn the wheel the way the hook goes, the gear on the hook takes no tap here, and
// the command's timers go with the place.
#include "chapter1/machines/ants.h"
#include "chapter1/machines/crane.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

class Tree : public ChapterFixture {
 protected:
  void start(std::vector<std::pair<const char*, const char*>> attrs) {
    launch({.goTo = "still7"});
    for (auto [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
    runFor(300);
  }
  mg::Clip* loc() { return layer()->shownClip(); }
  KablysMc* crane() { return loc()->childAs<KablysMc>("kablys"); }
  Ant2Medis* flagAnt() { return loc()->childAs<Ant2Medis>("ant2"); }
  Ant1* gearAnt(const char* n) { return loc()->childAs<Ant1>(n); }
  std::string attr(const char* name) { return get(std::string("attr ") + name); }
  bool heard(const char* prefix) {
    for (const std::string& k : sounds().keysPlaying())
      if (k.rfind(prefix, 0) == 0) return true;
    return false;
  }
};

TEST_F(Tree, TheFlagAntSendsTheCraneToTheHighestHoleHoldingAFlag) {
  struct Row {
    std::vector<std::pair<const char*, const char*>> flags;
    const char* kablys;        // the crane's position on arrival
    int checkFrame;            // the reading point the ant is sent to
    const char* written;       // tree_kablys after the check
    int turn;                  // +1 forward, -1 backward, 0 no move
    int craneFrame;            // where the crane ends up
  } rows[] = {
      {{}, "2", 160, "2", 0, 55},                                               // no flag: nothing
      {{{"tree_box_flag1", "1"}}, "2", 160, "1", -1, 200},
      {{{"tree_box_flag3", "1"}}, "2", 290, "3", +1, 1},
      {{{"tree_box_flag1", "1"}, {"tree_box_flag3", "1"}}, "2", 160, "3", +1, 1},  // the highest wins
      {{{"tree_box_flag2", "1"}}, "2", 290, "2", 0, 55},                         // already there
      {{{"tree_box_flag2", "1"}}, "3", 160, "2", -1, 55},
      {{{"tree_box_flag1", "1"}}, "", 160, "1", +1, 200},  // no saved position counts as 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(&r - rows);
    auto attrs = r.flags;
    if (*r.kablys) attrs.push_back({"tree_kablys", r.kablys});
    start(attrs);
    if (!*r.kablys) ok("set attr tree_kablys \"\"");
    flagAnt()->gotoAndPlay(r.checkFrame - 1);
    ticks(2);
    EXPECT_EQ(attr("tree_kablys"), r.written);
    EXPECT_EQ(heard("ant_flag"), r.turn != 0);
    auto* body = dynamic_cast<mg::Clip*>(flagAnt()->find("ant/body"));
    EXPECT_EQ(body->currentLabel() == "flag", r.turn != 0);
    runFor(400);
    EXPECT_FALSE(gearAnt("ant1_a")->isPlaying() || gearAnt("ant1_a")->runningBackward());
    runFor(200);  // 0.5 s after the check the wheel turns
    EXPECT_EQ(gearAnt("ant1_a")->isPlaying(), r.turn > 0);
    EXPECT_EQ(gearAnt("ant1_b")->runningBackward(), r.turn < 0);
    EXPECT_EQ(heard("gear_wheel"), r.turn != 0);
    runFor(3000);
    EXPECT_EQ(crane()->currentFrame(), r.craneFrame);
    EXPECT_FALSE(gearAnt("ant1_a")->isPlaying() || gearAnt("ant1_a")->runningBackward());
    EXPECT_FALSE(heard("gear_wheel"));
    TearDown();
  }
}

TEST_F(Tree, TheGearAntRunsItsLoopBackwardFrameByFrameAndStops) {
  start({});
  Ant1* a = gearAnt("ant1_a");
  a->gotoAndStop(3);
  a->playBackward();
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    ticks(1);
    frames.push_back(a->currentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 1, a->totalFrames(), a->totalFrames() - 1}));
  a->stopMotion();
  ticks(3);
  EXPECT_EQ(a->currentFrame(), a->totalFrames() - 1);
  a->playForward();
  ticks(a->totalFrames() + 2);
  EXPECT_TRUE(a->isPlaying());  // round the loop and on
}

TEST_F(Tree, TheGearOnTheHookTakesNoTapUpInTheTree) {
  start({{"cargo_nr", "4"}, {"tree_kablys", "3"}});
  mg::Node* gear = crane()->cargo()->child("gear_mc");
  ASSERT_TRUE(gear);
  EXPECT_TRUE(gear->visibleInTree());
  ok("tap @loc/kablys/cargo/gear_mc");
  runFor(1500);
  EXPECT_EQ(loc()->currentLabel(), "still");
  EXPECT_EQ(attr("menu_gear"), "");
}

TEST_F(Tree, ACommandCutShortByLeavingMovesNothingAndSoundsNothingLater) {
  start({{"tree_box_flag1", "1"}, {"cargo_nr", "2"}});
  flagAnt()->gotoAndPlay(159);
  ticks(2);
  EXPECT_EQ(attr("tree_kablys"), "1");  // saved at the command
  std::weak_ptr<mg::Node> ant = flagAnt()->shared_from_this();
  ok("tap @loc/arr_b");
  ASSERT_TRUE(tickUntil([&] { return ant.expired() || ant.lock()->tornDown(); }, 3000));
  runFor(4000);
  EXPECT_FALSE(heard("gear_wheel"));
  EXPECT_EQ(attr("cargo_nr"), "2");  // the load change that was due is lost
  EXPECT_EQ(attr("tree_kablys"), "1");
}

TEST_F(Tree, AWalkingAntRunsWithItsSoundAndIsQuietWhileItIdles) {
  start({});
  for (const char* name : {"walker", "walker2"}) {
    SCOPED_TRACE(name);
    auto* ant = loc()->childAs<MedisSkruzdeVaiksto>(name);
    ASSERT_TRUE(ant);
    for (int first : {40, 165}) {
      ant->gotoAndPlay(first);
      ticks(1);
      EXPECT_FALSE(ant->antSound1.empty());
      EXPECT_TRUE(sounds().isPlaying(ant->antSound1));
      const std::string key = ant->antSound1;
      EXPECT_EQ(ant->childAs<mg::Clip>("ant")->currentLabel(), "go");
      ASSERT_TRUE(tickUntil([&] { return ant->antSound1.empty(); }, 4000));
      EXPECT_FALSE(sounds().isPlaying(key));
      // Back to its short idles, standing.
      EXPECT_TRUE(ant->currentLabel() == "go1" || ant->currentLabel() == "go2") << ant->currentLabel();
      EXPECT_EQ(ant->childAs<mg::Clip>("ant")->currentLabel(), "still");
    }
  }
}

}  // namespace
}  // namespace mossglen
