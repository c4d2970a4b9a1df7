// The application root through the real game: start-up, the fit to the screen, the frame-rate
// probe, the lifecycle on each device profile, and the hardware keys.
#include <memory>

#include "app/progress.h"
#include "menus/scene.h"
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;
using apptest::readFile;
using apptest::writeFile;

using AppTest = AppFixture;

TEST_F(AppTest, FirstStartLoadsTheDefaultDocumentAsPlayerOneAndWritesItsFile) {
  start();
  // Starting: main hidden, the start screen's music loading, nothing on storage yet.
  EXPECT_FALSE(game().visible);
  EXPECT_FALSE(game().child("layers_guide")->visible);
  EXPECT_TRUE(game().gamePaused);
  EXPECT_EQ(root().currentUserNr(), 1);
  EXPECT_FALSE(root().dataIsLoaded());
  EXPECT_FALSE(fs::exists(slotFile(1)));
  ASSERT_TRUE(mg::Services::instance().lastAnalytics());
  EXPECT_EQ(mg::Services::instance().lastAnalytics()->records().at(0).name,
            AppSettings::instance().get("analytics_key"));

  tick(17);  // 567 ms
  EXPECT_FALSE(game().visible);
  tick();  // init at 600 ms: fitted, shown, loading
  EXPECT_TRUE(game().visible);
  EXPECT_FALSE(game().child("start_screen")->find("butt_play")->mouseEnabled);
  tick();  // the read completes at the next tick
  EXPECT_TRUE(root().dataIsLoaded());
  EXPECT_TRUE(game().child("start_screen")->find("butt_play")->mouseEnabled);
  EXPECT_EQ(get("info playerName"), "Player 1");
  EXPECT_EQ(get("store currentUserNr"), "1");
  ASSERT_TRUE(fs::exists(slotFile(1)));
  EXPECT_NE(slotText(1).find("playerName=\"Player 1\""), std::string::npos);
  EXPECT_EQ(slotText(1).find("<?xml"), std::string::npos);
  EXPECT_EQ(get("text main/start_screen/player_menu/txt_mc_container/txt_mc1"), "Player 1");
  auto& runs = dynamic_cast<mg::Text*>(node("main/start_screen/player_menu/txt_mc_container/txt_mc1/txt"))->runs();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_TRUE(runs[0].bold);
  EXPECT_EQ(root().hintID(), 1);  // no hintID in the document counts as 1
  EXPECT_EQ(root().hintsUpdated(), 0);
}

TEST_F(AppTest, TheStoredSlotIsTakenOnlyWhenItIsASlot) {
  struct Case {
    const char* stored;  // the store file's line for currentUserNr, or "" for none
    int slot;
    bool complaint;
  };
  const Case cases[] = {
      {"currentUserNr\tn\t3\n", 3, false}, {"", 1, false},
      {"currentUserNr\tn\t7\n", 1, true},  {"currentUserNr\tn\t2.5\n", 1, true},
      {"currentUserNr\tt\tfour\n", 1, true},
  };
  for (const auto& c : cases) {
    fs::remove_all(storage_);
    fs::create_directories(storage_);
    if (*c.stored) writeFile(storage_ / "mossGlen.store", c.stored);
    start();
    EXPECT_EQ(root().currentUserNr(), c.slot) << c.stored;
    EXPECT_EQ(logged("not a slot"), c.complaint) << c.stored;
    runFor(700);
    EXPECT_EQ(get("info playerName"), "Player " + std::to_string(c.slot)) << c.stored;
    EXPECT_EQ(get("store currentUserNr"), std::to_string(c.slot));
  }
}

TEST_F(AppTest, TheCanvasFillsTheWidthAndIsCentredWithHalvesRoundedUp) {
  struct Case {
    mg::Point stage;
    double scale, x, y;
  };
  const Case cases[] = {
      {{1280, 720}, 1280.0 / 1080, 0, -19},   // 720/2 - 640*1.185/2 = -19.26
      {{1080, 641}, 1, 0, 1},                  // 0.5 rounds up
      {{1080, 639}, 1, 0, 0},                  // -0.5 rounds up to 0
      {{720, 1280}, 720.0 / 1080, 0, 427},     // portrait: bands above and below
      {{720, 400}, 720.0 / 1080, 0, -13},      // wider than the guide: top and bottom cut equally
  };
  for (const auto& c : cases) {
    start(mg::DeviceProfile::desktop(), c.stage);
    runFor(610);
    EXPECT_NEAR(game().scaleX, c.scale, 1e-9) << c.stage.x << "x" << c.stage.y;
    EXPECT_EQ(game().scaleY, game().scaleX);
    EXPECT_EQ(game().x, c.x) << c.stage.x << "x" << c.stage.y;
    EXPECT_EQ(game().y, c.y) << c.stage.x << "x" << c.stage.y;
    EXPECT_EQ(root().w(), c.stage.x);
    EXPECT_EQ(root().h(), c.stage.y);
  }
}

