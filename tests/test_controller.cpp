// The game controller as the scene host: building and tearing down scenes, pause and play,
// slot switching and the loading of save documents with their naming, saving and mending.
#include <limits>
#include <memory>

#include "app/progress.h"
#include "menus/scene.h"
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;
using apptest::readFile;
using apptest::writeFile;

// A scene that records what the game controller does with it, and listens on the start screen.
class ProbeScene : public Scene {
 public:
  // Shared by all probe scenes, so the counts can still be read when a scene is gone and they add
  // up over several scenes in a test. SetUp has to reset them.
  static inline int inits = 0;
  static inline int loaded = 0;
  static inline std::string lastGoTo;
  int clicks = 0;
  ProbeScene() {
    // Runs on frame 1 and puts a listener on a node outside the scene. Such a node outlives the
    // scene, so the listener must go at teardown, which the replacing test checks. Without a
    // controller or a Play button nothing is attached.
    script(1, [this] {
      if (auto* play = loaderReff ? loaderReff->startScreen()->find("butt_play") : nullptr)
        listenOn(play, mg::ev::Click, this, &ProbeScene::onPlayClicked);
    });
  }
  // Hides the scene and asks for a sound; soundsLoaded shows it again. The visible flag therefore
  // tells a test whether the whole start sequence has run.
  void init() override {
    ++inits;
    lastGoTo = goTo;
    visible = false;
    loaderReff->sounds().loadSounds({"arrow_butt"});
  }
  void soundsLoaded() override {
    ++loaded;
    visible = true;
  }
  void onPlayClicked() { ++clicks; }
};

class ControllerTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // The counters are static and keep their values between tests, so each test has to begin from
    // zero.
    ProbeScene::inits = ProbeScene::loaded = 0;
    ProbeScene::lastGoTo.clear();
  }
  // Makes the controller build a probe whenever scene "1_intro" is asked for. Call it before the
  // loadScene or playGame that should get the probe.
  void useProbe() {
    game().registerScene("1_intro", [this] {
      auto s = std::make_shared<ProbeScene>();
      made = s;
      return s;
    });
  }
  // Weak, so the fixture does not keep a scene alive. It follows the latest probe built, and
  // lock() gives null once that one has been freed.
  std::weak_ptr<ProbeScene> made;
};

// Walks through the start of a scene: everything up to the save happens inside loadScene, init
// comes from a timer, and soundsLoaded follows on the next tick.
TEST_F(ControllerTest, LoadSceneSavesTheLabelBuildsTheSceneAndInitsItFiveMillisecondsLater) {
  startLoaded();
  useProbe();
  game().loadScene("1_intro", "still4_from_r");
  auto scene = made.lock();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->loaderReff, &game());
  EXPECT_EQ(scene->loaderMainReff, &root());
  EXPECT_EQ(scene->goTo, "still4_from_r");
  EXPECT_EQ(scene->parent(), game().gameContainer());
  EXPECT_EQ(game().currentSceneMc(), scene.get());
  EXPECT_EQ(game().currentSceneNode, game().getSceneNode("1_intro"));
  EXPECT_EQ(attrText(game().currentSceneNode, "sceneID"), "1_intro");
  EXPECT_NE(slotText(1).find("goTo=\"still4_from_r\""), std::string::npos);  // saved at once
  EXPECT_NE(slotText(1).find("currentScene=\"1_intro\""), std::string::npos);
  // Still zero here: init must not run inside loadScene, before the caller has control again.
  EXPECT_EQ(ProbeScene::inits, 0);
  tick();  // 33 ms: the 5 ms timer has fired
  EXPECT_EQ(ProbeScene::inits, 1);
  EXPECT_EQ(ProbeScene::lastGoTo, "still4_from_r");
  tick();
  EXPECT_EQ(ProbeScene::loaded, 1);
  EXPECT_TRUE(scene->visible);
}

