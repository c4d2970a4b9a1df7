// The basket room in the whole game in this process: what its rest arms from the progress record,
// the spider buttons and the fly film's catch test inside and just outside their windows, the
// scare, the apple pull won and lost, what a pull leaves behind when the room is torn down, the
// ladybug of the flights that opens the inventory, and how many pulls win the apple over every
// phase of the web spider's patrol.
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "chapter1/basket/krepsys_inside.h"
#include "chapter1/basket/obuolys_anim.h"
#include "chapter1/basket/voras_mc1.h"
#include "chapter1/frame/film_clip.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

using Attrs = std::initializer_list<std::pair<const char*, const char*>>;

class Basket : public ChapterFixture {
 protected:
  // Starts the chapter in the room at rest, with progress attributes set before Play.
  void startAt(const std::string& goTo, Attrs attrs = {}) {
    launch(Launch{.goTo = goTo});
    for (auto& [name, value] : attrs)
      if (*value) ok(std::string("set attr ") + name + " " + value);
    play();
  }
  KrepsysInside* room() { return layer() ? dynamic_cast<KrepsysInside*>(layer()->shownClip()) : nullptr; }
  mg::Clip* part(const char* name) { return room() ? room()->part(name) : nullptr; }
  VorasMc1* groundSpider() { return dynamic_cast<VorasMc1*>(part("spider_mc1")); }
  // Runs until the clip shows the frame or a later one.
  bool runTo(mg::Clip* clip, int frame, double withinMs = 60000) {
    mg::NodeRef ref(clip);
    return tickUntil([&] { return !ref || clip->currentFrame() >= frame; }, withinMs) && ref;
  }
  bool untilRoomRests(double withinMs = 30000) {
    return tickUntil([&] { return room() && room()->currentLabel() == "still"; }, withinMs);
  }
  std::string bubble() { return get("label @loc/lb/lb/say/say_inner"); }
};

// ---------------------------------------------------------------------------------------------
// Over the rim.

TEST_F(Basket, IntoTheBasketTheOutsideFilmJumpsAtFrame118AndItsFlightSoundGoesOnInTheRoom) {
  startAt("i_krepsi2");
  auto* outside = dynamic_cast<FilmClip*>(layer()->shownClip());
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->className, "krepsys_out");
  mg::NodeRef ref(outside);
  ASSERT_TRUE(tickUntil([&] { return !ref || outside->currentFrame() >= 117; }, 10000));
  ASSERT_TRUE(ref);
  // The flight's sound is short: a long one under its name shows what the jump does to it.
  outside->sound(Snd::lb_fly_out, 0);
  ASSERT_TRUE(sounds().isPlaying("lb_fly_out"));
  ASSERT_TRUE(tickUntil([&] { return get("label @layer") == "krepsys_fly_in"; }, 1000));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(sounds().isPlaying("lb_fly_out"));  // a plain jump: no sound is stopped
  EXPECT_EQ(get("label @loc"), "fly_in");
  ASSERT_TRUE(untilRoomRests(6000));
  EXPECT_EQ(get("info goTo"), "krepsys_still");
}

TEST_F(Basket, TheSkipOnTheWayInGoesIntoTheRoomAtOnce) {
  startAt("i_krepsi2");
  runFor(1000);
  EXPECT_EQ(get("visible @loc/butt_skip_scene"), "true");
  ok("tap @loc/butt_skip_scene");
  EXPECT_EQ(get("label @layer"), "krepsys_fly_in");
  EXPECT_EQ(get("label @loc"), "fly_in");
}