TEST_F(AppTest, TheProbeLowersTheQualityOnlyBelowSixUnderTheFrameRate) {
  struct Case {
    int counted;  // frames counted in the 3 s
    int fps;
    bool lowered;
  };
  const Case cases[] = {{72, 24, false}, {69, 23, true}, {90, 30, false}, {70, 23, true}};
  for (const auto& c : cases) {
    start();
    int lowered = 0;
    mg::Runtime::instance().hooks().setQuality = [&](mg::RenderQuality q) { lowered += q == mg::RenderQuality::Low; };
    tick(18);  // init at 600 ms starts the probe
    tick(89);  // 3567 ms
    // The device shows fewer frames than the clock ticks: what it counted so far.
    root().setFramesCounted(c.counted);
    tick();  // 3000 ms after init the probe ends, before that tick's count
    EXPECT_EQ(root().FPS(), c.fps) << c.counted;
    EXPECT_EQ(lowered, c.lowered ? 1 : 0) << c.counted;
    EXPECT_EQ(root().framesCounted(), 0);
    runFor(1000);  // counting has stopped, and the probe never runs again
    EXPECT_EQ(root().framesCounted(), 0);
    EXPECT_EQ(lowered, c.lowered ? 1 : 0);
  }
}

TEST_F(AppTest, OnThePhoneGoingToTheBackgroundEndsPlaySavesTwiceAndSchedulesReminders) {
  startLoaded(mg::DeviceProfile::phone());
  ASSERT_TRUE(root().notificationManager());
  ASSERT_TRUE(root().pushClient());  // a release build has a push client
  EXPECT_FALSE(root().uniqueID().empty());
  game().sounds().playSound("arrow_butt", 0);  // an effect that would sound on
  game().playGame();
  runFor(100);
  EXPECT_FALSE(game().gamePaused);
  Scene* chapter = game().currentSceneMc();
  ASSERT_TRUE(chapter);
  // Progress made in memory during play, and a reminder text from the hint bar.
  ok("set info goTo still5");
  ok("set info notification_hint1 Wake the ladybug");
  ok("set info notification_hint2 Tap the ladybug three times");

  mg::NodeRef chapterRef(chapter);
  mark();
  ok("app deactivate");
  const std::int64_t leftAt = mg::Runtime::instance().wallNow();
  EXPECT_TRUE(game().gamePaused);
  EXPECT_FALSE(chapterRef);  // the chapter is torn down: the player comes back to the start screen
  EXPECT_EQ(game().currentSceneMc()->className, "start_screen_sounds");
  EXPECT_TRUE(game().startScreen()->visible);
  EXPECT_NE(slotText(1).find("goTo=\"still5\""), std::string::npos);
  EXPECT_FALSE(game().sounds().isPlaying("arrow_butt"));  // effects stop at once
  EXPECT_TRUE(logged("memory collection requested"));
  tick(2);
  EXPECT_NE(get("sounds"), "");
  tick(2);
  EXPECT_EQ(get("sounds"), "");  // every sound 100 ms later
  auto& reminders = root().notificationManager()->scheduled();
  EXPECT_EQ(reminders.size(), 3u);
  ASSERT_TRUE(reminders.count("notification_1"));
  EXPECT_EQ(reminders.at("notification_1").body, "Wake the ladybug");
  EXPECT_EQ(reminders.at("notification_1").title, "Mossglen");
  EXPECT_EQ(reminders.at("notification_1").fireAtMs, leftAt + 30 * 60 * 1000);
  EXPECT_EQ(reminders.at("notification_3").fireAtMs, leftAt + 14LL * 24 * 3600 * 1000);
  EXPECT_EQ(get("store local_notifications_user"), "1");
  EXPECT_EQ(get("store local_notifications_time"), std::to_string(leftAt));
  EXPECT_EQ(get("store local_notification_1_used"), "false");
}

