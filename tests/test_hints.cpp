// The hint bar and the hints dialog: the allowance's rules as a table, and the bar and dialog in
// the whole game on the headless runtime, started from crafted save documents.
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "app/progress.h"
#include "chapter1/tools/hint_allowance.h"
#include "chapter1/tools/hint_texts.h"
#include "chapter1/tools/hints_box.h"
#include "chapter1/tools/top_menu.h"
#include "platform/services.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

constexpr double kMin = 60 * 1000.0;
constexpr double kNow = 1'800'000'000'000;
const double kUnset = std::numeric_limits<double>::quiet_NaN();

TEST(HintAllowance, TheRefillAddsOneHintPerFullIntervalUpToThreeAndCarriesTheRest) {
  struct Case {
    const char* what;
    double hints, started;  // allowance and interval start before the step
    double hints2, elapsed; // after: the allowance and how far into the next interval
  };
  const Case cases[] = {
      {"nothing to refill at the ceiling", 3, kUnset, 3, 0},
      {"above the ceiling too", 5, kNow - 90 * kMin, 5, 0},
      {"an unset start starts now", 2, kUnset, 2, 0},
      {"a start of 0 counts as unset", 0, 0, 0, 0},
      {"29 minutes: not yet", 1, kNow - 29 * kMin, 1, 29 * kMin},
      {"exactly 30 minutes: one hint", 1, kNow - 30 * kMin, 2, 0},
      {"65 minutes at 0: two hints, the next 25 minutes on", 0, kNow - 65 * kMin, 2, 5 * kMin},
      {"two hours at 0: three, and no more", 0, kNow - 120 * kMin, 3, 30 * kMin},
      {"a day away: still three", 0, kNow - 24 * 60 * kMin, 3, (24 * 60 - 90) * kMin},
      // A clock set back would lock the allowance until the stamp's time: the interval restarts.
      {"a start in the future restarts at now", 0, kNow + 600 * kMin, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Refill r = refillHints(c.hints, c.started, kNow);
    EXPECT_EQ(r.hints, c.hints2);
    if (c.hints >= kHintsMax) continue;
    EXPECT_EQ(r.elapsedMs, c.elapsed);
    EXPECT_EQ(r.lastDeficitTime, kNow - c.elapsed);
  }
}

TEST(HintAllowance, TheCountDownSaysMinutesAboveOneMinuteAndSecondsBelow) {
  struct Case {
    double leftMs;
    const char* text;
  };
  const Case cases[] = {
      {29 * kMin + 59'500, "You have no more hints. Come back in 30 minutes."},
      {61'000, "You have no more hints. Come back in 2 minutes."},
      {60'000, "You have no more hints. Come back in 60 seconds."},
      {1'500, "You have no more hints. Come back in 2 seconds."},
      {30 * kMin, "You have no more hints. Come back in 30 minutes."},
  };
  for (const auto& c : cases) EXPECT_EQ(comeBackText(kHintDelayMs - c.leftMs), c.text) << c.leftMs;
}

TEST(HintAllowance, StoredValuesThatAreNotNumbersCountAsMissing) {
  struct Case {
    const char* text;
    double allowance;
    bool timeUnset;
  };
  const Case cases[] = {
      {"", 5, true}, {"x", 5, true}, {"NaN", 5, true}, {"2", 2, false}, {" 1 ", 1, false},
      {"0", 0, true}, {"-3", 0, false}, {"2.5", 2, false}, {"1e999", 5, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(storedAllowance(c.text), c.allowance) << c.text;
    EXPECT_EQ(std::isnan(storedDeficitTime(c.text)), c.timeUnset) << c.text;
  }
}

TEST(HintLadder, ThePointIsTheFirstRowWhoseAttributeIsNotOne) {
  // The ladder as the chapter's goals run. Each row: the points before it done (written as the
  // save documents may have them), its own attribute not done in one of the ways a document can
  // say so, and every later one done: the point is the row's, whatever comes later. (The lady's
  // apple is passed by the apple on the stump or the ending: for her row those two stay undone.)
  const char* const ladder[] = {
      "bug_awakened", "meet_lb",          "found_apple",  "muse2_pagauta", "spider_scene2",
      "obuolys",      "still4_ji_obuolys", "tree_cargo",  "gear",          "found_key",
      "still8_muses_out", "tree_box_key", "still5_apple", "still5_elniavabalis", "end_movie",
  };
  const char* const doneAs[] = {"1", "1.0", " 1 ", "01"};
  const char* const notDoneAs[] = {nullptr, "0", "", "2", "x", "-1", "0.5"};  // nullptr: missing
  for (int point = 1; point <= 15; ++point) {
    for (size_t way = 0; way < std::size(notDoneAs); ++way) {
      pugi::xml_document doc;
      pugi::xml_node scene = doc.append_child("scene");
      for (int row = 1; row <= 15; ++row) {
        if (point == 7 && (row == 13 || row == 15)) continue;
        if (row == point) {
          if (notDoneAs[way]) scene.append_attribute(ladder[row - 1]) = notDoneAs[way];
          continue;
        }
        scene.append_attribute(ladder[row - 1]) = doneAs[(row + way) % std::size(doneAs)];
      }
      EXPECT_EQ(Progress(scene).hintPoint(), point)
          << ladder[point - 1] << " = " << (notDoneAs[way] ? notDoneAs[way] : "(missing)");
    }
  }
  // Nothing done: point 1; every row done: point 16, the chapter solved.
  pugi::xml_document doc;
  pugi::xml_node scene = doc.append_child("scene");
  EXPECT_EQ(Progress(scene).hintPoint(), 1);
  for (const char* a : ladder) scene.append_attribute(a) = "1";
  EXPECT_EQ(Progress(scene).hintPoint(), 16);
}

TEST(HintTexts, EveryPointHasItsTextsAndOnlyTheLastHasNoReminders) {
  for (int point = 1; point <= kHintPoints; ++point) {
    SCOPED_TRACE(point);
    const HintTexts& t = hintTexts(point);
    EXPECT_STRNE(t.t, "");
    EXPECT_STRNE(t.h1, "");
    EXPECT_STRNE(t.h2, "");
    EXPECT_EQ(std::string(t.n1).empty(), point == kHintPoints);
    EXPECT_EQ(std::string(t.n2).empty(), point == kHintPoints);
  }
  EXPECT_EQ(&hintTexts(0), &hintTexts(kHintPoints));
  EXPECT_EQ(&hintTexts(17), &hintTexts(kHintPoints));
}

// ---------------------------------------------------------------------- in the whole game ---

using Attrs = std::map<std::string, std::string>;

class Hints : public chaptertest::ChapterFixture {
 protected:
  // Starts on the phone at the lady's location with these progress and info attributes set in
  // the loaded document before Play, as a save that has them would be.
  void start(const Attrs& scene, const Attrs& info = {}, chaptertest::Launch l = {}) {
    l.device = "phone";
    l.goTo = "still4";
    launch(l);
    for (auto& [k, v] : scene) ok("set attr " + k + " " + v);
    for (auto& [k, v] : info) ok("set info " + k + " " + v);
    play();
  }

  TopMenu& top() { return *dynamic_cast<TopMenu*>(chapter()->topMenu()); }
  HintsBox& hb() { return *top().box(); }
  std::string footer() { return get("text @top/hb/hb_content/txt_description"); }
  bool buttonShown() { return get("visible @top/hb/hb_content/btn_get_hint") == "true"; }
  std::string caption() { return get("text @top/hb/hb_content/btn_get_hint/txt"); }
  void open() {
    ok("tap @top/butt_hint");
    runFor(1500);
  }
  void getHint() {
    ok("tap @top/hb/hb_content/btn_get_hint");
    runFor(1200);
  }
  bool ticking() { return mg::Runtime::instance().timerPending(top().hintsTimeout); }
  static mg::Node* node(const std::string& path) { return mg::Automation::instance().resolve(path); }
};

const Attrs kAtTheLady = {{"bug_awakened", "1"}};

TEST_F(Hints, ANewPlayerHasFiveHintsAndTheClockStartsOnlyWhenTheAllowanceFallsBelowThree) {
  start(kAtTheLady);
  EXPECT_EQ(get("text @top/txt_hints"), "5");
  EXPECT_EQ(get("info hintsCurrently"), "5");  // written at once
  EXPECT_EQ(get("info lastDeficitTime"), "NaN");
  EXPECT_FALSE(ticking());
  // Spending at 5 and 4 leaves the clock alone; at 3 it starts.
  for (int point : {3, 4}) {
    ok("set attr " + std::string(name(kMilestones[static_cast<size_t>(point - 2)])) + " 1");
    open();
    getHint();
    ok("key back");
    runFor(600);
  }
  EXPECT_EQ(get("text @top/txt_hints"), "3");
  EXPECT_EQ(get("info lastDeficitTime"), "NaN");
  EXPECT_FALSE(ticking());
  open();
  std::int64_t spentAt = mg::Runtime::instance().wallNow();
  getHint();
  EXPECT_EQ(get("text @top/txt_hints"), "2");
  EXPECT_NEAR(std::stod(get("info lastDeficitTime")), double(spentAt), 100);  // the tap's own frames
  EXPECT_TRUE(ticking());
  ok("clock +29m");
  runFor(1100);
  EXPECT_EQ(get("text @top/txt_hints"), "2");
  ok("clock +1m");
  runFor(1100);
  EXPECT_EQ(get("text @top/txt_hints"), "3");
  EXPECT_EQ(get("info hintsCurrently"), "3");
  EXPECT_FALSE(ticking());
  ok("clock +5h");
  runFor(1100);
  EXPECT_EQ(get("text @top/txt_hints"), "3");  // never above the ceiling by refill
}

TEST_F(Hints, TimeAwayIsRefilledAtTheNextStartAndTheRestOfTheIntervalCarriesOver) {
  start(kAtTheLady, {{"hintsCurrently", "0"}, {"lastDeficitTime", std::to_string(std::int64_t(kNow - 65 * kMin))}});
  EXPECT_EQ(get("text @top/txt_hints"), "2");
  // The next hint comes 25 minutes later.
  ok("clock +24m");
  runFor(1100);
  EXPECT_EQ(get("text @top/txt_hints"), "2");
  ok("clock +1m");
  runFor(1100);
  EXPECT_EQ(get("text @top/txt_hints"), "3");
}

TEST_F(Hints, SpendingTheLastHintKeepsTheClockAndLogsThatNoneAreLeft) {
  // Allowance 1 with the clock 10 minutes in: spending it does not restart the clock.
  const std::int64_t started = std::int64_t(kNow - 10 * kMin);
  start(kAtTheLady, {{"hintsCurrently", "1"}, {"lastDeficitTime", std::to_string(started)}});
  open();
  EXPECT_EQ(footer(), "You have 1 hint remaining");
  EXPECT_EQ(caption(), "Get first hint");
  mg::DebugLog::instance().mark();
  getHint();
  EXPECT_TRUE(logged().find("logEvent Hint used: 2 - 1") != std::string::npos) << logged();
  EXPECT_TRUE(logged().find("logEvent No hints left") != std::string::npos) << logged();
  auto& records = mg::Services::instance().lastAnalytics()->records();
  EXPECT_EQ(records.back().name, "No hints left");
  EXPECT_EQ(records.back().params.at("hintsPoint"), "2");
  EXPECT_EQ(get("info lastDeficitTime"), std::to_string(started));
  EXPECT_EQ(get("visible @top/hb/hb_content/txt_hint1"), "true");
  EXPECT_FALSE(buttonShown());
  EXPECT_EQ(get("visible @top/hb/hb_content/ico_wait"), "true");  // the hourglass instead
  // The count-down replaces "You have no more hints." within the second.
  EXPECT_EQ(footer(), "You have no more hints. Come back in 20 minutes.");
  // A tap that reaches the hidden button all the same spends nothing and reveals nothing.
  mg::DebugLog::instance().mark();
  hb().hintBtnClick();
  EXPECT_EQ(get("text @top/txt_hints"), "0");
  EXPECT_EQ(get("attr hintsUsed"), "1");
  EXPECT_FALSE(hb().hintVisible2);
  EXPECT_EQ(logged().find("Hint used"), std::string::npos);
  // 20 minutes later the hint comes back, and with it the button.
  ok("clock +19m");
  runFor(1100);
  EXPECT_EQ(footer().rfind("You have no more hints. Come back in ", 0), 0u);
  EXPECT_EQ(footer().substr(footer().size() - 9), " seconds.");  // the last minute in seconds
  ok("clock +1m");
  runFor(1500);
  EXPECT_EQ(get("text @top/txt_hints"), "1");
  EXPECT_TRUE(buttonShown());
  EXPECT_EQ(get("visible @top/hb/hb_content/ico_wait"), "false");
  EXPECT_EQ(caption(), "Get second hint");
  EXPECT_EQ(footer(), "You have 1 hint remaining");
}

TEST_F(Hints, ARefillFromNothingToTwoAtOnceAlsoBringsTheButtonBack) {
  start(kAtTheLady, {{"hintsCurrently", "0"}, {"lastDeficitTime", std::to_string(std::int64_t(kNow))}});
  open();
  EXPECT_FALSE(buttonShown());
  ok("clock +61m");  // two hints in one refill step
  runFor(1500);
  EXPECT_EQ(get("text @top/txt_hints"), "2");
  EXPECT_TRUE(buttonShown());
  EXPECT_EQ(caption(), "Get first hint");
  EXPECT_EQ(footer(), "You have 2 hints remaining");
}

TEST_F(Hints, TheRefillGoesOnWhileTheChapterIsHiddenAndStopsWhenItIsLeft) {
  start(kAtTheLady, {{"hintsCurrently", "1"}, {"lastDeficitTime", std::to_string(std::int64_t(kNow))}});
  chapter()->scene()->visible = false;  // as while the chapter loads its sounds
  ok("clock +30m");
  runFor(1100);
  EXPECT_EQ(get("text @top/txt_hints"), "2");
  mg::NodeRef bar(&top());
  mg::TimerId pending = top().hintsTimeout;
  EXPECT_TRUE(mg::Runtime::instance().timerPending(pending));
  chapter()->scene()->visible = true;
  ok("tap @top/butt_back");
  runFor(1100);
  EXPECT_FALSE(bar);
  EXPECT_FALSE(mg::Runtime::instance().timerPending(pending));
}

TEST_F(Hints, TheDialogOffersTheFirstThenTheSecondHintThenNoMore) {
  start(kAtTheLady, {{"hintsCurrently", "3"}});
  open();
  int reached = 0;
  for (auto& r : mg::Services::instance().lastAnalytics()->records()) reached += r.name == "New hint point reached: 2";
  EXPECT_EQ(reached, 1);  // once, by the location's arrival or the button, whichever came first
  EXPECT_EQ(get("text @top/hb/hb_content/txt_title"), "Meet the lady ladybug");
  EXPECT_EQ(get("visible @top/hb/hb_content/txt_hint1"), "false");
  EXPECT_EQ(footer(), "You have 2 hints remaining");
  EXPECT_EQ(caption(), "Get first hint");
  getHint();
  EXPECT_EQ(get("text @top/hb/hb_content/txt_hint1"), std::string("Hint: ") + hintTexts(2).h1);
  EXPECT_EQ(get("attr hintsUsed"), "1");
  EXPECT_EQ(footer(), "You have 1 hint remaining");
  EXPECT_EQ(caption(), "Get second hint");
  mg::DebugLog::instance().mark();
  getHint();
  EXPECT_TRUE(logged().find("logEvent Hint used: 2 - 2") != std::string::npos) << logged();
  EXPECT_EQ(get("visible @top/hb/hb_content/txt_hint2"), "true");
  EXPECT_EQ(get("text @top/hb/hb_content/txt_hint2"), std::string("Hint: ") + hintTexts(2).h2);
  EXPECT_EQ(get("attr hintsUsed"), "2");
  EXPECT_EQ(get("text @top/txt_hints"), "1");
  // No third hint: the button now has the hand show the point again, for free.
  EXPECT_TRUE(buttonShown());
  EXPECT_EQ(caption(), "Show me again");
  EXPECT_EQ(footer(), "You can't use more hints at the moment.");
  // Every piece of text lies on the board.
  mg::Node* board = node("@top/hb/bg/bg_in");
  ASSERT_TRUE(board);
  mg::Rect b = board->bounds(nullptr);
  for (const char* part : {"txt_title", "txt_hint1", "txt_hint2", "txt_description"}) {
    mg::Rect r = node(std::string("@top/hb/hb_content/") + part)->bounds(nullptr);
    EXPECT_GE(r.x, b.x) << part;
    EXPECT_LE(r.x + r.w, b.x + b.w) << part;
    EXPECT_GE(r.y, b.y) << part;
    EXPECT_LE(r.y + r.h, b.y + b.h) << part;
  }
}

TEST_F(Hints, EveryUpdateCountsAndWritesTheRemindersOfThePoint) {
  start({{"bug_awakened", "1"}, {"found_apple", "1"}, {"gear", "1"}}, {{"hintsUpdated", "x"}});
  // The location's arrival has updated already: "x" counted as 0.
  int updated = std::stoi(get("info hintsUpdated"));
  EXPECT_GE(updated, 1);
  mg::DebugLog::instance().mark();
  top().update_hint();
  // meet_lb missing: point 2 whatever comes later.
  EXPECT_EQ(get("info hintID"), "2");
  EXPECT_EQ(get("attr hbCurrentID"), "2");
  EXPECT_EQ(get("info hintsUpdated"), std::to_string(updated + 1));
  EXPECT_EQ(get("info notification_hint1"), hintTexts(2).n1);
  EXPECT_EQ(get("info notification_hint2"), hintTexts(2).n2);
  EXPECT_EQ(get("info hintsUsed"), "0");
  top().update_hint();
  EXPECT_EQ(get("info hintsUpdated"), std::to_string(updated + 2));
  EXPECT_EQ(logged().find("New hint point reached"), std::string::npos);  // the same point: no event
  // Every milestone done: point 16, with empty reminder texts.
  for (Attr m : kMilestones) ok(std::string("set attr ") + name(m) + " 1");
  top().update_hint();
  EXPECT_EQ(get("info hintID"), "16");
  EXPECT_EQ(get("info notification_hint1"), "");
  EXPECT_EQ(get("info notification_hint2"), "");
}

TEST_F(Hints, ASavedPointComesBackWithItsRevealedHintsAndAChangedPointStartsAfresh) {
  start({{"bug_awakened", "1"}, {"hbCurrentID", "2"}, {"hintsUsed", "1"}});
  mg::DebugLog::instance().mark();
  open();
  EXPECT_EQ(logged().find("New hint point reached"), std::string::npos);
  EXPECT_EQ(get("visible @top/hb/hb_content/txt_hint1"), "true");
  EXPECT_EQ(caption(), "Get second hint");
  ok("key back");
  runFor(600);
  ok("set attr meet_lb 1");
  open();
  EXPECT_TRUE(logged().find("New hint point reached: 3") != std::string::npos);
  EXPECT_EQ(get("attr hintsUsed"), "0");
  EXPECT_EQ(get("visible @top/hb/hb_content/txt_hint1"), "false");
  EXPECT_EQ(get("text @top/hb/hb_content/txt_title"), hintTexts(3).t);
  // A milestone set back (the apple taken from the stump, the beetle gone) moves the point back:
  // that too is a new point, with its hints hidden again.
  getHint();
  EXPECT_EQ(get("attr hintsUsed"), "1");
  ok("key back");
  runFor(600);
  mg::DebugLog::instance().mark();
  ok("set attr meet_lb 0");
  open();
  EXPECT_TRUE(logged().find("New hint point reached: 2") != std::string::npos) << logged();
  EXPECT_EQ(get("attr hintsUsed"), "0");
  EXPECT_EQ(get("visible @top/hb/hb_content/txt_hint1"), "false");
  EXPECT_EQ(get("text @top/hb/hb_content/txt_title"), hintTexts(2).t);
  // An attribute that is not a number is no revealed hint.
  ok("key back");
  runFor(600);
  ok("set attr hintsUsed x");
  open();
  EXPECT_EQ(get("visible @top/hb/hb_content/txt_hint1"), "false");
}

TEST_F(Hints, TheBackdropClosesOnlyOnceOpenAndBackClosesTheDialogBeforeTheChapter) {
  start(kAtTheLady);
  ok("tap @top/butt_hint");
  runFor(300);
  ok("tap-at 540 600");  // the backdrop while it still opens: nothing
  runFor(600);
  EXPECT_EQ(get("visible @top/hb"), "true");
  EXPECT_TRUE(hb().dialogVisible);
  ok("tap-at 540 600");
  EXPECT_FALSE(hb().dialogVisible);
  runFor(500);
  EXPECT_EQ(get("visible @top/hb"), "false");
  // Back closes the dialog, not the chapter; reopened, the backdrop waits again.
  open();
  ok("key back");
  EXPECT_FALSE(hb().dialogVisible);
  EXPECT_EQ(get("paused"), "false");
  runFor(500);
  ok("tap @top/butt_hint");
  runFor(100);
  ok("tap-at 540 600");
  runFor(100);
  EXPECT_TRUE(hb().dialogVisible);
  // Reopened while it closes: the close's end does not hide the open dialog.
  runFor(800);
  ok("key back");
  runFor(200);
  top().butt_hintClick();
  runFor(1000);
  EXPECT_TRUE(hb().dialogVisible);
  EXPECT_EQ(get("visible @top/hb"), "true");
  EXPECT_EQ(get("visible @top/hb/hb_content"), "true");
}

// The board's close button closes it as the backdrop does: only once the dialog is open.
TEST_F(Hints, TheCloseButtonClosesTheOpenDialog) {
  start(kAtTheLady);
  ok("tap @top/butt_hint");
  runFor(300);
  ok("tap @top/hb/butt_close");  // still opening: nothing
  runFor(600);
  EXPECT_TRUE(hb().dialogVisible);
  ok("tap @top/hb/butt_close");
  EXPECT_FALSE(hb().dialogVisible);
  EXPECT_EQ(get("paused"), "false");
  std::istringstream box(get("bounds @top/hb/butt_close"));
  double x = 0, y = 0, w = 0, h = 0;
  box >> x >> y >> w >> h;
  EXPECT_GE(w, 90);
  EXPECT_GE(h, 90);
}

// The dialog on its way out takes no tap: right after Back, the hint button opens it again and
// the place's arrow takes the ladybug away, while the backdrop still fades.
TEST_F(Hints, AClosingDialogLetsTheNextTapThroughAtOnce) {
  struct Row {
    const char* tap;
    std::function<bool()> answered;
  } rows[] = {
      {"tap @top/butt_hint", [this] { return hb().dialogVisible; }},
      {"tap @loc/arr_r", [] { return get("label @loc") == "to_r"; }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.tap);
    start({{"bug_awakened", "1"}, {"meet_lb", "1"}});
    runFor(1000);
    open();
    ok("key back");
    ticks(1);
    ASSERT_EQ(get("visible @top/hb"), "true");  // still fading out
    ok(r.tap);
    EXPECT_TRUE(r.answered());
    TearDown();
  }
}

TEST_F(Hints, TheOpeningIsStaggeredAndTheClosingHidesTheContentAtOnce) {
  start({{"bug_awakened", "1"}, {"hbCurrentID", "2"}, {"hintsUsed", "1"}});
  auto& rt = mg::Runtime::instance();
  // When each part begins to show after the tap, in seconds: the board from 0.3, the title
  // 0.3 later, the hints 0.1 apart, then the vine, the footer text and the button.
  struct Part {
    const char* path;
    double from;
  };
  const Part parts[] = {
      {"@top/hb/bg", 0.3},
      {"@top/hb/hb_content/txt_title", 0.6},
      {"@top/hb/hb_content/txt_hint1", 0.7},
      {"@top/hb/hb_content/txt_hint2", 0.8},  // hidden, it enters all the same
      {"@top/hb/hb_content/line", 0.9},
      {"@top/hb/hb_content/txt_description", 1.0},
      {"@top/hb/hb_content/btn_get_hint", 1.1},
  };
  std::map<std::string, double> shown;
  ok("tap @top/butt_hint");
  const double tapped = rt.now();
  while (rt.now() - tapped < 2000) {
    for (const auto& p : parts)
      if (!shown.count(p.path) && std::stod(get(std::string("alpha ") + p.path)) > 0)
        shown[p.path] = (rt.now() - tapped) / 1000;
    rt.tick();
  }
  for (const auto& p : parts) {
    ASSERT_TRUE(shown.count(p.path)) << p.path;
    EXPECT_NEAR(shown[p.path], p.from + rt.frameMs() / 1000, 1.5 * rt.frameMs() / 1000) << p.path;
  }
  // Open: everything at its place and fully shown.
  for (const auto& p : parts) EXPECT_EQ(get(std::string("alpha ") + p.path), "1") << p.path;
  EXPECT_EQ(get("x @top/hb/hb_content/txt_title"), "0");
  // Closing: the content goes at once, the board flies out and the dialog hides with its backdrop.
  ok("key back");
  EXPECT_EQ(get("visible @top/hb/hb_content"), "false");
  EXPECT_EQ(get("visible @top/hb"), "true");
  runFor(300);
  EXPECT_LT(std::stod(get("alpha @top/hb/bg")), 1);
  EXPECT_EQ(get("visible @top/hb"), "true");
  runFor(200);
  EXPECT_EQ(get("visible @top/hb"), "false");
  // Opened again, every part enters from its own resting place.
  open();
  runFor(500);
  EXPECT_EQ(get("x @top/hb/hb_content/txt_title"), "0");
  for (const auto& p : parts) EXPECT_EQ(get(std::string("alpha ") + p.path), "1") << p.path;
}

TEST_F(Hints, TheLongestHintsStayOnABoardThatFitsTheScreen) {
  // The point whose two hints are the longest, with every milestone before it done.
  int longest = 1;
  auto length = [](int p) { return std::string(hintTexts(p).h1).size() + std::string(hintTexts(p).h2).size(); };
  for (int p = 2; p < kHintPoints; ++p)
    if (length(p) > length(longest)) longest = p;
  Attrs all;
  for (int p = 1; p < longest; ++p) all[name(kMilestones[static_cast<size_t>(p - 1)])] = "1";
  for (auto size : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{2520, 1080}, std::pair{1024, 768}}) {
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
    chaptertest::Launch l;
    l.width = size.first;
    l.height = size.second;
    start(all, {{"hintsCurrently", "3"}}, l);
    open();
    getHint();
    getHint();
    runFor(1000);
    mg::Rect board = node("@top/hb/bg/bg_in")->bounds(nullptr);
    mg::Rect button = node("@top/butt_hint")->bounds(nullptr);
    double screenBottom = size.second;
    EXPECT_GE(board.y, button.y + button.h - 1);  // below the bar's buttons
    EXPECT_LE(board.y + board.h, screenBottom);   // and wholly on the screen
    // The board's bulb leaves the bar's count in sight, so the child sees it drop at each hint.
    mg::Rect bulb = node("@top/hb/bg/badge")->bounds(nullptr);
    mg::Rect count = node("@top/count_badge")->bounds(nullptr);
    EXPECT_TRUE(bulb.x + bulb.w <= count.x || count.x + count.w <= bulb.x || bulb.y + bulb.h <= count.y ||
                count.y + count.h <= bulb.y)
        << "the board's bulb covers the count";
    for (const char* part : {"txt_title", "txt_hint1", "txt_hint2", "txt_description"}) {
      mg::Rect r = node(std::string("@top/hb/hb_content/") + part)->bounds(nullptr);
      EXPECT_LE(r.y + r.h, board.y + board.h) << part;
      EXPECT_LE(r.x + r.w, board.x + board.w) << part;
    }
    TearDown();
  }
}

}  // namespace
}  // namespace mossglen
