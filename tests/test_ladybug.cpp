// The ladybug avatar and the location pattern in the running chapter: flight times and leans,
// hand-overs, the hover, the speech bubble with its sounds, the arrows on both device profiles,
// the tap on the ladybug, the poses and their follow-ons, and the pure flight rules.
#include <algorithm>
#include <cmath>
#include <set>

#include "chapter1/frame/location_clip.h"
#include "chapter1/tools/arrow_butt.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/flight_rules.h"
#include "chapter1/tools/ladybug_pose.h"
#include "chapter1/tools/lb_say.h"
#include "chapter1/tools/location.h"
#include "platform/library.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

TEST(FlightRules, DurationsFollowTheDistanceWithAFloor) {
  struct Row {
    double d, out, in;
  } rows[] = {
      {0, 1, 1},          {300, 1, 1},          {350, 1, 1},         {449, 1, 449.0 / 350},
      {450, 1, 450.0 / 350}, {600, 600.0 / 450, 600.0 / 350}, {900, 2, 900.0 / 350}, {700, 700.0 / 450, 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.d);
    EXPECT_DOUBLE_EQ(flight::outSeconds(r.d), r.out);
    EXPECT_DOUBLE_EQ(flight::inSeconds(r.d), r.in);
  }
  EXPECT_DOUBLE_EQ(flight::glideSeconds(100, 350), 2);
  EXPECT_DOUBLE_EQ(flight::glideSeconds(1050, 350), 3);
}

TEST(FlightRules, LeansRiseHoldAndSettle) {
  struct Row {
    double p, out, in, glide;
  } rows[] = {
      {0, 0, 1, 0}, {0.25, 0.5, (std::cos(M_PI / 4) + 1) / 2, 0.5}, {0.5, 1, 0.5, 1}, {0.75, 1, (std::cos(3 * M_PI / 4) + 1) / 2, 0.5},
      {1, 1, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.p);
    EXPECT_NEAR(flight::outTilt(r.p), r.out, 1e-12);
    EXPECT_NEAR(flight::inTilt(r.p), r.in, 1e-12);
    EXPECT_NEAR(flight::glideTilt(r.p), r.glide, 1e-12);
  }
  EXPECT_EQ(flight::leanDirection(10, 5), 1);
  EXPECT_EQ(flight::leanDirection(5, 10), -1);
  EXPECT_EQ(flight::leanDirection(5, 5), -1);  // a straight climb leans left
}

class Ladybug : public ChapterFixture {
 protected:
  // Starts the chapter resting in a location.
  void at(const std::string& location, const std::string& device = "desktop") {
    launch({.device = device, .goTo = location});
    play();
    ASSERT_EQ(get("label @loc"), "still");
  }
  Location* loc() const { return dynamic_cast<Location*>(layer()->shownClip()); }
  BoruzeLevitate* lb() const { return loc() ? loc()->avatar() : nullptr; }
  int rings() const {
    int n = 0;
    for (auto& c : layer()->children())
      if (c->className == "arrow_butt_anim2") ++n;
    return n;
  }
  bool playingSound(const std::string& name) const {
    for (const auto& k : sounds().keysPlaying())
      if (k.rfind(name, 0) == 0) return true;
    return false;
  }
  int playingCount(const std::string& name) const {
    int n = 0;
    for (const auto& k : sounds().keysPlaying())
      if (k.rfind(name, 0) == 0) ++n;
    return n;
  }
  // Frames from now until the location label of layer_main changes.
  int framesUntilLayerLeaves(const std::string& label, int limit = 300) {
    for (int n = 1; n <= limit; ++n) {
      ticks(1);
      if (get("label @layer") != label) return n;
    }
    return -1;
  }
};

