// layer_main, the location state machine: every label of the chapter entered as a resumed game,
// gotoScene with its teardown, sounds and collection rule, the ending's label, the places that are
// not recorded as resume points, and the two tap rings.
#include <cmath>

#include "chapter1/frame/film_clip.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

constexpr bool Y = true, n = false;

struct Row {
  const char* label;
  const char* background;  // "" = no background
  const char* cls;         // the class of the clip shown
  const char* instance;    // its instance name ("" for the unnamed films)
  const char* childLabel;  // the clip's current label once entered
  bool playing;            // films play, locations rest
  const char* goNext;      // films: the hand-over label
  bool half;
  bool touch;  // the gate after the entry: a location's "still" and an armed skip control open it
  bool drag;   // layersDragEnabled after the entry
  bool saved;  // the label becomes info goTo
};

// clang-format off
const Row kRows[] = {
  // label              bg        class            instance           child     play goNext             half touch drag saved
  {"still",             "still",  "k1",            "",                "",       n,   "",                n,   Y,    Y,   Y},
  {"still2",            "still2", "still2",        "",                "",       Y,   "",                n,   n,    n,   n},
  {"still3",            "",       "still3",        "pieva",           "",       Y,   "still4_intro",    n,   n,    Y,   n},
  {"still4_intro",      "still4", "still4",        "still4",          "intro",  n,   "",                n,   Y,    Y,   Y},
  {"still4",            "still4", "still4",        "still4",          "still",  n,   "",                n,   Y,    Y,   Y},
  {"still4_from_l",     "still4", "still4",        "still4",          "from_l", n,   "",                n,   Y,    Y,   Y},
  {"still4_from_r",     "still4", "still4",        "still4",          "from_r", n,   "",                n,   Y,    Y,   Y},
  {"still4_ev",         "still4", "still4",        "still4",          "ev",     n,   "",                n,   Y,    Y,   Y},
  {"still5",            "still",  "still5",        "still5",          "still",  n,   "",                n,   Y,    Y,   Y},
  {"still5_from_r",     "still",  "still5",        "still5",          "from_r", n,   "",                n,   Y,    Y,   Y},
  {"still5_from_l",     "still",  "still5",        "still5",          "from_l", n,   "",                n,   Y,    Y,   Y},
  {"i_krepsi",          "",       "still3",        "pieva",           "",       Y,   "i_krepsi2",       Y,   Y,    Y,   Y},
  {"i_krepsi_end",      "",       "still3",        "pieva",           "end",    Y,   "i_krepsi2_end",   n,   n,    n,   Y},
  {"i_krepsi2",         "",       "krepsys_out",   "krepsys_outside", "",       Y,   "krepsys_fly_in",  n,   Y,    Y,   Y},
  {"i_krepsi2_end",     "",       "krepsys_out",   "krepsys_outside", "end",    Y,   "krepsys_end",     n,   n,    Y,   Y},
  {"krepsys_still",     "",       "krepsys_inside","krepsys",         "still",  n,   "",                n,   Y,    Y,   Y},
  {"krepsys_end",       "",       "krepsys_inside","krepsys",         "end",    n,   "",                n,   n,    Y,   Y},
  {"krepsys_fly_in",    "",       "krepsys_inside","krepsys",         "fly_in", n,   "",                n,   Y,    Y,   Y},
  {"krepsys_fly_out",   "",       "krepsys_inside","krepsys",         "fly_out",n,   "",                n,   Y,    Y,   n},
  {"is_krepsio",        "",       "krepsys_out",   "krepsys_outside", "out",    Y,   "is_krepsio2",     n,   Y,    Y,   Y},
  {"is_krepsio_end",    "",       "krepsys_out",   "krepsys_outside", "end2",   Y,   "is_krepsio2_end", n,   n,    n,   n},
  {"is_krepsio2",       "",       "still3",        "pieva",           "left",   Y,   "still4_from_r",   n,   Y,    Y,   Y},
  {"is_krepsio2_end",   "",       "still3",        "pieva",           "end2",   Y,   "end_movie",       n,   n,    Y,   n},
  {"still6",            "still4", "still6",        "still6",          "still",  n,   "",                n,   Y,    Y,   Y},
  {"still6_from_l",     "still4", "still6",        "still6",          "from_l", n,   "",                n,   Y,    Y,   Y},
  {"still6_from_r",     "still4", "still6",        "still6",          "from_r", n,   "",                n,   Y,    Y,   Y},
  {"still6_from_t",     "still4", "still6",        "still6",          "from_t", n,   "",                n,   Y,    Y,   Y},
  {"still7",            "still4", "still7",        "still7",          "still",  n,   "",                n,   Y,    Y,   Y},
  {"still7_from_b",     "still4", "still7",        "still7",          "from_b", n,   "",                n,   Y,    Y,   Y},
  {"still8",            "still",  "still8",        "still8",          "still",  n,   "",                n,   Y,    Y,   Y},
  {"still8_from_l",     "still",  "still8",        "still8",          "from_l", n,   "",                n,   Y,    Y,   Y},
  {"still8_from_r",     "still",  "still8",        "still8",          "from_r", n,   "",                n,   Y,    Y,   Y},
  {"still9",            "still4", "still9",        "still9",          "still",  n,   "",                n,   Y,    Y,   Y},
  {"still9_from_r",     "still4", "still9",        "still9",          "from_r", n,   "",                n,   Y,    Y,   Y},
  {"end_movie",         "",       "end_mc",        "",                "",       Y,   "",                n,   n,    Y,   n},
  {"end_movie2",        "",       "end_mc2",       "",                "",       Y,   "",                n,   n,    Y,   n},
  {"end_movie3",        "",       "end_mc3",       "",                "",       Y,   "",                n,   n,    Y,   n},
};
// clang-format on

