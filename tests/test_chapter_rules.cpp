// The chapter root's plain rules: the pull of the layers towards their goal, and the tap range.
#include <gtest/gtest.h>

#include "chapter1/frame/layer_motion.h"

namespace mossglen {
namespace {

TEST(ChapterRules, ThePullGoesByWholeUnitsWithHalvesRoundedUp) {
  struct Case {
    double goal, position, step, speed;
    double distance, next;
  } cases[] = {
      {60, 0, 0, 0.2, 60, 12},          // a fresh drag to the right
      {60, 59.6, 1, 0.2, 0, 0.3},       // closer than half a unit: only the old step dies away
      {60, 59.5, 0, 0.2, 1, 0.2},       // exactly half a unit below: rounds up
      {0, 0.5, 0, 0.05, 0, 0},          // half a unit above the goal: -0.5 rounds up to 0
      {0, 0.6, 0, 0.05, -1, -0.05},
      {0, 50, 0, 0.05, -50, -2.5},      // the slow glide back to rest
      {0, 30, -10, 0.05, -30, -4.5},
  };
  for (const auto& c : cases) {
    auto p = pullTowards(c.goal, c.position, c.step, c.speed);
    EXPECT_DOUBLE_EQ(p.distance, c.distance) << c.goal << " from " << c.position;
    EXPECT_DOUBLE_EQ(p.step, c.next) << c.goal << " from " << c.position;
  }
}

TEST(ChapterRules, APressStaysATapWithin20UnitsEitherWay) {
  struct Case {
    mg::Point now;
    bool drag;
  } cases[] = {
      {{20, 0}, false}, {{-20, 20}, false}, {{20.5, 0}, true}, {{0, -21}, true}, {{15, 15}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(beyondTapRange({0, 0}, c.now), c.drag) << c.now.x << "," << c.now.y;
  EXPECT_FALSE(beyondTapRange({60, 0}, {45, 0}));
}

}  // namespace
}  // namespace mossglen
