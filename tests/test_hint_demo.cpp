// The hint hand: its plan as a table (what the place shows -> what the hand does), and at every
// hint point of the ladder the whole game on the headless runtime, started from a save at that
// point: both hints revealed and the dialog closed, the hand shows its steps, and doing each step
// as the hand logs it reaches the point's milestone.
#include <map>

#include "app/progress.h"
#include "chapter1/tools/hint_demo.h"
#include "chapter1/tools/hint_demo_plan.h"
#include "chapter1/tools/hints_box.h"
#include "chapter1/tools/top_menu.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

// Builders that keep the expected plans short. A tap and a point leave the second path empty, and
// only a tap can be given a moment to wait for.
DemoStep tap(const char* p, Moment m = Moment::Now) { return {DemoAct::Tap, p, "", m}; }
DemoStep point(const char* p) { return {DemoAct::Point, p, "", Moment::Now}; }
DemoStep drag(const char* a, const char* b) { return {DemoAct::Drag, a, b, Moment::Now}; }

// Turns a plan into one line, so that two plans compare as strings and a failure prints both in
// readable form. Every moment other than Now becomes "(timed)": the comparison tells a timed step
// from an untimed one, not one moment from another.
std::string text(const std::vector<DemoStep>& steps) {
  std::string s;
  for (const DemoStep& d : steps) {
    s += d.act == DemoAct::Tap ? "tap " : d.act == DemoAct::Drag ? "drag " : "point ";
    s += d.path + (d.to.empty() ? "" : " " + d.to) + (d.moment == Moment::Now ? "" : " (timed)") + "; ";
  }
  return s;
}