void PrintTo(const Row& r, std::ostream* os) { *os << r.label; }

class EveryLocation : public ChapterFixture, public ::testing::WithParamInterface<Row> {
 protected:
  // What every entry of the label shows, however it was reached.
  void expectShown(const Row& r) {
    EXPECT_EQ(get("label @layer"), r.label);
    mg::Clip* bg = chapter()->layerBg();
    if (*r.background) {
      EXPECT_TRUE(bg->visible);
      EXPECT_EQ(bg->currentLabel(), r.background);
    } else {
      EXPECT_FALSE(bg->visible);
    }
    mg::Clip* shown = layer()->shownClip();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->className, r.cls);
    EXPECT_EQ(shown->name, r.instance);
    EXPECT_EQ(shown->currentLabel(), r.childLabel);
    EXPECT_EQ(shown->isPlaying(), r.playing);
    if (auto* film = dynamic_cast<FilmClip*>(shown)) {
      EXPECT_EQ(film->goNext, r.goNext);
      EXPECT_EQ(film->goHalf, r.half);
    }
    EXPECT_EQ(get("touch"), r.touch ? "true" : "false");
    EXPECT_EQ(chapter()->layersDragEnabled, r.drag);
    // Only the clip of this label is shown.
    int places = 0;
    for (auto& c : layer()->children())
      if (dynamic_cast<mg::Clip*>(c.get()) && c->className != "arrow_butt_anim2" && c->className != "click_butt_anim2")
        ++places;
    EXPECT_EQ(places, 1);
  }
};

TEST_P(EveryLocation, ShowsItsBackgroundAndClipAndRecordsItselfOnlyWhereItShould) {
  const Row& r = GetParam();
  // Entered as a resumed game: the label is the slot file's goTo when Play is tapped.
  launch({.goTo = r.label});
  play();
  mg::Clip* first = layer()->shownClip();
  {
    SCOPED_TRACE("resumed");
    expectShown(r);
  }
  // On storage: the label it was started at, or (saved as play goes on) what the place recorded.
  const std::string stored = slotAttr(1, "info", "goTo");
  EXPECT_TRUE(stored == r.label || stored == get("info goTo")) << stored;

  // Entered again from elsewhere, with another resume point recorded before: a new clip shows,
  // and the label is recorded exactly where it is a resume point.
  mg::NodeRef firstRef(first);
  layer()->gotoAndStop(1);  // the empty resting frame: nothing is shown there
  EXPECT_FALSE(firstRef);
  EXPECT_EQ(layer()->shownClip(), nullptr);
  ok("set info goTo elsewhere");
  chapter()->touchEnabled(false);
  chapter()->layersDragEnabled = true;
  layer()->gotoScene(r.label);
  {
    SCOPED_TRACE("entered again");
    expectShown(r);
  }
  // The basket room is made at its rest before it jumps to its flight, and its rest records the
  // room: a player who leaves during the fly-out comes back inside the basket.
  const char* unsaved = std::string(r.label) == "krepsys_fly_out" ? "krepsys_still" : "elsewhere";
  EXPECT_EQ(get("info goTo"), r.saved ? r.label : unsaved);
  EXPECT_EQ(get("attr end_movie"), std::string(r.label) == "krepsys_end" ? "1" : "");
}

INSTANTIATE_TEST_SUITE_P(Labels, EveryLocation, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.label); });

class LocationMachine : public ChapterFixture {};