TEST_F(AppTest, BackJustAfterPlayLeavesTheStartScreenShowing) {
  startLoaded();
  game().playGame();
  runFor(100);  // within the 200 ms after which play hides the start screen and the Play panel
  key(mg::Key::Back);
  EXPECT_TRUE(game().gamePaused);
  runFor(500);
  EXPECT_TRUE(game().startScreen()->visible);
  key(mg::Key::Back);  // and the start screen's own ladder goes on as before
  runFor(600);
  EXPECT_TRUE(panel().visible);
  EXPECT_EQ(inner().currentLabel(), "exit");
}

TEST_F(AppTest, OnThePhoneGoingToTheBackgroundWhilePlayWaitsStartsNothing) {
  startLoaded(mg::DeviceProfile::phone());
  runFor(1000);
  ok("tap main/start_screen/butt_play");
  runFor(300);
  ok("app deactivate");
  runFor(3000);
  EXPECT_TRUE(game().gamePaused);
  EXPECT_TRUE(game().startScreen()->visible);
  EXPECT_FALSE(panel().visible);  // the Play panel went with it
  EXPECT_EQ(game().currentSceneMc()->className, "start_screen_sounds");
  EXPECT_EQ(get("playing pieva_loop_002"), "false");
}

TEST_F(AppTest, OnThePhoneComingBackResumesTheLoopCancelsRemindersAndReadsTheDocumentAgain) {
  startLoaded(mg::DeviceProfile::phone());
  runFor(500);
  ok("app deactivate");
  runFor(200);
  EXPECT_EQ(get("sounds"), "");
  ok("set info playerName Changed in memory");  // not on storage
  int cancelled = root().notificationManager()->cancelCount();
  ok("app activate");
  EXPECT_EQ(root().notificationManager()->cancelCount(), cancelled + 3);
  EXPECT_EQ(root().pushClient()->registrationRequests(), 1);
  EXPECT_TRUE(game().sounds().isPlaying("start_screen_loop"));
  tick(2);
  EXPECT_EQ(get("info playerName"), "Player 1");  // the document on storage replaced the one in memory
  runFor(1100);
  EXPECT_NEAR(game().sounds().effectiveVolume("start_screen_loop").value_or(-1), 1, 1e-9);
  // A registered device does not ask again.
  root().pushClient()->completeRegistration("reg-42");
  ASSERT_EQ(root().webLoader()->requests().size(), 1u);
  EXPECT_EQ(root().webLoader()->requests()[0].method, "PUT");
  EXPECT_EQ(root().webLoader()->requests()[0].url, "https://mossglen.example/mossglen/register_push_android.php?device=" +
                                                     root().uniqueID() + "&registration=reg-42");
  ok("app deactivate");
  ok("app activate");
  EXPECT_EQ(root().pushClient()->registrationRequests(), 1);
}

TEST_F(AppTest, OnTheDesktopTheLifecycleIsNotFollowed) {
  startLoaded();
  EXPECT_FALSE(root().notificationManager());
  EXPECT_FALSE(root().pushClient());  // a debugging build has none
  EXPECT_EQ(root().uniqueID(), "");
  game().playGame();
  runFor(100);
  ok("set info goTo still9");
  // The new label is saved as play goes on; going to the background saves nothing more.
  for (int i = 0; i < 2000 && slotText(1).find("still9") == std::string::npos; ++i) {
    tick();
    ::usleep(2000);
  }
  ok("set info hintsUpdated 42");
  tick();
  std::string before = slotText(1);
  ASSERT_NE(before.find("still9"), std::string::npos);
  ok("app deactivate");
  EXPECT_FALSE(game().gamePaused);
  EXPECT_EQ(slotText(1), before);
  ok("app activate");
  EXPECT_EQ(get("info goTo"), "still9");  // not reloaded
  EXPECT_FALSE(mg::SettingsStore::open("mossGlen").has("local_notifications_time"));
  EXPECT_FALSE(mg::SettingsStore::open("mossGlen").has("ads_first_time"));
}

