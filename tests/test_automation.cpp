// The automation's commands and queries, driven through the same parser the executable uses,
// on small trees that each test builds.
#include <gtest/gtest.h>

#include "platform/clip.h"
#include "platform/debug_log.h"
#include "platform/automation.h"
#include "platform/input.h"
#include "platform/runtime.h"

using namespace mg;

namespace {

// A clip that counts the events it receives. The handlers are plain methods, not overrides, so a
// count stays at zero until the fixture registers that handler as a listener.
class Counter : public Clip {
 public:
  int clicks = 0, downs = 0, touches = 0, keys = 0, deactivations = 0;
  // Key::Other means no key has arrived yet; the key tests expect Back and then Menu here, so a
  // dropped event shows up as a stale value.
  Key lastKey = Key::Other;
  void onClick(Event&) { ++clicks; }
  void onDown(Event&) { ++downs; }
  void onTouch(Event&) { ++touches; }
  void onKey(Event& e) { ++keys; lastKey = e.key; }
  void onDeactivate() { ++deactivations; }
};

// Builds a timeline of n frames. A label holds until the next one, so with n = 10 frames 1 to 4
// answer "start" and 5 to 10 answer "middle". With n below 5 the second label lies past the end;
// the test that does this reads frame numbers only.
std::shared_ptr<ClipDef> frames(int n) {
  auto d = std::make_shared<ClipDef>();
  d->className = "counter";
  d->frames = n;
  d->labels = {{"start", 1}, {"middle", 5}};
  return d;
}

// Holds the tree root, main, butt that the tests address by path. The automation is a process-wide
// singleton, as the runtime is, so both are reset before each tree is built; otherwise commands,
// marks or time from one test could reach the next.
struct Fixture : ::testing::Test {
  std::shared_ptr<Counter> root, mainNode, button;
  Automation& au = Automation::instance();