// The outside film's skip button shows only where a tap on it skips: on the ways in and out
// during play, not in the ending, where touch is off.
TEST_F(Basket, TheOutsideFilmShowsItsSkipButtonOnlyWhereItIsArmed) {
  const struct {
    const char* label;
    bool shown;
  } rows[] = {{"i_krepsi2", true}, {"is_krepsio", true}, {"i_krepsi2_end", false}, {"is_krepsio_end", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    startAt(r.label);
    runFor(1000);
    auto* film = dynamic_cast<FilmClip*>(layer()->shownClip());
    ASSERT_TRUE(film);
    EXPECT_EQ(film->skipArmed(), r.shown);
    EXPECT_EQ(get("visible @loc/butt_skip_scene"), r.shown ? "true" : "false");
    TearDown();
  }
}

TEST_F(Basket, OutAtTheEndTheHeartsSpringFromTheLadybugAndTheMeadowFollows) {
  startAt("is_krepsio_end");
  auto* outside = dynamic_cast<FilmClip*>(layer()->shownClip());
  ASSERT_TRUE(outside);
  EXPECT_GE(outside->currentFrame(), outside->labelFrame("end2"));
  EXPECT_LT(outside->currentFrame(), 540);
  // Not armed at the end, and not shown: a tap where it would be lets the ending play through.
  EXPECT_EQ(get("visible @loc/butt_skip_scene"), "false");
  std::istringstream skip(get("bounds @loc/butt_skip_scene"));
  double x = 0, y = 0, w = 0, h = 0;
  skip >> x >> y >> w >> h;
  ok("tap-at " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2));
  EXPECT_EQ(get("label @layer"), "is_krepsio_end");
  EXPECT_GT(outside->stars().size(), 0u);
  ASSERT_TRUE(runTo(outside, 543));
  EXPECT_TRUE(sounds().isPlaying("lb_jehu3"));
  mg::NodeRef ref(outside);
  ASSERT_TRUE(tickUntil([&] { return !ref; }, 5000));
  EXPECT_EQ(get("label @layer"), "is_krepsio2_end");
}

// ---------------------------------------------------------------------------------------------
// The rest.

struct RestRow {
  const char* obuolys;
  const char* spider_scene2;
  bool looseApple, pile, spiderButtons;
};

TEST_F(Basket, EveryRestArmsTheButtonsThatMatchTheProgress) {
  const RestRow rows[] = {
      // obuolys spider_scene2  loose  pile   spider
      {"",       "",            true,  false, true},
      {"",       "1",           true,  false, false},
      {"1",      "1",           false, true,  false},
  };
  for (const RestRow& r : rows) {
    SCOPED_TRACE(std::string("obuolys=") + r.obuolys + " spider_scene2=" + r.spider_scene2);
    startAt("krepsys_still", {{"obuolys", r.obuolys}, {"spider_scene2", r.spider_scene2}});
    // Once as entered, once after a film has brought the room back to rest.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass == 0 ? "entered" : "after the pineapple");
      ASSERT_EQ(get("label @loc"), "still");
      EXPECT_EQ(get("attr found_apple"), "1");
      EXPECT_EQ(get("info goTo"), "krepsys_still");
      EXPECT_EQ(get("touch"), "true");
      struct Shown { const char* button; bool shown; void (KrepsysInside::*handler)(); };
      const Shown shown[] = {
          {"obuolys_butt", r.looseApple, &KrepsysInside::obuolys_buttClick},
          {"obuoliai_butt", r.pile, &KrepsysInside::obuoliai_buttClick},
          {"spider_butt1", r.spiderButtons, &KrepsysInside::spider_butt1Click},
          {"spider_butt2", r.spiderButtons, &KrepsysInside::spider_butt2Click},
          {"muses_butt", true, &KrepsysInside::muses_buttClick},
          {"ananasas_butt", true, &KrepsysInside::ananasas_buttClick},
      };
      for (const Shown& s : shown) {
        SCOPED_TRACE(s.button);
        mg::Node* b = room()->child(s.button);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->visible, s.shown);
        EXPECT_EQ(b->hasEventListener(mg::ev::Click, room(), s.handler), s.shown);
      }
      EXPECT_EQ(get("visible @loc/arr_t"), "true");
      EXPECT_EQ(get("label @loc/lb/lb"), "r_stop");
      if (pass == 0) {
        ok("tap @loc/ananasas_butt");
        EXPECT_EQ(get("label @loc"), "ananasas");
        mg::Clip* film = part("ananasas");
        ASSERT_TRUE(runTo(film, 277, 15000));
        ASSERT_TRUE(untilRoomRests(1000));
      }
    }
    TearDown();
  }
}

