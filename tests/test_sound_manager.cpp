// The sound manager through real players, the device and the game clock: duplicates, keys, the
// priority window, cross-fades, the switches, pause and resume, purging.
#include <memory>
#include <string>
#include <vector>

#include "platform/debug_log.h"
#include "platform/automation.h"
#include "sound/sound_manager.h"
#include "sound/sound_queries.h"
#include "test_sound_support.h"
#include "debug_watch.h"

namespace mossglen {
namespace {

using namespace mg;
using soundtest::SoundFixture;
using Keys = std::vector<std::string>;

class SoundManagerTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    makeSound("start_screen_loop", 8000);
    makeSound("pieva_loop_002", 6000);
    makeSound("arrow_butt", 300);
    makeSound("click_out", 200);
    makeSound("fly_fly", 1000);
  }
  // A manager with these sounds registered and loaded.
  std::unique_ptr<SoundManager> manager(const Keys& names) {
    auto m = std::make_unique<SoundManager>();
    m->onAllLoaded = [this] { ++allLoaded; };
    m->loadSounds(names);
    tick();
    return m;
  }
  static double volume(const SoundManager& m, const std::string& key) { return m.effectiveVolume(key).value_or(-1); }
  static double position(const SoundManager& m, const std::string& key) { return m.sounds().at(key)->position(); }

  int allLoaded = 0;
};

const Keys kStart = {"start_screen_loop", "arrow_butt", "click_out"};
const Keys kBoth = {"start_screen_loop", "pieva_loop_002", "arrow_butt", "click_out", "fly_fly"};

TEST_F(SoundManagerTest, DuplicatesTakeTheSmallestFreeNumberAndGoWhenTheyEnd) {
  auto m = manager(kStart);
  EXPECT_EQ(m->playSound("arrow_butt", 1, true), "arrow_butt");
  EXPECT_EQ(m->playSound("arrow_butt", 1, true), "arrow_butt_1");
  tick(3);  // 100 ms later, a third tap
  EXPECT_EQ(m->playSound("arrow_butt", 1, true), "arrow_butt_2");
  EXPECT_EQ(m->keysPlaying(), (Keys{"arrow_butt", "arrow_butt_1", "arrow_butt_2"}));
  EXPECT_EQ(m->sounds().at("arrow_butt_1")->name, "arrow_butt_1");
  EXPECT_FALSE(m->sounds().at("arrow_butt")->name.has_value());

  Runtime::instance().runFor(250);  // the base and _1 have ended, _2 still sounds
  EXPECT_EQ(m->keysPlaying(), Keys{"arrow_butt_2"});
  EXPECT_EQ(m->sounds().count("arrow_butt_1"), 0u);
  EXPECT_EQ(m->sounds().count("arrow_butt"), 1u);  // base players stay
  EXPECT_EQ(m->playSound("arrow_butt", 1, true), "arrow_butt");
  EXPECT_EQ(m->playSound("arrow_butt", 1, true), "arrow_butt_1");  // reused
  Runtime::instance().runFor(1000);
  EXPECT_EQ(m->sounds().size(), kStart.size());
}

TEST_F(SoundManagerTest, WithoutDuplicatesASoundingSoundIsNotRestarted) {
  auto m = manager(kStart);
  EXPECT_EQ(m->playSound("arrow_butt"), "arrow_butt");
  tick(3);
  double pos = position(*m, "arrow_butt");
  EXPECT_EQ(m->playSound("arrow_butt"), std::nullopt);
  EXPECT_EQ(position(*m, "arrow_butt"), pos);
  mg::DebugLog::instance().mark();
  debugwatch::ExpectMistakeLines expected;
  EXPECT_EQ(m->playSound("no_such_sound", 1, true), std::nullopt);
  EXPECT_NE(mg::DebugLog::instance().sinceMark().find("unknown sound \"no_such_sound\""), std::string::npos);
  EXPECT_EQ(m->playSound(), std::nullopt);
  m->stopSound("no_such_sound");
  EXPECT_EQ(m->keysPlaying(), Keys{"arrow_butt"});
}