  // Resets the runtime and the automation first and then hangs new nodes on the fresh stage. A
  // test may call it again with another device profile: the new nodes replace the old ones and
  // their counts start at zero.
  void build(DeviceProfile profile) {
    Runtime::instance().reset(7, 1'700'000'000'000, profile);
    au.reset();
    DebugLog::instance().setEcho(false);
    root = std::make_shared<Counter>();
    root->name = "root";
    Runtime::instance().stage().addChild(root);
    mainNode = std::make_shared<Counter>();
    mainNode->name = "main";
    mainNode->setDefinition(frames(10));
    mainNode->scaleX = mainNode->scaleY = 2;  // the fit: design units are twice the pixels
    root->addChild(mainNode);
    button = std::make_shared<Counter>();
    button->name = "butt";
    // The hit area is in the button's own coordinates. Placed at (100, 100) it covers x 100 to 200
    // and y 100 to 150 in main, which the scale of 2 turns into x 200 to 400 and y 200 to 300 on
    // the stage.
    button->hitArea = Rect{0, 0, 100, 50};
    button->x = 100;
    button->y = 100;
    mainNode->addChild(button);
    button->addEventListener(ev::Click, button.get(), &Counter::onClick);
    button->addEventListener(ev::MouseDown, button.get(), &Counter::onDown);
    button->addEventListener(ev::TouchBegin, button.get(), &Counter::onTouch);
    // Keys and deactivation are sent to the application object, not to a node under the pointer,
    // so they are counted on root while the pointer events are counted on the button.
    Runtime::instance().app().addEventListener(ev::KeyDown, root.get(), &Counter::onKey);
    Runtime::instance().app().addEventListener(ev::Deactivate, root.get(), &Counter::onDeactivate);
  }
  void SetUp() override { build(DeviceProfile::desktop()); }
  // The debug log outlives the test, so the echo that build turned off is restored for whatever
  // runs next in the process.
  void TearDown() override { DebugLog::instance().setEcho(true); }
  // Gives back the answer as text. It begins with "ok", followed by a value where the command has
  // one, or with "error" and a reason.
  std::string run(const std::string& line) { return au.execute(line); }
};

using AutomationTest = Fixture;

TEST_F(AutomationTest, WaitAdvancesTheVirtualClockByWholeTicks) {
  // The runtime ticks 30 times a second, so 2.5s is 2500 / 33.33 = 75 ticks, while 10ms is less
  // than one tick and still costs a whole one. A bare number counts ticks.
  const double tick = 1000.0 / 30;
  struct Case { const char* cmd; int ticks; };
  // Durations round up to whole ticks.
  const Case cases[] = {{"wait 30", 30}, {"wait 2.5s", 75}, {"wait 300ms", 9}, {"wait 10ms", 1}, {"wait 0", 0}};
  for (auto& c : cases) {
    double before = Runtime::instance().now();
    EXPECT_EQ(run(c.cmd), "ok") << c.cmd;
    EXPECT_NEAR(Runtime::instance().now() - before, c.ticks * tick, 1e-6) << c.cmd;
  }
  // Comparing rfind(text, 0) with 0 asks whether the answer begins with that text. The tests use
  // it where the rest of the message is free to change.
  for (const char* bad : {"wait 3.3.3s", "wait -1", "wait", "wait 2 3"})
    EXPECT_EQ(run(bad).rfind("error", 0), 0u) << bad;
}

TEST_F(AutomationTest, FrameAndLabelQueriesFollowThePlayingClip) {
  EXPECT_EQ(run("get frame main"), "ok 1");
  EXPECT_EQ(run("get label main"), "ok start");
  // Each tick moves the clip on by one frame: 1 + 4 = 5, the first frame of "middle". Six more
  // would be 11, which in a clip of ten frames is frame 1 again.
  run("wait 4");
  EXPECT_EQ(run("get frame main"), "ok 5");
  EXPECT_EQ(run("get label main"), "ok middle");
  run("wait 6");  // wraps after frame 10
  EXPECT_EQ(run("get frame main"), "ok 1");
  // The button was given no definition and still answers as a clip standing on frame 1.
  EXPECT_EQ(run("get frame main/butt"), "ok 1");
  // Asking whether a node exists is a valid question about a missing one, so the answer is false;
  // the same path in a frame query is an error.
  EXPECT_EQ(run("get exists main/nothing"), "ok false");
  EXPECT_EQ(run("get frame main/nothing").rfind("error", 0), 0u);
}

TEST_F(AutomationTest, UnknownCommandsAndUnprovidedQueriesAnswerOneErrorLine) {
  // The list mixes an unknown command, an unknown query and queries that need a provider nobody
  // has registered in this tree. An answer must stay on one line, since one command gives one
  // line.
  for (const char* line : {"fly away", "get colour main", "get attr intro", "get sounds", "expect slot == 1"}) {
    std::string a = run(line);
    EXPECT_EQ(a.rfind("error ", 0), 0u) << line << " -> " << a;
    EXPECT_EQ(a.find('\n'), std::string::npos) << line;
  }
  // A known query without a provider says it is not available, which tells it apart from a
  // misspelt name.
  EXPECT_NE(run("get attr intro").find("not available"), std::string::npos);
}

TEST_F(AutomationTest, TapHitsTheNodeThroughHitTestingAsAFingerWould) {
  EXPECT_EQ(run("tap main/butt"), "ok");
  EXPECT_EQ(button->clicks, 1);
  // Design units are the coordinates of "main": (150, 125) is inside the button.
  EXPECT_EQ(run("tap-at 150 125"), "ok");
  EXPECT_EQ(button->clicks, 2);
  // A tap at a point promises only the press and release there, so it answers ok even where
  // nothing is hit. A tap by path names its target and can therefore be refused.
  EXPECT_EQ(run("tap-at 10 10"), "ok");
  EXPECT_EQ(button->clicks, 2);
  button->visible = false;  // hidden nodes take no taps
  EXPECT_EQ(run("tap-at 150 125"), "ok");
  EXPECT_EQ(button->clicks, 2);
  // A tap by path on what is not shown is refused, not reported as done.
  EXPECT_EQ(run("tap main/butt").rfind("error main/butt is not shown", 0), 0u);
  button->visible = true;
  // The button itself is visible here; hiding its parent is enough to make it count as not shown.
  button->parent()->visible = false;
  EXPECT_EQ(run("tap main/butt").rfind("error main/butt is not shown", 0), 0u);
  button->parent()->visible = true;
  // The refused taps must not have sent any event before answering with an error.
  EXPECT_EQ(button->clicks, 2);
  EXPECT_EQ(run("tap main/missing").rfind("error", 0), 0u);
  EXPECT_EQ(button->touches, 0);  // a desktop has no touch events
}

TEST_F(AutomationTest, OnThePhoneATapIsATouchWithThePrimaryPointsMouseEvents) {
  // SetUp has already built the desktop tree; this replaces it, and button now points to the node
  // of the phone's tree.
  build(DeviceProfile::phone());
  EXPECT_EQ(run("tap main/butt"), "ok");
  EXPECT_EQ(button->touches, 1);
  EXPECT_EQ(button->downs, 1);
  EXPECT_EQ(button->clicks, 1);
}

TEST_F(AutomationTest, ExpectAndUntilCompareNumbersAndTexts) {
  EXPECT_EQ(run("expect frame main == 1"), "ok 1");
  EXPECT_EQ(run("expect frame main < 2"), "ok 1");
  EXPECT_EQ(run("expect label main == start"), "ok start");
  // A failed comparison quotes the value it found, here "1", so a script's log shows what was
  // there instead.
  std::string failed = run("expect frame main >= 3");
  EXPECT_EQ(failed.rfind("error", 0), 0u);
  EXPECT_NE(failed.find("\"1\""), std::string::npos) << failed;
  // Unlike expect, until runs the clock while it checks: four ticks take the clip from frame 1 to
  // 5, and the answer carries the value that ended the wait.
  EXPECT_EQ(run("until frame main == 5"), "ok 5");
  EXPECT_EQ(run("until label main == nowhere within 10").rfind("error", 0), 0u);
  EXPECT_EQ(run("expect frame main").rfind("error", 0), 0u);
}

TEST_F(AutomationTest, UntilWaitsForANodeThatIsStillToComeAndExpectDoesNot) {
  auto later = std::make_shared<Counter>();
  later->name = "later";
  later->setDefinition(frames(3));
  // The callback holds its own shared pointer to the node, which keeps it alive until it joins the
  // tree. The timer is tied to main's handle.
  Runtime::instance().setTimeout(500, mainNode->handle(), [this, later] { mainNode->addChild(later); });
  // No time has passed yet, so the node is missing and expect fails at once. The until below
  // treats the same missing node as a reason to keep waiting, and its 2 s leave room for the 500
  // ms timer.
  EXPECT_EQ(run("expect frame main/later == 1").rfind("error no node", 0), 0u);
  EXPECT_EQ(run("until frame main/later >= 1 within 2s"), "ok 1");
  EXPECT_GE(Runtime::instance().now(), 500);
  // When the limit runs out with the node still missing, the message names the node and the time
  // waited, not a failed comparison.
  std::string never = run("until frame main/never == 1 within 1s");
  EXPECT_EQ(never.rfind("error no node main/never", 0), 0u) << never;
  EXPECT_NE(never.find("after 1s"), std::string::npos) << never;
}

TEST_F(AutomationTest, DurationsThatAreNotFiniteOrTooLongAreRefused) {
  const double before = Runtime::instance().now();
  const auto wallBefore = Runtime::instance().wallNow();
  // Several of these hide a non-number before a valid unit: "nans" is nan followed by s, "+nanh"
  // is nan followed by h. A value that is not finite could give a wait without an end or a
  // meaningless clock.
  for (const char* line : {"wait nans", "wait infs", "wait 1e12", "wait 1e300ms", "until frame main == 99 within nans",
                           "until frame main == 99 within inf", "clock +nanh", "clock +1e300d", "clock +infs",
                           "tap-at nan 10"}) {
    std::string a = run(line);
    EXPECT_EQ(a.rfind("error", 0), 0u) << line << " -> " << a;
  }
  // Exact equality is intended: a refused command may not run even one tick or shift the wall
  // clock.
  EXPECT_EQ(Runtime::instance().now(), before);
  EXPECT_EQ(Runtime::instance().wallNow(), wallBefore);
  // 400 days are 34,560,000,000 ms, more than 32 bits hold, so the limit on length must not come
  // from a narrow integer.
  EXPECT_EQ(run("clock +400d").rfind("ok", 0), 0u);  // long ones still go
}

TEST_F(AutomationTest, MarkAndExpectLoggedSeeOnlyLinesAfterTheMark) {
  debugLog("skip");
  EXPECT_EQ(run("expect logged skip"), "ok");
  EXPECT_EQ(run("mark"), "ok");
  // The line is still in the log, but the mark moved the point where the search begins.
  EXPECT_EQ(run("expect logged skip").rfind("error", 0), 0u);
  debugLog("file not exist");
  // The words after "logged" are looked for as one text, spaces included.
  EXPECT_EQ(run("expect logged file not exist"), "ok");
}

TEST_F(AutomationTest, KeysAppEventsAndTheWallClock) {
  EXPECT_EQ(run("key back"), "ok");
  EXPECT_EQ(root->keys, 1);
  EXPECT_EQ(root->lastKey, Key::Back);
  EXPECT_EQ(run("key menu"), "ok");
  EXPECT_EQ(root->lastKey, Key::Menu);
  EXPECT_EQ(run("key shift").rfind("error", 0), 0u);
  EXPECT_EQ(run("app deactivate"), "ok");
  EXPECT_EQ(root->deactivations, 1);
  long ticks = Runtime::instance().tickCount();
  auto wall = Runtime::instance().wallNow();
  // 30 minutes are 1,800,000 ms. The answer is the new wall time, not the amount added.
  EXPECT_EQ(run("clock +30m"), "ok " + std::to_string(wall + 1'800'000));
  EXPECT_EQ(Runtime::instance().tickCount(), ticks);  // time away passes without ticks
  // Without the plus sign the duration is still added to the current time, so the expected value
  // sums both jumps from the one reading taken above.
  EXPECT_EQ(run("clock 2d"), "ok " + std::to_string(wall + 1'800'000 + 2 * 86'400'000LL));
  EXPECT_EQ(run("clock soon").rfind("error", 0), 0u);
}

TEST_F(AutomationTest, DragMovesADraggedNodeWithThePointer) {
  class Handle : public Node {
   public:
    // The rectangle limits where the node may go: x from 0 to 300 and y fixed at 0.
    void onDown(Event&) { startDrag(false, Rect{0, 0, 300, 0}); }
  };
  auto h = std::make_shared<Handle>();
  h->name = "handle";
  // The node has no drawing, so the hit area is what the drag's press can land on.
  h->hitArea = Rect{0, 0, 40, 40};
  mainNode->addChild(h);
  auto target = std::make_shared<Node>();
  target->name = "target";
  target->hitArea = Rect{0, 0, 10, 10};
  // The target lies beyond the allowed rectangle in both directions, so the final position (300,
  // 0) shows the limit at work and not just the pointer's path.
  target->x = 500;
  target->y = 300;
  mainNode->addChild(target);
  h->addEventListener(ev::MouseDown, h.get(), &Handle::onDown);
  EXPECT_EQ(run("drag main/handle main/target"), "ok");
  EXPECT_DOUBLE_EQ(h->x, 300);  // clamped to the rectangle
  EXPECT_DOUBLE_EQ(h->y, 0);
}

TEST_F(AutomationTest, TreeListsNodesOnOneLineAndQuitEnds) {
  std::string t = run("tree main");
  EXPECT_EQ(t.rfind("ok", 0), 0u);
  EXPECT_NE(t.find("main/butt"), std::string::npos);
  EXPECT_EQ(t.find('\n'), std::string::npos);
  EXPECT_FALSE(au.ended());
  EXPECT_EQ(run("quit"), "ok");
  EXPECT_TRUE(au.ended());
}

TEST_F(AutomationTest, NowIsTheRunsClockAndFilmWaitsForAChapter) {
  double start = mg::Runtime::instance().now();
  EXPECT_EQ(run("wait 30"), "ok");
  // Thirty ticks add 1000 ms, but the clock advances in fractions of a millisecond; the query
  // answers whole ones, so the expected value is rounded the same way.
  EXPECT_EQ(run("get now"), "ok " + std::to_string(static_cast<long long>(std::llround(start + 1000))));
  EXPECT_EQ(run("get film").rfind("error film is not available yet", 0), 0u);
}

TEST_F(AutomationTest, ExitingTheAppAnswersOkEnded) {
  // Leaving through the application ends the run as quit does, but its answer says so, since the
  // command is not itself a request to stop the automation.
  EXPECT_EQ(run("app exit"), "ok ended");
  EXPECT_TRUE(au.ended());
}

// Bounds on the stage in design units (main's coordinates, here half the pixels), whatever
// the node's own parent does to it; a hidden node answers too.
TEST_F(AutomationTest, BoundsAnswerTheStageBoxInDesignUnits) {
  EXPECT_EQ(run("get bounds main/butt"), "ok 100 100 100 50");
  auto holder = std::make_shared<Counter>();
  holder->name = "holder";
  holder->x = 40;
  holder->y = 10;
  // In holder the guide spans x 10 to 70 and y 0 to 20. Halving x gives 5 to 35, the quarter turn
  // maps (x, y) to (-y, x), and the offset (40, 10) leaves x 20 to 40 and y 15 to 45.
  holder->scaleX = 0.5;
  holder->rotation = 90;
  mainNode->addChild(holder);
  auto guide = std::make_shared<Counter>();
  guide->name = "guide";
  guide->hitArea = Rect{0, 0, 60, 20};
  guide->x = 10;
  guide->visible = false;
  holder->addChild(guide);
  // Turned a quarter round clockwise about holder's corner: x runs down and y runs left.
  EXPECT_EQ(run("get bounds main/holder/guide"), "ok 20 15 20 30");
  // The plain x query reads the node's own property in its parent's coordinates, untouched by
  // holder's scale and turn.
  EXPECT_EQ(run("get x main/holder/guide"), "ok 10");
  EXPECT_EQ(run("get bounds main/nothing"), "error no node main/nothing");
  EXPECT_EQ(run("get bounds"), "error bounds needs a path");
}

// Where a pointer from outside the game (a browser's, a window tool's) must land: the box in
// screen pixels, through the fit's scale and offset.
TEST_F(AutomationTest, ScreenBoundsAnswerTheBoxWhereAPointerOnTheScreenHitsIt) {
  // The button's left edge becomes 30 + 100 * 2 = 230 pixels, while its design position stays 100
  // because both are measured in main.
  mainNode->x = 30;  // the fit's side band
  EXPECT_EQ(run("get screen-bounds main/butt"), "ok 230 200 200 100");
  EXPECT_EQ(run("get bounds main/butt"), "ok 100 100 100 50");
  // A press and release at the box's centre, in screen pixels, clicks the button.
  for (auto kind : {InputEvent::Kind::MouseDown, InputEvent::Kind::MouseUp}) {
    InputEvent e{kind};
    e.pos = {230 + 100, 200 + 50};
    Runtime::instance().input().post(e);
    // A posted event waits for the runtime, so a tick follows the press and another follows the
    // release.
    run("wait 1");
  }
  EXPECT_EQ(button->clicks, 1);
  // A window at a pixel density of 2.5 (a browser's CSS pixels) shows 2.5 stage pixels in one.
  au.windowPixelsPerStagePixel = [] { return 1 / 2.5; };
  // Each pixel value is divided by 2.5: 230 gives 92, 200 gives 80 and 100 gives 40.
  EXPECT_EQ(run("get screen-bounds main/butt"), "ok 92 80 80 40");
  au.windowPixelsPerStagePixel = nullptr;
  EXPECT_EQ(run("get screen-bounds main/nothing"), "error no node main/nothing");
  EXPECT_EQ(run("get screen-bounds"), "error screen-bounds needs a path");
}

// The game's commands are rows of the same table: one may stand in for the runtime's own, and a
// reset brings the runtime's own back.
TEST_F(AutomationTest, TheGamesCommandsJoinTheTableAndAResetKeepsTheRuntimesOwn) {
  // The handler receives the command word along with its arguments, which is why "hello a b"
  // counts three.
  au.addCommand("hello", [](const std::vector<std::string>& w) { return "ok hello " + std::to_string(w.size()); });
  au.addCommand("quit", [](const std::vector<std::string>&) { return std::string("error not now"); });
  EXPECT_EQ(run("hello a b"), "ok hello 3");
  EXPECT_EQ(run("quit"), "error not now");
  EXPECT_FALSE(au.ended());
  au.reset();
  EXPECT_EQ(run("hello"), "error unknown command hello");
  // Resetting the automation leaves the runtime's stage alone, so paths into the tree still
  // resolve.
  EXPECT_EQ(run("get x main/butt"), "ok 100");
  EXPECT_EQ(run("quit"), "ok");
  EXPECT_TRUE(au.ended());
}

TEST_F(AutomationTest, GameQueriesAndShortcutsPlugIn) {
  // Once registered, the name works in expect as well as get. Without this row "expect slot" is an
  // error, as the test of unprovided queries shows.
  au.addQuery("slot", [](const std::string&, std::string&) { return std::optional<std::string>("3"); });
  au.addShortcut("@scene", [this] { return static_cast<Node*>(button.get()); });
  EXPECT_EQ(run("expect slot == 3"), "ok 3");
  EXPECT_EQ(run("get x @scene"), "ok 100");
  // An unregistered shortcut counts as a node that does not exist, so this question gets false and
  // not an error.
  EXPECT_EQ(run("get exists @nothing"), "ok false");
}

TEST(AutomationParse, DurationsAndWords) {
  // An empty ms means the text must be refused. The frames flag allows a bare whole number as a
  // count of ticks: "30" is 1000 ms with it and refused without it, and "1.5" is refused because a
  // tick cannot be split.
  struct Case { const char* text; bool frames; std::optional<double> ms; };
  const Case cases[] = {
      {"30", true, 1000}, {"2.5s", true, 2500}, {"300ms", true, 300}, {"+30m", false, 1'800'000},
      {"1h", false, 3'600'000}, {"2d", false, 172'800'000}, {"30", false, std::nullopt},
      {"1.5", true, std::nullopt}, {"xs", true, std::nullopt}, {"-2s", true, std::nullopt},
      // Only plain decimals: another base, an exponent or spaces are refused, not reinterpreted.
      {"0x10", true, std::nullopt}, {"0x10s", true, std::nullopt}, {"1e3ms", true, std::nullopt},
      {" 5", true, std::nullopt}, {"5 ", true, std::nullopt}, {"infs", true, std::nullopt}, {".5s", true, 500},
  };
  for (auto& c : cases) {
    auto got = parseDuration(c.text, 1000.0 / 30, c.frames);
    // Stops the test on a mismatch, so that below both optionals are known to hold a value before
    // they are read.
    ASSERT_EQ(got.has_value(), c.ms.has_value()) << c.text;
    if (got) {
      EXPECT_NEAR(*got, *c.ms, 1e-6) << c.text;
    }
  }
  // Quotes join words into one and are dropped from the result, which lets a value contain a
  // space.
  EXPECT_EQ(splitWords("set info playerName \"Mia Rose\""),
            (std::vector<std::string>{"set", "info", "playerName", "Mia Rose"}));
}

}  // namespace