TEST_F(LocationMachine, GotoSceneTearsTheOldClipDownAndStopsItsSoundsButNotTheMeadowLoop) {
  launch();
  play();
  mg::Clip* film = layer()->shownClip();
  ASSERT_EQ(film->className, "k1");
  mg::Node* particle = film->find("pukeliai/p0");
  ASSERT_TRUE(particle);
  ASSERT_TRUE(particle->hasListeners(mg::ev::EnterFrame));
  mg::NodeRef filmRef(film), particleRef(particle);
  // Held here so that they can be looked at after the teardown.
  mg::NodePtr filmHeld = filmRef.lock(), particleHeld = particleRef.lock();
  // Sounds of the film: its own endless snoring (from its first frame), an endless duplicate,
  // a counted one.
  ASSERT_TRUE(sounds().isPlaying("snoring_003"));
  auto dup = sounds().playSound("snoring_003", 0, true);
  ASSERT_TRUE(dup);
  // (one that the next film, "still2", does not start again at once)
  ASSERT_TRUE(sounds().playSound("ladybird_run_005", 1));
  runFor(3000);
  ASSERT_TRUE(sounds().isPlaying("pieva_loop_002"));

  layer()->gotoScene("still2", film);
  EXPECT_FALSE(filmRef);
  EXPECT_FALSE(particleRef);
  EXPECT_TRUE(film->tornDown());
  EXPECT_FALSE(particle->hasListeners(mg::ev::EnterFrame)) << "the fluff's tick handler outlived its film";
  EXPECT_EQ(layer()->shownClip()->className, "still2");
  EXPECT_EQ(get("label @layer"), "still2");
  EXPECT_FALSE(sounds().isPlaying("snoring_003"));
  EXPECT_EQ(sounds().sounds().count(*dup), 0u);
  EXPECT_FALSE(sounds().isPlaying("ladybird_run_005"));
  EXPECT_TRUE(sounds().isPlaying("pieva_loop_002"));
  runFor(500);
  EXPECT_TRUE(sounds().isPlaying("pieva_loop_002"));
}

TEST_F(LocationMachine, GotoSceneAsksForACollectionAtMostOnceIn15Seconds) {
  int requests = 0;
  launch();
  mg::Runtime::instance().hooks().collectMemory = [&] { ++requests; };
  play();
  int teardownRequests = mg::Globals::instance().collectionRequests();
  auto fromLayer = [&] { return requests - (mg::Globals::instance().collectionRequests() - teardownRequests); };
  struct Step {
    double atMs;  // since the app started
    const char* label;
    int total;  // requests made by layer_main so far
  } steps[] = {
      {5000, "still2", 0},          // never in the first 15 s after start
      {16000, "still3", 1},
      {21000, "still4_intro", 1},   // 5 s later: none
      {30000, "still4_from_r", 1},  // 14 s later: none
      {31500, "still5_from_r", 2},  // 15.5 s later
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.label);
    runFor(s.atMs - now());
    layer()->gotoScene(s.label, layer()->shownClip());
    EXPECT_EQ(fromLayer(), s.total);
    EXPECT_EQ(get("label @layer"), s.label);
  }
  // Without a clip to remove it only stops sounds and jumps.
  runFor(20000);
  layer()->gotoScene("still5");
  EXPECT_EQ(fromLayer(), 2);
  EXPECT_EQ(get("label @loc"), "still");
}

TEST_F(LocationMachine, TheBasketsEndRecordsTheEndAndClosesTheGateAndTheInventory) {
  launch({.goTo = "krepsys_still"});
  ok("set attr menu_apple 1");  // an empty bar stays closed
  play();
  mg::Clip* room = layer()->shownClip();
  chapter()->touchEnabled(true);
  ok("key menu");
  ASSERT_TRUE(chapter()->lbMenu()->menuVisible);
  // The outside film's hand-over jumps layer_main without tearing the room down.
  layer()->gotoAndStop("krepsys_end");
  EXPECT_EQ(layer()->shownClip(), room);
  EXPECT_EQ(get("label @loc"), "end");
  EXPECT_EQ(get("attr end_movie"), "1");
  EXPECT_EQ(get("info goTo"), "krepsys_end");
  EXPECT_EQ(get("touch"), "false");
  EXPECT_FALSE(chapter()->lbMenu()->menuVisible);
  runFor(500);
  EXPECT_NEAR(chapter()->lbMenu()->child("lb_menu_inner")->y, 100, 1e-6);
}