// arrowTowards gives the first arrow to press, not the whole route: the catapult and the lady both
// answer arr_r for the basket. The result is empty when the player is there already, and for the
// two starts from the intro and the opening.
TEST(HintDemoPlan, TheArrowsLeadAlongTheRowUpToTheTreeAndOutOfTheBasket) {
  struct Case {
    Place from, to;
    const char* arrow;
  };
  const Case cases[] = {
      {Place::Lady, Place::Catapult, "@loc/arr_l"}, {Place::Catapult, Place::Lady, "@loc/arr_r"},
      {Place::Stump, Place::Tree, "@loc/arr_l"},    {Place::Karate, Place::Tree, "@loc/arr_r"},
      {Place::Crane, Place::Tree, "@loc/arr_t"},    {Place::Tree, Place::Catapult, "@loc/arr_b"},
      {Place::Basket, Place::Stump, "@loc/arr_t"},  {Place::Lady, Place::Basket, "@loc/arr_r"},
      {Place::Catapult, Place::Basket, "@loc/arr_r"}, {Place::Lady, Place::Lady, ""},
      {Place::Intro, Place::Basket, ""},            {Place::Opening, Place::Lady, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(arrowTowards(c.from, c.to), c.arrow) << int(c.from) << " -> " << int(c.to);
}

// Most blocks build one DemoView and change it step by step, as play would. Fields set for one
// case stay set for the following ones, so moving or removing a case can change what the later
// ones test.
TEST(HintDemoPlan, EachPointShowsItsNextStepInThePlaceOrTheWayThere) {
  using S = std::vector<DemoStep>;
  // A default view with the place filled in: bag and panels closed, no flags held, the spider at
  // rest, nothing solved. The cases name only what differs from that.
  auto at = [](Place p) {
    DemoView v;
    v.place = p;
    return v;
  };
  struct Case {
    const char* what;
    int point;
    DemoView view;
    S steps;
  };
  std::vector<Case> cases;
  // The view is taken by value, so each case keeps the state of this moment although the caller
  // goes on changing its own.
  auto add = [&](const char* what, int pt, DemoView v, S s) { cases.push_back({what, pt, v, std::move(s)}); };
  {
    DemoView v = at(Place::Opening);
    add("asleep: poke her", 1, v, {tap("@loc/b1")});
    v.awake = true;
    add("awake: the arrow", 1, v, {point("@loc/arr_r")});
  }
  // Both steps tap the same flower. Only the first waits for its moment; the second follows
  // without a wait of its own.
  add("the intro: two taps as she comes", 2, at(Place::Intro),
      {tap("@loc/piene1/piene/b1", Moment::LadybugComing), tap("@loc/piene1/piene/b1")});
  add("the apple: on to the basket", 3, at(Place::Lady), {point("@loc/arr_r")});
  add("from the stump: towards the lady", 3, at(Place::Stump), {point("@loc/arr_r")});
  {
    DemoView v = at(Place::Basket);
    add("the spider at rest: lure it", 4, v, {tap("@loc/spider_butt1")});
    v.spider = DemoView::Spider::Waits;
    add("the spider waits: the flies", 4, v, {tap("@loc/muses_butt")});
    // An empty plan means wait. The spider stays Busy for the next three cases too, which shows
    // that the plans of points 5 to 7 do not hold back for it as point 4 does.
    v.spider = DemoView::Spider::Busy;
    add("the spider busy: nothing yet", 4, v, {});
    add("the scare, timed", 5, v, {tap("@loc/spider_butt2", Moment::SpiderRolls)});
    add("the apple pulled", 6, v, {tap("@loc/obuolys_butt")});
    add("out of the basket with the apple", 7, v, {point("@loc/arr_t")});
  }
  {
    DemoView v = at(Place::Lady);
    add("the bag closed: open it, then the drag", 7, v,
        {tap("@menu/lb_menu_butt"), drag("@menu/lb_menu_inner/mc_apple", "@loc/piene_lb/piene/lb_ji")});
    // The tap on the bag button is left out once the bag is open, since another tap there is no
    // step towards the drag.
    v.bagOpen = true;
    add("the bag open: the drag only", 7, v, {drag("@menu/lb_menu_inner/mc_apple", "@loc/piene_lb/piene/lb_ji")});
  }
  {
    // The crane's gear: the flag from the catapult's board to the cabinet, then up and down.
    DemoView v = at(Place::Lady);
    // d2 says that a flag sits in direction hole 2 of the catapult's board. Point 8 needs that
    // flag at the tree, so the hand first leads away from the lady to fetch it.
    v.catapult.d2 = true;
    add("the flag is far left", 8, v, {point("@loc/arr_l")});
    v.place = Place::Catapult;
    add("at the catapult: open the board, take the flag", 8, v,
        {tap("@loc/katapultas_box/spintele_butt"), tap("@loc/katapultas_box/lenta/veliava2")});
    v.catapult.d2 = false;
    v.flags = 1;
    // panelOpen means the panel of the place the view is in: the board at the catapult, the
    // cabinet at the tree. It has to be set again whenever the view moves.
    v.panelOpen = true;
    add("the flag taken: the board closed, then right", 8, v, {tap("@loc/katapultas_box/butt_close"), point("@loc/arr_r")});
    v.place = Place::Crane;
    v.panelOpen = false;
    add("at the crane: up to the tree", 8, v, {point("@loc/arr_t")});
    v.place = Place::Tree;
    add("in the tree: the flag into hole 1 (down)", 8, v,
        {tap("@loc/spintele/spintele_butt"), tap("@menu/lb_menu_butt"),
         drag("@menu/lb_menu_inner/mc_flag1", "@loc/spintele/box/flag_guide1")});
    v.flags = 0;
    // The cabinet array counts from zero, the holes from one: cabinet[0] is hole 1, which sends
    // the crane down, and cabinet[1] is hole 2, which sends it up.
    v.cabinet[0] = true;
    add("the ant has yet to read it: wait", 8, v, {});
    v.crane = 1;
    // Nothing is shown until the crane has come to rest. The flag may be taken out only
    // afterwards, in the case with craneMoving false and the next cargo on the hook.
    v.craneMoving = true;
    add("the crane on its way: wait", 8, v, {});
    v.craneMoving = false;
    v.cargo = 2;
    add("down with the next load: take the flag", 8, v,
        {tap("@loc/spintele/spintele_butt"), tap("@loc/spintele/box/veliava1")});
    v.cabinet[0] = false;
    v.flags = 1;
    add("then into hole 2 (up)", 8, v,
        {tap("@loc/spintele/spintele_butt"), tap("@menu/lb_menu_butt"),
         drag("@menu/lb_menu_inner/mc_flag1", "@loc/spintele/box/flag_guide2")});
    // Cargo 4 is the load with the gear. The flag is still held, yet the plan no longer asks for a
    // hole and leads down to the crane.
    v.cargo = 4;
    add("the gear hangs: down to the crane", 8, v, {point("@loc/arr_b")});
    v.place = Place::Crane;
    add("the gear tapped", 8, v, {tap("@loc/kranas/cargo/gear_mc")});
  }
  {
    DemoView v = at(Place::Catapult);
    // The open board covers the gears, so closing it has to come before the bag and the drag.
    v.panelOpen = true;
    add("the gear: the board closed over the gears first", 9, v,
        {tap("@loc/katapultas_box/butt_close"), tap("@menu/lb_menu_butt"), drag("@menu/lb_menu_inner/mc_gear", "@loc/gears/gear2")});
  }
  add("the key: the dandelion, then the key when it shows", 10, at(Place::Karate),
      {tap("@loc/piene_st8_2/piene/b1"), tap("@loc/raktas_butt", Moment::KeyShows)});
  {
    // Point 11 depends on three things: the whole sequence when nothing has happened yet, only the
    // last tap once the beetle is awake, and the catapult first when a flag in d2 would send the
    // stone elsewhere.
    DemoView v = at(Place::Karate);
    add("the stone: two taps, one tap, then the fly", 11, v,
        {tap("@loc/piene_st8_1/piene/b1", Moment::StoneComes), tap("@loc/piene_st8_1/piene/b1"),
         tap("@loc/piene_st8_2/piene/b1"), tap("@loc/muses/muse1", Moment::BeetleAwake)});
    v.beetleAwake = true;
    add("the beetle awake: the fly", 11, v, {tap("@loc/muses/muse1", Moment::BeetleAwake)});
    v.beetleAwake = false;
    v.catapult.d2 = true;
    add("a flag aims the stone elsewhere: to the catapult", 11, v, {point("@loc/arr_l")});
    v.catapult.d2 = false;
    add("the key still in the grass", 12, v, {tap("@loc/piene_st8_2/piene/b1"), tap("@loc/raktas_butt", Moment::KeyShows)});
    // From here the key is in the bag, so point 12 turns from picking it up to carrying it: first
    // the arrow to the tree, then the drag onto the cabinet.
    v.key = 1;
    v.keyTaken = true;
    add("the key held: to the tree", 12, v, {point("@loc/arr_r")});
  }
  {
    DemoView v = at(Place::Tree);
    v.key = 1;
    v.keyTaken = true;
    add("the key onto the cabinet", 12, v,
        {tap("@menu/lb_menu_butt"), drag("@menu/lb_menu_inner/mc_key", "@loc/spintele/box/key_guide")});
  }
  add("the apple onto the stump", 13, at(Place::Stump),
      {tap("@menu/lb_menu_butt"), drag("@menu/lb_menu_inner/mc_apple", "@loc/kelmas_guide")});
  {
    // The bananas half-way up, then both flags on the board: the second behind the door.
    DemoView v = at(Place::Tree);
    // Point 14 needs two flags on the catapult's board, in direction hole 2 and power hole 2, and
    // the bananas up. The cases walk through it in order: crane down, crane up, first flag, spare
    // flag, aimed.
    v.doorUnlocked = true;
    v.cabinet[0] = true;
    v.crane = 1;
    v.cargo = 5;
    add("the crane low: the flag out of hole 1 first", 14, v,
        {tap("@loc/spintele/spintele_butt"), tap("@loc/spintele/box/veliava1")});
    v.cabinet[0] = false;
    v.cabinet[1] = true;
    v.crane = 2;
    add("up with the empty hook: the flag out of hole 2", 14, v,
        {tap("@loc/spintele/spintele_butt"), tap("@loc/spintele/box/veliava2")});
    v.cargo = 1;
    // With the cabinet open already, the tap that opens it drops out and only the flag is taken.
    // The case before has it closed and needs both taps.
    v.panelOpen = true;
    add("the bananas up: the flag taken for the board", 14, v, {tap("@loc/spintele/box/veliava2")});
    v.cabinet[1] = false;
    v.flags = 1;
    add("one flag held: to the catapult", 14, v, {tap("@loc/spintele/butt_close"), point("@loc/arr_b")});
    v.place = Place::Catapult;
    v.panelOpen = true;
    add("into the direction hole 2", 14, v,
        {tap("@menu/lb_menu_butt"), drag("@menu/lb_menu_inner/mc_flag1", "@loc/katapultas_box/lenta/flag_guide2")});
    v.catapult.d2 = true;
    // One flag is placed and none is held, while the spare has not been taken: that combination
    // sends the hand back to the tree.
    v.flags = 0;
    add("the second flag: back to the tree", 14, v, {tap("@loc/katapultas_box/butt_close"), point("@loc/arr_r")});
    v.place = Place::Tree;
    v.panelOpen = false;
    add("the door slid open, the spare flag taken", 14, v,
        {tap("@loc/spintele/spintele_butt"), drag("@loc/spintele/box/dureles", "@loc/spintele/box/veliava3"),
         tap("@loc/spintele/box/medis_veliava2")});
    v.place = Place::Catapult;
    // spareTaken and doorOpen record that the flag now held came from behind the door. Direction
    // hole 2 is filled, so this one goes to power hole 2.
    v.spareTaken = true;
    v.doorOpen = true;
    v.flags = 1;
    add("into the power hole 2", 14, v,
        {tap("@loc/katapultas_box/spintele_butt"), tap("@menu/lb_menu_butt"),
         drag("@menu/lb_menu_inner/mc_flag1", "@loc/katapultas_box/lenta/flag_guidep2")});
    v.catapult.p2 = true;
    v.flags = 0;
    add("aimed: wait by the crane", 14, v, {point("@loc/arr_r")});
    v.place = Place::Crane;
    add("by the crane: the dandelion as the stone comes", 14, v, {tap("@loc/piene_st8_1/piene/b1", Moment::StoneComes)});
    // The finale: the crane down, the flag on to direction 3, the timed taps.
    v.beetleAtStump = true;
    // Crane and cargo still stand as point 14 left them, with the bananas up. Point 15 needs them
    // down, so the flag is taken from the board again for hole 1.
    v.place = Place::Catapult;
    add("the bananas still up: a flag from the board to hole 1", 15, v,
        {tap("@loc/katapultas_box/spintele_butt"), tap("@loc/katapultas_box/lenta/veliava2")});
    v.catapult.d2 = false;
    v.crane = 1;
    v.cargo = 2;
    v.cabinet[0] = true;
    v.place = Place::Tree;
    add("the crane down: the flag back for hole 3", 15, v,
        {tap("@loc/spintele/spintele_butt"), tap("@loc/spintele/box/veliava1")});
    v.cabinet[0] = false;
    // The flag in direction hole 3 completes the preparation. What remains are timed taps, first
    // at the stump and then in the chase.
    v.catapult.d3 = true;
    v.place = Place::Stump;
    add("at the stump: the stone, then the apple", 15, v,
        {tap("@loc/piene_st8_1/piene/b1", Moment::StoneComes), tap("@loc/apple_stand/apple_butt", Moment::BeetleUp)});
    v.place = Place::Chase;
    add("the chase: the lady's flower", 15, v, {tap("@loc/piene_lb/piene/b1", Moment::ChaseComes)});
  }
  add("a film: nothing to show", 6, at(Place::None), {});
  // There are fifteen points, so 16 stands for a solved chapter and must give an empty plan
  // instead of reading past the last milestone.
  add("the chapter solved: nothing", 16, at(Place::Lady), {});
  for (const Case& c : cases) EXPECT_EQ(text(hintDemoPlan(c.point, c.view)), text(c.steps)) << c.what;
}

// ------------------------------------------------------------------- in the whole game ---

using Attrs = std::vector<std::pair<std::string, std::string>>;

// One start of the whole game: the place to begin in, the attributes to set before play, and the
// time allowed until the milestone of that point.
struct PointSave {
  int point;
  const char* goTo;
  Attrs attrs;
  double withinS;  // game time for the whole point, the hand's pauses included
};

// Saves at each point as a player who reached it has them.
std::vector<PointSave> pointSaves() {
  // The list grows with each add and every save gets a copy of all of it, so point 7 also carries
  // what points 1 to 6 set. An attribute may come twice; start() sets them in order and the later
  // value wins: menu_apple is 1 from point 7 and 0 from point 14.
  Attrs a;
  std::vector<PointSave> s;
  auto add = [&](int pt, const char* goTo, Attrs more, double within) {
    a.insert(a.end(), more.begin(), more.end());
    s.push_back({pt, goTo, a, within});
  };
  add(1, "", {}, 90);
  add(2, "still4_intro", {{"bug_awakened", "1"}}, 60);
  add(3, "still4", {{"meet_lb", "1"}, {"intro", "1"}}, 60);
  add(4, "krepsys_still", {{"found_apple", "1"}}, 60);
  add(5, "krepsys_still", {{"muse2_pagauta", "1"}}, 90);
  add(6, "krepsys_still", {{"spider_scene2", "1"}}, 90);
  add(7, "krepsys_still", {{"obuolys", "1"}, {"muse1_pagauta", "1"}, {"muse3_pagauta", "1"}, {"menu_apple", "1"}}, 120);
  add(8, "still4", {{"still4_ji_obuolys", "1"}}, 400);
  // Besides the milestone of point 8, the save needs what the player did on the way: the gear in
  // the bag, the flag moved from the catapult's board to the cabinet, the crane down. Without
  // these the hand would ask for steps that no longer fit.
  add(9, "still6", {{"tree_cargo", "1"}, {"menu_gear", "1"}, {"cargo_nr", "5"}, {"katapultas_box_flag2", "0"},
                    {"tree_box_flag1", "1"}, {"tree_kablys", "1"}}, 60);
  add(10, "still9", {{"gear", "1"}, {"menu_gear", "0"}}, 60);
  add(11, "still8", {{"found_key", "1"}}, 120);
  add(12, "still8", {{"still8_muses_out", "1"}}, 90);
  add(13, "still7", {{"tree_box_key", "1"}, {"still8_raktas", "1"}, {"menu_key", "0"}}, 60);
  add(14, "still5", {{"still5_apple", "1"}, {"menu_apple", "0"}}, 600);
  add(15, "still6", {{"still5_elniavabalis", "1"}, {"katapultas_box_flag2", "1"}, {"katapultas_box_flagp2", "1"},
                     {"tree_kablys", "2"}, {"cargo_nr", "1"}, {"tree_box_flag1", "0"}, {"medis_veliava2", "1"},
                     {"tree_box_doors", "385"}},
      400);
  return s;
}

class HintHand : public chaptertest::ChapterFixture {
 protected:
  // The attributes are set before play(), so the place is built from them. Five hints are enough
  // for the two that each test reveals. The last wait lets the place come to rest, as taps count
  // only while touch is on.
  void start(const PointSave& s, chaptertest::Launch l = {}) {
    l.goTo = s.goTo;
    launch(l);
    for (auto& [k, v] : s.attrs) ok("set attr " + k + " " + v);
    ok("set info hintsCurrently 5");
    play();
    ASSERT_TRUE(tickUntil([] { return get("touch") == "true"; }, 20000)) << "the place never rested";
    runFor(1000);
  }
  // The same button reveals the first hint and then the second. The pauses let the dialog finish
  // moving between the taps, and the hand starts only after it has closed.
  void revealBothAndClose() {
    ok("tap @top/butt_hint");
    runFor(1500);
    ok("tap @top/hb/hb_content/btn_get_hint");
    runFor(1200);
    ok("tap @top/hb/hb_content/btn_get_hint");
    runFor(1200);
    ok("key back");  // closes the dialog, as a tap beside the board does
  }
  static bool handShown() { return get("visible @top/hint_demo") == "true"; }
  // The cast is not checked: call this only while a chapter with its top menu is running.
  HintDemo& demo() { return *dynamic_cast<TopMenu*>(chapter()->topMenu())->demo(); }

  // Does each action the hand logs as soon as it is logged, until the milestone is reached.
  // Returns the actions done.
  std::vector<std::string> follow(const std::string& milestone, double withinMs) {
    std::vector<std::string> done;
    // The offset in the log up to which actions have been handled. It only moves forward, so no
    // logged action is done twice, while a step that the hand shows and logs again is done again.
    size_t read = 0;  // the hand's actions come only after the dialog has closed
    double end = now() + withinMs;
    while (now() < end && get("attr " + milestone) != "1") {
      mg::Runtime::instance().tick();
      const std::string& log = logged();
      size_t at;
      while ((at = log.find("Hint demo: ", read)) != std::string::npos) {
        size_t eol = log.find('\n', at);
        // A line without its end is left for a later tick, since its path could still be cut
        // short.
        if (eol == std::string::npos) break;
        // "Hint demo: " has 11 characters, so "Hint demo: tap @loc/b1" leaves "tap @loc/b1". The
        // branches below cut off the verb in the same way: 4 characters for a tap, 6 for a point,
        // 5 for a drag.
        std::string line = log.substr(at + 11, eol - at - 11);
        read = eol + 1;
        done.push_back(line);
        // A pointed-at arrow is tapped too, because the hand only shows it and the player has to
        // press it to get to the next place.
        if (line.rfind("tap ", 0) == 0) ok("tap " + line.substr(4));
        else if (line.rfind("point ", 0) == 0) ok("tap " + line.substr(6));
        else if (line.rfind("drag ", 0) == 0) ok("drag " + line.substr(5));
        else ADD_FAILURE() << "an action the hand does not do: " << line;
      }
      // Skips text without any action, so that the next search does not go through it again. An
      // unfinished action line is still found here and keeps the offset where it is.
      if (read < log.size() && log.find("Hint demo: ", read) == std::string::npos) read = log.size();
    }
    return done;
  }
};

TEST_F(HintHand, AtEveryPointTheHandShowsTheStepsAndDoingThemReachesTheMilestone) {
  for (const PointSave& s : pointSaves()) {
    // Points count from 1 and the milestones from 0: point 6 uses index 5.
    const std::string milestone = name(kMilestones[static_cast<size_t>(s.point - 1)]);
    SCOPED_TRACE("point " + std::to_string(s.point) + " (" + milestone + ")");
    start(s);
    // The milestone must still be unset. Were it 1 already, follow() would return at once without
    // testing the hand.
    ASSERT_EQ(get("attr " + milestone), "") << "the save is not at the point";
    revealBothAndClose();
    EXPECT_TRUE(tickUntil([&] { return handShown(); }, 3000)) << "no hand within 3 s\n" << logged();
    std::vector<std::string> done = follow(milestone, s.withinS * 1000);
    EXPECT_FALSE(done.empty()) << "the hand did nothing";
    std::string all;
    for (auto& d : done) all += d + "\n";
    EXPECT_EQ(get("attr " + milestone), "1") << "followed:\n" << all << "\nlog:\n" << logged().substr(logged().size() > 3000 ? logged().size() - 3000 : 0);
    // Ends this game before the next point launches its own. The framework calls TearDown once
    // more after the last one, so it must bear being called twice in a row.
    TearDown();
  }
}

TEST_F(HintHand, APressElsewhereEndsItAndShowMeAgainPlaysItOnceMoreForFree) {
  // Picked by position: index 5 is point 6 as long as no save is added before it.
  const PointSave s = pointSaves()[5];  // point 6, the apple in the basket
  start(s);
  revealBothAndClose();
  // Waits for the logged tap and not only for the hand, so that the press below comes in the
  // middle of a step.
  ASSERT_TRUE(tickUntil([&] { return logged().find("Hint demo: tap @loc/obuolys_butt") != std::string::npos; }, 4000));
  EXPECT_TRUE(handShown());
  ok("tap-at 300 560");  // the cloth on the floor, away from the apple
  EXPECT_FALSE(handShown());
  EXPECT_FALSE(demo().playing());
  // The dialog offers the hand again; it spends no hint.
  const std::string left = get("text @top/txt_hints");
  ok("tap @top/butt_hint");
  runFor(1500);
  EXPECT_EQ(get("text @top/hb/hb_content/btn_get_hint/txt"), "Show me again");
  // The first showing logged the same tap line. Without a new mark the wait below would be met by
  // that old line.
  mg::DebugLog::instance().mark();
  ok("tap @top/hb/hb_content/btn_get_hint");
  EXPECT_TRUE(tickUntil([&] { return handShown(); }, 3000));
  EXPECT_TRUE(tickUntil([&] { return logged().find("Hint demo: tap @loc/obuolys_butt") != std::string::npos; }, 4000));
  // The counter and the log are both checked: the number must stand as it did before the dialog
  // opened, and no use of a hint may be logged since the mark.
  EXPECT_EQ(get("text @top/txt_hints"), left);
  EXPECT_EQ(logged().find("Hint used"), std::string::npos);
  // Unfollowed, it shows the step a few times and then leaves the player alone.
  EXPECT_TRUE(tickUntil([&] { return !handShown(); }, 20000));
}

}  // namespace
}  // namespace mossglen