// A fly-out lasts max(d / 450, 1) s and leans d / 20 degrees: rising over the first half, full to
// the exit; to the right for a rightward flight, to the left otherwise, also straight up.
TEST_F(Ladybug, FlyOutsLastTheirFormulaAndLeanIntoTheFlight) {
  struct Case {
    const char* location;
    const char* arrow;
    double distance;
    double lean;  // signed, degrees
    const char* next;
  } cases[] = {
      {"still4", "arr_r", 900, 45, "i_krepsi"},
      {"still5", "arr_l", 900, -45, "still6_from_r"},
      {"still6", "arr_t", 600, -30, "still7_from_b"},
      {"still7", "arr_b", 600, -30, "still6_from_t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    at(c.location);
    const int frames = static_cast<int>(std::lround(flight::outSeconds(c.distance) * 30));
    ok(std::string("tap @loc/") + c.arrow);
    EXPECT_EQ(get("label @loc"), std::string("to_") + (c.arrow + 4));
    EXPECT_TRUE(playingSound("lb_fly_out"));
    BoruzeLevitate* bug = lb();
    ASSERT_TRUE(bug);
    mg::NodeRef bugRef(bug);
    EXPECT_DOUBLE_EQ(bug->rotStrength, c.distance / 20);
    // A quarter of the way the lean is half; from half-way on it is full.
    ticks(frames / 4 - 1);
    EXPECT_NEAR(bug->rotation, c.lean / 2, std::abs(c.lean) * 0.02);
    ticks(frames / 4);
    EXPECT_NEAR(bug->rotation, c.lean, 1e-6);
    ticks(frames / 2 - 1);
    EXPECT_NEAR(bug->rotation, c.lean, 1e-6);
    EXPECT_EQ(get("label @layer"), c.location);
    ticks(1);  // the tap's own frame counted as the first
    EXPECT_EQ(get("label @layer"), c.next);
    EXPECT_FALSE(bugRef) << "the old location is torn down with its avatar";
  }
}

// A fly-in starts at full lean at the entry point, waits 0.5 s, and ends upright exactly on the
// resting place after max(d / 350, 1) s; then the location rests on "still", which re-arms it.
TEST_F(Ladybug, AFlyInStartsLeaningAndEndsUprightOnTheRestingPlace) {
  launch({.goTo = "still6_from_r"});
  play();
  // play() ran past the start: look at a fresh entry instead.
  layer()->gotoScene("still6", layer()->shownClip());
  layer()->gotoScene("still6_from_r", layer()->shownClip());
  BoruzeLevitate* bug = lb();
  ASSERT_TRUE(bug);
  EXPECT_EQ(get("label @loc"), "from_r");
  EXPECT_DOUBLE_EQ(bug->x, 1240);
  EXPECT_DOUBLE_EQ(bug->rotStrength, 35);
  EXPECT_NEAR(bug->rotation, -35, 1e-9) << "leaning left into a leftward flight at once";
  ticks(15);  // the 0.5 s delay: still at the entry point
  EXPECT_DOUBLE_EQ(bug->x, 1240);
  ticks(30);
  EXPECT_LT(bug->x, 1240);
  EXPECT_NEAR(bug->rotation, -35 * 0.5, 1.5);
  ticks(29);
  EXPECT_EQ(get("label @loc"), "from_r");
  ticks(1);
  EXPECT_EQ(get("label @loc"), "still");
  EXPECT_DOUBLE_EQ(bug->x, 540);
  EXPECT_DOUBLE_EQ(bug->y, 360);
  EXPECT_NEAR(bug->rotation, 0, 1e-9);
  EXPECT_EQ(get("info goTo"), "still6");
  EXPECT_TRUE(loc()->arrow("arr_t")->armed());
}

// Item frames fly to the spot where the item is used and jump the location itself, without
// leaving it; a flight without a record hands nothing over.
TEST_F(Ladybug, AnItemFlightJumpsTheLocationAndAFlightWithoutRecordDoesNothing) {
  at("still7");
  mg::Clip* room = layer()->shownClip();
  room->gotoAndStop("to_key");
  EXPECT_TRUE(lb()->isLevitating) << "still7 hovers on its way to the lock";
  runFor(1100);
  EXPECT_EQ(layer()->shownClip(), room);
  EXPECT_EQ(get("label @loc"), "bring_key");
  EXPECT_FALSE(room->isPlaying());
  EXPECT_EQ(get("label @layer"), "still7");

  room->gotoAndStop("still");
  lb()->goOut(900, 250);
  runFor(2000);
  EXPECT_EQ(get("label @loc"), "still");
  EXPECT_DOUBLE_EQ(lb()->x, 900);
}

// A new flight ends the running one without its hand-over.
TEST_F(Ladybug, ANewFlightReplacesTheRunningOne) {
  at("still5");
  ok("tap @loc/arr_l");
  runFor(1000);
  BoruzeLevitate* bug = lb();
  bug->goTo(540, 320);
  EXPECT_DOUBLE_EQ(bug->rotStrength, 20);
  runFor(2500);
  EXPECT_EQ(get("label @layer"), "still5");
  EXPECT_EQ(get("label @loc"), "to_l");
  EXPECT_NEAR(bug->x, 540, 1e-9);
  EXPECT_NEAR(bug->rotation, 0, 1e-6);
}

TEST_F(Ladybug, TheHoverAlternatesUpAndDownAndSettlesWithoutAnotherLeg) {
  at("still8");
  BoruzeLevitate* bug = lb();
  mg::Clip* pose = bug->lb();
  ASSERT_TRUE(bug->isLevitating);
  mg::TweenPtr hover = bug->levitateTween;
  bug->levitate();
  EXPECT_EQ(bug->levitateTween, hover) << "a second levitate leaves one hover";
  // Legs: up (y in -40..0), down (0..40), up ... each 1.5 to 4 s (the first is under way).
  for (int leg = 0; leg < 5; ++leg) {
    SCOPED_TRACE(leg);
    double yPos = bug->yPos;
    EXPECT_EQ(yPos, leg % 2 == 0 ? -1 : 1);
    double ySeen = pose->y;
    int frames = 0;
    while (bug->yPos == yPos && frames < 200) {
      ticks(1);
      ++frames;
      if (bug->yPos == yPos) ySeen = pose->y;
    }
    if (leg > 0) {
      EXPECT_GE(frames, 44);
    }
    EXPECT_LE(frames, 121);
    if (yPos < 0) {
      EXPECT_LE(ySeen, 0.0);
    } else {
      EXPECT_GE(ySeen, 0.0);
    }
    EXPECT_LE(std::abs(pose->x), 40);
    EXPECT_LE(std::abs(pose->rotation), 5);
  }
  bug->stopLevitate(0.5);
  EXPECT_FALSE(bug->isLevitating);
  ticks(15);
  EXPECT_NEAR(pose->x, 0, 1e-9);
  EXPECT_NEAR(pose->y, 0, 1e-9);
  EXPECT_NEAR(pose->rotation, 0, 1e-9);
  runFor(5000);
  EXPECT_NEAR(pose->y, 0, 1e-9) << "no further leg";
}

TEST_F(Ladybug, TheBubbleShowsHidesAndSoundsAsItsTableSays) {
  at("still5");
  BoruzeLevitate* bug = lb();
  LbSay* say = bug->sayBubble();
  ASSERT_TRUE(say);
  mg::Clip* inner = say->inner();
  EXPECT_EQ(inner->currentLabel(), "none");
  EXPECT_EQ(inner->alpha, 0);

  // "what": at once, with "lb_click", hidden after 1 s.
  bug->say("what", 0, 1);
  EXPECT_EQ(get("label @loc/lb/lb/say/say_inner"), "what");
  EXPECT_TRUE(playingSound("lb_click"));
  runFor(400);
  EXPECT_NEAR(inner->alpha, 1, 1e-9);
  EXPECT_NEAR(inner->x, say->base_x, 1e-9);
  runFor(1000);
  EXPECT_LT(inner->alpha, 1);
  runFor(600);
  EXPECT_EQ(inner->currentLabel(), "none");
  EXPECT_NEAR(inner->scaleX, 0.2, 1e-9);

  // Silent on request.
  ticks(40);
  bug->say("hey", 0, 1.8, true);
  EXPECT_EQ(inner->currentLabel(), "hey");
  EXPECT_FALSE(playingSound("lb_hey"));

  // A delayed message: picture and sound after 2 s, hidden 3.8 s after the call.
  runFor(3000);
  bug->say("apple", 2);
  runFor(1900);
  EXPECT_FALSE(playingSound("lb_speak_ji"));
  EXPECT_NEAR(inner->alpha, 0, 1e-9);
  runFor(200);
  EXPECT_TRUE(playingSound("lb_speak_ji"));
  EXPECT_GT(inner->alpha, 0);
  runFor(1600);  // 3.7 s after the call: still shown
  EXPECT_NEAR(inner->alpha, 1, 1e-9);

  // A second message replaces the first and restarts the hide timer from its own call.
  bug->say("kg", 0, 1.8);
  EXPECT_EQ(inner->currentLabel(), "kg");
  runFor(1700);
  EXPECT_NEAR(inner->alpha, 1, 1e-9);
  runFor(700);
  EXPECT_EQ(inner->currentLabel(), "none");
}

TEST(MessageSounds, EveryMessageHasTheSoundOfItsRow) {
  struct Row {
    const char* message;
    const char* sound;  // nullptr: none
    bool duplicates;
  } rows[] = {
      {"what", "lb_click", true},       {"idea", "lb_ok", true},          {"hey", "lb_hey", true},
      {"spider", "lb_scary", true},     {"ev", "lb_scary", true},         {"apple", "lb_speak_ji", false},
      {"pineapple", "lb_speak_ji", false}, {"heart_ji", "lb_speak_ji", false}, {"pineapple2", "lb_speak", false},
      {"heart", "lb_speak", false},     {"kg", "lb_speak", false},        {"none", nullptr, false},
      {"banana", nullptr, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.message);
    const MessageSound* m = messageSound(r.message);
    if (!r.sound) {
      EXPECT_EQ(m, nullptr);
      continue;
    }
    ASSERT_TRUE(m);
    EXPECT_STREQ(name(m->sound), r.sound);
    EXPECT_EQ(m->loops, 1);
    EXPECT_EQ(m->duplicates, r.duplicates);
  }
}

// Every message has its own picture in the bubble.
TEST_F(Ladybug, EveryMessageLabelShowsAPicture) {
  at("still4");
  LbSay* say = lb()->sayBubble();
  for (const char* m : {"what", "idea", "hey", "spider", "ev", "apple", "pineapple", "pineapple2", "heart",
                        "heart_ji", "kg"}) {
    SCOPED_TRACE(m);
    say->say(m);
    ASSERT_EQ(say->inner()->currentLabel(), m);
    int drawings = 0;
    for (auto& c : say->inner()->children())
      if (c->kind() == mg::NodeKind::Drawing) ++drawings;
    EXPECT_EQ(drawings, 2) << "the bubble and its picture";
  }
  say->say("none");
  EXPECT_EQ(say->inner()->numChildren(), 0);
}

// The arrow fires at the end of a touch on a phone and at the mouse release on the desktop, never
// waiting for a click; it does not fire for the release that ends an inventory drag; arming it on
// every arrival adds no second handler.
TEST_F(Ladybug, ArrowsFireOnReleaseOncePerTapOnBothDevices) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    at("still8", device);
    ArrowButt* arrow = loc()->arrow("arr_r");
    ASSERT_TRUE(arrow);
    bool phone = std::string(device) == "phone";
    // An item drag ending over the arrow: no arrow.
    InventoryBar* menu = chapter()->lbMenu();
    menu->itemDragging = true;
    ok("tap @loc/arr_r");
    menu->itemDragging = false;
    EXPECT_EQ(get("label @loc"), "still");
    EXPECT_EQ(rings(), 0);
    // Arrive at "still" again: the arrow is armed anew, and still fires once.
    loc()->gotoAndStop("from_l");
    runFor(3000);
    ASSERT_EQ(get("label @loc"), "still");
    arrow = loc()->arrow("arr_r");
    arrow->init("to_r", loc());  // armed a second time: still one handler
    EXPECT_EQ(arrow->hasListeners(mg::ev::TouchEnd), phone);
    EXPECT_EQ(arrow->hasListeners(mg::ev::MouseUp), !phone);
    EXPECT_FALSE(arrow->hasListeners(mg::ev::Click));
    ok("press @loc/arr_r");
    EXPECT_EQ(rings(), 0) << "a press alone does nothing";
    ok("release");
    EXPECT_EQ(rings(), 1);
    EXPECT_EQ(get("label @loc"), "to_r");
  }
}

