// The chapter root's sideways drag with parallax, the tap-or-drag rule with its "click_out" sound,
// the touch mask, and the touch gate; with the mouse on the desktop and touch on the phone.
#include <cmath>

#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

class ChapterDrag : public ChapterFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    launch({.device = GetParam()});
    play();
  }
  mg::Node* guide() { return chapter()->layersGuide(); }
  mg::Node* mask() { return chapter()->touchMask(); }
  mg::Node* bg() { return chapter()->layerBg(); }
  // Presses at the middle of the screen and moves dx design units to the right in a few steps.
  void pressAndMove(double dx) {
    ok("press 540 320");
    for (int i = 1; i <= 4; ++i) ok("move " + std::to_string(540 + dx * i / 4) + " 320");
  }
};

TEST_P(ChapterDrag, ADragPansTheLayersAtMost60UnitsWithTheBackgroundAtHalfAndTheyGlideBack) {
  pressAndMove(200);
  EXPECT_EQ(guide()->x, 60);
  EXPECT_EQ(guide()->y, 0);
  runFor(2000);
  EXPECT_NEAR(layer()->x, 60, 0.5);
  EXPECT_EQ(layer()->y, 0);
  EXPECT_NEAR(bg()->x, layer()->x / 2, 1e-9);
  EXPECT_NEAR(bg()->x, 30, 0.25);
  ok("release");
  runFor(100);
  EXPECT_EQ(guide()->x, 0);
  EXPECT_GT(layer()->x, 40);  // it glides back, it does not jump
  runFor(5000);
  EXPECT_NEAR(layer()->x, 0, 0.5);
  EXPECT_NEAR(bg()->x, 0, 0.25);
}

// A press that moves the handle no more than 20 units is a tap: it asks for "click_out". A longer
// one is a drag: the mask covers the locations until 5 ms after the release, then follows the gate.
TEST_P(ChapterDrag, ATapAsksForClickOutAndADragIsMaskedUntilJustAfterTheRelease) {
  struct Case {
    double dx;
    bool touchOn;
    bool tap;
  } cases[] = {{15, true, true}, {15, false, true}, {25, true, false}, {25, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("moved " + std::to_string(c.dx) + (c.touchOn ? ", touch on" : ", touch off"));
    runFor(6000);  // every earlier press has settled and its sound has ended
    chapter()->touchEnabled(c.touchOn);
    ok("mark");
    pressAndMove(c.dx);
    EXPECT_EQ(mask()->visible, !c.tap || !c.touchOn);
    ok("release");  // the release and one tick
    EXPECT_EQ(mask()->visible, !c.tap || !c.touchOn) << "the mask changes only 5 ms after the release";
    EXPECT_EQ(logged().find("click out") != std::string::npos, c.tap);
    ticks(1);
    EXPECT_EQ(mask()->visible, !c.touchOn);
    EXPECT_EQ(sounds().isPlaying("click_out"), c.tap);
  }
}

TEST_P(ChapterDrag, WithTheDragSwitchedOffAPressMovesNothingButStillCountsAsATap) {
  for (bool first : {true, false}) {
    SCOPED_TRACE(first ? "layersDragEnabled off" : "layersDragEnabled2 off");
    runFor(3000);
    (first ? chapter()->layersDragEnabled : chapter()->layersDragEnabled2) = false;
    ok("mark");
    pressAndMove(100);
    EXPECT_EQ(guide()->x, 0);
    ok("release");
    EXPECT_NE(logged().find("click out"), std::string::npos);
    chapter()->layersDragEnabled = chapter()->layersDragEnabled2 = true;
  }
  // Switched off, the layers glide to rest at the slow pull.
  chapter()->layersDragEnabled = false;
  layer()->x = 50;
  chapter()->xp = 0;
  ticks(1);
  EXPECT_EQ(chapter()->dragSpeedX, 0.05);
  EXPECT_NEAR(layer()->x, 47.5, 1e-9);
  EXPECT_NEAR(bg()->x, 23.75, 1e-9);
}

TEST_P(ChapterDrag, TheTouchGateShowsTheIconHidesTheMaskAndClosesTheInventory) {
  auto* root = chapter();
  mg::Node* ico = root->topMenu()->child("ico_touch");
  // A new game starts at the opening film, whose first frame opens the gate (that the gate starts
  // off is seen on a label whose clip leaves it alone, "still2"); closed again here.
  EXPECT_EQ(get("touch"), "true");
  root->touchEnabled(false);
  EXPECT_EQ(get("touch"), "false");
  EXPECT_FALSE(ico->visible);
  EXPECT_TRUE(mask()->visible);

  root->layersDragEnabled = false;
  root->touchEnabled(true);
  EXPECT_EQ(get("touch"), "true");
  EXPECT_TRUE(ico->visible);
  EXPECT_FALSE(mask()->visible);
  EXPECT_TRUE(root->layersDragEnabled);

  ok("set attr menu_apple 1");  // an empty bar stays closed
  ok("key menu");
  ASSERT_TRUE(root->lbMenu()->menuVisible);
  root->touchEnabled(false);
  EXPECT_EQ(get("touch"), "false");
  EXPECT_FALSE(ico->visible);
  EXPECT_TRUE(mask()->visible);
  EXPECT_FALSE(root->lbMenu()->menuVisible);
  EXPECT_TRUE(root->layersDragEnabled) << "closing the gate leaves the drag as it was";
  root->layersDragEnabled = false;
  root->touchEnabled(false);
  EXPECT_FALSE(root->layersDragEnabled);
}

INSTANTIATE_TEST_SUITE_P(Devices, ChapterDrag, ::testing::Values("desktop", "phone"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace mossglen
