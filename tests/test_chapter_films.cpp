// Films of layer_main: the hand-over at the exit and half-way exit frames, the skip button, and
// the bursts of hearts round the film's ladybug (the common one and the intro's).
#include <cmath>

#include "chapter1/frame/film_clip.h"
#include "platform/library.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

// A short film as the chapter's films are written: a half-way exit on "half", an exit at its end.
class FixtureFilm : public FilmClip {
 public:
  FixtureFilm() {
    halfExitAt("half");
    exitAt(30);
  }
};

constexpr const char* kFilmClip = R"(frames 30
label half 10
place lb node - 1 30 x=400 y=300
place butt_skip_scene button butt_skip 1 30 x=950 y=180
)";

class Films : public ChapterFixture {
 protected:
  void SetUp() override {
    launch({.goTo = "still5"});
    play();
    std::vector<std::string> errors;
    auto def = mg::Library::parse("fixture_film", kFilmClip, "fixture_film.clip", errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    mg::Library::instance().addDefinition(def);
    mg::Library::instance().registerClass<FixtureFilm>("fixture_film");
  }
  // A film shown on layer_main in place of the location, playing from its first frame.
  FixtureFilm* film(const std::string& goNext, bool half) {
    mg::Globals::instance().removeDisplayObject(layer()->shownClip());
    auto f = mg::Library::instance().create<FixtureFilm>("fixture_film");
    f->name = "fixture_film";
    f->goNext = goNext;
    f->goHalf = half;
    layer()->addChild(f);
    return f.get();
  }
};

TEST_F(Films, AHalfModeFilmHandsOverAtItsHalfWayExitAndAnotherPlaysThroughToItsEnd) {
  struct Row {
    bool half;
    const char* goNext;
    int handOverFrame;  // 0: it stops at its end and waits
    const char* label;  // layer_main's label afterwards
  };
  for (const Row& r : {Row{true, "still6", 10, "still6"}, Row{false, "still8", 30, "still8"},
                       Row{false, "", 0, "still5"}}) {
    SCOPED_TRACE(std::string(r.goNext) + (r.half ? " half" : ""));
    mg::NodeRef f = film(r.goNext, r.half);
    int last = 0;
    while (f && layer()->currentLabel() != r.label) {
      last = f.as<mg::Clip>()->currentFrame();
      ticks(1);
      if (now() > 60000) break;
    }
    if (r.handOverFrame) {
      EXPECT_FALSE(f) << "torn down by the hand-over";
      EXPECT_EQ(last, r.handOverFrame - 1);
      EXPECT_EQ(layer()->currentLabel(), r.label);
      EXPECT_EQ(get("info goTo"), r.label);
    } else {
      runFor(2000);
      ASSERT_TRUE(f);
      EXPECT_EQ(f.as<mg::Clip>()->currentFrame(), 30);
      EXPECT_FALSE(f.as<mg::Clip>()->isPlaying());
      mg::Globals::instance().removeDisplayObject(f.get());
    }
  }
}

TEST_F(Films, TheSkipButtonWorksOnlyOnceArmedAndGoesStraightToTheNextLocation) {
  FixtureFilm* f = film("still6", false);
  mg::NodeRef ref(f);
  chapter()->touchEnabled(true);
  ok("tap @layer/fixture_film/butt_skip_scene");
  ASSERT_TRUE(ref) << "not armed: the tap does nothing";
  EXPECT_TRUE(f->isPlaying());
  chapter()->touchEnabled(false);
  f->initSkipScene();
  EXPECT_EQ(get("touch"), "true") << "arming opens the touch gate";
  mg::DebugLog::instance().mark();
  ok("tap @layer/fixture_film/butt_skip_scene");
  EXPECT_FALSE(ref);
  EXPECT_EQ(layer()->currentLabel(), "still6");
  EXPECT_NE(logged().find("skip\n"), std::string::npos);
  EXPECT_NE(logged().find("go next skip"), std::string::npos);

  // Without a next label, a skip only stops the film.
  FixtureFilm* g = film("", false);
  g->initSkipScene();
  ok("tap @layer/fixture_film/butt_skip_scene");
  EXPECT_FALSE(g->isPlaying());
  EXPECT_EQ(layer()->currentLabel(), "still6");
}

TEST_F(Films, ThirtyHeartsLeave50MsApartFromTheLadybugLoopUntilEndStarsAndFadeOut) {
  FixtureFilm* f = film("", false);
  f->stop();
  f->endStars();  // before any burst: nothing to stop
  f->startStars();
  ASSERT_EQ(f->stars().size(), 30u);
  auto visibleHearts = [&] {
    int n = 0;
    for (auto& s : f->stars()) n += s.heart && s.heart->alpha > 0 ? 1 : 0;
    return n;
  };
  for (auto& s : f->stars()) {
    EXPECT_TRUE(s.heart->cacheAsBitmap);
    EXPECT_EQ(f->childIndex(s.heart.get()) >= f->numChildren() - 30, true) << "on top of the film";
  }
  ticks(1);
  EXPECT_EQ(visibleHearts(), 1) << "the first heart at once";
  mg::Node* first = f->stars()[0].heart.get();
  EXPECT_LE(std::abs(first->x - 400), 40 + 150);
  runFor(1400);
  EXPECT_EQ(f->stars()[29].heart->alpha, 0) << "the 30th is not out before 1.45 s";
  runFor(100);
  EXPECT_GT(f->stars()[29].heart->alpha, 0);
  // Each heart loops: out from the ladybug, growing, turning and fading, again and again.
  double x0 = first->x;
  runFor(1200);
  EXPECT_GT(first->alpha, 0);
  EXPECT_NE(first->x, x0);
  EXPECT_LE(std::abs(first->x - 400), 150 + 1e-9);
  EXPECT_LE(first->scaleX, 1.2 + 1e-9);
  f->endStars();
  runFor(1250);
  EXPECT_EQ(visibleHearts(), 0) << "no heart starts again";
  // A second burst adds 30 new hearts; the intro's ends at scales of 0.3 to 1.3.
  f->startStars(StarBurstStyle::intro());
  EXPECT_EQ(f->stars().size(), 60u);
  runFor(3000);
  for (size_t i = 30; i < 60; ++i) EXPECT_LE(f->stars()[i].heart->scaleX, 1.3 + 1e-9);
}

}  // namespace
}  // namespace mossglen