// A place that is not a resume point is left for the last one that is: Play comes back there.
TEST_F(LocationMachine, LeavingOnAStageThatIsNotRecordedResumesAtTheLastRecordedOne) {
  struct Case {
    const char* start;
    const char* next;
    bool tearDown;  // the next place is reached through gotoScene (or by a plain jump)
    const char* resumes;
  } cases[] = {
      {"still", "still2", true, "still"},
      {"krepsys_still", "krepsys_fly_out", false, "krepsys_still"},
      {"krepsys_end", "is_krepsio_end", true, "krepsys_end"},
      {"is_krepsio2_end", "end_movie", true, "is_krepsio2_end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    launch({.goTo = c.start});
    play();
    if (c.tearDown) layer()->gotoScene(c.next, layer()->shownClip());
    else layer()->gotoAndStop(c.next);
    ASSERT_EQ(get("label @layer"), c.next);
    ok("tap @top/butt_back");
    EXPECT_EQ(slotAttr(1, "info", "goTo"), c.resumes);
    runFor(1000);
    play();
    EXPECT_EQ(get("label @layer"), c.resumes);
  }
}

// A tappable thing of a location: on release it asks layer_main for a tap effect.
std::shared_ptr<mg::Button> tappable(mg::Node* loc, double x, double y, double rotation,
                                     std::function<void(mg::Button*)> onRelease) {
  auto b = std::make_shared<mg::Button>();
  b->name = "thing";
  b->hitArea = mg::Rect{0, 0, 100, 100};
  b->x = x;
  b->y = y;
  b->rotation = rotation;
  loc->addChild(b);
  mg::Button* raw = b.get();
  b->addListener(mg::ev::MouseUp, mg::HandlerId::keyed(raw, "tap"), mg::WeakHandle(raw),
                 [raw, onRelease](mg::Event&) { onRelease(raw); });
  return b;
}

TEST_F(LocationMachine, TheArrowRingGrowsFadesAndGoesAndItsSoundWinsOverTheTapOnNothing) {
  launch({.goTo = "still5"});
  play();
  chapter()->touchEnabled(true);
  mg::Clip* loc = layer()->shownClip();
  loc->x = 10;
  loc->y = 20;
  auto arrow = tappable(loc, 300, 200, 30, [&](mg::Button* a) { layer()->arrowFx(a); });
  ok("mark");
  ok("tap @loc/thing");
  mg::Node* ring = layer()->children().back().get();
  ASSERT_EQ(ring->className, "arrow_butt_anim2");
  EXPECT_EQ(ring->x, 310);
  EXPECT_EQ(ring->y, 220);
  EXPECT_EQ(ring->rotation, 30);
  mg::NodeRef ringRef(ring);
  ticks(1);
  // Both asked within the same 10 ms: the tappable thing's sound plays, not the tap on nothing.
  EXPECT_NE(logged().find("click out"), std::string::npos);
  EXPECT_TRUE(sounds().isPlaying("arrow_butt"));
  EXPECT_FALSE(sounds().isPlaying("click_out"));
  runFor(1000);
  EXPECT_GT(ring->scaleX, 2.5);  // quintic ease-out: most of the growth comes early
  EXPECT_LT(ring->scaleX, 3);
  EXPECT_EQ(ring->scaleX, ring->scaleY);
  EXPECT_GT(ring->alpha, 0);
  EXPECT_LT(ring->alpha, 0.25);
  runFor(1100);
  EXPECT_FALSE(ringRef) << "the ring outlived its tween";
}

TEST_F(LocationMachine, TheClickRingShowsAtThePointerInLayerCoordinatesAndRestsOnItsLastFrame) {
  launch({.goTo = "still5"});
  play();
  chapter()->touchEnabled(true);
  // The layers stand panned 25 units, as in a drag.
  layer()->x = 25;
  chapter()->layersGuide()->x = 25;
  chapter()->xp = 0;
  int taps = 0;
  auto thing = tappable(layer()->shownClip(), 400, 300, 0, [&](mg::Button*) {
    ++taps;
    layer()->clickFx();
  });
  mg::Point at = thing->localToGlobal({50, 50});
  ok("tap @loc/thing");
  mg::Node* ring = layer()->children().back().get();
  ASSERT_EQ(ring->className, "click_butt_anim2");
  mg::Point expected = layer()->globalToLocal(at);
  EXPECT_NEAR(ring->x, expected.x, 1e-6);
  EXPECT_NEAR(ring->y, expected.y, 1e-6);
  EXPECT_EQ(ring->scaleX, 2);
  EXPECT_EQ(ring->scaleY, 2);
  EXPECT_FALSE(ring->mouseEnabled);
  EXPECT_FALSE(ring->mouseChildren);
  ticks(1);
  EXPECT_TRUE(sounds().isPlaying("arrow_butt"));
  EXPECT_FALSE(sounds().isPlaying("click_out"));
  runFor(300);
  ok("tap @loc/thing");  // a second tap on the same spot goes through the ring
  EXPECT_EQ(taps, 2);
  mg::NodeRef ringRef(ring);
  runFor(1500);
  auto* clip = dynamic_cast<mg::Clip*>(ring);
  EXPECT_EQ(clip->currentFrame(), 40);
  EXPECT_FALSE(clip->isPlaying());
  runFor(300);
  EXPECT_FALSE(ringRef);
}

}  // namespace
}  // namespace mossglen