TEST_F(Ladybug, AnArrowWithAnEmptyLabelOnlyShowsItsRing) {
  at("still9");
  ArrowButt* arrow = loc()->arrow("arr_r");
  arrow->init("");
  ok("tap @loc/arr_r");
  EXPECT_EQ(rings(), 1);
  EXPECT_EQ(get("label @loc"), "still");
  EXPECT_EQ(get("label @layer"), "still9");
  // Armed without a target it jumps layer_main itself.
  arrow->init("still8");
  ok("tap @loc/arr_r");
  EXPECT_EQ(get("label @layer"), "still8");
}

// A tap on the ladybug opens the inventory and the next one closes it, each with "lb_click"
// (no duplicates) and the click ring.
TEST_F(Ladybug, TappingTheLadybugTogglesTheInventory) {
  at("still6");
  ok("set attr menu_apple 1");  // an empty bar stays closed
  InventoryBar* menu = chapter()->lbMenu();
  EXPECT_EQ(menu->lb_reff.get(), lb()) << "the avatar shown is the one that answers drops";
  ok("tap @loc/lb/butt");
  EXPECT_TRUE(menu->menuVisible);
  EXPECT_EQ(playingCount("lb_click"), 1);
  ok("tap @loc/lb/butt");
  EXPECT_FALSE(menu->menuVisible);
  EXPECT_EQ(playingCount("lb_click"), 1) << "the second toggle's click is no duplicate";
  int clickRings = 0;
  for (auto& c : layer()->children())
    if (c->className == "click_butt_anim2") ++clickRings;
  EXPECT_EQ(clickRings, 2);
}