TEST_F(Basket, ThePileAfterTheAppleIsAnsweredByTheFrightenedBubble) {
  startAt("krepsys_still", {{"obuolys", "1"}, {"spider_scene2", "1"}, {"muse1_pagauta", "1"},
                            {"muse2_pagauta", "1"}, {"muse3_pagauta", "1"}});
  ok("tap @loc/obuoliai_butt");
  EXPECT_EQ(get("label @loc"), "still");
  EXPECT_EQ(bubble(), "spider");
  EXPECT_TRUE(sounds().isPlaying("lb_scary"));
  // Both flies hang from the start and the web spider rests at its end.
  EXPECT_EQ(get("label @loc/spider_mc3"), "end");
  EXPECT_EQ(get("label @loc/muse_pagauta1"), "loop");
  EXPECT_EQ(get("label @loc/muse_pagauta2"), "loop");
  EXPECT_EQ(get("label @loc/spider_mc1"), "spider_scene2");
}

// ---------------------------------------------------------------------------------------------
// The ground spider's windows.

struct SpiderTapRow {
  const char* muse2_pagauta;
  int spiderFrame;      // the ground spider is sent here, stopped (0: left as it is)
  const char* button;
  bool starts;          // the room goes to "hide" and a film starts
  const char* spiderLabel;  // the ground spider's label after the tap ("" = not checked)
  bool scare;           // the scare film plays
};

TEST_F(Basket, TheSpiderButtonsStartAFilmOnlyInTheirWindowsAndOtherwiseTheBubbleAnswers) {
  const SpiderTapRow rows[] = {
      // caught  frame  button          starts  spider label   scare
      {"",       0,     "spider_butt1", true,   "still",       false},  // at rest: the first scene
      {"",       0,     "spider_butt2", true,   "scene2",      false},  // at rest: the second scene
      {"",       280,   "spider_butt1", false,  "",            false},  // lingering
      {"",       280,   "spider_butt2", false,  "",            false},
      {"",       500,   "spider_butt2", false,  "scene2",      false},  // busy in the second scene
      {"1",      1099,  "spider_butt2", false,  "muse_loop",   false},
      {"1",      1100,  "spider_butt2", true,   "muse_loop",   true},
      {"1",      1230,  "spider_butt2", true,   "muse_loop",   true},
      {"1",      1231,  "spider_butt2", false,  "muse_loop",   false},
      {"1",      1150,  "spider_butt1", false,  "muse_loop",   false},  // playing: the first area refuses
  };
  for (const SpiderTapRow& r : rows) {
    SCOPED_TRACE(std::string(r.button) + " at " + std::to_string(r.spiderFrame));
    startAt("krepsys_still", {{"muse2_pagauta", r.muse2_pagauta}});
    VorasMc1* spider = groundSpider();
    ASSERT_TRUE(spider);
    if (r.spiderFrame) spider->gotoAndStop(r.spiderFrame);
    int before = spider->currentFrame();
    ok(std::string("tap @loc/") + r.button);
    EXPECT_EQ(get("label @loc"), r.starts ? "hide" : "still");
    if (*r.spiderLabel) {
      EXPECT_EQ(spider->currentLabel(), r.spiderLabel);
    }
    EXPECT_EQ(part("spider_mc2")->isPlaying(), r.scare);
    if (!r.starts) {
      EXPECT_EQ(bubble(), "spider");
      EXPECT_EQ(spider->currentFrame(), before);
    } else if (!r.scare) {
      EXPECT_TRUE(spider->isPlaying());
    }
    TearDown();
  }
}

