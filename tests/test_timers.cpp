// The clock and the tick: one-shot timers, the order of work in a tick, the wall clock and
// the seeded random numbers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace {

using mg::Runtime;

// Drives the shared Runtime tick by tick and checks what runs when, with no real time passing. The
// fixture resets Runtime and Globals before a test, so tick count and time start at zero. Timers
// made through after() append their name and the tick they ran in to fired, so one comparison
// checks both order and tick; other tests collect into a vector of their own. Expected values
// follow from a tick of 1000/30 ms: a timer runs in the first tick whose end reaches its due time.
class Timers : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::instance().reset(7, 0);
    mg::Globals::instance().reset();
  }
  Runtime& rt() { return Runtime::instance(); }
  std::vector<std::string> fired;
  void after(double ms, const std::string& name) {
    // The tick count is read when the callback runs, not when the timer is set. name is copied
    // because the callback outlives this call.
    rt().setTimeout(ms, [this, name] { fired.push_back(name + "@" + std::to_string(rt().tickCount())); });
  }
};

TEST_F(Timers, DueTimersRunInDueTimeOrderAndTiesInCreationOrder) {
  after(50, "late");
  after(10, "tie1");
  after(10, "tie2");
  after(0, "first");
  after(33, "edge");  // due before the end of the first tick (33.33 ms)
  after(34, "next");
  // A negative delay counts as zero: it ties with "first" and runs after it by creation order,
  // where a true due time of -5 would put it ahead.
  after(-5, "negative");
  rt().runTicks(3);
  // The first tick ends at 33.33 ms and the second at 66.67 ms, so 33 falls in tick 1 while 34 and
  // 50 fall in tick 2.
  EXPECT_EQ(fired, (std::vector<std::string>{"first@1", "negative@1", "tie1@1", "tie2@1", "edge@1", "next@2",
                                             "late@2"}));
}

TEST_F(Timers, ACancelledTimerNeverRuns) {
  mg::TimerId a = rt().setTimeout(20, [&] { fired.push_back("a"); });
  mg::TimerId b = rt().setTimeout(30, [&] { fired.push_back("b"); });
  // c is due at 10 ms and b at 30 ms, both within the first tick, so b must still be cancellable
  // once that tick's timers have begun to run.
  mg::TimerId c = rt().setTimeout(10, [&] {
    fired.push_back("c");
    rt().clearTimeout(b);  // due in this same tick, later in the order
  });
  EXPECT_TRUE(rt().timerPending(a));
  rt().clearTimeout(a);
  EXPECT_FALSE(rt().timerPending(a));
  rt().runTicks(3);
  EXPECT_EQ(fired, (std::vector<std::string>{"c"}));
  EXPECT_FALSE(rt().timerPending(c));
  rt().clearTimeout(c);  // already run: nothing happens
  rt().clearTimeout(12345);
}

TEST_F(Timers, ATimerWhoseOwnerIsGoneOrTornDownDoesNothing) {
  auto kept = std::make_shared<mg::Node>();
  auto torn = std::make_shared<mg::Node>();
  auto dropped = std::make_unique<mg::Lifetime>();
  rt().stage().addChild(kept);
  rt().stage().addChild(torn);
  rt().setTimeout(10, kept->handle(), [&] { fired.push_back("kept"); });
  rt().setTimeout(10, torn->handle(), [&] { fired.push_back("torn"); });
  rt().setTimeout(10, dropped->handle(), [&] { fired.push_back("dropped"); });
  // The local torn still holds a reference, so the node exists when its timer comes due; being
  // torn down is enough to silence it. dropped covers the other case, an owner that is destroyed.
  mg::Globals::instance().removeDisplayObject(torn);
  dropped.reset();
  rt().runTicks(2);
  EXPECT_EQ(fired, (std::vector<std::string>{"kept"}));
}

