// The dandelions: the grow stops by instance name, the springy grow kept inside the clip's
// frames, the sink 4 s after the last tap with the right arrow of the location coming back, the
// bumps, and the small jumping dandelion; tapped through the screen as a finger would.
#include <cmath>

#include "chapter1/tools/arrow_butt.h"
#include "chapter1/tools/dandelions.h"
#include "chapter1/tools/lb_say.h"
#include "platform/library.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

TEST(DandelionStops, ByInstanceNameAsTheLocationsPlaceThem) {
  struct Row {
    const char* instance;
    bool later;
    std::vector<int> stops;
  };
  const Row rows[] = {
      {"piene1", false, {100, 290, 450, 250}},     {"piene2", false, {100, 170, 300, 160, 50}},
      {"piene3", false, {200, 150, 50}},           {"piene4", false, {100, 280, 80, 200}},
      {"piene_lb", false, {140, 400}},             {"piene_lb", true, {140, 400}},
      {"piene_st8_1", true, {100, 290, 450, 250}}, {"piene_st8_2", true, {100, 290, 450, 250}},
      {"piene_st8_1", false, {}},                  {"tulip", true, {}},
  };
  for (const Row& r : rows) {
    auto got = dandelionStops(r.instance, r.later);
    EXPECT_EQ(std::vector<int>(got.begin(), got.end()), r.stops) << r.instance << " later=" << r.later;
  }
}

TEST(DandelionStops, TheShownFrameStaysInsideTheClip) {
  struct Row {
    double v;
    int total, want;
  };
  for (const Row& r : {Row{0.4, 580, 1}, Row{-30, 580, 1}, Row{1.5, 580, 2}, Row{579.6, 580, 580},
                       Row{612, 580, 580}, Row{450, 580, 450}, Row{5, 0, 1}})
    EXPECT_EQ(clampFrame(r.v, r.total), r.want) << r.v;
}

class Dandelions : public ChapterFixture {
 protected:
  void SetUp() override {
    launch({.goTo = "still4"});
    play();
    chapter()->touchEnabled(true);
  }
  template <class T = mg::Clip>
  T* place(const char* cls, const char* instance, double x, double y) {
    // The lady's place has its own dandelions: the one of that name makes way for the test's.
    if (mg::Node* own = layer()->shownClip()->child(instance)) mg::Globals::instance().removeDisplayObject(own);
    auto c = mg::Library::instance().createClip(cls);
    c->name = instance;
    c->x = x;
    c->y = y;
    layer()->shownClip()->addChild(c);
    return dynamic_cast<T*>(c.get());
  }
  void tapHead(const std::string& instance) { ok("tap @loc/" + instance + "/piene/b1"); }
};

TEST_F(Dandelions, ThreeTapsShowTheStopFramesInTurnAndTheDandelionSinks4SAfterTheLast) {
  auto* d = place<Piene2Big>("piene2_big", "piene1", 900, 640);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->currentFrame(), 100);
  EXPECT_FALSE(d->isPlaying());
  int lo = 1000, hi = 0;
  auto settle = [&](double ms) {
    double end = now() + ms;
    while (now() < end) {
      ticks(1);
      lo = std::min(lo, d->currentFrame());
      hi = std::max(hi, d->currentFrame());
    }
  };
  for (int want : {290, 450, 250}) {
    mg::DebugLog::instance().mark();
    tapHead("piene1");
    EXPECT_TRUE(sounds().isPlaying(d->pieneSound)) << "piene_click_001";
    EXPECT_EQ(d->pieneSound.rfind("piene_click_001", 0), 0u);
    settle(3100);
    EXPECT_EQ(d->currentFrame(), want);
  }
  // The springy grow overshoots and undershoots, always within the clip's frames.
  EXPECT_GE(lo, 1);
  EXPECT_LE(hi, d->totalFrames());
  EXPECT_GT(hi, 450) << "the grow to 450 overshoots";
  // 4 s after the last tap (3.1 s ago) it sinks back to 100 with a back ease.
  settle(800);
  EXPECT_EQ(d->currentFrame(), 250);
  settle(200);
  EXPECT_NE(d->currentFrame(), 250) << "sinking";
  settle(3000);
  EXPECT_EQ(d->currentFrame(), 100);
  EXPECT_EQ(d->currentPos, 0u);
}

TEST_F(Dandelions, TheStemIsAsTallAsTheFrameAndTheHeadSitsOnItsTop) {
  auto* d = place<Piene2Big>("piene2_big", "piene2", 300, 640);
  mg::Node* stem = d->child("stem");
  mg::Node* head = d->child("piene");
  ASSERT_TRUE(stem && head);
  for (int f : {50, 100, 290, 450, 580}) {
    d->gotoAndStop(f);
    mg::Rect s = stem->bounds(d);
    EXPECT_NEAR(s.h, f, 0.5) << f;
    EXPECT_NEAR(s.y, -f, 0.5) << f;
    mg::Rect h = head->bounds(d);
    EXPECT_NEAR(h.y + h.h, -f + 5, 6) << "the head's foot on the stem's top at " << f;
  }
}