// Where the spider is when a child taps it: while it rolls the fly to the left the tap lands on
// the scare's area, and while it plays with the fly it never sits on the loose apple's button.
TEST_F(Basket, TheRollingSpiderLiesUnderTheScareAreaAndNeverOnTheLooseApple) {
  startAt("krepsys_still", {{"muse2_pagauta", "1"}});
  VorasMc1* spider = groundSpider();
  ASSERT_TRUE(spider);
  struct Box { double x, y, w, h; };
  auto box = [](const std::string& path) {
    Box b{};
    std::sscanf(get("bounds " + path).c_str(), "%lf %lf %lf %lf", &b.x, &b.y, &b.w, &b.h);
    return b;
  };
  auto inside = [](double x, double y, Box b) { return x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h; };
  Box scare = box("@loc/spider_butt2"), apple = box("@loc/obuolys_butt");
  for (int f = spider->labelFrame("muse_loop"); f <= 1260; f += 5) {
    SCOPED_TRACE(f);
    spider->gotoAndStop(f);
    Box body = box("@loc/spider_mc1/spider/kunas");
    double cx = body.x + body.w / 2, cy = body.y + body.h / 2;
    EXPECT_FALSE(inside(cx, cy, apple));
    if (f >= 1120 && f <= 1230) {
      EXPECT_TRUE(inside(cx, cy, scare));
    }
  }
  // A finger on the spider itself while it rolls the fly scares it.
  spider->gotoAndPlay(1180);
  Box body = box("@loc/spider_mc1/spider/kunas");
  ok("tap-at " + std::to_string(body.x + body.w / 2) + " " + std::to_string(body.y + body.h / 2));
  EXPECT_EQ(get("label @loc"), "hide");
  EXPECT_TRUE(part("spider_mc2")->isPlaying());
}

struct CatchRow {
  int spiderFrame;  // where the ground spider stands when the fly film reaches its frame 165
  bool caught;
};

TEST_F(Basket, TheFlyFilmCatchesTheSecondFlyOnlyWhileTheSpiderLingersAtItsFrame165) {
  for (CatchRow r : {CatchRow{1, false}, CatchRow{274, false}, CatchRow{275, true}, CatchRow{290, true},
                     CatchRow{292, true}, CatchRow{293, false}}) {
    SCOPED_TRACE(r.spiderFrame);
    startAt("krepsys_still");
    VorasMc1* spider = groundSpider();
    mg::Clip* film = part("muses_mc1");
    ASSERT_TRUE(spider && film);
    ok("tap @loc/muses_butt");
    ASSERT_EQ(get("label @loc"), "hide");
    ASSERT_TRUE(runTo(film, 160));
    spider->gotoAndStop(r.spiderFrame);
    ASSERT_TRUE(runTo(film, 166));
    EXPECT_EQ(spider->currentLabel() == "catch", r.caught);
    ASSERT_TRUE(runTo(film, 191));
    EXPECT_EQ(film->childAs<mg::Clip>("muse2")->currentLabel() == "hide", r.caught);
    EXPECT_EQ(sounds().isPlaying("fly2Nervous"), !r.caught);
    if (r.caught) {
      ASSERT_TRUE(runTo(spider, 846));
    }
    EXPECT_EQ(get("attr muse2_pagauta"), r.caught ? "1" : "");
    TearDown();
  }
}

// After its frame 280 the fly film gives the room back but runs on to its end: a tap on the flies
// then is only the tap's ring, and the next chase starts only once the film rests again.
TEST_F(Basket, ATapOnTheFliesWhileTheirFilmRunsOnIsIgnored) {
  startAt("krepsys_still");
  mg::Clip* film = part("muses_mc1");
  ok("tap @loc/muses_butt");
  ASSERT_TRUE(runTo(film, 282));
  ASSERT_EQ(get("label @loc"), "still");
  int before = film->currentFrame();
  ok("tap @loc/muses_butt");
  EXPECT_EQ(get("label @loc"), "still");
  EXPECT_GE(film->currentFrame(), before);
  ASSERT_TRUE(tickUntil([&] { return film->currentFrame() == 1; }, 10000));
  ok("tap @loc/muses_butt");
  EXPECT_EQ(get("label @loc"), "hide");
}

