// The fluff of the chapter's films: 25 particles, placed at random, moving one unit on every tick
// whether or not their film is seen, steered by the chapter's home box.
#include <cmath>

#include "chapter1/frame/chapter_fluff.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

class ChapterFluff : public ChapterFixture {
 protected:
  void SetUp() override {
    launch();
    ok("tap main/start_screen/butt_play");
    ASSERT_TRUE(tickUntil([&] { return layer() && layer()->currentFrame() > 1; }, 10000));
    layerNode = layer()->shownClip()->child("pukeliai");
    ASSERT_TRUE(layerNode);
    for (int i = 0; i < Pukeliai::kParticles; ++i) {
      auto* p = layerNode->childAs<Pukelis>("p" + std::to_string(i));
      ASSERT_TRUE(p) << "p" << i;
      particles.push_back(p);
    }
  }
  mg::Node* layerNode = nullptr;
  std::vector<Pukelis*> particles;
};

TEST_F(ChapterFluff, TwentyFiveParticlesStartAtRandomInTheirRangesAndTakeNoInput) {
  EXPECT_EQ(layerNode->numChildren(), 25);
  EXPECT_FALSE(layerNode->mouseEnabled);
  EXPECT_FALSE(layerNode->mouseChildren);
  double sumX = 0;
  for (auto* p : particles) {
    mg::Node* in = p->inner();
    ASSERT_TRUE(in);
    // Made on this tick: at most one step from where they were put.
    EXPECT_GE(in->x, 100 - 1);
    EXPECT_LT(in->x, 980 + 1);
    EXPECT_GE(in->y, 100 - 1);
    EXPECT_LT(in->y, 340 + 1);
    EXPECT_EQ(in->scaleX, in->scaleY);
    EXPECT_GE(in->scaleX, 0.1);
    EXPECT_LT(in->scaleX, 2.5);
    sumX += in->x;
    // Its tick handler is recorded on itself, so that the teardown of the film removes it.
    bool recorded = false;
    for (auto& r : p->listenersArr) recorded |= r.type == mg::ev::EnterFrame && r.onSelf && !r.target;
    EXPECT_TRUE(recorded) << p->name;
  }
  EXPECT_NE(particles[0]->inner()->x, particles[1]->inner()->x);
  EXPECT_GT(sumX / 25, 300);  // spread over the width, not bunched at one edge
  EXPECT_LT(sumX / 25, 780);
}

TEST_F(ChapterFluff, EveryParticleMovesOneUnitOnEveryTickEvenWhenItsFilmIsHidden) {
  for (bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "film hidden" : "film shown");
    layer()->shownClip()->visible = !hidden;
    for (int t = 0; t < 5; ++t) {
      std::vector<mg::Point> before;
      for (auto* p : particles) before.push_back({p->inner()->x, p->inner()->y});
      ticks(1);
      for (size_t i = 0; i < particles.size(); ++i) {
        mg::Node* in = particles[i]->inner();
        EXPECT_NEAR(std::hypot(in->x - before[i].x, in->y - before[i].y), 1, 1e-9) << particles[i]->name;
      }
    }
  }
}

TEST_F(ChapterFluff, TheChaptersHomeBoxDecidesBetweenSteeringHomeAndWandering) {
  const double degrees = M_PI / 180;
  struct Case {
    const char* where;
    double x, y;
    bool outside;
  } cases[] = {
      {"below the chapter's box (inside the start screen's)", 300, 520, true},
      {"right of it", 990, 300, true},
      {"inside it (left of the start screen's box)", 150, 450, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    for (auto* p : particles) {
      p->inner()->x = c.x;
      p->inner()->y = c.y;
      double h0 = p->state().h;
      int b = p->state().b, s = p->state().s;
      ticks(1);
      double h1 = p->state().h;
      if (c.outside) {
        double t = std::atan2(300 - c.y, 540 - c.x) / degrees;
        if (t < 0) t += 360;
        double h = h0 + b * std::fabs(t - h0) / 50;
        h -= std::floor(h / 360) * 360;
        EXPECT_NEAR(h1, h, 1e-9) << p->name;
      } else {
        double turn = (h1 - h0) * s;
        EXPECT_GE(turn, 0.2) << p->name;
        EXPECT_LT(turn, 3.5) << p->name;
      }
      EXPECT_NEAR(p->inner()->x, c.x + std::cos(h1 * degrees), 1e-9);
      EXPECT_NEAR(p->inner()->y, c.y + std::sin(h1 * degrees), 1e-9);
    }
  }
}

}  // namespace
}  // namespace mossglen