TEST_F(Dandelions, TheLadysDandelionHasTwoStopsAndTheRightArrowDipsWhileTheRightmostIsGrown) {
  auto* lady = place<Piene2Big>("piene2_big", "piene_lb", 600, 640);
  EXPECT_EQ(lady->currentFrame(), 140);
  auto* inner = dynamic_cast<mg::Clip*>(lady->child("piene"));
  EXPECT_EQ(inner->currentFrame(), 2) << "the blossom the lady sits on";
  EXPECT_FALSE(inner->child("b2")->visible) << "armed but hidden until the lady may be talked to";
  tapHead("piene_lb");
  runFor(3100);
  EXPECT_EQ(lady->currentFrame(), 400);
  tapHead("piene_lb");
  runFor(3100);
  EXPECT_EQ(lady->currentFrame(), 140);

  // The rightmost dandelion moves the location's right arrow out of its way.
  auto* arrow = layer()->shownClip()->childAs<ArrowButt>("arr_r");
  ASSERT_TRUE(arrow);
  const double base = arrow->baseY;
  EXPECT_EQ(arrow->y, base);
  auto* right = place<Piene2Big>("piene2_big", "piene1", 900, 640);
  right->arrowFix = true;
  tapHead("piene1");
  runFor(1100);
  EXPECT_EQ(arrow->y, base + 150);
  runFor(2800);
  EXPECT_EQ(arrow->y, base + 150) << "still grown just before 4 s";
  runFor(1250);  // the sink at 4 s, and with it the arrow's way back over 1 s
  EXPECT_EQ(arrow->y, base);
}

TEST_F(Dandelions, BumpsSwayAndSpringBackToWhereTheDandelionStands) {
  auto* big = place<Piene2Big>("piene2_big", "piene2", 300, 640);
  auto* later = place<Piene3Big>("piene3_big", "piene_st8_1", 700, 640);
  big->bum();
  later->bum();
  EXPECT_TRUE(sounds().isPlaying(later->pieneBum));
  runFor(200);
  EXPECT_NEAR(later->x, 705, 0.01);
  EXPECT_NEAR(later->y, 660, 0.01);
  EXPECT_EQ(later->rotation, 0);
  runFor(100);
  EXPECT_NEAR(big->x, 350, 0.01);
  EXPECT_NEAR(big->rotation, 1, 0.01);
  big->bum();  // a bump during the bump springs back to the place, not to the sway
  runFor(3400);
  EXPECT_NEAR(big->x, 300, 0.01);
  EXPECT_NEAR(big->y, 640, 0.01);
  EXPECT_NEAR(big->rotation, 0, 0.01);
  EXPECT_NEAR(later->x, 700, 0.01);
  EXPECT_NEAR(later->y, 640, 0.01);
}

TEST_F(Dandelions, TheSmallDandelionStretchesOnceATapAndWaitsOnItsFirstFrame) {
  auto* jump = place<PieneJump>("piene_jump", "piene", 200, 600);
  ASSERT_TRUE(jump);
  EXPECT_FALSE(jump->isPlaying());
  ok("tap @loc/piene/b1");
  EXPECT_TRUE(jump->isPlaying());
  EXPECT_TRUE(sounds().isPlaying("stretch_piene_001_1"));
  runFor(jump->totalFrames() * 1000.0 / 30 + 100);
  EXPECT_EQ(jump->currentFrame(), 1);
  EXPECT_FALSE(jump->isPlaying());
}

TEST_F(Dandelions, TheLadyAsksForTheAppleAfterTheLadybugsHeartAndForThePineappleOnceOffered) {
  for (const char* offered : {"0", "1"}) {
    SCOPED_TRACE(offered);
    ok(std::string("set attr still4_ji_obuolys ") + offered);
    auto* lady = place<Piene2Big>("piene2_big", "piene_lb", 600, 600);
    mg::Node* b2 = lady->find("piene/b2");
    ASSERT_TRUE(b2);
    b2->visible = true;  // the location lets the lady be talked to
    ok("tap @loc/piene_lb/piene/b2");
    EXPECT_EQ(lady->currentFrame(), 140) << "a tap on the lady does not grow her dandelion";
    EXPECT_EQ(get("label @loc/lb/lb/say/say_inner"), "heart");
    EXPECT_EQ(get("label @loc/piene_lb/piene/say/say_inner"), offered[0] == '1' ? "pineapple" : "apple");
    runFor(1800);
    EXPECT_EQ(get("alpha @loc/piene_lb/piene/say/say_inner"), "0") << "her answer shows after 2 s";
    runFor(600);
    EXPECT_EQ(get("alpha @loc/piene_lb/piene/say/say_inner"), "1");
    mg::Globals::instance().removeDisplayObject(lady);
    runFor(4000);
  }
}

}  // namespace
}  // namespace mossglen