// The lure, then a tap on the flies after a delay from the room's rest: the longest delay that
// still catches is the catch window a player has. The spider lingers about 14 s (30 passes of 14
// frames); the chase takes 163 frames to reach its catch test, which leaves almost 9 s to tap.
TEST_F(Basket, AfterTheLureATapOnTheFliesCatchesForAlmostNineSeconds) {
  double lastCatch = -1, firstMiss = -1;
  for (double delay : {0.0, 4000.0, 8000.0, 8250.0, 8500.0, 8750.0, 9000.0, 9500.0}) {
    SCOPED_TRACE(delay);
    startAt("krepsys_still");
    ok("tap @loc/spider_butt1");
    ASSERT_TRUE(runTo(groundSpider(), 274));
    ASSERT_TRUE(untilRoomRests(1000));
    runFor(delay);
    if (get("label @loc") != "still") break;  // the spider went home and the test is over
    ok("tap @loc/muses_butt");
    ASSERT_TRUE(runTo(part("muses_mc1"), 166));
    bool caught = groundSpider()->currentLabel() == "catch";
    if (caught) lastCatch = delay;
    else if (firstMiss < 0) firstMiss = delay;
    TearDown();
  }
  std::printf("the catch window after the lure: caught at %.1f s, missed at %.1f s\n", lastCatch / 1000,
              firstMiss / 1000);
  EXPECT_GE(lastCatch, 8500);
  EXPECT_GT(firstMiss, lastCatch);
  EXPECT_LE(firstMiss, 9000);
}

TEST_F(Basket, WithTheSecondFlyCaughtTheSpiderPlaysWithItAndTheScareSendsItUpIntoTheWeb) {
  startAt("krepsys_still", {{"muse2_pagauta", "1"}});
  VorasMc1* spider = groundSpider();
  EXPECT_GE(spider->currentFrame(), spider->labelFrame("muse_loop"));
  EXPECT_TRUE(spider->isPlaying());
  ASSERT_TRUE(runTo(spider, 1081));
  EXPECT_TRUE(sounds().isPlaying("fly1Nervous"));
  ASSERT_TRUE(runTo(spider, 1125));
  ok("tap @loc/spider_butt2");
  mg::Clip* scare = part("spider_mc2");
  ASSERT_TRUE(runTo(scare, 132));
  EXPECT_FALSE(spider->isPlaying());
  EXPECT_EQ(get("label @loc/spider_mc1/spider"), "scary");
  ASSERT_TRUE(runTo(spider, 1290));
  EXPECT_EQ(get("attr spider_scene2"), "1");
  EXPECT_FALSE(sounds().isPlaying("fly1Nervous"));
  auto* web = part("spider_mc3");
  EXPECT_FALSE(web->isPlaying());
  ASSERT_TRUE(runTo(spider, 1400));
  ticks(2);
  EXPECT_TRUE(web->isPlaying());
  ASSERT_TRUE(untilRoomRests());
  EXPECT_EQ(get("visible @loc/spider_butt1"), "false");
  EXPECT_EQ(get("visible @loc/spider_butt2"), "false");
}

// ---------------------------------------------------------------------------------------------
// The apple pull.

TEST_F(Basket, APullWithoutTheWebSpiderCatchesNothingAndTheFreeFliesLaugh) {
  startAt("krepsys_still", {{"muse2_pagauta", "1"}});
  ok("tap @loc/obuolys_butt");
  auto* pull = dynamic_cast<ObuolysAnim*>(part("obuolys"));
  ASSERT_TRUE(pull);
  ASSERT_TRUE(runTo(pull, 252));
  EXPECT_TRUE(pull->hunting());
  EXPECT_FALSE(get("visible @loc/obuolys/muse2") == "true");  // the second fly is the ground spider's
  ASSERT_TRUE(runTo(pull, 456));
  EXPECT_EQ(get("label @loc/obuolys/muse1"), "laugh");
  ASSERT_TRUE(runTo(pull, 464));
  EXPECT_EQ(get("label @loc/obuolys/muse3"), "laugh");
  ASSERT_TRUE(untilRoomRests());
  EXPECT_EQ(pull->currentFrame(), 1);
  EXPECT_EQ(get("attr muse1_pagauta"), "");
  EXPECT_EQ(get("attr muse3_pagauta"), "");
  EXPECT_EQ(get("visible @loc/obuolys_butt"), "true");
  EXPECT_FALSE(pull->hunting());
}