// The lady's intro must run to its end: on "intro" there is no arrow and no inventory button;
// the next "still" brings both back.
TEST_F(Ladybug, TheIntroLeavesNoWayOutUntilTheNextStill) {
  launch({.goTo = "still4_intro"});
  play();
  ASSERT_EQ(get("label @loc"), "intro");
  // The arrows live on "still" only; the intro film flies its own ladybug, so the avatar with its
  // inventory button is not there either.
  EXPECT_EQ(get("exists @loc/arr_l"), "false");
  EXPECT_EQ(get("exists @loc/arr_r"), "false");
  EXPECT_EQ(get("exists @loc/lb"), "false");
  ok("tap-at 85 312");
  ok("tap @loc/intro_mc1/lb");
  EXPECT_EQ(get("label @loc"), "intro");
  EXPECT_FALSE(chapter()->lbMenu()->menuVisible);
  layer()->shownClip()->gotoAndStop("still");
  EXPECT_EQ(get("visible @loc/arr_l"), "true");
  EXPECT_EQ(get("visible @loc/lb/butt"), "true");
}

// Each transitional pose plays for its frames and then shows its follow-on pose.
TEST_F(Ladybug, TransitionalPosesEndInTheirFollowOnPose) {
  at("still5");
  mg::Clip* pose = lb()->lb();
  struct Row {
    const char* label;
    int frames;
    const char* follow;
  } rows[] = {
      {"priekis_fly_start", 291, "priekis_fly"}, {"priekis_fly_end", 60, "priekis_stop"},
      {"r_fly_start", 55, "r_fly"},              {"r_fly_end", 65, "r_stop"},
      {"galas_lie1", 30, "galas_lie"},           {"galas_lift", 5, "galas_stop"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    pose->gotoAndStop(r.label);
    ticks(r.frames - 2);
    EXPECT_EQ(pose->currentLabel(), r.label);
    ticks(1);
    EXPECT_EQ(pose->currentLabel(), r.follow);
    ticks(40);
    EXPECT_EQ(pose->currentLabel(), r.follow) << "the pose holds";
  }
  for (const char* still : {"priekis_stop", "priekis_fly", "r_stop", "r_go", "r_fly", "l_stop", "l_go", "l_fly",
                            "galas_lie", "galas_stop", "galas_fly"}) {
    SCOPED_TRACE(still);
    pose->gotoAndStop(still);
    ticks(100);
    EXPECT_EQ(pose->currentLabel(), still);
  }
}

// One front body serves both ladybugs: named lb_ji it wears the lady's head. Eyes start their
// blink loops at random frames.
TEST_F(Ladybug, TheLadyWearsHerOwnHeadAndEyesBlinkOutOfStep) {
  at("still4");
  auto& lib = mg::Library::instance();
  auto hero = lib.createClip("boruze_priekis");
  auto lady = lib.createClip("boruze_priekis");
  lady->name = "lb_ji";
  layer()->shownClip()->addChild(hero);
  layer()->shownClip()->addChild(lady);
  EXPECT_EQ(hero->childAs<mg::Clip>("galva")->currentFrame(), 1);
  EXPECT_EQ(lady->childAs<mg::Clip>("galva")->currentFrame(), 2);
  EXPECT_TRUE(hero->child("antL")->visible);
  EXPECT_FALSE(lady->child("antL")->visible) << "her head has feelers of its own";
  std::set<int> starts;
  for (int i = 0; i < 8; ++i) {
    auto eyes = lib.createClip("lb_priekis_akiu_mirksejimas");
    layer()->shownClip()->addChild(eyes);
    EXPECT_TRUE(eyes->isPlaying());
    EXPECT_EQ(eyes->totalFrames(), 190);
    starts.insert(eyes->currentFrame());
  }
  EXPECT_GE(starts.size(), 6u);
}

// An avatar outside the chapter's tree finds no inventory: one debug line, and a tap does nothing.
TEST_F(Ladybug, AnAvatarWithoutInventorySaysSoAndIgnoresTaps) {
  at("still4");
  mg::DebugLog::instance().mark();
  auto stray = mg::Library::instance().create<BoruzeLevitate>("boruze_levitate");
  mg::Runtime::instance().stage().addChild(stray);
  EXPECT_NE(logged().find("lb neranda meniu !!!!"), std::string::npos);
  stray->lbClick();
  EXPECT_FALSE(chapter()->lbMenu()->menuVisible);
  mg::Globals::instance().removeDisplayObject(stray.get());
}

// An avatar nested deeper than a location's (inside a film inside a location) still hands over
// through layer_main, reached through the chapter root, and registers itself for drops.
TEST_F(Ladybug, ADeeplyNestedAvatarFindsLayerMainThroughTheChapterRoot) {
  at("still5");
  auto film = std::make_shared<LocationClip>();
  auto stand = std::make_shared<mg::Clip>();
  loc()->addChild(film);
  film->addChild(stand);
  auto bug = mg::Library::instance().create<BoruzeLevitate>("boruze_levitate");
  bug->x = 500;
  bug->y = 300;
  stand->addChild(bug);
  EXPECT_EQ(chapter()->lbMenu()->lb_reff.get(), bug.get());
  bug->goOut(700, 300, HandOver{.targetFrame = "still4_from_l", .toRemove = loc(), .newScene = true});
  runFor(1100);
  EXPECT_EQ(get("label @layer"), "still4_from_l");
}

}  // namespace
}  // namespace mossglen