TEST_F(ControllerTest, ReplacingASceneTearsItDownWithItsListeners) {
  startLoaded();
  useProbe();
  game().loadScene("1_intro");
  runFor(100);
  // This strong reference keeps the scene object alive after the controller drops it, so its
  // torn-down state, parent and listener can still be examined below.
  auto scene = made.lock();
  ASSERT_TRUE(scene);
  mg::Node* play = game().startScreen()->find("butt_play");
  EXPECT_TRUE(play->hasEventListener(mg::ev::Click, scene.get(), &ProbeScene::onPlayClicked));
  game().pauseGame();  // back to the start screen's sound scene
  EXPECT_TRUE(scene->tornDown());
  EXPECT_EQ(scene->parent(), nullptr);
  EXPECT_FALSE(play->hasEventListener(mg::ev::Click, scene.get(), &ProbeScene::onPlayClicked));
  // The container holds one scene at a time: the probe is out and the start screen's sound scene
  // is in, rather than both.
  EXPECT_EQ(game().gameContainer()->numChildren(), 1);
  EXPECT_EQ(game().currentSceneMc()->className, "start_screen_sounds");
  // A scene torn down before its init never runs it.
  game().loadScene("1_intro");
  game().pauseGame();
  runFor(100);
  // The count is still 1 from the first load. The second probe was replaced with no time passing,
  // before its 5 ms timer, and the 100 ms that follow must not wake it.
  EXPECT_EQ(ProbeScene::inits, 1);
}

TEST_F(ControllerTest, PausingOnTheStartScreenSavesAgainAndRebuildsItsSoundScene) {
  startLoaded();
  Scene* first = game().currentSceneMc();
  // Turns false when the node is gone, which shows that the old scene was really released and not
  // just taken off the screen.
  mg::NodeRef firstRef(first);
  ok("set info playerName Mia");  // in memory only
  EXPECT_EQ(slotText(1).find("Mia"), std::string::npos);
  game().pauseGame();
  // The name was changed in memory alone, so finding it in the slot's file proves that pauseGame
  // wrote the document.
  EXPECT_NE(slotText(1).find("playerName=\"Mia\""), std::string::npos);
  EXPECT_FALSE(firstRef);
  ASSERT_TRUE(game().currentSceneMc());
  EXPECT_NE(game().currentSceneMc(), first);
  EXPECT_EQ(game().currentSceneMc()->className, "start_screen_sounds");
  EXPECT_TRUE(game().newPlay);
  runFor(200);
  EXPECT_TRUE(game().sounds().isPlaying("start_screen_loop"));
}

TEST_F(ControllerTest, PlayBuildsTheSavedSceneAtTheSavedLabelAndKeepsTheScreenAwake) {
  startLoaded();
  useProbe();
  std::vector<mg::IdleMode> idle;
  mg::Runtime::instance().hooks().setIdleMode = [&](mg::IdleMode m) { idle.push_back(m); };
  // Changes the label in the loaded document without building anything; playGame has to read it
  // from there when it builds the scene.
  ok("set info goTo still6");
  game().playGame();
  EXPECT_EQ(eventsNamed("Start playing"), 1);
  auto a = mg::Services::instance().lastAnalytics()->records().back();
  // The event carries the slot number as text, here "1" for the first slot.
  EXPECT_EQ(a.params, (mg::ServiceParams{{"user", "1"}}));
  ASSERT_TRUE(made.lock());
  EXPECT_EQ(made.lock()->goTo, "still6");
  EXPECT_FALSE(game().gamePaused);
  EXPECT_FALSE(game().newPlay);
  EXPECT_TRUE(game().gameContainer()->visible);
  EXPECT_FALSE(game().startScreen()->visible);
  // The whole list is compared, so playGame must ask for the mode exactly once and nothing may
  // have set another mode since the hook was put in.
  EXPECT_EQ(idle, std::vector<mg::IdleMode>{mg::IdleMode::KeepAwake});
  // Play again without a pause resumes the same scene.
  auto scene = made.lock();
  game().playGame();
  // The same object must come back, so a second play neither rebuilds the scene nor loses its
  // state, though it is still counted as a start of play.
  EXPECT_EQ(made.lock(), scene);
  EXPECT_EQ(eventsNamed("Start playing"), 2);
  game().pauseGame();
  EXPECT_EQ(idle.back(), mg::IdleMode::Normal);
  EXPECT_TRUE(game().gameContainer()->visible == false);
}