TEST_F(Basket, WithBothFliesInTheWebTheNextPullWinsTheApple) {
  startAt("krepsys_still", {{"muse1_pagauta", "1"}, {"muse2_pagauta", "1"}, {"muse3_pagauta", "1"},
                            {"spider_scene2", "1"}});
  ok("tap @loc/obuolys_butt");
  auto* pull = dynamic_cast<ObuolysAnim*>(part("obuolys"));
  ASSERT_TRUE(runTo(pull, 371));
  EXPECT_EQ(pull->currentLabel(), "obuolys");
  ASSERT_TRUE(runTo(pull, 684));
  EXPECT_EQ(get("attr obuolys"), "");
  ticks(1);
  EXPECT_EQ(get("attr obuolys"), "1");
  EXPECT_EQ(get("attr menu_apple"), "1");
  ASSERT_TRUE(tickUntil([&] { return get("label @loc") == "fly_in"; }, 2000));
  ASSERT_TRUE(untilRoomRests(10000));
  EXPECT_EQ(get("visible @loc/obuolys_butt"), "false");
  EXPECT_EQ(get("visible @loc/obuoliai_butt"), "true");
  // The apple is gone from the room into the bag, and on the next visit the pull shows it gone.
  EXPECT_EQ(get("visible @loc/obuolys/apple"), "false");
  ok("set info goTo krepsys_still");
  TearDown();
  startAt("krepsys_still", {{"obuolys", "1"}});
  EXPECT_EQ(get("label @loc/obuolys"), "obuolys_out");
  EXPECT_EQ(get("exists @loc/obuolys/apple"), "false");
}

// A pull's timers and its hunt belong to it: torn down with the room, nothing more happens.
TEST_F(Basket, APullTornDownWithTheRoomLeavesNoSoundAndChangesNoProgress) {
  startAt("krepsys_still", {{"muse2_pagauta", "1"}, {"spider_scene2", "1"}});
  ok("tap @loc/obuolys_butt");
  auto* pull = dynamic_cast<ObuolysAnim*>(part("obuolys"));
  ASSERT_TRUE(runTo(pull, 252));  // the hunt runs and the delayed buzzes are pending
  ASSERT_TRUE(pull->hunting());
  mg::NodeRef ref(room());
  layer()->gotoScene("still4");
  EXPECT_FALSE(ref);
  runFor(8000);  // past the flies' 5 s rush, their 1 s of buzz and every pending buzz
  for (const char* key : {"fly1Nervous", "fly2Nervous", "fly3Nervous", "fly1fly", "fly1Sound", "fly2Sound",
                          "fly3Sound", "spider_catch"})
    EXPECT_FALSE(sounds().isPlaying(key)) << key;
  EXPECT_EQ(get("attr muse1_pagauta"), "");
  EXPECT_EQ(get("attr muse3_pagauta"), "");
  EXPECT_EQ(get("attr obuolys"), "");
}

TEST_F(Basket, TheIdleFliesRushBackToTheirStartAndOnlyTheFreeOnes) {
  startAt("krepsys_still", {{"muse2_pagauta", "1"}});
  auto* flies = room()->idleFlies();
  ASSERT_TRUE(flies);
  runFor(2000);
  flies->goToStart();
  runFor(1100);
  auto* m1 = part("muses")->childAs<mg::Clip>("m1")->childAs<mg::Clip>("muse");
  auto* m3 = part("muses")->childAs<mg::Clip>("m3")->childAs<mg::Clip>("muse");
  EXPECT_NEAR(m1->x, 0, 0.5);
  EXPECT_NEAR(m1->y, 0, 0.5);
  EXPECT_NEAR(m3->x, -95, 0.5);
  EXPECT_NEAR(m3->y, -80, 0.5);
  EXPECT_LT(m1->scaleX, 0);  // turned to face back
  EXPECT_EQ(get("label @loc/muses/m2"), "hide");
  EXPECT_FALSE(sounds().isPlaying("fly1Sound"));  // silent one second after the rush
  // Hidden by a pull, the flies have nothing to move: the rush then does nothing and no buzz starts.
  flies->musesHide();
  flies->goToStart();
  EXPECT_FALSE(sounds().isPlaying("fly1Sound"));
}

