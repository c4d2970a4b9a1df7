// What a child taps at each resting place of the chapter, on every screen shape from a 4:3 tablet to
// a 21:9 phone: each target is at least 90 design units each way, lies wholly on the screen (the
// canvas is fitted by width, so wide screens lose rows at the top and bottom), and a tap at its
// centre reaches it rather than a bar, the fluff or a neighbour drawn over it; and the key flies of
// the karate beetle's place keep out from under what is drawn over them.
#include <algorithm>
#include <sstream>
#include <vector>

#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

struct Place {
  const char* label;
  std::vector<const char*> targets;
};

// The armed targets of each place at rest with nothing done there yet, and the bars' buttons.
const Place kPlaces[] = {
  {"still",         {"@loc/b1"}},
  {"still4",        {"@loc/arr_r", "@loc/arr_l", "@loc/piene1/piene/b1", "@loc/piene_lb/piene/b1"}},
  {"still5",        {"@loc/arr_r", "@loc/arr_l", "@loc/piene_st8_1/piene/b1", "@loc/piene1/piene/b1"}},
  {"krepsys_still", {"@loc/obuolys_butt", "@loc/spider_butt1", "@loc/spider_butt2", "@loc/arr_t", "@loc/muses_butt"}},
  {"still6",        {"@loc/arr_l", "@loc/arr_r", "@loc/arr_t", "@loc/piene_st8_1/piene/b1", "@loc/piene_st8_2/piene/b1"}},
  {"still7",        {"@loc/arr_b", "@loc/spintele/spintele_butt"}},
  {"still8",        {"@loc/arr_l", "@loc/arr_r", "@loc/piene_st8_1/piene/b1", "@loc/piene_st8_2/piene/b1", "@loc/piene1/piene/b1"}},
  {"still9",        {"@loc/arr_r", "@loc/katapultas_box/spintele_butt", "@loc/piene1/piene/b1"}},
};

struct Screen {
  int w, h;
};
const Screen kScreens[] = {{1024, 768}, {1280, 720}, {2400, 1080}, {2520, 1080}};

class TapTargets : public ChapterFixture, public ::testing::WithParamInterface<Screen> {};

bool within(const mg::Node* n, const mg::Node* ancestor) {
  for (; n; n = n->parent())
    if (n == ancestor) return true;
  return false;
}

TEST_P(TapTargets, AreBigWholeOnScreenAndReachedByATapAtTheirCentre) {
  const Screen s = GetParam();
  // The rows of the 1080 x 640 canvas that this screen shows.
  const double rows = 1080.0 * s.h / s.w;
  const double top = 320 - rows / 2, bottom = 320 + rows / 2;
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.label);
    launch({.width = s.w, .height = s.h, .goTo = p.label});
    play();
    ASSERT_EQ(get("label @layer"), p.label);
    runFor(1000);
    auto& automation = mg::Automation::instance();
    std::vector<const char*> all = p.targets;
    const std::vector<const char*> bars = {"@top/butt_back", "@top/butt_hint"};
    all.insert(all.end(), bars.begin(), bars.end());
    for (const char* path : all) {
      SCOPED_TRACE(path);
      mg::Node* n = automation.resolve(path);
      ASSERT_NE(n, nullptr);
      std::istringstream box(get(std::string("bounds ") + path));
      mg::Rect b;
      box >> b.x >> b.y >> b.w >> b.h;
      EXPECT_GE(b.w, 90);
      EXPECT_GE(b.h, 90);
      EXPECT_GE(b.x, 0);
      EXPECT_LE(b.x + b.w, 1080);
      if (std::find(bars.begin(), bars.end(), path) != bars.end()) {
        // The top bar hangs from the screen's top edge with its buttons' rims just past it.
        EXPECT_GE(b.y + b.h - top, 84.5);
      } else {
        EXPECT_GE(b.y, top - 0.5);
        EXPECT_LE(b.y + b.h, bottom + 0.5);
      }
      const mg::Rect onStage = n->bounds();
      mg::Node* hit = mg::Runtime::instance().input().hitTest({onStage.x + onStage.w / 2, onStage.y + onStage.h / 2});
      EXPECT_TRUE(within(hit, n)) << "a tap at the centre reaches " << (hit ? hit->name : "nothing");
    }
    TearDown();
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TapTargets, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace mossglen

namespace mossglen {
namespace {

class KeyFlies : public chaptertest::ChapterFixture {
 protected:
  static mg::Rect box(const std::string& path) {
    std::istringstream in(get("bounds " + path));
    mg::Rect b;
    in >> b.x >> b.y >> b.w >> b.h;
    return b;
  }
};

// More than a sliver in common: the second fly starts and ends its loop where the films hand it
// over, within a unit of the grown head's box, which is itself wider than the head.
bool overlap(const mg::Rect& a, const mg::Rect& b) {
  const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 1.5 && h > 1.5;
}

// The karate beetle's place with its right dandelion grown to its full height, as waking the
// beetle needs: all through the flies' loop neither fly lies under that head's tap area (drawn over
// the flies, a tap there would grow the dandelion instead of catching the fly), and the second
// keeps clear of the right arrow.
TEST_F(KeyFlies, StayClearOfTheGrownDandelionAndTheRightArrow) {
  launch({.goTo = "still8"});
  play();
  ok("tap @loc/piene_st8_2/piene/b1");
  runFor(2000);
  ok("tap @loc/piene_st8_2/piene/b1");
  runFor(2000);
  const mg::Rect head = box("@loc/piene_st8_2/piene/b1");
  ASSERT_LT(head.y, 200) << "the dandelion did not grow to its full height";
  const mg::Rect arrow = box("@loc/arr_r");
  for (int i = 0; i < 300; i += 3) {
    SCOPED_TRACE("flies' frame " + get("frame @loc/muses"));
    EXPECT_FALSE(overlap(box("@loc/muses/muse1"), head));
    EXPECT_FALSE(overlap(box("@loc/muses/muse2"), head));
    EXPECT_FALSE(overlap(box("@loc/muses/muse2"), arrow));
    ticks(3);
  }
}

}  // namespace
}  // namespace mossglen