TEST_F(ControllerTest, ThePlayPanelIsHiddenAbruptlyTwoHundredMillisecondsAfterPlay) {
  startLoaded();
  ok("tap main/start_screen/butt_play");
  EXPECT_TRUE(panel().visible);
  EXPECT_FALSE(panel().dimming()->visible);  // "nobg": no dimming while Play waits
  EXPECT_EQ(inner().currentFrame(), 1);
  // At 700 ms the game is running but the panel still covers it; the next 200 ms take it past its
  // delay. Changing either wait shifts the check off the moment between the two steps.
  runFor(700);  // playGame has run
  EXPECT_FALSE(game().gamePaused);
  EXPECT_TRUE(panel().visible);
  EXPECT_EQ(panel().backdrop()->alpha, 1);
  runFor(200);
  EXPECT_FALSE(panel().visible);
  // An alpha of 1 on a hidden panel shows that it was switched off in one step, since a fade would
  // have lowered it.
  EXPECT_EQ(panel().backdrop()->alpha, 1);  // no fade
}

TEST_F(ControllerTest, SlotsWrapAroundInBothDirections) {
  struct Case {
    int from;
    bool right;
    int to;
  };
  // There are four slots: from 4 to the right comes 1, and from 1 to the left comes 4.
  const Case cases[] = {{1, true, 2}, {3, true, 4}, {4, true, 1}, {1, false, 4}, {2, false, 1}, {4, false, 3}};
  for (const auto& c : cases) {
    // The stored slot number has to be in place before startLoaded, which opens the game on that
    // slot.
    writeFile(storage_ / "mossGlen.store", "currentUserNr\tn\t" + std::to_string(c.from) + "\n");
    startLoaded();
    // Cleared first, so that finding it true below can be put down to the slot switch.
    game().newPlay = false;
    if (c.right) game().nextSlot();
    else game().previousSlot();
    EXPECT_EQ(root().currentUserNr(), c.to) << c.from << (c.right ? " right" : " left");
    EXPECT_TRUE(game().newPlay);
    EXPECT_EQ(get("store currentUserNr"), std::to_string(c.to));
    // The slot number changes at once, but its document is read a tick later, so the player name
    // can be checked only now.
    tick();
    EXPECT_EQ(get("info playerName"), "Player " + std::to_string(c.to));
  }
}

TEST_F(ControllerTest, ANeverSavedSlotIsNamedAndWrittenAtOnceANamedOneIsNotWritten) {
  const std::string named =
      "<data>\n<info currentScene=\"1_intro\" goTo=\"still4\" playerName=\"Ruta\"/>\n"
      "<scenes><scene sceneID=\"1_intro\" sceneURL=\"data/scene1_intro.clip\" bug_awakened=\"1\"/></scenes>\n</data>";
  writeFile(slotFile(2), named);
  startLoaded();
  EXPECT_FALSE(fs::exists(slotFile(3)));
  game().nextSlot();  // slot 2 has a file and a name
  tick();
  EXPECT_EQ(get("info playerName"), "Ruta");
  EXPECT_EQ(get("attr bug_awakened"), "1");
  // Comparing the whole text catches even a rewrite with the same content but other spacing, since
  // the controller's own output need not look like this string.
  EXPECT_EQ(slotText(2), named);  // byte for byte: nothing was written
  game().nextSlot();
  tick();
  ASSERT_TRUE(fs::exists(slotFile(3)));
  EXPECT_NE(slotText(3).find("playerName=\"Player 3\""), std::string::npos);
  EXPECT_EQ(get("text main/start_screen/player_menu/txt_mc_container/txt_mc3"), "Player 3");
}

TEST_F(ControllerTest, OnlyTheLatestOfOverlappingLoadsIsApplied) {
  startLoaded();
  mark();
  game().nextSlot();  // slot 2: never saved
  // Both switches happen with no tick between them, so two reads are under way when the tick comes
  // and the slot number is already 3.
  game().nextSlot();  // slot 3, before slot 2's read has completed
  EXPECT_FALSE(root().dataIsLoaded());
  tick();
  EXPECT_TRUE(root().dataIsLoaded());
  EXPECT_EQ(root().currentUserNr(), 3);
  EXPECT_EQ(get("info playerName"), "Player 3");
  EXPECT_FALSE(fs::exists(slotFile(2)));  // nothing named or saved under slot 2
  EXPECT_TRUE(fs::exists(slotFile(3)));
  EXPECT_TRUE(logged("overtaken"));
  // The menu text of slot 2 stays empty too: a dropped load must not touch the screen any more
  // than the storage.
  EXPECT_EQ(get("text main/start_screen/player_menu/txt_mc_container/txt_mc2"), "");
}