TEST_F(SoundManagerTest, AnEndlessDuplicateEndsOnlyWhenStopped) {
  struct Case {
    const char* how;
    void (*stop)(SoundManager&);
  };
  for (const Case& c : {Case{"stopSound", [](SoundManager& m) { m.stopSound("fly_fly_1"); }},
                        Case{"stopNotBgSounds", [](SoundManager& m) { m.stopNotBgSounds(); }},
                        Case{"pauseSounds", [](SoundManager& m) { m.pauseSounds(); }}}) {
    SCOPED_TRACE(c.how);
    auto m = manager(kBoth);
    EXPECT_EQ(m->playSound("fly_fly", 0), "fly_fly");
    EXPECT_EQ(m->playSound("fly_fly", 0, true), "fly_fly_1");
    Runtime::instance().runFor(10000);
    EXPECT_EQ(m->keysPlaying(), (Keys{"fly_fly", "fly_fly_1"}));
    c.stop(*m);
    EXPECT_FALSE(m->isPlaying("fly_fly_1"));
    EXPECT_EQ(m->sounds().count("fly_fly_1"), 0u);
  }
}

TEST_F(SoundManagerTest, ACallersKeyPlaysAtMostOnceAtATime) {
  auto m = manager(kBoth);
  // A key of its own plays as a duplicate even while the base player is silent.
  EXPECT_EQ(m->playSound("fly_fly", 0, true, "fly1Sound"), "fly1Sound");
  EXPECT_EQ(m->keysPlaying(), Keys{"fly1Sound"});
  tick(10);
  double pos = position(*m, "fly1Sound");
  EXPECT_EQ(m->playSound("fly_fly", 0, true, "fly1Sound"), "fly1Sound");
  EXPECT_EQ(m->playDuplicateSound("fly_fly", 0, "fly1Sound"), "fly1Sound");
  EXPECT_EQ(SoundDevice::instance().channelsInUse(), 1);
  EXPECT_EQ(position(*m, "fly1Sound"), pos);
  // Without duplicates allowed, a key of its own plays nothing.
  EXPECT_EQ(m->playSound("fly_fly", 0, false, "fly2Sound"), std::nullopt);

  m->stopSound("fly1Sound");
  EXPECT_EQ(m->sounds().count("fly1Sound"), 0u);
  EXPECT_TRUE(m->keysPlaying().empty());
  EXPECT_EQ(m->playSound("fly_fly", 1, true, "fly1Sound"), "fly1Sound");
  Runtime::instance().runFor(1100);  // a counted duplicate goes when it ends
  EXPECT_EQ(m->sounds().count("fly1Sound"), 0u);
}

TEST_F(SoundManagerTest, ThePriorityWindowPlaysTheSmallestNumberOfABurst) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, int>> requests;
    std::string plays;
  };
  for (const Case& c : {Case{"arrow beats click", {{"click_out", 2}, {"arrow_butt", 1}}, "arrow_butt"},
                        Case{"arrow first", {{"arrow_butt", 1}, {"click_out", 2}}, "arrow_butt"},
                        Case{"equal: the first", {{"click_out", 1}, {"arrow_butt", 1}}, "click_out"}}) {
    SCOPED_TRACE(c.what);
    auto m = manager(kStart);
    // One tick is the smallest step of the game clock: these come at the same instant, which is
    // what a tap's release and click are (the click ring asks within the same event).
    for (auto& [name, priority] : c.requests) m->playSoundByPriority(name, priority);
    EXPECT_TRUE(m->keysPlaying().empty());  // nothing before the window closes
    tick();
    EXPECT_EQ(m->keysPlaying(), Keys{c.plays});
    Runtime::instance().runFor(1000);
    EXPECT_TRUE(m->keysPlaying().empty());
  }
}

