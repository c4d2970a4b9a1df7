// Wide and tall screens: from a 4:3 tablet to a 21:9 phone every start-screen control shows
// whole, the corner buttons keep to the visible corners, and the full-screen art reaches the
// visible edges so that no seam shows.
#include "menus/start_screen_layout.h"
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;

// The band that every screen from 4:3 to 21:9 shows (docs/art.md).
constexpr double kSafeTop = 90, kSafeBottom = 550;

class ScreenFitTest : public AppFixture {};

TEST(VisibleRows, FollowTheScreenShapeAroundTheCanvasMiddle) {
  struct Case {
    double w, h, top, bottom;
  };
  const Case cases[] = {
      {1024, 768, -85, 725},   // 4:3 shows more than the canvas
      {1080, 640, 0, 640},     // the canvas's own shape
      {1280, 720, 16.25, 623.75},
      {2400, 1080, 77, 563},   // 20:9
      {2520, 1080, 88.57, 551.43},  // 21:9
  };
  for (const auto& c : cases) {
    VisibleRows r = visibleRows(c.w / 1080, c.h);
    EXPECT_NEAR(r.top, c.top, 0.01) << c.w << "x" << c.h;
    EXPECT_NEAR(r.bottom, c.bottom, 0.01) << c.w << "x" << c.h;
  }
  EXPECT_EQ(pinnedY(20, ScreenEdge::Top, {88, 552}), 108);
  EXPECT_EQ(pinnedY(520, ScreenEdge::Bottom, {88, 552}), 432);
  VisibleRows none = visibleRows(0, 0);  // nothing to fit yet: the canvas as drawn
  EXPECT_EQ(none.top, 0);
  EXPECT_EQ(none.bottom, 640);
}

TEST_F(ScreenFitTest, EveryStartScreenControlShowsWholeAndTheCornersKeepToTheScreenCorners) {
  const mg::Point sizes[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {2520, 1080}};
  const char* middle[] = {"butt_play", "butt_player_left", "butt_player_right", "butt_player_settings",
                          "title_banner", "txt_title"};
  for (mg::Point size : sizes) {
    SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
    start(mg::DeviceProfile::desktop(), size);
    runFor(700);
    VisibleRows rows = visibleRows(game().scaleY, size.y);
    mg::Node* screen = game().startScreen();
    ASSERT_TRUE(screen);
    for (const char* name : middle) {
      mg::Rect b = screen->child(name)->bounds(&game());
      EXPECT_GE(b.y, kSafeTop) << name;
      EXPECT_LE(b.y + b.h, kSafeBottom) << name;
      EXPECT_GE(b.x, 0) << name;
      EXPECT_LE(b.x + b.w, 1080) << name;
    }
    for (const PinnedControl& pin : kPinnedControls) {
      mg::Rect b = screen->child(pin.name)->bounds(&game());
      double gap = pin.edge == ScreenEdge::Top ? b.y - rows.top : rows.bottom - (b.y + b.h);
      EXPECT_GE(gap, 15) << pin.name;
      EXPECT_LE(gap, 35) << pin.name;
      EXPECT_GE(b.x, 0) << pin.name;
      EXPECT_LE(b.x + b.w, 1080) << pin.name;
    }
    // The buttons still take taps where they now stand.
    ok("tap main/start_screen/butt_info");
    runFor(700);
    EXPECT_EQ(get("label main/settings_menu/inner"), "info");
    // The meadow and the flower strip reach past the visible rows: no seam at the bottom.
    mg::Rect bg = screen->child("bg")->bounds(&game());
    mg::Rect flowers = screen->child("flowers")->bounds(&game());
    EXPECT_LE(bg.y, rows.top);
    EXPECT_GE(bg.y + bg.h, rows.bottom);
    EXPECT_GE(flowers.y + flowers.h, rows.bottom);
    EXPECT_LE(flowers.x, 0);
    EXPECT_GE(flowers.x + flowers.w, 1080);
  }
}

}  // namespace
}  // namespace mossglen