TEST_F(ControllerTest, ABrokenDocumentIsKeptAsideAndTheSlotStartsFromTheDefault) {
  // Neither info nor scenes is closed, so the closing data tag does not match and the text is not
  // well-formed XML.
  const std::string broken = "<data>\n  <info playerName=\"Mia\">\n  <scenes>\n</data>\n";
  writeFile(slotFile(2), broken);
  startLoaded();
  game().nextSlot();
  tick();
  EXPECT_TRUE(root().dataIsLoaded());
  EXPECT_EQ(get("info playerName"), "Player 2");  // the slot plays
  EXPECT_TRUE(game().startScreen()->find("butt_play")->mouseEnabled);
  fs::path aside;
  // Finds the kept copy by the start of its name, as the ending depends on the clock; the exact
  // ending is compared afterwards.
  for (auto& e : fs::directory_iterator(storage_))
    if (e.path().filename().string().rfind("data2.xml.broken-", 0) == 0) aside = e.path();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(aside.filename().string(), "data2.xml.broken-" + std::to_string(mg::Runtime::instance().wallNow()));
  EXPECT_EQ(readFile(aside), broken);  // nothing that was on storage is lost
  EXPECT_TRUE(logged("data2.xml"));
  EXPECT_TRUE(logged("line "));
  // Parses the new file rather than just looking for it, because the slot must be readable at the
  // next start.
  auto again = parseSaveDocument(slotText(2));
  EXPECT_TRUE(again.doc);  // a fresh, readable document
}

TEST_F(ControllerTest, ABrokenDocumentThatCannotBeMovedAsideLeavesTheSlotUnloadedAndUntouched) {
  const std::string broken = "<data><info";
  writeFile(slotFile(2), broken);
  startLoaded();
  // Every name it could be kept under is taken by a folder that is not empty.
  const auto now = static_cast<long long>(mg::Runtime::instance().wallNow());
  // Takes 500 names in a row, from the present time up to now + 499, so trying the next few
  // numbers does not help. The file inside each folder matters: an empty folder could be replaced
  // by a rename on some systems, one with content cannot.
  for (long long t = now; t < now + 500; ++t) {
    fs::path taken = storage_ / ("data2.xml.broken-" + std::to_string(t));
    fs::create_directories(taken);
    writeFile(taken / "x", "x");
  }
  game().nextSlot();
  tick();
  EXPECT_FALSE(root().dataIsLoaded());
  EXPECT_TRUE(logged("cannot be moved aside"));
  ok("tap main/start_screen/butt_player_settings");  // no page while the slot is unloaded
  // A save now would overwrite the only copy of the player's document, so with the slot unloaded
  // it must do nothing.
  root().saveDataFast();
  EXPECT_EQ(slotText(2), broken);
}

TEST_F(ControllerTest, ALoadThatFindsNoFileStillOvertakesTheLoadBeforeIt) {
  writeFile(slotFile(2), "<data><info playerName=\"Mia\" /><scenes /></data>");
  startLoaded();
  game().nextSlot();  // slot 2's read is on its way
  // Changed between the two switches: slot 2 has its own file and its read has begun, while slot 3
  // needs the default document and will not find it.
  mg::Files::instance().setInstallDir((storage_ / "no-install").string());
  game().nextSlot();  // slot 3 has no file and there is no default document
  EXPECT_TRUE(logged("file not exist"));
  runFor(200);
  // If the failed load did not cancel the one before it, slot 2's "Mia" would arrive while the
  // slot number is 3 and could be saved there.
  EXPECT_FALSE(root().dataIsLoaded());  // slot 2's document is not settled as slot 3's
  EXPECT_EQ(root().currentUserNr(), 3);
  EXPECT_FALSE(fs::exists(slotFile(3)));
}

TEST_F(ControllerTest, HugeCountersInADocumentAreCutToTheirRange) {
  writeFile(slotFile(1), "<data><info playerName=\"Mia\" hintsUpdated=\"1e30\" hintID=\"-1e30\" /><scenes /></data>");
  startLoaded();
  ASSERT_TRUE(root().dataIsLoaded());
  // Converting 1e30 straight to int is undefined in C++, so the value has to be limited first: it
  // becomes the largest int, and -1e30 the smallest.
  EXPECT_EQ(root().hintsUpdated(), std::numeric_limits<int>::max());
  EXPECT_EQ(root().hintID(), std::numeric_limits<int>::min());
}

