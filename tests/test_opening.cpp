// The opening's films and the lady ladybug's place in the whole game in this process: the meadow
// film's segments and exits for each label that shows it, the dandelion tests of the intro and
// the chase at their frames, and what the place's rest rebuilds from the progress record.
#include "chapter1/frame/film_clip.h"
#include "chapter1/tools/dandelions.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

class Opening : public ChapterFixture {
 protected:
  // Starts the chapter at a saved label, with progress attributes set before Play.
  void startAt(const std::string& goTo, std::initializer_list<std::pair<const char*, const char*>> attrs = {}) {
    launch(Launch{.goTo = goTo});
    for (auto& [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
  }
  mg::Clip* shown() { return layer()->shownClip(); }
  mg::Clip* film(const char* name) { return shown() ? shown()->childAs<mg::Clip>(name) : nullptr; }
  Dandelion* dandelion(const char* name) { return shown() ? shown()->childAs<Dandelion>(name) : nullptr; }
  // Runs until the clip shows the frame (or, when it jumps past it, a frame after it).
  bool runTo(mg::Clip* clip, int frame, double withinMs = 60000) {
    mg::NodeRef ref(clip);
    return tickUntil([&] { return !ref || clip->currentFrame() >= frame; }, withinMs) && ref;
  }
};

struct MeadowRow {
  const char* label;   // the location label that shows the film
  int firstFrame;      // where the film starts
  int exitFrame;       // where it hands over
  const char* next;    // to which label
  bool skipShown;
};

TEST_F(Opening, TheMeadowFilmPlaysTheSegmentOfEachLabelAndHandsOverAtItsExit) {
  const MeadowRow rows[] = {
      // label              first exit  next              skip
      {"still3",            1,    315,  "still4_intro",   false},
      {"i_krepsi",          1,    197,  "i_krepsi2",      true},
      {"i_krepsi_end",      316,  450,  "i_krepsi2_end",  false},
      {"is_krepsio2",       451,  755,  "still4_from_r",  true},
      {"is_krepsio2_end",   756,  1229, "end_movie",      false},
  };
  for (const MeadowRow& row : rows) {
    SCOPED_TRACE(row.label);
    startAt(row.label);
    mg::Clip* pieva = shown();
    ASSERT_TRUE(pieva);
    ASSERT_EQ(pieva->name, "pieva");
    EXPECT_LE(pieva->currentFrame(), row.firstFrame + 12);
    EXPECT_GE(pieva->currentFrame(), row.firstFrame);
    EXPECT_EQ(pieva->childAs<mg::Node>("butt_skip_scene")->visible, row.skipShown);
    mg::NodeRef ref(pieva);
    int last = pieva->currentFrame();
    ASSERT_TRUE(tickUntil([&] {
      if (ref) last = pieva->currentFrame();
      return !ref;
    }, 60000));
    EXPECT_EQ(last + 1, row.exitFrame);
    EXPECT_EQ(get("label @layer"), row.next);
    TearDown();
  }
}

TEST_F(Opening, TheButterfliesFlyOnceWhenTheFilmTellsThemAndRestAgain) {
  startAt("still3");
  auto* butterfly = film("drugelis1");
  ASSERT_TRUE(butterfly);
  EXPECT_FALSE(butterfly->isPlaying());
  EXPECT_EQ(butterfly->child("drugelis")->className, "drugelis");
  ASSERT_TRUE(runTo(shown(), 73));
  EXPECT_TRUE(butterfly->isPlaying());
  EXPECT_EQ(butterfly->childAs<mg::Clip>("drugelis")->currentLabel(), "fly");
  EXPECT_FALSE(film("drugelis4")->isPlaying());  // its turn is at frame 97
  ASSERT_TRUE(runTo(shown(), 72 + 142));
  EXPECT_FALSE(butterfly->isPlaying());
  EXPECT_EQ(butterfly->currentFrame(), 1);
  EXPECT_EQ(butterfly->childAs<mg::Clip>("drugelis")->currentLabel(), "stop");
}

TEST_F(Opening, TheEndingFlightBurstsHeartsTwiceAroundTheLadybug) {
  startAt("is_krepsio2_end");
  auto* pieva = dynamic_cast<FilmClip*>(shown());
  ASSERT_TRUE(pieva);
  ASSERT_TRUE(runTo(pieva, 848));
  EXPECT_EQ(pieva->stars().size(), 0u);
  ASSERT_TRUE(runTo(pieva, 850));
  EXPECT_EQ(pieva->stars().size(), 30u);
  ASSERT_TRUE(runTo(pieva, 1042));
  EXPECT_EQ(pieva->stars().size(), 60u);
}

struct IntroRow {
  int height;  // piene1's frame as the ladybug comes by
  bool bumps;
};

TEST_F(Opening, TheIntroBumpsOnlyWhenTheRightmostDandelionStandsAbove330) {
  for (IntroRow row : {IntroRow{100, false}, IntroRow{290, false}, IntroRow{330, false}, IntroRow{331, true},
                       IntroRow{450, true}}) {
    SCOPED_TRACE(row.height);
    startAt("still4_intro");
    auto* intro = film("intro_mc1");
    ASSERT_TRUE(intro);
    ASSERT_TRUE(runTo(intro, 80));
    dandelion("piene1")->gotoAndStop(row.height);
    ticks(1);
    if (row.bumps) {
      EXPECT_GE(intro->currentFrame(), intro->labelFrame("go2"));
      EXPECT_TRUE(sounds().isPlaying("piene_bum"));
      // The ladybug meets the lady; touch goes off while she does, and the place comes to rest.
      ASSERT_TRUE(runTo(intro, 471));
      EXPECT_EQ(get("touch"), "false");
      mg::NodeRef ref(intro);
      ASSERT_TRUE(tickUntil([&] { return !ref; }, 30000));
      EXPECT_EQ(get("label @loc"), "still");
      EXPECT_EQ(get("attr intro"), "1");
      EXPECT_EQ(get("attr meet_lb"), "1");
      EXPECT_EQ(get("touch"), "true");
    } else {
      EXPECT_EQ(intro->currentFrame(), 81);
      EXPECT_FALSE(sounds().isPlaying("piene_bum"));
      // She flies past and the pass begins again.
      ASSERT_TRUE(runTo(intro, 414));
      ticks(1);  // frame 415 sends it back to frame 1
      EXPECT_EQ(intro->currentFrame(), 1);
      EXPECT_NE(get("attr meet_lb"), "1");
    }
    TearDown();
  }
}

// One tap, timed: the springy grow to the 290 stop overshoots to about 361, above 330 for a moment.
// A tap at intro frame 68 brings that moment to frame 81 and wins, as two taps do; one tap at
// another time (its overshoot past before 81, or not yet grown) lets her fly on.
TEST_F(Opening, OneTapTimedForTheSpringyGrowWinsTheIntro) {
  struct Row {
    int tapAt;
    bool bumps;
  } rows[] = {{68, true}, {30, false}, {79, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tapAt);
    startAt("still4_intro");
    auto* intro = film("intro_mc1");
    ASSERT_TRUE(intro);
    ASSERT_TRUE(runTo(intro, row.tapAt));
    ok("tap @loc/piene1/piene/b1");
    ASSERT_TRUE(runTo(intro, 81));
    ticks(1);
    EXPECT_EQ(intro->currentFrame() >= intro->labelFrame("go2"), row.bumps) << intro->currentFrame();
    EXPECT_EQ(sounds().isPlaying("piene_bum"), row.bumps);
    TearDown();
  }
}

TEST_F(Opening, TheChaseEndsTheChapterOnlyWhenTheLadysDandelionStandsAbove350) {
  for (int height : {140, 350, 351, 400}) {
    SCOPED_TRACE(height);
    bool stops = height > 350;
    startAt("still4_ev", {{"intro", "1"}, {"meet_lb", "1"}});
    EXPECT_EQ(get("label @loc"), "ev");
    EXPECT_EQ(get("touch"), "true");
    auto* chase = film("ev_mc1");
    ASSERT_TRUE(chase);
    ASSERT_TRUE(runTo(chase, 115));
    dandelion("piene_lb")->gotoAndStop(height);
    ticks(1);
    EXPECT_EQ(chase->currentFrame() >= chase->labelFrame("go2"), stops);
    if (stops) {
      ASSERT_TRUE(runTo(chase, 262));
      EXPECT_EQ(get("touch"), "false");
      ASSERT_TRUE(tickUntil([&] { return get("label @layer") == "i_krepsi_end"; }, 20000));
    } else {
      mg::NodeRef ref(chase);
      ASSERT_TRUE(tickUntil([&] { return !ref; }, 20000));
      EXPECT_EQ(get("label @loc"), "still");
      EXPECT_EQ(get("touch"), "true");
      EXPECT_EQ(get("label @layer"), "still4_ev");
    }
    TearDown();
  }
}

struct RestRow {
  const char* goTo;
  const char* intro;   // the attribute before Play ("" for missing)
  const char* rests;   // the place's label once the label's script has run
  bool ladyAnswers;    // b2 shown
  bool waysOut;        // arrows and the avatar there
};

TEST_F(Opening, TheLadysPlaceRebuildsItsRestFromTheProgressRecord) {
  const RestRow rows[] = {
      // goTo            intro  rests     lady   ways out
      {"still4",         "1",   "still",  true,  true},
      {"still4",         "",    "still",  true,  true},
      {"still4_intro",   "",    "intro",  false, false},
      {"still4_intro",   "1",   "intro",  true,  false},
  };
  for (const RestRow& row : rows) {
    SCOPED_TRACE(std::string(row.goTo) + " intro=" + row.intro);
    launch(Launch{.goTo = row.goTo});
    if (*row.intro) ok(std::string("set attr intro ") + row.intro);
    play();
    EXPECT_EQ(get("label @loc"), row.rests);
    EXPECT_EQ(get("visible @loc/piene_lb/piene/b2"), row.ladyAnswers ? "true" : "false");
    EXPECT_EQ(get("exists @loc/arr_r"), row.waysOut ? "true" : "false");
    EXPECT_EQ(get("exists @loc/lb"), row.waysOut ? "true" : "false");
    EXPECT_EQ(get("attr bug_awakened"), "1");
    EXPECT_EQ(get("info goTo"), row.goTo);
    auto* piene1 = dynamic_cast<Piene2Big*>(dandelion("piene1"));
    ASSERT_TRUE(piene1);
    EXPECT_TRUE(piene1->arrowFix);  // set on the place's frame 1, which every label passes
    TearDown();
  }
}

}  // namespace
}  // namespace mossglen