TEST_F(SoundManagerTest, RequestsFurtherApartThanTheWindowEachPlay) {
  auto m = manager(kStart);
  m->playSoundByPriority("click_out", 2);
  tick();  // 33 ms: the window of the first has closed
  m->playSoundByPriority("arrow_butt", 1);
  EXPECT_EQ(m->keysPlaying(), Keys{"click_out"});
  tick();
  EXPECT_EQ(m->keysPlaying(), (Keys{"arrow_butt", "click_out"}));
  // A burst of the same sound sounds it once; one a window later is a duplicate.
  Runtime::instance().runFor(1000);
  for (int i = 0; i < 3; ++i) m->playSoundByPriority("arrow_butt", 1);
  tick();
  EXPECT_EQ(m->keysPlaying(), Keys{"arrow_butt"});
  m->playSoundByPriority("arrow_butt", 1);
  tick();
  EXPECT_EQ(m->keysPlaying(), (Keys{"arrow_butt", "arrow_butt_1"}));
}

class SoundBgTest : public SoundManagerTest {
 protected:
  // The start screen's loop at full volume.
  std::unique_ptr<SoundManager> startScreen() {
    auto m = manager(kBoth);
    m->playBgSound({"start_screen_loop"}, 1);
    Runtime::instance().runFor(1100);
    EXPECT_EQ(volume(*m, "start_screen_loop"), 1);
    return m;
  }
};

TEST_F(SoundBgTest, ACrossFadeRaisesTheNewLoopWhileTheOldFallsAndStops) {
  auto m = startScreen();
  m->playBgSound({"pieva_loop_002"}, 3);
  EXPECT_TRUE(m->isPlaying("pieva_loop_002"));
  EXPECT_EQ(volume(*m, "pieva_loop_002"), 0);
  EXPECT_TRUE(m->sounds().at("pieva_loop_002")->bgSound);
  double lastIn = 0, lastOut = 1;
  int frames = static_cast<int>(std::lround(3000 / Runtime::instance().frameMs()));
  for (int i = 1; i < frames; ++i) {
    tick();
    double in = volume(*m, "pieva_loop_002"), out = volume(*m, "start_screen_loop");
    EXPECT_GE(in, lastIn);
    EXPECT_LE(out, lastOut);
    EXPECT_TRUE(m->isPlaying("start_screen_loop"));
    lastIn = in;
    lastOut = out;
  }
  tick();
  EXPECT_EQ(volume(*m, "pieva_loop_002"), 1);
  EXPECT_FALSE(m->isPlaying("start_screen_loop"));
  EXPECT_EQ(position(*m, "start_screen_loop"), 0);  // rewound
  EXPECT_EQ(m->keysPlaying(), Keys{"pieva_loop_002"});
}

TEST_F(SoundBgTest, BackWithinTheCrossFadeTheOldLoopRisesAgainWithoutARestart) {
  auto m = startScreen();
  m->playBgSound({"pieva_loop_002"}, 3);
  Runtime::instance().runFor(1500);
  double pos = position(*m, "start_screen_loop");
  double fallen = volume(*m, "start_screen_loop");
  EXPECT_GT(fallen, 0);
  EXPECT_LT(fallen, 1);
  m->playBgSound({"start_screen_loop"}, 1);
  tick();
  EXPECT_GT(position(*m, "start_screen_loop"), pos);  // not restarted
  EXPECT_GT(volume(*m, "start_screen_loop"), fallen);
  Runtime::instance().runFor(1000);
  EXPECT_EQ(volume(*m, "start_screen_loop"), 1);
  EXPECT_EQ(m->keysPlaying(), Keys{"start_screen_loop"});
  Runtime::instance().runFor(5000);
  EXPECT_EQ(m->keysPlaying(), Keys{"start_screen_loop"});
}

