// The sound device's own rules: loads arrive at a later tick, channels follow the game clock
// from an offset through their repeats, levels are kept in range, ends come in time order.
#include <memory>
#include <string>
#include <vector>

#include "platform/globals.h"
#include "test_sound_support.h"

namespace mg {
namespace {

using soundtest::SoundFixture;

struct Recorder : Lifetime {
  std::vector<std::string> seen;
  void note(Event& e) { seen.push_back(e.type); }
};

class SoundDeviceTest : public SoundFixture {
 protected:
  std::shared_ptr<Sound> loaded(const std::string& name, double ms) {
    makeSound(name, ms);
    auto s = std::make_shared<Sound>();
    s->load(soundPath(name));
    tick();
    EXPECT_TRUE(s->loaded());
    return s;
  }
};

TEST_F(SoundDeviceTest, ALoadCompletesAtTheNextTickWithProgressFirst) {
  makeSound("a", 500);
  makeSound("b", 700);
  Sound a, b;
  Recorder rec;
  a.addEventListener(sound_ev::Progress, &rec, &Recorder::note);
  a.addEventListener(sound_ev::Loaded, &rec, &Recorder::note);
  // A load asked for by a completion waits for the tick after.
  struct Chain : Lifetime {
    Sound* next = nullptr;
    std::string path;
    void go() { next->load(path); }
  } chain;
  chain.next = &b;
  chain.path = soundPath("b");
  a.addEventListener(sound_ev::Loaded, &chain, &Chain::go);
  a.load(soundPath("a"));
  EXPECT_FALSE(a.loaded());
  EXPECT_EQ(a.play(0, 0, 1, 0), nullptr);  // nothing has arrived
  EXPECT_EQ(SoundDevice::instance().loadsPending(), 1);
  tick();
  EXPECT_EQ(rec.seen, (std::vector<std::string>{sound_ev::Progress, sound_ev::Loaded}));
  EXPECT_NEAR(a.length(), 500, 0.05);
  EXPECT_EQ(a.decodedBytes(), 500u * 44100 / 1000 * 4);  // 16-bit stereo at the mixer's rate
  EXPECT_FALSE(b.loaded());
  tick();
  EXPECT_NEAR(b.length(), 700, 0.05);
}

TEST_F(SoundDeviceTest, AChannelFollowsTheGameClockFromItsOffsetThroughItsRepeats) {
  auto s = loaded("tone", 2000);
  double start = now();
  auto ch = s->play(500, 2, 1, 0);  // three passes of 500 .. 2000
  ASSERT_NE(ch, nullptr);
  Recorder rec;
  ch->addEventListener(sound_ev::ChannelEnd, &rec, &Recorder::note);
  struct At {
    double ms, position;
  };
  for (At at : {At{0, 500}, At{1000, 1500}, At{2000, 1000}, At{4000, 1500}}) {
    Runtime::instance().runFor(start + at.ms - now());
    EXPECT_NEAR(ch->position(), at.position, 1e-6) << at.ms;
    EXPECT_TRUE(ch->playing()) << at.ms;
  }
  Runtime::instance().runFor(start + 4500 - now());
  EXPECT_FALSE(ch->playing());
  EXPECT_EQ(rec.seen, std::vector<std::string>{sound_ev::ChannelEnd});
  EXPECT_NEAR(ch->position(), 2000, 1e-6);
}

TEST_F(SoundDeviceTest, AStoppedChannelKeepsItsPositionAndNeverEnds) {
  auto s = loaded("tone", 1000);
  auto ch = s->play(0, 0, 1, 0);
  Recorder rec;
  ch->addEventListener(sound_ev::ChannelEnd, &rec, &Recorder::note);
  Runtime::instance().runFor(400);
  ch->stop();
  Runtime::instance().runFor(2000);
  EXPECT_NEAR(ch->position(), 400, 1e-6);
  EXPECT_TRUE(rec.seen.empty());
  EXPECT_EQ(SoundDevice::instance().channelsInUse(), 0);
}

TEST_F(SoundDeviceTest, LevelsAreKeptInRange) {
  auto s = loaded("tone", 1000);
  struct Case {
    double volume, pan, keptVolume, keptPan;
  };
  for (Case c : {Case{2, 5, 1, 1}, Case{-1, -3, 0, -1}, Case{0.5, -0.25, 0.5, -0.25}}) {
    auto ch = s->play(0, kEndlessRepeats, c.volume, c.pan);
    EXPECT_EQ(ch->volume(), c.keptVolume);
    EXPECT_EQ(ch->pan(), c.keptPan);
    ch->setVolume(c.volume);
    ch->setPan(c.pan);
    EXPECT_EQ(ch->volume(), c.keptVolume);
    EXPECT_EQ(ch->pan(), c.keptPan);
    ch->stop();
  }
}

TEST_F(SoundDeviceTest, EndsComeInTheOrderOfTheirTimes) {
  auto longer = loaded("long", 1000);
  auto shorter = loaded("short", 500);
  std::vector<std::string> order;
  struct Note : Lifetime {
    Note(std::vector<std::string>* o, std::string n) : order(o), name(std::move(n)) {}
    std::vector<std::string>* order;
    std::string name;
    void ended() { order->push_back(name); }
  } a(&order, "long"), b(&order, "short"), c(&order, "short again");
  auto chA = longer->play(0, 0, 1, 0);
  auto chB = shorter->play(0, 1, 1, 0);  // two passes: ends with the long one, started later
  Runtime::instance().runFor(200);
  auto chC = shorter->play(0, 0, 1, 0);
  chA->addEventListener(sound_ev::ChannelEnd, &a, &Note::ended);
  chB->addEventListener(sound_ev::ChannelEnd, &b, &Note::ended);
  chC->addEventListener(sound_ev::ChannelEnd, &c, &Note::ended);
  Runtime::instance().runFor(2000);
  EXPECT_EQ(order, (std::vector<std::string>{"short again", "long", "short"}));
}

// Decoded data is kept by file below the players: a file decoded ahead, or loaded before, is
// served at once, and the loads still complete at the next tick in the order they were asked.
TEST_F(SoundDeviceTest, AFileDecodedAheadOrBeforeIsServedWithoutDecodingAgain) {
  makeSound("ahead", 400);
  makeSound("plain", 300);
  auto& device = SoundDevice::instance();
  long decodes = device.decodesStarted();
  device.decodeAhead({soundPath("ahead"), soundPath("ahead"), ""});
  EXPECT_EQ(device.decodesStarted(), decodes + 1);  // once per file; an empty path is no file
  Runtime::instance().runTicks(3);  // the decode-ahead alone delivers nothing
  EXPECT_EQ(device.loadsPending(), 0);

  std::vector<std::string> order;
  struct Note : Lifetime {
    Note(std::vector<std::string>* o, std::string n) : order(o), name(std::move(n)) {}
    std::vector<std::string>* order;
    std::string name;
    void done() { order->push_back(name); }
  } first(&order, "plain"), second(&order, "ahead"), third(&order, "ahead again");
  Sound plain, ahead, again;
  plain.addEventListener(sound_ev::Loaded, &first, &Note::done);
  ahead.addEventListener(sound_ev::Loaded, &second, &Note::done);
  again.addEventListener(sound_ev::Loaded, &third, &Note::done);
  plain.load(soundPath("plain"));  // not decoded yet: decoded now
  ahead.load(soundPath("ahead"));
  again.load(soundPath("ahead"));
  EXPECT_EQ(device.decodesStarted(), decodes + 2);
  EXPECT_FALSE(ahead.loaded());  // served at once, but like any load at the next tick
  tick();
  EXPECT_EQ(order, (std::vector<std::string>{"plain", "ahead", "ahead again"}));
  EXPECT_NEAR(ahead.length(), 400, 0.05);
  EXPECT_NEAR(again.length(), 400, 0.05);
  EXPECT_NEAR(plain.length(), 300, 0.05);
  // Two players on the same data play independently.
  auto a = ahead.play(0, 0, 1, 0), b = again.play(100, 0, 1, 0);
  ASSERT_TRUE(a && b);
  Runtime::instance().runFor(200);
  EXPECT_GT(b->position(), a->position());
}

TEST_F(SoundDeviceTest, AFileWrittenAnewOrDroppedByTheCollectionIsDecodedAgain) {
  auto& device = SoundDevice::instance();
  auto load = [this](const std::string& name) {
    auto s = std::make_shared<Sound>();
    s->load(soundPath(name));
    tick();
    return s;
  };
  loaded("changing", 300);
  long decodes = device.decodesStarted();
  EXPECT_NEAR(load("changing")->length(), 300, 0.05);  // the same file: kept
  EXPECT_EQ(device.decodesStarted(), decodes);
  // Written anew with another length: that is what the next load hears.
  auto longer = loaded("changing", 800);
  EXPECT_EQ(device.decodesStarted(), decodes + 1);
  EXPECT_NEAR(longer->length(), 800, 0.05);
  // The memory-collection request forgets the kept copies; a player keeps what it has.
  Globals::requestCollection();
  EXPECT_EQ(device.decodedFiles(), 0);
  EXPECT_NEAR(longer->length(), 800, 0.05);
  ASSERT_TRUE(longer->play(0, 0, 1, 0));
  EXPECT_NEAR(load("changing")->length(), 800, 0.05);
  EXPECT_EQ(device.decodesStarted(), decodes + 2);
}

TEST_F(SoundDeviceTest, AMissingFileStaysSilentAtEveryLoadUntilItIsThere) {
  auto& device = SoundDevice::instance();
  for (int i = 0; i < 2; ++i) {
    DebugLog::instance().mark();
    Sound s;
    s.load(soundPath("later"));
    tick();
    EXPECT_TRUE(s.loaded());
    EXPECT_TRUE(s.failed());
    EXPECT_NE(DebugLog::instance().sinceMark().find("sound: cannot load"), std::string::npos);
  }
  long decodes = device.decodesStarted();
  auto s = loaded("later", 250);
  EXPECT_FALSE(s->failed());
  EXPECT_NEAR(s->length(), 250, 0.05);
  EXPECT_EQ(device.decodesStarted(), decodes + 1);
}

// A load closed before its completion never completes, but the decode it started is kept.
TEST_F(SoundDeviceTest, AClosedLoadNeverCompletesAndItsDecodeServesTheNextLoad) {
  makeSound("closed", 300);
  auto& device = SoundDevice::instance();
  long decodes = device.decodesStarted();
  Recorder rec;
  {
    Sound s;
    s.addEventListener(sound_ev::Loaded, &rec, &Recorder::note);
    s.load(soundPath("closed"));
    s.close();
    tick();
    EXPECT_FALSE(s.loaded());
  }
  EXPECT_TRUE(rec.seen.empty());
  Sound again;
  again.load(soundPath("closed"));
  tick();
  EXPECT_NEAR(again.length(), 300, 0.05);
  EXPECT_EQ(device.decodesStarted(), decodes + 1);
}

}  // namespace
}  // namespace mg
