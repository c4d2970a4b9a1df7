// The game controller and its start screen driven through the session alone: a small stand-in
// session takes the application root's place, and records what the menus ask of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/progress.h"
#include "app/save_document.h"
#include "app/session.h"
#include "menus/game_controller.h"
#include "menus/scene.h"
#include "platform/app_main.h"
#include "platform/automation.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/settings_store.h"
#include "platform/sound_device.h"
#include "platform/text.h"
#include "support/temp_folder.h"

namespace mossglen {
namespace {

namespace fs = std::filesystem;

// Stands in for the application: holds one document for whichever slot is current, and
// completes a load at once.
// The scene Play builds for a new player.
constexpr const char* kChapter = "1_intro";

// Runs the game controller against a session that answers from memory and records saves, exits,
// loads and events. The fixture prepares the runtime, registers the classes, creates the
// controller, gives it the session and only then loads the default document. A load finishes
// inside the call: the document is parsed, then the controller is told of the loading and the
// loaded state in turn. The tests call the controller's menu methods, run the game clock where a
// step takes time, and compare the session's records.
class FakeSession : public Session, public mg::Lifetime {
 public:
  // The text is kept unparsed, so each load starts from the same document whatever the slot, and
  // nothing from an earlier load carries over.
  explicit FakeSession(std::string documentText) : text_(std::move(documentText)) {}

  // Not owned. While it is null a load still replaces the document but notifies nobody.
  GameController* game = nullptr;
  std::vector<std::string> events;       // "name" or "name user=N"
  // A load asking for new data is recorded with its sign turned: slot 2 gives -2, a plain load
  // gives 2.
  std::vector<int> loadedSlots;          // the slot of each load asked for
  int saves = 0;
  int exits = 0;
  std::map<std::string, std::vector<std::string>> sounds;
  mg::NodeRef menuTarget;

  // Of the parameters only "user" is kept, so Play in slot 3 is recorded as "Start playing
  // user=3".
  void logEvent(const std::string& name, const mg::ServiceParams& params = {}) override {
    auto user = params.find("user");
    events.push_back(user == params.end() ? name : name + " user=" + user->second);
  }
  int currentUserNr() const override { return slot_; }
  void setCurrentUserNr(int slot) override { slot_ = slot; }
  // Refers to the member that a load assigns to, so a reference held across a load shows the new
  // document.
  const SaveDocument& currentUserDataXML() const override { return doc_; }
  void saveDataFast() override { ++saves; }
  void loadData(bool newData = false) override {
    loadedSlots.push_back(newData ? -slot_ : slot_);
    // The document is replaced before the controller is notified, since the callbacks can read it
    // back through currentUserDataXML.
    doc_ = parseSaveDocument(text_).doc;
    if (game) game->setWhenDataLoading();
    if (game) game->setWhenDataLoaded();
  }
  void exitApp() override { ++exits; }
  // Looked up by name at each call, so no reference is held across the fixture's closeAll.
  mg::SettingsStore& store() const override { return mg::SettingsStore::open("sessionSeamTest"); }
  mg::WeakHandle sessionHandle() const override { return handle(); }
  void setMenuFunctionTarget(mg::NodeRef target) override { menuTarget = target; }
  // Null means the scene has no entry, which differs from an entry with an empty list. The pointer
  // leads into the map and lasts only as long as that entry.
  const std::vector<std::string>* sceneSounds(const std::string& sceneId) const override {
    auto it = sounds.find(sceneId);
    return it == sounds.end() ? nullptr : &it->second;
  }
  int hintsUpdated() const override { return 0; }
  int hintID() const override { return 1; }
  ReminderDelays reminderDelays() const override { return {}; }
  mg::NotificationClient* notificationManager() const override { return nullptr; }
  mg::AdvertClient* adverts() const override { return nullptr; }

 private:
  std::string text_;
  int slot_ = 1;
  SaveDocument doc_;
};

// A scene that keeps what it was made with.
class SeenScene : public Scene {
 public:
  // Static because the controller builds the scene through a factory and the test holds no
  // instance. SetUp clears both values so that counts do not run on between tests.
  static inline Session* session = nullptr;
  static inline int inits = 0;
  void init() override {
    session = loaderMainReff;
    ++inits;
  }
};

class SessionSeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder has to exist before its path goes into the launch options.
    storage_.make("seam");
    mg::LaunchOptions opts;
    opts.headless = true;
    opts.installDir = MG_BINARY_DIR;
    opts.storageDir = storage_.string();
    opts.nowMs = 1'800'000'000'000;
    // Stores left open by an earlier test are closed before the runtime is pointed at a new
    // storage folder.
    mg::SettingsStore::closeAll();
    mg::prepareRuntime(opts);
    mg::Automation::instance().reset();
    mg::Globals::instance().reset();
    mg::openSoundDevice(false);
    mg::DebugLog::instance().setEcho(false);
    registerGameClasses();
    mg::loadClipLibrary();