TEST_F(Timers, AZeroTimerSetInsideATimerWaitsForTheNextTick) {
  rt().setTimeout(0, [&] {
    fired.push_back("outer@" + std::to_string(rt().tickCount()));
    // The inner timer is set while tick 1 is running its timers and must not join that pass;
    // otherwise a zero timer that sets itself again could keep one tick going forever.
    after(0, "inner");
  });
  rt().tick();
  EXPECT_EQ(fired, (std::vector<std::string>{"outer@1"}));
  rt().tick();
  EXPECT_EQ(fired, (std::vector<std::string>{"outer@1", "inner@2"}));
}

TEST_F(Timers, EachTickRunsInputTimersTweensTickHandlersTimelinesInThatOrder) {
  std::vector<std::string> order;
  auto target = std::make_shared<mg::Shape>();
  target->w = target->h = 100;
  rt().stage().addChild(target);

  class Handlers : public mg::Node {
   public:
    explicit Handlers(std::vector<std::string>& o) : order(o) {}
    void onDown(mg::Event&) { order.push_back("input"); }
    void onTick() { order.push_back("tick handler"); }
    std::vector<std::string>& order;
  };
  auto h = std::make_shared<Handlers>(order);
  rt().stage().addChild(h);
  target->addEventListener(mg::ev::MouseDown, h.get(), &Handlers::onDown);
  h->addEventListener(mg::ev::EnterFrame, h.get(), &Handlers::onTick);

  class Two : public mg::Clip {
   public:
    // Frame 1 is entered when the clip joins the stage, so a script on frame 2 notes the
    // timeline's advance within the single tick below.
    explicit Two(std::vector<std::string>& o) { script(2, [&o] { o.push_back("timeline"); }); }
  };
  std::vector<std::string> errors;
  mg::Library::instance().addDefinition(mg::Library::parse("tm_two", "frames 2\n", "tm_two.clip", errors));
  auto clip = std::make_shared<Two>(order);
  clip->setDefinition(mg::Library::instance().definition("tm_two"));
  rt().stage().addChild(clip);

  mg::TweenOptions o;
  o.onUpdate = [&] { order.push_back("tween"); };
  rt().tweens().to(target.get(), 1, {{mg::Prop::X, 10}}, o);
  rt().setTimeout(0, [&] { order.push_back("timer"); });
  mg::InputEvent down(mg::InputEvent::Kind::MouseDown);
  // The point lies inside the 100 by 100 target at the origin, so the press reaches the listener
  // on target.
  down.pos = {5, 5};
  rt().input().post(down);
  rt().tick();
  EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "tween", "tick handler", "timeline"}));
}

// Per-tick handlers run in registration order. One registered again during the pass runs at its
// old place in that pass and last from the next tick; one added waits for the next tick; one
// removed does not run.
TEST_F(Timers, TickHandlersRegisteredAgainAddedOrRemovedDuringThePass) {
  std::vector<std::string> order;
  class Noter : public mg::Node {
   public:
    Noter(std::vector<std::string>& o, std::string n) : order(o) { name = std::move(n); }
    void onTick() {
      order.push_back(name);
      if (act) {
        act();
        // Cleared after the call, so the changes happen in the first tick only and the function is
        // not destroyed while it is still running.
        act = nullptr;
      }
    }
    std::vector<std::string>& order;
    std::function<void()> act;
  };
  std::vector<std::shared_ptr<Noter>> n;
  for (const char* name : {"A", "B", "C", "D"}) {
    n.push_back(std::make_shared<Noter>(order, name));
    rt().stage().addChild(n.back());
  }
  // D is on the stage but not yet listening; A's action registers it during the pass.
  for (int i = 0; i < 3; ++i) n[i]->addEventListener(mg::ev::EnterFrame, n[i].get(), &Noter::onTick);
  n[0]->act = [&] {
    n[1]->removeEventListener(mg::ev::EnterFrame, n[1].get(), &Noter::onTick);
    n[1]->addEventListener(mg::ev::EnterFrame, n[1].get(), &Noter::onTick);
    n[2]->removeEventListener(mg::ev::EnterFrame, n[2].get(), &Noter::onTick);
    n[3]->addEventListener(mg::ev::EnterFrame, n[3].get(), &Noter::onTick);
  };
  rt().tick();
  // B keeps its old turn although it was removed and added again, C is gone before its turn, and D
  // has to wait.
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
  order.clear();
  rt().tick();
  // The list went from A, B, C to A, C, B when B was registered again, then lost C and gained D at
  // the end.
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "D"}));
  // A node that goes takes its handler with it.
  mg::Globals::instance().removeDisplayObject(n[0].get());
  order.clear();
  rt().tick();
  // The vector n still owns A, so it is the removal from the display, not destruction, that ends
  // its listening.
  EXPECT_EQ(order, (std::vector<std::string>{"B", "D"}));
}