TEST_F(ControllerTest, AFailedSaveKeepsTheOldDocumentAndSaysSo) {
  startLoaded();
  std::string before = slotText(1);
  ok("set info goTo still8");
  mark();
  // Makes the next write fail after its temporary file has been written, the moment at which the
  // old document must still be whole. It works once: the second save below goes through.
  mg::Files::failNextWriteAfterTemp(true);
  root().saveDataFast();
  EXPECT_EQ(slotText(1), before);
  EXPECT_TRUE(logged("data1.xml"));
  root().saveDataFast();
  EXPECT_NE(slotText(1).find("still8"), std::string::npos);
}

TEST_F(ControllerTest, AMissingDefaultDocumentLeavesTheSlotUnloaded) {
  startLoaded();
  // Set after startLoaded, so slot 1 has loaded normally and the failure belongs to the switch to
  // slot 2, which has no file of its own.
  mg::Files::instance().setInstallDir((storage_ / "empty-install").string());
  mark();
  game().nextSlot();
  tick(2);
  EXPECT_TRUE(logged("file not exist"));
  EXPECT_FALSE(root().dataIsLoaded());
  // The buttons that need a document are switched off, while the info button, which needs none,
  // keeps working.
  EXPECT_FALSE(game().startScreen()->find("butt_play")->mouseEnabled);
  EXPECT_FALSE(game().startScreen()->find("butt_player_settings")->mouseEnabled);
  EXPECT_TRUE(game().startScreen()->find("butt_info")->mouseEnabled);
  root().saveDataFast();  // saves nothing while unloaded
  EXPECT_FALSE(fs::exists(slotFile(2)));
}

TEST_F(ControllerTest, AReloadMovesTheSceneHandleToTheNewDocument) {
  startLoaded(mg::DeviceProfile::phone());
  useProbe();
  game().loadScene("1_intro");
  // Loads the same slot again while a scene is running. This replaces the document, so a handle
  // into the old one would point to elements that no longer exist.
  root().loadData();
  tick();
  // The old document is gone; the handle is the new one's element of the same scene.
  EXPECT_EQ(game().currentSceneNode, sceneElement(*root().currentUserDataXML(), "1_intro"));
  // Written through the handle and read back through the automation command: the value shows up
  // only if both refer to the same document.
  Progress(game().currentSceneNode).set(Attr::bug_awakened, 1);
  EXPECT_EQ(get("attr bug_awakened"), "1");
}

TEST_F(ControllerTest, AChosenNameWinsOverTheStoredOne) {
  startLoaded();
  game().desiredPlayerName = "Mia";
  root().loadData();
  tick();
  EXPECT_EQ(get("info playerName"), "Mia");
  // The wish is used up by the load; if it stayed, the next slot to be loaded would be renamed as
  // well.
  EXPECT_EQ(game().desiredPlayerName, "");
  EXPECT_NE(slotText(1).find("playerName=\"Mia\""), std::string::npos);
}

TEST_F(ControllerTest, AutomationReadsAndChangesTheDocumentAndTheStore) {
  startLoaded();
  EXPECT_EQ(get("attr tree_kablys"), "2");
  // A missing attribute reads as an empty text and not as an error, as does a store key that was
  // never written.
  EXPECT_EQ(get("attr nothing_here"), "");
  ok("set attr gear 1");
  EXPECT_EQ(get("attr gear"), "1");
  // The quotes keep the two words together as one value.
  ok("set info playerName \"Mia Rose\"");
  EXPECT_EQ(get("info playerName"), "Mia Rose");
  EXPECT_EQ(get("slot"), "1");
  EXPECT_EQ(get("paused"), "true");
  EXPECT_EQ(get("store bgSoundsVolume"), "");
  EXPECT_EQ(get("playing start_screen_loop"), "true");
  EXPECT_EQ(get("sounds"), "start_screen_loop");
  EXPECT_EQ(get("exists @scene"), "true");
  // Commands with missing arguments or an unknown sound have to answer with a text that begins
  // with "error", so a script can tell them from an empty value.
  EXPECT_EQ(run("set attr").rfind("error", 0), 0u);
  EXPECT_EQ(run("get volume no_such_sound").rfind("error", 0), 0u);
}

}  // namespace
}  // namespace mossglen