TEST_F(SoundBgTest, MusicOffThenOnRestartsTheCurrentListFromItsBeginning) {
  auto m = startScreen();
  m->playBgSound({"pieva_loop_002"}, 3);
  Runtime::instance().runFor(1000);
  m->toggleBgSoundsVolume();  // off: every loop stops
  EXPECT_EQ(m->bgSoundsVolume, 0);
  EXPECT_TRUE(m->keysPlaying().empty());
  Runtime::instance().runFor(2000);
  m->toggleBgSoundsVolume();  // on: only the current list comes back
  EXPECT_EQ(m->keysPlaying(), Keys{"pieva_loop_002"});
  EXPECT_NEAR(position(*m, "pieva_loop_002"), 0, 1e-9);
  EXPECT_EQ(volume(*m, "pieva_loop_002"), 0);
  Runtime::instance().runFor(1000);
  EXPECT_EQ(volume(*m, "pieva_loop_002"), 1);
  EXPECT_EQ(m->keysPlaying(), Keys{"pieva_loop_002"});
}

TEST_F(SoundBgTest, WithMusicOffLoopsStillStartSilently) {
  auto m = manager(kBoth);
  m->toggleBgSoundsVolume();
  m->playBgSound({"start_screen_loop"}, 1);
  Runtime::instance().runFor(1500);
  EXPECT_EQ(m->keysPlaying(), Keys{"start_screen_loop"});
  EXPECT_EQ(volume(*m, "start_screen_loop"), 0);
  // Music on restarts the silent loop from its beginning.
  m->toggleBgSoundsVolume();
  EXPECT_NEAR(position(*m, "start_screen_loop"), 0, 1e-9);
  Runtime::instance().runFor(1000);
  EXPECT_EQ(volume(*m, "start_screen_loop"), 1);
}

TEST_F(SoundBgTest, TheEffectsSwitchDuringACrossFadeLeavesOneLoopAtTheMusicVolume) {
  auto m = startScreen();
  m->playBgSound({"pieva_loop_002"}, 3);
  Runtime::instance().runFor(1000);
  m->toggleSoundsVolume();
  EXPECT_EQ(m->soundsVolume, 0);
  // The loop on its way out ends; the new one stands at the music volume and plays on alone.
  Runtime::instance().runFor(6000);
  EXPECT_EQ(m->keysPlaying(), Keys{"pieva_loop_002"});
  EXPECT_EQ(volume(*m, "pieva_loop_002"), 1);
  EXPECT_TRUE(m->bgSoundTween("pieva_loop_002")->paused());
  // Effects still start, at volume 0, and duplicate as with sound on.
  EXPECT_EQ(m->playSound("arrow_butt", 1, true), "arrow_butt");
  EXPECT_EQ(m->playSound("arrow_butt", 1, true), "arrow_butt_1");
  EXPECT_EQ(volume(*m, "arrow_butt_1"), 0);
  // Switching back during the next cross-fade: still one loop, the new one, at full volume.
  m->playBgSound({"start_screen_loop"}, 1);
  Runtime::instance().runFor(300);
  m->toggleSoundsVolume();
  Runtime::instance().runFor(2000);
  Keys loops;
  for (auto& k : m->keysPlaying())
    if (k.find("loop") != std::string::npos) loops.push_back(k);
  EXPECT_EQ(loops, Keys{"start_screen_loop"});
  EXPECT_EQ(volume(*m, "start_screen_loop"), 1);
}

TEST_F(SoundBgTest, PauseStopsEverythingAndResumeBringsTheLoopsBack) {
  auto m = startScreen();
  m->playSound("fly_fly", 1);
  m->playSound("fly_fly", 0, true);
  m->playSound("arrow_butt", 1, true, "tapKey");
  tick(10);
  m->pauseSounds();
  EXPECT_TRUE(m->keysPlaying().empty());
  EXPECT_EQ(m->sounds().size(), kBoth.size());  // duplicates gone, base players stay
  EXPECT_EQ(m->sounds().at("fly_fly")->playHead(), 0);  // counted: rewound
  EXPECT_EQ(m->sounds().at("start_screen_loop")->playHead(), 0);
  for (auto& [key, skin] : m->sounds()) EXPECT_TRUE(skin->loaded()) << key;

  m->unPauseSounds();
  EXPECT_EQ(m->keysPlaying(), Keys{"start_screen_loop"});
  Runtime::instance().runFor(1000);
  EXPECT_EQ(volume(*m, "start_screen_loop"), 1);
}