TEST_F(AppTest, ExitEndsTheAnalyticsSessionOnThePhone) {
  startLoaded(mg::DeviceProfile::phone());
  auto analytics = mg::Services::instance().lastAnalytics();
  ASSERT_TRUE(analytics->sessionRunning());
  mg::InputEvent e{mg::InputEvent::Kind::Exit};
  mg::Runtime::instance().input().post(e);
  tick();
  EXPECT_FALSE(analytics->sessionRunning());
  EXPECT_EQ(analytics->records().back().what, "endSession");
}

// A chapter stand-in: dialogs that the Back key closes, and the Menu key's target.
class DialogScene : public Scene, public NamedOperations {
 public:
  bool dialogs = false;
  int closes = 0;
  std::vector<std::string> calls;
  bool openedDialogs() override { return dialogs; }
  void closeOpenedDialogs() override {
    ++closes;
    dialogs = false;
  }
  bool callOperation(const std::string& name) override {
    calls.push_back(name);
    return name == "lbMenuTogle";
  }
};

TEST_F(AppTest, TheBackLadderDuringPlayClosesDialogsFirstThenReturnsToTheStartScreen) {
  startLoaded();
  std::weak_ptr<DialogScene> made;
  game().registerScene("1_intro", [&made] {
    auto s = std::make_shared<DialogScene>();
    made = s;
    return s;
  });
  game().playGame();
  runFor(300);
  auto scene = made.lock();
  ASSERT_TRUE(scene);
  scene->dialogs = true;
  ok("key back");
  EXPECT_EQ(scene->closes, 1);
  EXPECT_FALSE(game().gamePaused);
  ok("key back");
  EXPECT_TRUE(game().gamePaused);
  EXPECT_TRUE(scene->tornDown());
  EXPECT_EQ(scene->closes, 1);
  EXPECT_FALSE(panel().visible);
}

TEST_F(AppTest, TheBackLadderOnTheStartScreenHidesPagesAndAsksBeforeExiting) {
  struct Case {
    const char* open;   // how the panel is opened: a tap, or "" for closed
    const char* label;  // the page it shows
  };
  const Case pages[] = {{"main/start_screen/butt_player_settings", "player"},
                        {"main/start_screen/butt_info", "info"},
                        {"main/start_screen/butt_chapter2", "chapter2"},
                        {"main/start_screen/butt_play", ""}};
  for (const auto& c : pages) {
    startLoaded();
    ok(std::string("tap ") + c.open);
    runFor(500);
    ASSERT_TRUE(panel().visible) << c.open;
    EXPECT_EQ(inner().currentLabel(), c.label);
    ok("key back");
    EXPECT_TRUE(panel().visible);  // still fading out
    runFor(700);
    EXPECT_FALSE(panel().visible) << c.open;
    EXPECT_FALSE(mg::Runtime::instance().exitRequested());
  }
  startLoaded();
  ok("key back");
  EXPECT_TRUE(panel().visible);
  EXPECT_EQ(inner().currentLabel(), "exit");
  runFor(1000);
  EXPECT_FALSE(mg::Runtime::instance().exitRequested());
  EXPECT_EQ(run("key back"), "ok ended");
  EXPECT_TRUE(mg::Runtime::instance().exitRequested());
}

TEST_F(AppTest, MenuCallsTheRegisteredTargetAndSearchIsOnlyConsumed) {
  startLoaded();
  int heard = 0, defaults = 0;
  mg::Lifetime listener;  // a live owner: a handler without one never runs
  mg::Runtime::instance().app().addListener(mg::ev::KeyDown, mg::HandlerId::keyed(this, "after"), listener.handle(),
                                            [&](mg::Event& e) {
                                              ++heard;
                                              defaults += !e.defaultPrevented;
                                            });
  ok("key menu");  // no target yet: nothing happens
  auto target = std::make_shared<DialogScene>();
  game().addChild(target);
  root().setMenuFunctionTarget(target.get());
  ok("key menu");
  EXPECT_EQ(target->calls, std::vector<std::string>{"lbMenuTogle"});
  ok("key search");
  EXPECT_EQ(target->calls.size(), 1u);
  EXPECT_EQ(defaults, 0);  // Back, Menu and Search never reach the platform's own action
  mg::Globals::instance().removeDisplayObject(target.get());
  ok("key menu");  // a torn-down target is no target
  EXPECT_EQ(target->calls.size(), 1u);
  EXPECT_EQ(heard, 4);
  EXPECT_EQ(defaults, 0);
}

}  // namespace
}  // namespace mossglen