    auto text = mg::Files::read(mg::Files::instance().installPath(kDefaultDocument));
    // A fatal failure here ends SetUp and skips the test body, though TearDown still runs.
    ASSERT_TRUE(text);
    session_ = std::make_unique<FakeSession>(*text);
    auto game = mg::Library::instance().create<GameController>(GameController::kClassName);
    ASSERT_TRUE(game);
    // A plain pointer for the tests' use; the shared one is handed to the stage below.
    game_ = game.get();
    // Has to come before loadData, or the controller would not hear of the load.
    session_->game = game_;
    mg::Runtime::instance().stage().addChild(game);
    SeenScene::session = nullptr;
    SeenScene::inits = 0;
    // Puts the recording scene under the chapter's id before Play can ask for it.
    game_->registerScene(kChapter, [] { return std::make_shared<SeenScene>(); });
    game_->setUp(session_.get());
    session_->loadData();
    tick();
  }
  void TearDown() override {
    mg::SoundDevice::instance().stopAll();
    // Runs while session_ is still alive, because the fixture's members are destroyed after
    // TearDown.
    mg::Runtime::instance().reset();
    mg::SettingsStore::closeAll();
    mg::DebugLog::instance().setEcho(true);
  }
  static void tick(int n = 1) { mg::Runtime::instance().runTicks(n); }
  static void runFor(double ms) { mg::Runtime::instance().runFor(ms); }
  std::string shownName(int slot) const {
    mg::Node* mc = game_->container_reff ? game_->container_reff->child("txt_mc" + std::to_string(slot)) : nullptr;
    auto* t = mc ? dynamic_cast<mg::Text*>(mc->child("txt")) : nullptr;
    return t ? t->text() : "<none>";
  }

  mgtest::TempFolder storage_;
  std::unique_ptr<FakeSession> session_;
  GameController* game_ = nullptr;
};

TEST_F(SessionSeamTest, PlayAndBackGoThroughTheSession) {
  // The loaded document names its new player after the session's slot, and saves the name.
  EXPECT_EQ(attrText(game_->infoNode, "playerName"), "Player 1");
  EXPECT_EQ(shownName(1), "Player 1");
  // The count so far is a baseline: later checks ask only that it grew, not how many saves a step
  // makes.
  int saves = session_->saves;
  EXPECT_GE(saves, 1);

  // Only the number changes here and no load follows, so the event below shows that Play asks the
  // session for its current slot.
  session_->setCurrentUserNr(3);
  session_->sounds[kChapter] = {"arrow_butt"};
  game_->onClickButtPlay();
  runFor(800);  // the Play wait, and the scene's init 5 ms after it is built
  ASSERT_EQ(SeenScene::inits, 1);
  EXPECT_EQ(SeenScene::session, session_.get()) << "the scene is made with the session";
  EXPECT_FALSE(game_->gamePaused);
  // Calling back() on an empty vector is undefined, so the test stops here if nothing was logged.
  ASSERT_FALSE(session_->events.empty());
  EXPECT_EQ(session_->events.back(), "Start playing user=3");
  EXPECT_GT(session_->saves, saves) << "building the scene saves its label";

  saves = session_->saves;
  game_->pauseGame();
  EXPECT_TRUE(game_->gamePaused);
  EXPECT_GT(session_->saves, saves) << "going back to the start screen saves";
}

TEST_F(SessionSeamTest, TheSlotArrowsTurnTheSessionsSlotAroundAndLoadIt) {
  struct Case {
    int from;
    bool right;
    int to;
  };
  // The four slots form a ring: right from 4 gives 1, and left from 1 gives 4.
  const Case cases[] = {{1, true, 2}, {4, true, 1}, {1, false, 4}, {3, false, 2}};
  for (const auto& c : cases) {
    session_->setCurrentUserNr(c.from);
    session_->loadedSlots.clear();
    if (c.right) game_->nextSlot();
    else game_->previousSlot();
    EXPECT_EQ(session_->currentUserNr(), c.to) << c.from << (c.right ? " right" : " left");
    // Exactly one load, for the slot arrived at. The positive number also shows that new data was
    // not asked for.
    EXPECT_EQ(session_->loadedSlots, std::vector<int>{c.to}) << c.from << (c.right ? " right" : " left");
    EXPECT_TRUE(game_->newPlay);
  }
}

TEST_F(SessionSeamTest, TheExitFormsYesLeavesThroughTheSession) {
  game_->showExitForm();
  tick();
  // Showing the form must not leave by itself; only the Yes does.
  EXPECT_EQ(session_->exits, 0);
  game_->onClickExitYes();
  EXPECT_EQ(session_->exits, 1);
}

}  // namespace
}  // namespace mossglen