TEST_F(SoundBgTest, PauseEndsAFrozenFadeOutAndTheLoopStaysStopped) {
  auto m = startScreen();
  m->playBgSound({"pieva_loop_002"}, 3);
  Runtime::instance().runFor(1000);
  m->adjustSoundsVolume();  // freezes the fade-in and ends the fade-out
  EXPECT_EQ(m->keysPlaying(), Keys{"pieva_loop_002"});
  m->pauseSounds();
  EXPECT_EQ(volume(*m, "start_screen_loop"), 0);  // each fade stands at its end
  EXPECT_EQ(volume(*m, "pieva_loop_002"), 1);
  m->unPauseSounds();
  Runtime::instance().runFor(1500);
  EXPECT_EQ(m->keysPlaying(), Keys{"pieva_loop_002"});
}

TEST_F(SoundBgTest, AnActivationWithinTheDelayedPauseCallsThePauseOff) {
  auto m = startScreen();
  m->playSound("fly_fly", 0, true, "fly1Sound");
  // Deactivation: everything but the loops at once, the rest 100 ms later.
  m->stopNotBgSounds();
  m->pauseSoundsDelayed();
  EXPECT_EQ(m->keysPlaying(), Keys{"start_screen_loop"});
  tick();  // 33 ms later the app is back: the pause still to come would leave it silent
  m->unPauseSounds();
  EXPECT_EQ(m->keysPlaying(), Keys{"start_screen_loop"});
  Runtime::instance().runFor(5000);
  EXPECT_EQ(m->keysPlaying(), Keys{"start_screen_loop"});
  EXPECT_EQ(m->sounds().at("start_screen_loop")->volume(), 1);
  // A deactivation that is not followed by a quick return still pauses after 100 ms.
  m->pauseSoundsDelayed();
  Runtime::instance().runFor(100);
  EXPECT_TRUE(m->keysPlaying().empty());
  m->unPauseSounds();  // the next activation
  EXPECT_EQ(m->keysPlaying(), Keys{"start_screen_loop"});
}

TEST_F(SoundBgTest, PurgingKeepsWhatPlaysAndDropsTheRest) {
  auto m = startScreen();
  m->playSound("fly_fly", 0);
  m->playSound("fly_fly", 0, true);                // an endless duplicate, still sounding
  m->playSound("arrow_butt", 1, true, "leftover");  // a counted duplicate
  Runtime::instance().runFor(500);                   // ...that has ended
  m->playBgSound({"pieva_loop_002"}, 3);            // the start-screen loop fades out
  tick();
  makeSound("lb_hey", 400);
  allLoaded = 0;
  m->loadSounds({"pieva_loop_002", "lb_hey"});
  Keys kept;
  for (auto& [key, skin] : m->sounds()) kept.push_back(key);
  EXPECT_EQ(kept, (Keys{"fly_fly", "fly_fly_1", "lb_hey", "pieva_loop_002", "start_screen_loop"}));
  EXPECT_EQ(allLoaded, 0);  // lb_hey is still loading
  tick();
  EXPECT_EQ(allLoaded, 1);
  // The kept loop finishes its fade and stops; the next purge drops it.
  Runtime::instance().runFor(3000);
  EXPECT_FALSE(m->isPlaying("start_screen_loop"));
  m->loadSounds({"pieva_loop_002", "lb_hey"});
  EXPECT_EQ(m->sounds().count("start_screen_loop"), 0u);
  EXPECT_EQ(allLoaded, 2);  // everything was loaded: at once
}

