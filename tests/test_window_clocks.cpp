// The window's clocks: the frame-rate probe counts the frames really drawn against real time,
// and the wall clock is the machine's, so a stalled or sleeping machine does not leave the
// reminder and advert times behind. Headless keeps its virtual clocks (covered elsewhere).
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;

class WindowClocksTest : public AppFixture {};

TEST_F(WindowClocksTest, TheProbeCountsDrawnFramesAgainstRealTime) {
  struct Case {
    long drawn;      // frames shown on the screen during the probe
    double realMs;   // real time the probe took
    int fps;
    bool lowered;
  };
  const Case cases[] = {
      {45, 3000, 15, true},    // the ticks kept their pace by catching up; the screen did not
      {72, 3000, 24, false},
      {69, 3000, 23, true},
      {90, 3000, 30, false},
      {60, 4000, 15, true},    // a stall made the 3 s of ticks take longer
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawn);
    start();
    long frames = 1000;
    double real = 50'000;
    int lowered = 0;
    auto& hooks = mg::Runtime::instance().hooks();
    hooks.framesDrawn = [&] { return frames; };
    hooks.realMs = [&] { return real; };
    hooks.setQuality = [&](mg::RenderQuality q) { lowered += q == mg::RenderQuality::Low; };
    tick(18);  // init at 600 ms starts the probe
    frames += c.drawn;
    real += c.realMs;
    tick(91);  // the ticks alone count 30 a second
    EXPECT_EQ(root().FPS(), c.fps);
    EXPECT_EQ(lowered, c.lowered ? 1 : 0);
  }
}

TEST_F(WindowClocksTest, TheWallClockIsTheMachinesAndCountsItsSleep) {
  std::int64_t machine = 1'800'000'000'000;
  auto clock = [&] { return machine; };
  start();
  auto& rt = mg::Runtime::instance();
  rt.hooks().wallClock = mg::realWallClock(0, clock);
  EXPECT_EQ(rt.wallNow(), machine);
  tick(30);
  machine += 1000;
  EXPECT_EQ(rt.wallNow(), machine);
  machine += 8 * 3600 * 1000;  // the lid was closed overnight: no ticks ran
  tick();
  EXPECT_EQ(rt.wallNow(), machine);
  rt.advanceWallClock(30 * 60 * 1000);  // `clock +30m` still moves it on
  EXPECT_EQ(rt.wallNow(), machine + 30 * 60 * 1000);

  // With a start time given (--now): that time, moved on by the machine's clock.
  const std::int64_t given = 1'798'020'000'000;
  rt.hooks().wallClock = mg::realWallClock(given, clock);
  EXPECT_EQ(rt.wallNow(), given + 30 * 60 * 1000);
  machine += 5000;
  EXPECT_EQ(rt.wallNow(), given + 5000 + 30 * 60 * 1000);

  // The reminders are scheduled by it: going to the background after the sleep stamps the
  // machine's time, not the start plus the ticks.
  start(mg::DeviceProfile::phone());
  auto& rt2 = mg::Runtime::instance();
  rt2.hooks().wallClock = mg::realWallClock(0, clock);
  runFor(700);
  machine += 2 * 3600 * 1000;
  ok("app deactivate");
  auto stamp = mg::SettingsStore::open("mossGlen").getNumber("local_notifications_time");
  ASSERT_TRUE(stamp);
  EXPECT_NEAR(*stamp, double(machine), 100);
}

}  // namespace
}  // namespace mossglen