TEST_F(Basket, AHangingFlyStrugglesOnAboutOnePassInFive) {
  startAt("krepsys_still", {{"muse1_pagauta", "1"}, {"muse2_pagauta", "1"}, {"muse3_pagauta", "1"},
                            {"spider_scene2", "1"}, {"obuolys", "1"}});
  mg::Clip* fly = part("muse_pagauta1");
  ASSERT_TRUE(fly);
  EXPECT_EQ(fly->currentLabel(), "loop");
  int passes = 0, struggles = 0, prev = fly->currentFrame();
  bool struggleHeard = false;
  while (passes < 400) {
    ticks(1);
    int f = fly->currentFrame();
    if (f == 80 && prev != 80) {
      ++passes;
      ++struggles;
      ticks(1);
      struggleHeard = struggleHeard || sounds().isPlaying("fly1Nervousmuse_pagauta1");
    } else if (f < prev && prev < 80) {
      ++passes;  // a quiet pass jumped back to "loop"
    }
    prev = fly->currentFrame();
  }
  std::printf("a hanging fly struggled on %d of %d passes\n", struggles, passes);
  EXPECT_TRUE(struggleHeard);
  EXPECT_GE(struggles, 40);  // one in five of 400 is 80
  EXPECT_LE(struggles, 120);
}

// The flights' ladybug sits deeper than a location's; it reaches the inventory all the same.
TEST_F(Basket, ATapOnTheFlyingLadybugOpensTheInventory) {
  for (const char* label : {"krepsys_fly_in", "krepsys_fly_out"}) {
    SCOPED_TRACE(label);
    startAt("krepsys_still");
    ok("set attr menu_apple 1");  // an empty bar stays closed
    layer()->gotoAndStop(label);
    const std::string film = std::string(label) == "krepsys_fly_in" ? "fly_in" : "fly_out";
    // Down in the room (the fly-in lands at its frame 91), or just taking off.
    runFor(film == "fly_in" ? 3200 : 1000);
    ASSERT_EQ(get("label @loc"), film);
    ok("tap @loc/" + film + "/lb/butt");
    runFor(500);
    auto* menu = chapter()->lbMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->menuVisible);
    TearDown();
  }
}

// ---------------------------------------------------------------------------------------------
// How many pulls win the apple: the scare done, the room at rest, the first pull after a delay
// (a phase of the patrol), then each pull as soon as the room rests again.

TEST_F(Basket, EveryPhaseOfThePatrolWinsTheAppleWithinEightPulls) {
  std::map<int, int> histogram;
  int worst = 0;
  for (double delay = 0; delay < 19000; delay += 1000) {  // the patrol repeats in about 16 to 19 s
    startAt("krepsys_still", {{"muse2_pagauta", "1"}, {"spider_scene2", "1"}});
    runFor(delay);
    int pulls = 0;
    while (get("attr obuolys") != "1" && pulls < 12) {
      ASSERT_TRUE(untilRoomRests());
      ok("tap @loc/obuolys_butt");
      ++pulls;
      auto* pull = part("obuolys");
      ASSERT_TRUE(tickUntil([&] { return get("label @loc") != "hide" || pull->currentFrame() > 690; }, 30000));
    }
    ++histogram[pulls];
    worst = std::max(worst, pulls);
    SCOPED_TRACE(delay);
    EXPECT_LE(pulls, 8);
    EXPECT_GE(pulls, 2);
    TearDown();
  }
  std::printf("pulls to win over 19 phases of the patrol:");
  for (auto [pulls, n] : histogram) std::printf(" %d pulls x%d", pulls, n);
  std::printf("\n");
}

}  // namespace
}  // namespace mossglen
