// The machines' plain rules: the catapult's aim and which stone clip shows the stone, the stone's
// dandelion tests at each grow stop, the flag ant's reading of the cabinet, the crane's frames and
// loads, the spare flag's return and the doors' range.
#include <gtest/gtest.h>

#include <string>

#include "chapter1/machines/machine_rules.h"

namespace mossglen::machines {
namespace {

std::string holes(const PanelFlags& f) {
  std::string s;
  if (f.d1) s += "1 ";
  if (f.d2) s += "2 ";
  if (f.d3) s += "3 ";
  if (f.p1) s += "p1 ";
  if (f.p2) s += "p2 ";
  return s.empty() ? "none" : s;
}

TEST(MachineRules, TheFlagsAimTheStoneAtOneLocationOrNone) {
  struct Case {
    PanelFlags flags;
    Aim aim;
    const char* comesTo;  // "karate", "crane", "stump" or "" (heard everywhere, seen nowhere)
    const char* label;
  } cases[] = {
      {{}, {1, 1}, "karate", "s1p1"},                                   // no flag at all
      {{.d1 = true}, {1, 1}, "karate", "s1p1"},
      {{.d2 = true}, {2, 1}, "crane", "s2p1"},                          // a new game
      {{.d2 = true, .p2 = true}, {2, 2}, "crane", "s2p2"},
      {{.d2 = true, .p1 = true}, {2, 1}, "crane", "s2p1"},              // p1 is no power at all
      {{.d1 = true, .d3 = true}, {3, 1}, "", ""},                       // 3 wins over 1
      {{.d1 = true, .d2 = true}, {2, 1}, "crane", "s2p1"},              // 2 wins over 1
      {{.d3 = true}, {3, 1}, "", ""},
      {{.d3 = true, .p1 = true}, {3, 1}, "", ""},
      {{.d3 = true, .p2 = true}, {3, 2}, "stump", "s3p2"},
      {{.d2 = true, .d3 = true, .p2 = true}, {3, 2}, "stump", "s3p2"},
      {{.p2 = true}, {1, 2}, "karate", "s1p2"},                         // power without direction
      {{.p1 = true, .p2 = true}, {1, 2}, "karate", "s1p2"},
  };
  const struct {
    Stone stone;
    const char* name;
  } stones[] = {{Stone::karate, "karate"}, {Stone::crane, "crane"}, {Stone::stump, "stump"}};
  for (const auto& c : cases) {
    EXPECT_EQ(aimOf(c.flags), c.aim) << holes(c.flags);
    std::string came, label;
    for (const auto& s : stones)
      if (stoneComes(s.stone, c.flags)) {
        EXPECT_TRUE(came.empty()) << holes(c.flags) << ": two stone clips show the stone";
        came = s.name;
        label = flightLabel(s.stone, c.flags);
      }
    EXPECT_EQ(came, c.comesTo) << holes(c.flags);
    EXPECT_EQ(label, c.label) << holes(c.flags);
  }
  EXPECT_EQ(stoneDelayMs(Stone::karate), 1000);
  EXPECT_EQ(stoneDelayMs(Stone::crane), 1300);
  EXPECT_EQ(stoneDelayMs(Stone::stump), 1600);
}

TEST(MachineRules, TheFirstStoneOfAVisitComesAfterPartOfTheWait) {
  EXPECT_EQ(firstWaitFrame(0), 115);
  EXPECT_EQ(firstWaitFrame(1), 515);
  EXPECT_EQ(firstWaitFrame(0.5), 315);
  EXPECT_EQ(firstWaitFrame(0.00124), 115);  // rounds to the nearest frame
  EXPECT_EQ(firstWaitFrame(0.00125), 116);
  // From frame 515 up to 552 is 37 frames; from 115, 437.
  EXPECT_EQ(552 - firstWaitFrame(1), 37);
  EXPECT_EQ(552 - firstWaitFrame(0), 437);
}

TEST(MachineRules, EachDandelionTestIsMetAtItsOwnStops) {
  // The grow stops of piene_st8_1 and piene_st8_2, and heights passed while moving between them.
  struct Case {
    int height;
    bool tallest, middle, lowest, lowOrQuarter;
  } cases[] = {
      {100, false, false, true, true},   // rest
      {290, false, true, false, false},  // one tap
      {450, true, false, false, false},  // two taps
      {250, false, false, false, true},  // three taps
      {580, true, false, false, false},  // the springy grow's overshoot, clamped
      {410, false, false, false, false}, // on the bounds: all exclusive
      {411, true, false, false, false},
      {390, false, false, false, false},
      {251, false, true, false, true},
      {230, false, false, false, true},
      {229, false, false, true, true},
      {260, false, true, false, false},
      {259, false, true, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tallest(c.height), c.tallest) << c.height;
    EXPECT_EQ(middle(c.height), c.middle) << c.height;
    EXPECT_EQ(lowest(c.height), c.lowest) << c.height;
    EXPECT_EQ(lowOrQuarter(c.height), c.lowOrQuarter) << c.height;
  }
}

TEST(MachineRules, TheCraneStoneFindsTheBeetleOnlyOnTheBananasHalfWay) {
  EXPECT_TRUE(beetleInReach(55, 1, false));
  EXPECT_FALSE(beetleInReach(55, 1, true));   // gone to the stump
  EXPECT_FALSE(beetleInReach(55, 2, false));  // another load
  EXPECT_FALSE(beetleInReach(200, 1, false)); // hanging low
  EXPECT_FALSE(beetleInReach(1, 1, false));   // high up
  EXPECT_FALSE(beetleInReach(54, 1, false));  // still travelling
}

TEST(MachineRules, TheFlagAntSendsTheCraneToTheHighestFlag) {
  struct Case {
    int current;
    bool f1, f2, f3;
    AntCommand command;
  } cases[] = {
      {2, false, false, false, {0, 0}},  // no flag: the ant walks, the crane stays, nothing saved
      {2, true, false, false, {-1, 1}},  // down to position 1: gear ants backward
      {2, false, false, true, {1, 3}},   // up to 3: forward
      {2, true, false, true, {1, 3}},    // holes 1 and 3: 3 wins
      {2, true, true, false, {0, 2}},    // the hole of the current position: no move, saved again
      {2, false, true, false, {0, 2}},
      {3, false, true, false, {-1, 2}},
      {1, false, true, false, {1, 2}},
      {0, true, false, false, {1, 1}},   // a missing position reads 0: any flag moves it
      {7, false, false, true, {-1, 3}},  // a broken value is mended by the next command
  };
  for (const auto& c : cases)
    EXPECT_EQ(antCommand(c.current, c.f1, c.f2, c.f3), c.command)
        << "crane at " << c.current << ", flags " << c.f1 << c.f2 << c.f3;
}

TEST(MachineRules, TheCraneHangsAtItsSavedPositionAndTheLoadsFollowInTurn) {
  EXPECT_EQ(craneFrameFor(1), 200);
  EXPECT_EQ(craneFrameFor(2), 55);
  EXPECT_EQ(craneFrameFor(3), 1);
  EXPECT_EQ(craneFrameFor(0), 1);
  EXPECT_EQ(craneFrameFor(4), 1);

  EXPECT_EQ(cargoOf(0), 1);
  EXPECT_EQ(cargoOf(4), 4);
  EXPECT_EQ(cargoOf(5), 5);
  EXPECT_EQ(cargoOf(6), 1);
  EXPECT_EQ(cargoOf(-1), 1);

  struct Case {
    int load;
    bool gearTaken;
    int next;
  } cases[] = {
      {1, false, 2}, {2, false, 3}, {3, false, 4}, {4, false, 1},  // the gear comes round
      {1, true, 2},  {2, true, 3},  {3, true, 1},                  // once taken it does not
      {5, true, 1},  {5, false, 1},                                // the empty hook
  };
  for (const auto& c : cases) EXPECT_EQ(nextCargo(c.load, c.gearTaken), c.next) << c.load;
}

TEST(MachineRules, TheSpareFlagReturnsWhenFewerThanTwoFlagsAreFound) {
  EXPECT_TRUE(spareFlagBack(0));
  EXPECT_TRUE(spareFlagBack(1));
  EXPECT_FALSE(spareFlagBack(2));
  EXPECT_FALSE(spareFlagBack(3));
}

TEST(MachineRules, TheDoorsRattleWhileLockedAndSlideOnceOpened) {
  struct Case {
    double x;
    bool unlocked;
    double shown;
  } cases[] = {
      {100, false, 237}, {239, false, 239}, {300, false, 242},
      {100, true, 237},  {300, true, 300},  {500, true, 385},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(clampDoors(c.x, c.unlocked), c.shown) << c.x;
  // The first tick of a visit knocks when the doors rest at an end (the previous x starts at 0).
  EXPECT_TRUE(doorsKnock(237, 0, false));
  EXPECT_TRUE(doorsKnock(242, 240, false));
  EXPECT_FALSE(doorsKnock(242, 242, false));  // resting there: one knock only
  EXPECT_FALSE(doorsKnock(240, 239, false));
  EXPECT_FALSE(doorsKnock(242, 240, true));   // open, 242 is no end
  EXPECT_TRUE(doorsKnock(385, 384, true));
}

}  // namespace
}  // namespace mossglen::machines