TEST_F(Timers, AHeadlessTickIsExactlyOneThirtiethOfASecond) {
  EXPECT_DOUBLE_EQ(rt().frameRate(), 30);
  EXPECT_EQ(rt().now(), 0);
  for (int n : {1, 3, 29, 30, 299, 300, 9000}) {
    rt().reset(1, 0);
    rt().runTicks(n);
    // Time must match n * 1000 / 30 even after 9000 ticks (300000 ms), so rounding errors may not
    // build up from tick to tick.
    EXPECT_DOUBLE_EQ(rt().now(), n * 1000.0 / 30) << n << " ticks";
    EXPECT_EQ(rt().tickCount(), n);
  }
  rt().reset(1, 0);
  rt().runFor(1000);
  EXPECT_EQ(rt().tickCount(), 30);
  rt().runFor(50);  // whole ticks only: the one that crosses the end is the last
  // From 1000 ms the target is 1050: tick 31 ends at 1033.33, short of it, and tick 32 at 1066.67,
  // past it.
  EXPECT_EQ(rt().tickCount(), 32);
}

TEST_F(Timers, TheWallClockStartsWhereToldFollowsTicksAndJumpsForward) {
  const std::int64_t start = 1'700'000'000'000;
  rt().reset(1, start);
  EXPECT_EQ(rt().wallNow(), start);
  rt().runTicks(30);
  EXPECT_EQ(rt().wallNow(), start + 1000);
  after(100, "timer");
  // Only the wall clock moves. The pending timer is measured in tick time, so it stays due at 1100
  // ms however far the wall clock jumps.
  rt().advanceWallClock(3 * 3600 * 1000.0);  // three hours away, without ticking
  EXPECT_EQ(rt().wallNow(), start + 1000 + 3 * 3600 * 1000);
  EXPECT_EQ(rt().tickCount(), 30);
  EXPECT_DOUBLE_EQ(rt().now(), 1000);
  EXPECT_TRUE(fired.empty());
  rt().runTicks(3);
  EXPECT_EQ(rt().wallNow(), start + 1100 + 3 * 3600 * 1000);
  // Tick 33 ends at exactly 1100 ms, which shows that a timer due right at the end of a tick runs
  // in that tick.
  EXPECT_EQ(fired, (std::vector<std::string>{"timer@33"}));
}

TEST_F(Timers, RandomNumbersAreInTheUnitIntervalAndRepeatForASeed) {
  auto draw = [&](std::uint64_t seed) {
    rt().reset(seed, 0);
    std::vector<double> v;
    for (int i = 0; i < 20000; ++i) v.push_back(rt().random());
    return v;
  };
  auto a = draw(42);
  // lo and hi start at the opposite ends of the interval so that the draws pull them apart.
  double sum = 0, lo = 1, hi = 0;
  for (double x : a) {
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    sum += x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  // The mean of 20000 uniform draws typically strays from 0.5 by about 0.002, so 0.02 leaves ample
  // room.
  EXPECT_NEAR(sum / a.size(), 0.5, 0.02);
  EXPECT_LT(lo, 0.01);
  EXPECT_GT(hi, 0.99);
  EXPECT_EQ(draw(42), a);
  EXPECT_NE(draw(43), a);
}

}  // namespace