TEST_F(SoundManagerTest, AllLoadedComesOnceEveryPlayerHasLoadedEvenWithABrokenFile) {
  auto m = std::make_unique<SoundManager>();
  m->onAllLoaded = [this] { ++allLoaded; };
  m->loadSounds({"arrow_butt", "no_file_for_this", "click_out"});
  EXPECT_EQ(allLoaded, 0);
  tick();
  EXPECT_EQ(allLoaded, 1);
  std::string logged = DebugLog::instance().sinceMark();
  EXPECT_NE(logged.find("data/sounds/no_file_for_this.mp3"), std::string::npos) << logged;
  EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
  // It plays as a silent sound of length 0.
  EXPECT_EQ(m->playSound("no_file_for_this"), "no_file_for_this");
  tick();
  EXPECT_FALSE(m->isPlaying("no_file_for_this"));
  tick(5);
  EXPECT_EQ(allLoaded, 1);
}

TEST_F(SoundManagerTest, TheSwitchesPersistAcrossARestartAndShowOnTheIcons) {
  std::vector<std::pair<bool, bool>> icons;
  {
    auto m = manager(kStart);
    m->onFormatIcons = [&](bool soundOn, bool musicOn) { icons.push_back({soundOn, musicOn}); };
    EXPECT_EQ(m->soundsVolume, 1);
    EXPECT_EQ(m->bgSoundsVolume, 1);
    m->toggleSoundsVolume();
    m->toggleBgSoundsVolume();
    EXPECT_EQ(icons, (std::vector<std::pair<bool, bool>>{{false, true}, {false, false}}));
  }
  SettingsStore::closeAll();  // the app is ended and started again
  EXPECT_EQ(SettingsStore::open("mossGlen").getNumber("soundsVolume"), 0);
  SettingsStore::closeAll();
  SoundManager again;
  EXPECT_EQ(again.soundsVolume, 0);
  EXPECT_EQ(again.bgSoundsVolume, 0);
  again.toggleBgSoundsVolume();
  SettingsStore::closeAll();
  SoundManager third;
  EXPECT_EQ(third.soundsVolume, 0);
  EXPECT_EQ(third.bgSoundsVolume, 1);
}

TEST_F(SoundManagerTest, TheSwitchesSetTheVolumesOfEffectsAndLoopsApart) {
  auto m = manager(kBoth);
  m->playBgSound({"start_screen_loop"}, 0);
  m->playSound("fly_fly", 0);
  tick();
  m->toggleSoundsVolume();
  EXPECT_EQ(volume(*m, "fly_fly"), 0);
  EXPECT_EQ(volume(*m, "start_screen_loop"), 1);
  m->toggleSoundsVolume();
  m->toggleBgSoundsVolume();
  EXPECT_EQ(volume(*m, "fly_fly"), 1);
  EXPECT_FALSE(m->isPlaying("start_screen_loop"));
  EXPECT_EQ(m->keysPlaying(), Keys{"fly_fly"});
}

TEST_F(SoundBgTest, AutomationFollowsTheKeysPlayingAndAFade) {
  auto& automation = Automation::instance();
  auto m = manager(kBoth);
  addSoundQueries(*m);
  EXPECT_EQ(automation.execute("get sounds"), "ok ");  // none
  m->playBgSound({"start_screen_loop"}, 1);
  m->playSound("arrow_butt", 1, true, "tapKey");
  EXPECT_EQ(automation.execute("get sounds"), "ok start_screen_loop tapKey");
  EXPECT_EQ(automation.execute("expect playing start_screen_loop == true"), "ok true");
  EXPECT_EQ(automation.execute("expect playing pieva_loop_002 == false"), "ok false");
  EXPECT_EQ(automation.execute("until volume start_screen_loop >= 0.5 within 1s").rfind("ok 0.", 0), 0u);
  EXPECT_LT(now(), 1000);
  EXPECT_EQ(automation.execute("until volume start_screen_loop == 1 within 2s"), "ok 1");
  EXPECT_EQ(automation.execute("get volume nothing").rfind("error", 0), 0u);
  m.reset();
  EXPECT_EQ(automation.execute("get sounds").rfind("error", 0), 0u);
  automation.reset();
}

}  // namespace
}  // namespace mossglen
