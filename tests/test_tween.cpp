// Eases, and tweens of node properties, of a clip's shown frame and of numbers through setters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/globals.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace {

using mg::Prop;
using mg::Runtime;
using mg::TweenOptions;
namespace ease = mg::ease;

// Each row pairs a curve with the values expected at the five times the test below samples. The
// order of `at` must match that test's `ts`, since the two are joined by index alone.
struct EaseCase {
  const char* name;
  mg::Ease fn;
  double at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out apart from this code from the usual formulas: sine in 1-cos(t*pi/2); back with
// s = 1.70158; elastic out 2^(-10t)*sin((t-0.075)*2pi/0.3)+1 and in(t) = 1-out(1-t); exponential in
// 2^(10(t-1)) and 0 at 0; out(t) = 1-in(1-t); in-out = in at double speed, then mirrored.
const EaseCase kEases[] = {
    {"linear", ease::linear, {0, 0.25, 0.5, 0.75, 1}},
    {"quadIn", ease::quadIn, {0, 0.0625, 0.25, 0.5625, 1}},
    {"quadOut", ease::quadOut, {0, 0.4375, 0.75, 0.9375, 1}},
    {"quadInOut", ease::quadInOut, {0, 0.125, 0.5, 0.875, 1}},
    {"sineIn", ease::sineIn, {0, 0.076120467489, 0.292893218813, 0.617316567635, 1}},
    {"sineOut", ease::sineOut, {0, 0.382683432365, 0.707106781187, 0.923879532511, 1}},
    {"sineInOut", ease::sineInOut, {0, 0.146446609407, 0.5, 0.853553390593, 1}},
    {"cubicIn", ease::cubicIn, {0, 0.015625, 0.125, 0.421875, 1}},
    {"cubicOut", ease::cubicOut, {0, 0.578125, 0.875, 0.984375, 1}},
    {"cubicInOut", ease::cubicInOut, {0, 0.0625, 0.5, 0.9375, 1}},
    {"quartIn", ease::quartIn, {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {"quartOut", ease::quartOut, {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {"quartInOut", ease::quartInOut, {0, 0.03125, 0.5, 0.96875, 1}},
    {"quintIn", ease::quintIn, {0, 0.0009765625, 0.03125, 0.2373046875, 1}},
    {"quintOut", ease::quintOut, {0, 0.7626953125, 0.96875, 0.9990234375, 1}},
    {"quintInOut", ease::quintInOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {"expoIn", ease::expoIn, {0, 0.005524271728, 0.03125, 0.176776695297, 1}},
    {"expoOut", ease::expoOut, {0, 0.823223304703, 0.96875, 0.994475728272, 1}},
    {"expoInOut", ease::expoInOut, {0, 0.015625, 0.5, 0.984375, 1}},
    {"backIn", ease::backIn, {0, -0.0641365625, -0.0876975, 0.1825903125, 1}},
    {"backOut", ease::backOut, {0, 0.8174096875, 1.0876975, 1.0641365625, 1}},
    {"backInOut", ease::backInOut, {0, -0.04384875, 0.5, 1.04384875, 1}},
    {"elasticIn", ease::elasticIn, {0, -0.005524271728, -0.015625, 0.088388347648, 1}},
    {"elasticOut", ease::elasticOut, {0, 0.911611652352, 1.015625, 1.005524271728, 1}},
    {"elasticInOut", ease::elasticInOut, {0, -0.0078125, 0.5, 1.0078125, 1}},
};

TEST(Ease, EveryCurveMatchesItsFormulaAtFivePoints) {
  const double ts[5] = {0, 0.25, 0.5, 0.75, 1};
  // The table holds at most twelve decimals, so a rounded constant can be off by up to 5e-13. The
  // 1e-10 margin covers that and still catches a wrong formula.
  for (const EaseCase& c : kEases)
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(c.fn(ts[i]), c.at[i], 1e-10) << c.name << " at t=" << ts[i];
}

// Gives each test a reset runtime with one plain node on its stage. The expected counts rest on 30
// ticks a second, so 0.1 s is three steps and 1 s is thirty.
class Tween : public ::testing::Test {
 protected:
  void SetUp() override {
    // The runtime and the globals are singletons shared by the tests, so both are reset first. The
    // node is made afterwards because it has to go on the stage of the reset runtime.
    Runtime::instance().reset(1, 0);
    mg::Globals::instance().reset();
    node = std::make_shared<mg::Node>();
    Runtime::instance().stage().addChild(node);
  }
  // With the linear ease, expected values follow by proportion: after k of n ticks a property
  // stands at start + (end - start) * k / n.
  static TweenOptions linear() {
    TweenOptions o;
    o.ease = ease::linear;
    return o;
  }
  Runtime& rt() { return Runtime::instance(); }
  mg::Tweens& tweens() { return Runtime::instance().tweens(); }
  std::shared_ptr<mg::Node> node;
};

TEST_F(Tween, TheStepThatReachesTheEndAppliesTheEndValuesAndRunsTheCompletion) {
  // backOut and elasticOut overshoot on the way (the table has 1.0877 and 1.0156 at halfway), so
  // they show that the last step lands on the end value whatever the curve did before it.
  for (mg::Ease e : {ease::linear, ease::backOut, ease::elasticOut}) {
    // The node is shared by the three rounds and ends each at x 90 and alpha 0, so the start
    // values are put back.
    node->x = 0;
    node->alpha = 1;
    std::vector<long> updates;
    long completedIn = -1;
    double xAtCompletion = -1, alphaAtCompletion = -1;
    TweenOptions o;
    o.ease = e;
    o.onUpdate = [&] { updates.push_back(rt().tickCount()); };
    // The values are copied inside the completion, which proves that the end values are written
    // before it runs and not later in the same tick.
    o.onComplete = [&] {
      completedIn = rt().tickCount();
      xAtCompletion = node->x;
      alphaAtCompletion = node->alpha;
    };
    // Read before the tween is made: its first step belongs to the next tick, so 0.1 s gives steps
    // at start + 1, + 2 and + 3.
    long start = rt().tickCount();
    auto t = tweens().to(node.get(), 0.1, {{Prop::X, 90}, {Prop::Alpha, 0}}, o);
    rt().runTicks(2);
    EXPECT_EQ(completedIn, -1);
    EXPECT_FALSE(t->finished());
    rt().tick();
    EXPECT_EQ(completedIn, start + 3);
    EXPECT_EQ(xAtCompletion, 90);
    EXPECT_EQ(alphaAtCompletion, 0);
    EXPECT_EQ(updates, (std::vector<long>{start + 1, start + 2, start + 3}));
    EXPECT_TRUE(t->finished());
    // One tick past the end shows that the finished tween writes nothing more and has left the
    // list of running tweens.
    rt().tick();
    EXPECT_EQ(node->x, 90);
    EXPECT_EQ(tweens().count(), 0u);
  }
}

TEST_F(Tween, LinearTweenMovesEvenlyEachTick) {
  // Three steps cover each distance: x gains 10 a tick, rotation loses 30, and scaleY goes from
  // its default 1 to 4 by 1 a tick, which makes it 2 after the first.
  tweens().to(node.get(), 0.1, {{Prop::X, 30}, {Prop::Rotation, -90}, {Prop::ScaleY, 4}}, linear());
  rt().tick();
  EXPECT_NEAR(node->x, 10, 1e-9);
  EXPECT_NEAR(node->rotation, -30, 1e-9);
  EXPECT_NEAR(node->scaleY, 2, 1e-9);
  rt().tick();
  EXPECT_NEAR(node->x, 20, 1e-9);
}

TEST_F(Tween, ADelayHoldsTheStartAndTheTweenStartsFromTheValueThenShown) {
  TweenOptions o = linear();
  // The delay takes ticks 1 to 3 and the move ticks 4 to 6. The start is read when the delay is
  // over, so each step is (100 - 40) / 3 = 20. A start read at the call would give 33.3 on tick 4
  // instead of 60.
  o.delay = 0.1;
  int completions = 0;
  o.onComplete = [&] { ++completions; };
  tweens().to(node.get(), 0.1, {{Prop::X, 100}}, o);
  node->x = 40;  // moved by code while the tween waits
  std::vector<double> xs;
  for (int i = 0; i < 6; ++i) {
    rt().tick();
    xs.push_back(node->x);
    EXPECT_EQ(completions, i == 5 ? 1 : 0) << "tick " << i + 1;
  }
  const double expected[] = {40, 40, 40, 60, 80, 100};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-9) << "tick " << i + 1;
}

TEST_F(Tween, PauseFreezesTheTweenWhereItStandsUntilResumed) {
  int completions = 0;
  TweenOptions o = linear();
  o.onComplete = [&] { ++completions; };
  auto t = tweens().to(node.get(), 1.0, {{Prop::X, 100}}, o);
  // Half of the 30 ticks, so x stands at 50.
  rt().runTicks(15);
  EXPECT_NEAR(node->x, 50, 1e-9);
  t->pause();
  // Sixty ticks are twice the tween's whole length. If its clock ran on during the pause, it would
  // finish here or jump to the end once resumed.
  rt().runTicks(60);
  EXPECT_NEAR(node->x, 50, 1e-9);
  EXPECT_NEAR(t->progress(), 0.5, 1e-9);
  EXPECT_FALSE(t->finished());
  EXPECT_EQ(completions, 0);
  t->resume();
  // Half the tween is left, 15 ticks. Splitting them into 14 and 1 pins the completion to the
  // exact tick.
  rt().runTicks(14);
  EXPECT_EQ(completions, 0);
  rt().tick();
  EXPECT_EQ(node->x, 100);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tween, EndJumpsToTheEndValuesAtOnceWithOrWithoutTheCompletion) {
  for (bool runComplete : {true, false})
    for (bool inDelay : {false, true}) {
      SCOPED_TRACE(::testing::Message() << (runComplete ? "with" : "without") << " completion"
                                        << (inDelay ? ", in its delay" : ""));
      node->x = 0;
      int completions = 0;
      TweenOptions o = linear();
      o.delay = inDelay ? 1 : 0;
      o.onComplete = [&] { ++completions; };
      auto t = tweens().to(node.get(), 1.0, {{Prop::X, 100}}, o);
      // One tick puts the tween either one step into its move or one tick into its delay, so end()
      // is tried on both states.
      rt().tick();
      t->end(runComplete);
      EXPECT_EQ(node->x, 100);
      EXPECT_TRUE(t->finished());
      EXPECT_EQ(completions, runComplete ? 1 : 0);
      // Ending a finished tween again must change nothing, even when the completion is asked for:
      // the count below stays as it was.
      t->end(true);
      node->x = 5;
      // Forty ticks outlast both the 30-tick delay and a 30-tick move, so a tween still alive in
      // either case would overwrite the 5.
      rt().runTicks(40);
      EXPECT_EQ(node->x, 5);
      EXPECT_EQ(completions, runComplete ? 1 : 0);
    }
}

TEST_F(Tween, RetargetStartsFromWhereTheTweenStands) {
  int oldCompletions = 0, newCompletions = 0;
  TweenOptions o = linear();
  o.onComplete = [&] { ++oldCompletions; };
  auto t = tweens().to(node.get(), 1.0, {{Prop::X, 100}}, o);
  rt().runTicks(15);
  ASSERT_NEAR(node->x, 50, 1e-9);
  TweenOptions n = linear();
  n.onComplete = [&] { ++newCompletions; };
  // The new leg starts from the 50 now shown and takes 15 ticks, so its first step is 50 / 15 =
  // 3.33 down. The new options replace the old ones, which is why the first completion never runs.
  t->retarget(0.5, {{Prop::X, 0}}, n);
  rt().tick();
  EXPECT_NEAR(node->x, 50 - 50.0 / 15, 1e-9);
  rt().runTicks(14);
  EXPECT_NEAR(node->x, 0, 1e-12);
  EXPECT_EQ(newCompletions, 1);
  EXPECT_EQ(oldCompletions, 0);
}

TEST_F(Tween, RetargetAfterTheEndRunsAgainFromTheEndValues) {
  auto t = tweens().to(node.get(), 0.1, {{Prop::X, 100}}, linear());
  rt().runTicks(3);
  ASSERT_TRUE(t->finished());
  int completions = 0;
  TweenOptions n = linear();
  n.onComplete = [&] { ++completions; };
  // A finished tween has left the running list, and retarget puts it back, hence the count of 1.
  // It goes from 100 to 160 in three steps of 20, so the next tick shows 120.
  t->retarget(0.1, {{Prop::X, 160}}, n);
  EXPECT_FALSE(t->finished());
  EXPECT_EQ(tweens().count(), 1u);
  rt().tick();
  EXPECT_NEAR(node->x, 120, 1e-9);
  rt().runTicks(2);
  EXPECT_EQ(node->x, 160);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tween, RetargetInsideItsOwnCompletionGoesOn) {
  // Declared ahead of the options because the completion captures it by reference. It is assigned
  // long before the completion uses it on the third tick.
  std::shared_ptr<mg::Tween> t;
  int legs = 0;
  TweenOptions o = linear();
  o.onComplete = [&] {
    ++legs;
    TweenOptions back = linear();
    // The way back gets a completion that does not retarget, so the chain stops after two legs.
    back.onComplete = [&] { ++legs; };
    t->retarget(0.1, {{Prop::X, 0}}, back);
  };
  t = tweens().to(node.get(), 0.1, {{Prop::X, 90}}, o);
  // The retarget made on this third tick takes its first step on the next one: x is still 90 here
  // and 60 a tick later.
  rt().runTicks(3);
  EXPECT_EQ(node->x, 90);
  EXPECT_EQ(legs, 1);
  rt().tick();
  EXPECT_NEAR(node->x, 60, 1e-9);
  rt().runTicks(2);
  EXPECT_EQ(node->x, 0);
  EXPECT_EQ(legs, 2);
  EXPECT_TRUE(t->finished());
}

TEST_F(Tween, ATweenOfNothingIsADelayWithACompletion) {
  // The cast is needed because both entries of the braced list must have the same type for the
  // loop to deduce it. A null node is allowed: the delay then belongs to nothing and still
  // completes.
  for (mg::Node* on : {node.get(), static_cast<mg::Node*>(nullptr)}) {
    SCOPED_TRACE(on ? "on a node" : "on no node");
    long completedIn = -1;
    TweenOptions o;
    o.onComplete = [&] { completedIn = rt().tickCount(); };
    long start = rt().tickCount();
    tweens().delay(on, 0.1, o);
    rt().runTicks(2);
    EXPECT_EQ(completedIn, -1);
    // Running past the due tick also catches a second completion, which would overwrite
    // completedIn with a later number.
    rt().runTicks(5);
    EXPECT_EQ(completedIn, start + 3);
  }
  EXPECT_EQ(node->x, 0);
}

TEST_F(Tween, AFrameTweenJumpsItsClipToTheRoundedFrameWhenThatChanges) {
  std::vector<std::string> errors;
  mg::Library::instance().addDefinition(mg::Library::parse("tw_frames", "frames 10\n", "tw_frames.clip", errors));
  class Counted : public mg::Clip {
   public:
    Counted() {
      // A script on each of the ten frames logs its entry, so the list tells real frame changes
      // apart from steps that leave the frame as it was.
      for (int f = 1; f <= 10; ++f) script(f, [this, f] { entered.push_back(f); });
    }
    std::vector<int> entered;
  };
  auto make = [&] {
    auto c = std::make_shared<Counted>();
    c->setDefinition(mg::Library::instance().definition("tw_frames"));
    // The clip is stopped so that only the tween moves its frames. The log is cleared last, which
    // drops entries made during the setup.
    c->stop();
    rt().stage().addChild(c);
    c->entered.clear();
    return c;
  };

  auto all = make();
  // Nine frames in nine ticks, one frame each. The three spare ticks show that the last frame is
  // not entered again.
  tweens().to(all.get(), 0.3, {{Prop::Frame, 10}}, linear());
  rt().runTicks(12);
  EXPECT_EQ(all->entered, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(all->currentFrame(), 10);
  EXPECT_FALSE(all->isPlaying());

  auto few = make();
  std::vector<int> shown;
  TweenOptions o = linear();
  o.onUpdate = [&] { shown.push_back(few->currentFrame()); };
  tweens().to(few.get(), 0.1, {{Prop::Frame, 3}}, o);  // 1.67, 2.33, 3
  rt().runTicks(3);
  // 1.67 and 2.33 both round to 2, so the second step updates without entering a frame. That is
  // why three updates go with only two entries.
  EXPECT_EQ(shown, (std::vector<int>{2, 2, 3}));
  EXPECT_EQ(few->entered, (std::vector<int>{2, 3}));
}

TEST_F(Tween, ATweenOnATornDownNodeEndsWithoutItsCompletion) {
  int completions = 0, updates = 0;
  TweenOptions o = linear();
  o.onComplete = [&] { ++completions; };
  o.onUpdate = [&] { ++updates; };
  auto t = tweens().to(node.get(), 0.1, {{Prop::X, 90}}, o);
  rt().tick();
  // Torn down after one of three steps, so x must stay at 30 and not jump to 90. The fixture's own
  // pointer keeps the object readable after its removal.
  mg::Globals::instance().removeDisplayObject(node);
  rt().runTicks(5);
  EXPECT_NEAR(node->x, 30, 1e-9);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(t->finished());
  EXPECT_EQ(tweens().count(), 0u);

  // A tween asked for on a torn-down node is finished from the start. Neither a retarget nor
  // end(true) may revive it, move x or run the completion.
  auto late = tweens().to(node.get(), 0.1, {{Prop::X, 0}}, o);
  EXPECT_TRUE(late->finished());
  t->retarget(0.1, {{Prop::X, 0}}, o);
  late->end(true);
  rt().runTicks(5);
  EXPECT_NEAR(node->x, 30, 1e-9);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens().count(), 0u);
}

// An owner that is not a node. Its Lifetime base supplies the handle by which a tween can tell
// that the object has gone.
struct Volume : mg::Lifetime {
  double value = 0;
};

TEST_F(Tween, SetterTweensMoveANumberWhileItsOwnerLives) {
  auto volume = std::make_unique<Volume>();
  Volume* v = volume.get();
  int completions = 0;
  TweenOptions o = linear();
  o.onComplete = [&] { ++completions; };
  // Getter and setter hold a bare pointer, so the handle passed with them is their only guard:
  // after the owner's death neither may be called.
  auto get = [v] { return v->value; };
  auto set = [v](double x) { v->value = x; };
  tweens().number(volume->handle(), get, set, 0.1, 0.9, o);
  rt().tick();
  EXPECT_NEAR(v->value, 0.3, 1e-9);
  rt().runTicks(2);
  EXPECT_EQ(v->value, 0.9);
  EXPECT_EQ(completions, 1);

  auto t = tweens().number(volume->handle(), get, set, 0.1, 0, o);
  rt().tick();
  volume.reset();  // the setter's object is gone: the tween must not touch it
  rt().runTicks(3);
  EXPECT_TRUE(t->finished());
  EXPECT_EQ(completions, 1);
}

}  // namespace

// A frame tween whose frame scripts tear the clip down or give the tween new targets: the rest of
// that step does not apply, and a retarget from the tween's own last step starts it anew.
TEST_F(Tween, ScriptsAndStepActionsThatChangeTheTweenMidStepAreSafe) {
  std::vector<std::string> errors;
  mg::Library::instance().addDefinition(mg::Library::parse("tw_script", "frames 5\n", "tw_script.clip", errors));
  class Scripted : public mg::Clip {
   public:
    // Set after construction so that each case can give frame 3 its own action. While it is empty
    // the frame script does nothing.
    std::function<void()> onThree;
    Scripted() {
      script(3, [this] {
        if (onThree) onThree();
      });
    }
  };
  auto make = [&] {
    auto c = std::make_shared<Scripted>();
    c->setDefinition(mg::Library::instance().definition("tw_script"));
    c->stop();
    rt().stage().addChild(c);
    return c;
  };

  // Torn down by its own frame script: the x that follows the frame is not written.
  auto gone = make();
  // The script reaches the clip through this reference because `gone` is already reset when the
  // ticks run. The reference does not keep the clip alive, as the check after the ticks shows.
  mg::NodeRef goneRef(gone.get());
  gone->onThree = [&] { mg::Globals::instance().removeDisplayObject(goneRef.get()); };
  // The frame is listed before x, so on the third step the script removes the clip while x is
  // still to be written.
  tweens().to(gone.get(), 0.2, {{Prop::Frame, 5}, {Prop::X, 100}}, linear());  // frames 2, 2, 3, ...
  gone.reset();
  rt().runTicks(8);
  EXPECT_FALSE(goneRef);
  EXPECT_EQ(tweens().count(), 0u);

  // Retargeted by its frame script to more targets than it had.
  auto more = make();
  mg::TweenPtr t;
  // The step is working through a single target when this swaps in three. The frame is not among
  // them, so the clip stays on 3 while the others arrive three ticks later.
  more->onThree = [&] { t->retarget(0.1, {{Prop::X, 30}, {Prop::Y, 60}, {Prop::Alpha, 0.5}}); };
  t = tweens().to(more.get(), 0.2, {{Prop::Frame, 5}}, linear());
  rt().runTicks(8);
  EXPECT_EQ(more->currentFrame(), 3);
  EXPECT_NEAR(more->x, 30, 1e-9);
  EXPECT_NEAR(more->y, 60, 1e-9);
  EXPECT_NEAR(more->alpha, 0.5, 1e-9);

  // Retargeted from its own step action on its last step: it goes on to the new end.
  int done = 0;
  TweenOptions o = linear();
  mg::TweenPtr again;
  o.onUpdate = [&] {
    // The exact comparison holds because the last step writes the end value itself. `done` goes
    // from 0 to 1 at the retarget and to 10 at the new completion.
    if (node->x == 10 && done == 0) {
      ++done;
      again->retarget(0.1, {{Prop::X, 40}}, {.ease = ease::linear, .onComplete = [&] { done = 10; }});
    }
  };
  again = tweens().to(node.get(), 0.1, {{Prop::X, 10}}, o);
  rt().runTicks(3);
  EXPECT_NEAR(node->x, 10, 1e-9);
  EXPECT_EQ(done, 1);  // neither finished nor completed by the step that retargeted it
  EXPECT_FALSE(again->finished());
  rt().runTicks(3);
  EXPECT_NEAR(node->x, 40, 1e-9);
  EXPECT_EQ(done, 10);
}