namespace mossglen {
namespace {

// "hide": the ladybug settles, and after that long the location shows no avatar while its film
// child plays from its start label; the delayed jumps do nothing once the location is gone.
TEST_F(Ladybug, HidingSettlesTheLadybugThenPlaysTheFilmWithoutHer) {
  at("still5");
  std::vector<std::string> errors;
  auto def = mg::Library::parse("test_hide_film", "frames 20\nlabel go1 5\n", "test", errors);
  ASSERT_TRUE(errors.empty());
  mg::Library::instance().addDefinition(def);
  auto film = mg::Library::instance().createClip("test_hide_film");
  film->name = "film";
  loc()->addChild(film);
  film->gotoAndStop(1);
  BoruzeLevitate* bug = lb();
  mg::NodeRef bugRef(bug);
  loc()->hideFor(film.get(), "go1", 0.5);
  EXPECT_FALSE(bug->isLevitating);
  ticks(14);
  EXPECT_EQ(get("label @loc"), "still");
  EXPECT_NEAR(bug->lb()->y, 0, 0.5) << "all but settled";
  ticks(1);
  EXPECT_EQ(get("label @loc"), "hide");
  EXPECT_FALSE(bugRef) << "no avatar on \"hide\"";
  EXPECT_EQ(film->currentLabel(), "go1");
  EXPECT_TRUE(film->isPlaying());

  // Timers of a torn-down location jump nothing.
  loc()->gotoAndStop("still");
  auto* location = loc();
  location->gotoStopLater(100, location, "to_l");
  layer()->gotoScene("still6", location);
  runFor(300);
  EXPECT_EQ(get("label @layer"), "still6");
  EXPECT_EQ(get("label @loc"), "still");
}

}  // namespace
}  // namespace mossglen

