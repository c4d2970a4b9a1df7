// The sound clip player through the real device: decoded files, the game clock, pass ends.
#include <memory>
#include <string>
#include <vector>

#include "sound/sound_skin.h"
#include "test_sound_support.h"

namespace mossglen {
namespace {

using namespace mg;
using soundtest::SoundFixture;

// Records the player's events with the game time they came at.
struct EventLog : Lifetime {
  // Event type and game time in milliseconds, in the order of arrival.
  std::vector<std::pair<std::string, double>> seen;
  void on(Event& e) { seen.push_back({e.type, Runtime::instance().now()}); }
  // Only events raised after this call are seen: a test that wants LOADED must call it before the
  // tick that delivers the data.
  void watch(SoundSkin& s) {
    for (auto* t : {SoundSkinEvent::LOADED, SoundSkinEvent::LOOP, SoundSkinEvent::COMPLETE, SoundSkinEvent::FADE})
      s.addEventListener(t, this, &EventLog::on);
  }
  std::vector<std::string> types() const {
    std::vector<std::string> t;
    for (auto& [type, at] : seen) t.push_back(type);
    return t;
  }
};

class SoundSkinTest : public SoundFixture {
 protected:
  // A loaded player of a tone of the given length.
  std::shared_ptr<SoundSkin> loadedSkin(double ms, int loops = 1) {
    // The tick delivers the data, so the player comes back ready to play and its LOADED event is
    // already past; a log attached afterwards starts empty. With loops at 0 the player repeats
    // without end.
    makeSound("tone", ms);
    auto s = std::make_shared<SoundSkin>(nullptr, loops);
    s->load(soundPath("tone"));
    tick();
    EXPECT_TRUE(s->loaded());
    return s;
  }
};

TEST_F(SoundSkinTest, LoadsAtALaterTickWithTheRealLength) {
  makeSound("tone", 2000);
  SoundSkin s;
  EventLog log;
  log.watch(s);
  s.load(soundPath("tone"));
  EXPECT_FALSE(s.loaded());
  EXPECT_EQ(s.percentLoaded(), 0);
  EXPECT_EQ(s.estimatedLength(), 0);
  s.play();  // nothing has arrived: does nothing
  EXPECT_FALSE(s.playing());

  tick();
  EXPECT_TRUE(s.loaded());
  EXPECT_EQ(s.percentLoaded(), 1);
  EXPECT_NEAR(s.length(), 2000, 0.05);
  EXPECT_EQ(s.estimatedLength(), s.length());
  EXPECT_EQ(log.types(), std::vector<std::string>{SoundSkinEvent::LOADED});
  EXPECT_FALSE(s.playing());  // no auto-play
}

TEST_F(SoundSkinTest, AutoPlayStartsWhenTheDataArrives) {
  makeSound("tone", 1000);
  SoundSkin s;
  s.load(soundPath("tone"), true);
  tick();
  EXPECT_TRUE(s.playing());
  // Playback begins at the tick that brought the data, so the time spent waiting for it is not
  // counted.
  EXPECT_NEAR(s.position(), 0, 1e-6);
}

TEST_F(SoundSkinTest, ASecondLoadDoesNothing) {
  makeSound("tone", 1000);
  makeSound("other", 3000);
  SoundSkin s;
  s.load(soundPath("tone"));
  // Tried twice: here while the first load is still pending, and below once it has arrived. Both
  // times the first file stays.
  s.load(soundPath("other"));
  tick();
  EXPECT_EQ(s.sound()->path(), soundPath("tone"));
  EXPECT_NEAR(s.length(), 1000, 0.05);
  s.load(soundPath("other"));
  tick();
  EXPECT_NEAR(s.length(), 1000, 0.05);
}

TEST_F(SoundSkinTest, AFileThatCannotBeLoadedCountsAsLoadedAndSilent) {
  struct Case {
    const char* what;
    bool make;
    std::string bytes;
  };
  for (const Case& c : {Case{"missing", false, ""}, Case{"garbage", true, std::string(3000, '\x5a')},
                        Case{"empty", true, ""}}) {
    SCOPED_TRACE(c.what);
    std::string path = soundPath(std::string("broken_") + c.what);
    if (c.make) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      std::ofstream(path, std::ios::binary) << c.bytes;
    }
    // The mark limits sinceMark() to this case, so the single line break counted below means one
    // log line for each broken file.
    DebugLog::instance().mark();
    SoundSkin s;
    EventLog log;
    log.watch(s);
    s.load(path);
    tick();
    EXPECT_TRUE(s.loaded());
    EXPECT_EQ(s.length(), 0);
    EXPECT_EQ(log.types(), std::vector<std::string>{SoundSkinEvent::LOADED});
    std::string logged = DebugLog::instance().sinceMark();
    EXPECT_NE(logged.find(path), std::string::npos) << logged;
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;

    // It plays like a sound of length 0: its one pass ends at the next tick.
    s.play();
    // Even a pass of length 0 is seen to end only at a tick, so right after play() the player
    // still counts as playing.
    EXPECT_TRUE(s.playing());
    tick();
    EXPECT_FALSE(s.playing());
    EXPECT_EQ(log.types().back(), SoundSkinEvent::COMPLETE);
    // An endless one plays silently until stopped, without a loop event every tick.
    s.loops = 0;
    s.play();
    tick(30);
    EXPECT_TRUE(s.playing());
    // The last event is still the COMPLETE of the counted play above, so no LOOP has followed in
    // the 30 ticks.
    EXPECT_EQ(log.types().back(), SoundSkinEvent::COMPLETE);
    s.stop();
  }
}

TEST_F(SoundSkinTest, ThreeLoopsRaiseTwoLoopEventsThenCompleteAndReset) {
  auto s = loadedSkin(1000, 3);
  EventLog log;
  log.watch(*s);
  double start = now();
  s->play();
  // After 2500 ms two passes of 1000 ms are over and the third is running. loopCount() counts the
  // finished ones.
  Runtime::instance().runFor(2500);
  EXPECT_TRUE(s->playing());
  EXPECT_EQ(s->loopCount(), 2);
  Runtime::instance().runFor(1000);
  EXPECT_FALSE(s->playing());
  ASSERT_EQ(log.types(), (std::vector<std::string>{SoundSkinEvent::LOOP, SoundSkinEvent::LOOP,
                                                   SoundSkinEvent::COMPLETE}));
  // Each pass is restarted by the player at the tick that saw the last one end.
  double frame = Runtime::instance().frameMs();
  // A pass ends between two ticks and the next starts at the later one, so each pass can add up to
  // a frame of delay. With frames of about 33 ms the third event comes between 3000 ms and just
  // under 3100 ms.
  for (size_t i = 0; i < 3; ++i) {
    double earliest = start + 1000.0 * static_cast<double>(i + 1);
    EXPECT_GE(log.seen[i].second + 1e-6, earliest);
    EXPECT_LT(log.seen[i].second, earliest + static_cast<double>(i + 1) * frame);
  }
  // COMPLETE also resets the player, so another play() starts with all its passes.
  EXPECT_EQ(s->playHead(), 0);
  EXPECT_EQ(s->loopCount(), 0);
}

TEST_F(SoundSkinTest, EndlessNeverEndsAndRestartsFromTheBeginningAfterStop) {
  auto s = loadedSkin(1000, 0);
  EventLog log;
  log.watch(*s);
  double start = now();
  s->play();
  Runtime::instance().runFor(10500);
  EXPECT_TRUE(s->playing());
  EXPECT_TRUE(log.seen.empty());  // the device repeats it without a break
  // The position wraps at the length of the sound: after about 10500 ms it is near 500.
  EXPECT_NEAR(s->position(), std::fmod(now() - start, 1000.0), 1e-6);
  s->stop();
  // Stopping an endless sound rewinds it, whereas a counted one keeps its place, as
  // ACountedSoundResumesWhereItStopped shows.
  EXPECT_EQ(s->playHead(), 0);
  s->play();
  EXPECT_NEAR(s->position(), 0, 1e-9);
  Runtime::instance().runFor(300);
  EXPECT_NEAR(s->position(), 300, Runtime::instance().frameMs());
}

TEST_F(SoundSkinTest, AfterTheDeviceStopsEverythingAPlayerIsStoppedAndPlaysAgain) {
  auto s = loadedSkin(1000, 0);
  s->play();
  Runtime::instance().runFor(200);
  ASSERT_TRUE(s->playing());
  // This goes past the player, which must notice by itself that its channel is gone, or playing()
  // would stay true and play() could not start it again.
  SoundDevice::instance().stopAll();  // as reopening the device does
  EXPECT_FALSE(s->playing());
  s->play();
  EXPECT_TRUE(s->playing());
  EXPECT_NEAR(s->position(), 0, 1e-9);
  Runtime::instance().runFor(300);
  EXPECT_NEAR(s->position(), 300, Runtime::instance().frameMs());
}

TEST_F(SoundSkinTest, ACountedSoundResumesWhereItStopped) {
  auto s = loadedSkin(2000, 1);
  EventLog log;
  log.watch(*s);
  s->play();
  Runtime::instance().runFor(1500);
  double stoppedAt = s->position();
  EXPECT_NEAR(stoppedAt, 1500, 1e-6);
  s->stop();
  // The place is kept in the play head, and the next play() goes on from there.
  EXPECT_EQ(s->playHead(), stoppedAt);
  Runtime::instance().runFor(5000);  // stopped: nothing moves, nothing ends
  EXPECT_TRUE(log.seen.empty());
  s->play();
  EXPECT_NEAR(s->position(), 1500, 1e-6);
  double resumed = now();
  Runtime::instance().runFor(600);
  ASSERT_EQ(log.types(), std::vector<std::string>{SoundSkinEvent::COMPLETE});
  // Of the 2000 ms, 500 were left at the stop. The end is noticed at a tick, hence the tolerance
  // of one frame.
  EXPECT_NEAR(log.seen[0].second - resumed, 500, Runtime::instance().frameMs());
}

TEST_F(SoundSkinTest, PanIsClampedAndReachesTheRunningChannel) {
  auto s = loadedSkin(1000, 0);
  s->play();
  // Values outside -1 to 1 are cut to the nearer end, so 5 becomes 1 and -2 becomes -1, while 0.25
  // stays. The player and its channel must agree on the result.
  for (auto [given, stored] : std::vector<std::pair<double, double>>{{5, 1}, {-2, -1}, {0.25, 0.25}, {-1, -1}}) {
    s->setPan(given);
    EXPECT_EQ(s->pan(), stored) << given;
    EXPECT_EQ(s->channel()->pan(), stored) << given;
  }
}

TEST_F(SoundSkinTest, VolumeAndMuteReachTheRunningChannel) {
  auto s = loadedSkin(1000, 0);
  s->setVolume(0.4);
  // Volume and mute are set before there is a channel, so play() has to hand them to the one it
  // opens.
  s->setMute(true);
  s->play();
  EXPECT_EQ(s->channel()->volume(), 0);  // started muted
  s->toggleMute();
  EXPECT_DOUBLE_EQ(s->channel()->volume(), 0.4);
  s->setVolume(0.7);
  EXPECT_DOUBLE_EQ(s->channel()->volume(), 0.7);
  s->setMute(true);
  EXPECT_EQ(s->channel()->volume(), 0);
  // Muting silences only the channel. The player keeps its own volume, which is what unmuting goes
  // back to.
  EXPECT_DOUBLE_EQ(s->volume(), 0.7);
}

TEST_F(SoundSkinTest, APositionBeyondTheLengthEndsThePassAtOnce) {
  auto s = loadedSkin(2000, 1);
  EventLog log;
  log.watch(*s);
  s->play();
  Runtime::instance().runFor(500);
  // The position is cut to the length, 2000. The pass is then over, but the player handles that at
  // the next tick, so it still counts as playing until then.
  s->setPosition(5000);
  EXPECT_TRUE(s->playing());
  EXPECT_NEAR(s->position(), 2000, 1e-6);
  tick();
  EXPECT_EQ(log.types(), std::vector<std::string>{SoundSkinEvent::COMPLETE});
  EXPECT_FALSE(s->playing());
  EXPECT_EQ(s->playHead(), 0);

  // With a pass left, the next one starts from the beginning.
  s->loops = 2;
  s->play();
  // This ends the first of two passes, so the tick raises LOOP instead of COMPLETE and the second
  // pass starts at 0.
  s->setPosition(2500);
  tick();
  EXPECT_EQ(log.types().back(), SoundSkinEvent::LOOP);
  EXPECT_TRUE(s->playing());
  EXPECT_NEAR(s->position(), 0, 1e-6);
}

TEST_F(SoundSkinTest, PositionWhileStoppedMovesThePlayHeadWithinTheData) {
  auto s = loadedSkin(2000, 1);
  // While stopped, the play head is kept between 0 and the length: -50 gives 0 and 9000 gives
  // 2000.
  for (auto [given, head] : std::vector<std::pair<double, double>>{{-50, 0}, {700, 700}, {9000, 2000}}) {
    s->setPosition(given);
    EXPECT_FALSE(s->playing());
    EXPECT_EQ(s->playHead(), head) << given;
  }
  s->setPercentPlayback(0.25);
  EXPECT_NEAR(s->position(), 500, 1e-6);
  s->play();
  Runtime::instance().runFor(500);
  // Starting at 500, another 500 ms lead to 1000 of 2000, which is 0.5. The tolerance of 0.02 is
  // 40 ms, a little more than a frame.
  EXPECT_NEAR(s->percentPlayback(), 0.5, 0.02);
}

TEST_F(SoundSkinTest, RewindAndResetGoBackToTheBeginning) {
  auto s = loadedSkin(1000, 3);
  s->play();
  Runtime::instance().runFor(1200);  // into the second pass
  EXPECT_EQ(s->loopCount(), 1);
  // rewind() moves only the play head and keeps the count of finished passes; reset() below clears
  // the count as well. Neither stops a playing sound.
  s->rewind();
  EXPECT_TRUE(s->playing());
  EXPECT_NEAR(s->position(), 0, 1e-9);
  EXPECT_EQ(s->loopCount(), 1);
  s->reset();
  EXPECT_EQ(s->loopCount(), 0);
  EXPECT_TRUE(s->playing());
  s->togglePlayback();
  EXPECT_FALSE(s->playing());
  s->togglePlayback();
  EXPECT_TRUE(s->playing());
}

TEST_F(SoundSkinTest, ARefusedChannelLeavesThePlayerStoppedWithoutEvents) {
  auto first = loadedSkin(1000, 0);
  std::vector<std::shared_ptr<SoundSkin>> busy;
  busy.push_back(first);
  first->play();
  // Fills every channel with endless players that share the first one's data. Being endless, none
  // of them gives its channel back, and the vector keeps them alive.
  while (SoundDevice::instance().channelsInUse() < SoundDevice::instance().channelCount()) {
    busy.push_back(std::make_shared<SoundSkin>(first->sound(), 0));
    busy.back()->play();
  }
  ASSERT_EQ(SoundDevice::instance().channelCount(), 32);
  auto extra = std::make_shared<SoundSkin>(first->sound(), 1);
  EventLog log;
  log.watch(*extra);
  extra->play();
  EXPECT_FALSE(extra->playing());
  // Twice the length of the sound: a refused play() must not raise COMPLETE later as if it had
  // run.
  Runtime::instance().runFor(2000);
  EXPECT_TRUE(log.seen.empty());
  // One freed channel is enough for the refused player to start, with no new load.
  busy.back()->stop();
  extra->play();
  EXPECT_TRUE(extra->playing());
}

TEST_F(SoundSkinTest, DestroyAbortsItsOwnLoadButNotTheLoadADuplicateShares) {
  makeSound("tone", 1000);
  auto base = std::make_shared<SoundSkin>();
  EventLog log;
  log.watch(*base);
  base->load(soundPath("tone"));
  // Made while the data is still on its way, so both players share one pending load. Destroying
  // the duplicate must leave that load to the base player, which still gets its LOADED event.
  auto duplicate = std::make_shared<SoundSkin>(base->sound());
  EXPECT_TRUE(duplicate->loaded());  // counts as loaded from the start
  duplicate->destroy();
  tick();
  EXPECT_TRUE(base->loaded());
  EXPECT_EQ(log.types(), std::vector<std::string>{SoundSkinEvent::LOADED});

  auto other = std::make_shared<SoundSkin>();
  EventLog otherLog;
  otherLog.watch(*other);
  other->load(soundPath("tone"));
  // Keeps the data alive beyond its player, so that the test can see below that it was never
  // filled.
  auto data = other->sound();
  other->destroy();
  // The load is withdrawn at once, without waiting for a tick.
  EXPECT_EQ(SoundDevice::instance().loadsPending(), 0);
  tick();
  EXPECT_FALSE(data->loaded());
  EXPECT_TRUE(otherLog.seen.empty());
  other->play();  // destroyed: nothing works
  EXPECT_FALSE(other->playing());
}

TEST_F(SoundSkinTest, APlayerDroppedByAListenerOfItsLastPassIsSafe) {
  auto s = loadedSkin(500, 1);
  struct Dropper : Lifetime {
    std::shared_ptr<SoundSkin> held;
    int calls = 0;
    // Drops the last reference to the player while that player is still raising the event, so its
    // code after the listeners must not rely on the caller keeping it alive.
    void done() {
      ++calls;
      held.reset();
    }
  } dropper;
  dropper.held = s;
  s->addEventListener(SoundSkinEvent::COMPLETE, &dropper, &Dropper::done);
  std::weak_ptr<SoundSkin> weak = s;
  s->play();
  // From here on the dropper holds the only strong reference the test has.
  s.reset();
  Runtime::instance().runFor(600);
  EXPECT_EQ(dropper.calls, 1);
  // The player is really gone, so nothing else still held a reference to it.
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace mossglen