namespace mossglen {
namespace {

// The transitional poses move the ladybug's parts: taking off opens the wing cases and shows
// beating wings, landing folds the wings and shuts the cases, lying down shows belly and legs,
// getting up ends standing, seen from behind.
TEST_F(Ladybug, TheTransitionsMoveHerParts) {
  at("still5");
  mg::Clip* pose = lb()->lb();
  auto part = [&](const char* path) { return pose->childAt(0) ? pose->childAt(0)->find(path) : nullptr; };
  pose->gotoAndStop("priekis_fly_start");
  ticks(100);
  ASSERT_TRUE(part("rig/caseL"));
  EXPECT_NEAR(part("rig/caseL")->rotation, 0, 1e-9) << "shut while she wakes";
  EXPECT_FALSE(part("rig/wingL")->visible);
  ticks(150);  // frame 251
  EXPECT_NEAR(part("rig/caseL")->rotation, 26, 1e-6);
  EXPECT_NEAR(part("rig/caseR")->rotation, -26, 1e-6);
  EXPECT_TRUE(part("rig/wingL")->visible);
  std::set<double> beat;
  for (int i = 0; i < 4; ++i, ticks(1)) beat.insert(part("rig/wingL")->rotation);
  EXPECT_EQ(beat.size(), 3u) << "the wings beat up, level and down";

  pose->gotoAndStop("r_fly_end");
  ticks(20);
  EXPECT_TRUE(part("rig/wing")->visible);
  EXPECT_GT(part("rig/case")->rotation, 20);
  ticks(42);  // frame 63
  EXPECT_FALSE(part("rig/wing")->visible);
  EXPECT_NEAR(part("rig/case")->rotation, 0, 1e-9);

  pose->gotoAndStop("galas_lie1");
  ticks(5);
  EXPECT_TRUE(part("front")) << "still on her feet, tipping";
  ticks(20);
  EXPECT_TRUE(part("belly"));
  EXPECT_TRUE(part("leg1"));
  EXPECT_FALSE(part("front"));

  pose->gotoAndStop("galas_lift");
  EXPECT_TRUE(part("lying"));
  ticks(3);
  EXPECT_TRUE(part("back")) << "rolled over onto her feet";
}

}  // namespace
}  // namespace mossglen
