#include "app/application_root.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/app_settings.h"
#include "app/progress.h"
#include "menus/game_controller.h"
#include "menus/parental_gate.h"
#include "menus/scene.h"
#include "menus/settings_menu.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/globals.h"
#include "platform/install_files.h"
#include "platform/runtime.h"
#include "services/engagement.h"

namespace mossglen {

namespace {
constexpr double kInitDelayMs = 600;
constexpr double kProbeMs = 3000;
// A measured rate this far below the configured one lowers the render quality.
constexpr int kProbeTolerance = 6;
// At the end the analytics queue is sent, waiting at most this long (real time) for the answer.
constexpr double kExitFlushMs = 2000;

// Rounds to the nearest integer, halves up (-0.5 goes to 0).
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// An info counter: missing or not a number reads as 0; a corrupted huge one is cut to the range
// of an int.
int wholeNumber(const std::string& text) {
  double v = looseNumber(text);
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(std::trunc(v), double(std::numeric_limits<int>::min()),
                                     double(std::numeric_limits<int>::max())));
}
}  // namespace

ApplicationRoot::ApplicationRoot()
    : engagement_(std::make_unique<Engagement>(*this)),
      saveWriter_(std::make_unique<SaveWriter>([this](bool ok, const std::string& why) { saveOutcome(ok, why); })) {
  script(1, [this] { startUp(); });
}

// However the game ends, what analytics still hold is sent (or stays queued for the next run).
// The saves still queued are written before the writer stops.
ApplicationRoot::~ApplicationRoot() {
  flushAnalytics();
  saveWriter_.reset();
}

GameController* ApplicationRoot::main() const { return childAs<GameController>("main"); }

mg::SettingsStore& ApplicationRoot::store() const { return mg::SettingsStore::open(kStoreName); }

std::string ApplicationRoot::slotPath(int slot) { return mg::Files::instance().storagePath(slotFileName(slot)); }

void ApplicationRoot::startUp() {
  auto& rt = mg::Runtime::instance();
  const auto& settings = AppSettings::instance();
  // 1.
  currentUserNr_ = 1;
  dataIsLoaded_ = false;
  FPS_ = 0;
  FPS_count_ = 0;
  // 2. The last slot, when the store holds a usable one.
  auto& st = store();
  if (st.has("currentUserNr")) {
    auto stored = st.getNumber("currentUserNr");
    if (auto slot = stored ? validSlot(*stored) : std::nullopt) {
      currentUserNr_ = *slot;
    } else {
      mg::debugLog("store currentUserNr \"" + st.getText("currentUserNr").value_or("") +
                   "\" is not a slot 1 to 4; starting with slot 1");
    }
  }
  // 3.
  analytics_ = mg::Services::instance().createAnalytics(settings.get("analytics_endpoint"));
  analytics_->startSession(settings.get("analytics_key"));
  // 4. The stage is already top-left aligned and unscaled here: the root does all the fitting.
  GameController* game = main();
  // 5.
  if (game)
    if (mg::Node* guide = game->child("layers_guide")) guide->visible = false;
  // 6. Only a phone sends the activation events that the game follows. The exit is followed
  // everywhere: closing the window, a SIGTERM or SIGINT and `app exit` all arrive as it, and
  // play in progress must not be lost to any of them.
  if (rt.device().cpuArchitecture == "ARM") {
    rt.app().addEventListener(mg::ev::Activate, this, &ApplicationRoot::onActivate);
    rt.app().addEventListener(mg::ev::Deactivate, this, &ApplicationRoot::onDeactivate);
  }
  rt.app().addEventListener(mg::ev::Exiting, this, &ApplicationRoot::onExit);
  // 7.
  rt.app().addEventListener(mg::ev::KeyDown, this, &ApplicationRoot::onKey);
  // Progress since Play is saved as it is made, so that a crash loses little of it.
  addEventListener(mg::ev::EnterFrame, this, &ApplicationRoot::watchProgress);
  // 8.
  menuFunctionTarget_ = mg::NodeRef();
  menuFunctionName_ = "lbMenuTogle";
  // 9.
  adverts_ = mg::Services::instance().createAdverts();
  // 10.
  if (rt.device().supportsLocalNotifications) {
    notificationManager_ = mg::Services::instance().createNotifications();
    notificationManager_->addEventListener(mg::NotificationClient::ActionEvent, this,
                                          &ApplicationRoot::onNotificationAction);
  }
  // 11.
  reminderDelays_.first = 1000.0 * 60 * 30;
  reminderDelays_.second = 24.0 * 1000 * 60 * 60;
  reminderDelays_.third = 14.0 * 24 * 1000 * 60 * 60;
  // 12.
  if (!rt.device().isDebugger) {
    PushSetUp made = engagement_->setUpPush();
    uniqueID_ = std::move(made.uniqueID);
    webLoader_ = std::move(made.webLoader);
    pushClient_ = std::move(made.pushClient);
  }
  // 13.
  if (game) game->visible = false;
  // 14.
  rt.setTimeout(kInitDelayMs, handle(), [this] { init(); });
  // The game controller's own set-up follows on the same frame; it relies on the current slot.
  if (game) game->setUp(this);
  else mg::debugLog("application_root has no main");
  prepareStartScreen();
}

void ApplicationRoot::prepareStartScreen() {
  auto& prepare = mg::Runtime::instance().hooks().prepareDrawings;
  GameController* game = main();
  mg::Node* guide = game ? game->child("layers_guide") : nullptr;
  mg::Point stage = mg::Runtime::instance().stageSize();
  if (!prepare || !guide || stage.x <= 0 || stage.y <= 0) return;
  mg::Rect g = guide->bounds(game);
  if (g.w <= 0 || g.h <= 0) return;
  // The fit formatStage will make (only the scale matters for the rasters).
  double s = stage.x / g.w;
  mg::Matrix fit = mg::Matrix::fromPose(roundHalfUp(stage.x / 2 - g.w * s / 2), roundHalfUp(stage.y / 2 - g.h * s / 2),
                                        game->rotation, s, s, game->pivotX, game->pivotY);
  prepare(*game, stageMatrix() * fit);
}

void ApplicationRoot::onNotificationAction() {
  // Acting on a reminder only opens the app.
}

void ApplicationRoot::init() {
  formatStage();
  if (GameController* game = main()) game->visible = true;
  loadData();
  setQuality();
}

void ApplicationRoot::formatStage() {
  GameController* game = main();
  mg::Node* guide = game ? game->child("layers_guide") : nullptr;
  if (!guide) {
    mg::debugLog("formatStage: no layers_guide in main");
    return;
  }
  mg::Point stage = mg::Runtime::instance().stageSize();
  if (stage.x <= 0 || stage.y <= 0) return;  // a window minimised to nothing: keep the last fit
  w_ = stage.x;
  h_ = stage.y;
  mg::Rect g = guide->bounds(game);
  if (g.w <= 0 || g.h <= 0) {
    mg::debugLog("formatStage: layers_guide has no size");
    return;
  }
  double s = w_ / g.w;
  game->scaleX = game->scaleY = s;
  game->x = roundHalfUp(w_ / 2 - g.w * s / 2);
  game->y = roundHalfUp(h_ / 2 - g.h * s / 2);
  game->fitStartScreen(h_);
}

void ApplicationRoot::setQuality() {
  // The window counts the frames it really drew against real time: its ticks keep their pace
  // by catching up, so counting them would always give the configured rate. Headless counts
  // ticks against its own clock.
  auto& hooks = mg::Runtime::instance().hooks();
  probeFrames_.reset();
  if (hooks.framesDrawn && hooks.realMs) probeFrames_ = ProbeStart{hooks.framesDrawn(), hooks.realMs()};
  addEventListener(mg::ev::EnterFrame, this, &ApplicationRoot::onFrameCounted);
  mg::Runtime::instance().setTimeout(kProbeMs, handle(), [this] { onTimer(); });
}

void ApplicationRoot::onFrameCounted() { ++FPS_count_; }

void ApplicationRoot::onTimer() {
  auto& rt = mg::Runtime::instance();
  FPS_ = static_cast<int>(std::lround(FPS_count_ / 3.0));
  auto& hooks = rt.hooks();
  if (probeFrames_ && hooks.framesDrawn && hooks.realMs) {
    double seconds = (hooks.realMs() - probeFrames_->realMs) / 1000;
    if (seconds > 0) FPS_ = static_cast<int>(std::lround(double(hooks.framesDrawn() - probeFrames_->frames) / seconds));
  }
  FPS_count_ = 0;
  if (FPS_ < rt.frameRate() - kProbeTolerance) {
    mg::debugLog("frame rate " + std::to_string(FPS_) + ": render quality low");
    if (rt.hooks().setQuality) rt.hooks().setQuality(mg::RenderQuality::Low);
  }
  removeEventListener(mg::ev::EnterFrame, this, &ApplicationRoot::onFrameCounted);
}

void ApplicationRoot::onActivate() {
  engagement_->adsRule();
  if (GameController* game = main()) game->sounds().unPauseSounds();
  engagement_->resetLocalNotifications();
  engagement_->setRemoteNotifications();
  loadData();
}

void ApplicationRoot::onDeactivate() {
  GameController* game = main();
  if (game) game->cancelPendingPlay();
  if (game) game->pauseGame();
  if (game) game->sounds().pauseSoundsDelayed();
  saveDataFast();
  engagement_->setLocalNotifications();
  mg::Globals::requestCollection();
}

// The one place the app passes on its way out, whatever ends it; anything that must reach
// storage or a service before the end belongs here.
void ApplicationRoot::onExit() {
  // The progress since Play is in memory only: one synchronous save, as going to the
  // background makes. On the start screen the document was saved when it was entered.
  GameController* game = main();
  saveWriter_->drain();
  if (game && !game->gamePaused) saveDataFast();
  if (analytics_ && mg::Runtime::instance().device().cpuArchitecture == "ARM") analytics_->endSession();
  flushAnalytics();
}

void ApplicationRoot::flushAnalytics() {
  if (!analytics_ || analyticsFlushed_) return;
  analyticsFlushed_ = true;
  analytics_->flush(kExitFlushMs);
}

void ApplicationRoot::onKey(mg::Event& e) {
  if (e.key != mg::Key::Back && e.key != mg::Key::Menu && e.key != mg::Key::Search) return;
  e.preventDefault();
  GameController* game = main();
  if (!game) return;
  if (e.key == mg::Key::Back) {
    if (!game->gamePaused) {
      // The parental gate that a link of the chapter (the ending's closing text) showed over
      // play is closed first, as a dialog is.
      SettingsMenu* panel = game->settingsMenu();
      ParentalGate* gate = panel ? panel->gate() : nullptr;
      if (gate && gate->isOpen()) {
        gate->close();
        panel->hide();
        return;
      }
      Scene* scene = game->currentSceneMc();
      if (scene && scene->openedDialogs()) scene->closeOpenedDialogs();
      else game->pauseGame();
      return;
    }
    SettingsMenu* panel = game->settingsMenu();
    if (!panel) return;
    mg::Clip* inner = panel->inner();
    // A panel on its way out (just after "No") counts as closed: the next Back asks again.
    bool open = panel->visible && !panel->hiding();
    if (open && !(inner && inner->currentLabel() == "exit")) panel->hide();
    else if (!open) game->showExitForm();
    else exitApp();
  } else if (e.key == mg::Key::Menu) {
    if (auto* target = dynamic_cast<NamedOperations*>(menuFunctionTarget_.get()))
      if (!target->callOperation(menuFunctionName_)) mg::debugLog("Menu: no operation " + menuFunctionName_);
  }
}

void ApplicationRoot::setSceneSounds(const std::string& sceneId, std::vector<std::string> sounds) {
  sceneSounds_[sceneId] = std::move(sounds);
}

const std::vector<std::string>* ApplicationRoot::sceneSounds(const std::string& sceneId) const {
  auto it = sceneSounds_.find(sceneId);
  return it == sceneSounds_.end() ? nullptr : &it->second;
}

void ApplicationRoot::exitApp() { mg::Runtime::instance().exitApp(); }

void ApplicationRoot::loadData(bool newData) {
  GameController* game = main();
  // 1.
  store().set("currentUserNr", static_cast<double>(currentUserNr_));
  // 2., 3.
  if (game) game->setWhenDataLoading();
  dataIsLoaded_ = false;
  // Any load still on its way is overtaken by this one, even when this one finds no file.
  std::uint64_t load = ++latestLoad_;
  // 4.
  std::string path = slotPath(currentUserNr_);
  // The default document is a file of the install, read through its reader; a slot's is storage.
  const bool fromInstall = newData || !mg::Files::exists(path);
  if (fromInstall) path = mg::Files::instance().installPath(kDefaultDocument);
  // 5.
  if (fromInstall ? !mg::InstallIndex::of(mg::Files::instance().installDir()).has(kDefaultDocument)
                  : !mg::Files::exists(path)) {
    mg::debugLog("file not exist");
    loadStopped();
    return;
  }
  // 6. Only the latest load counts: an earlier one that completes later is dropped.
  mg::WeakHandle self = handle();
  auto done = [this, self, load, newData, path](std::optional<std::string> text) {
    if (self.alive()) completeLoad(load, newData, path, std::move(text));
  };
  if (fromInstall) mg::readInstallFileAsync(path, std::move(done));
  else mg::Files::readAsync(path, std::move(done));
}

void ApplicationRoot::completeLoad(std::uint64_t load, bool newData, const std::string& path,
                                   std::optional<std::string> text) {
  if (load != latestLoad_) {
    mg::debugLog("load of " + path + " overtaken by a later load; dropped");
    return;
  }
  if (!text) {
    mg::debugLog("cannot read " + path);
    loadStopped();
    return;
  }
  ParsedDocument parsed = parseSaveDocument(*text);
  if (parsed.doc) {
    applyDocument(std::move(parsed.doc), newData);
    return;
  }
  std::string defaultPath = mg::Files::instance().installPath(kDefaultDocument);
  if (path == defaultPath) {
    mg::debugLog("default document " + path + " unreadable: " + parsed.error);
    loadStopped();
    return;
  }
  // A slot file that cannot be read is kept for inspection, and the slot starts afresh. When it
  // cannot be moved aside the slot stays unloaded, so that no save overwrites it.
  std::string aside = keepBrokenAside(path);
  if (aside.empty()) {
    mg::debugLog("save document " + path + " unreadable (" + parsed.error +
                 ") and cannot be moved aside; the slot stays unloaded");
    loadStopped();
    return;
  }
  mg::debugLog("save document " + path + " unreadable (" + parsed.error + "); kept as " + aside +
               ", loading the default document");
  auto fallback = mg::readInstallFile(defaultPath);
  if (!fallback) {
    mg::debugLog("file not exist");
    loadStopped();
    return;
  }
  ParsedDocument def = parseSaveDocument(*fallback);
  if (!def.doc) {
    mg::debugLog("default document " + defaultPath + " unreadable: " + def.error);
    loadStopped();
    return;
  }
  applyDocument(std::move(def.doc), newData);
}

void ApplicationRoot::loadStopped() {
  // A name typed for a restart belongs to the document that load was to bring; left pending it
  // would rename the next slot that loads.
  GameController* game = main();
  if (game && !game->desiredPlayerName.empty()) {
    mg::debugLog("load stopped: the name \"" + game->desiredPlayerName + "\" is not applied");
    game->desiredPlayerName.clear();
  }
}

void ApplicationRoot::applyDocument(SaveDocument doc, bool newData) {
  currentUserDataXML_ = std::move(doc);
  dataIsLoaded_ = true;
  if (GameController* game = main()) game->setWhenDataLoaded();
  pugi::xml_node info = infoElement(*currentUserDataXML_);
  savedMarks_ = progressMarks();
  hintsUpdated_ = wholeNumber(attrText(info, "hintsUpdated"));
  hintID_ = wholeNumber(attrText(info, "hintID"));
  if (hintID_ == 0) hintID_ = 1;
  engagement_->workOutReturnData(newData);
}

void ApplicationRoot::saveDataFast() {
  if (!dataIsLoaded_ || !currentUserDataXML_) return;
  savedMarks_ = progressMarks();
  saveWriter_->writeNow(slotPath(currentUserNr_), saveDocumentText(*currentUserDataXML_));
}

void ApplicationRoot::saveDataSoon() {
  if (!dataIsLoaded_ || !currentUserDataXML_) return;
  savedMarks_ = progressMarks();
  saveWriter_->writeLater(slotPath(currentUserNr_), saveDocumentText(*currentUserDataXML_));
}

std::string ApplicationRoot::progressMarks() const {
  std::string marks;
  if (!currentUserDataXML_) return marks;
  pugi::xml_node info = infoElement(*currentUserDataXML_);
  marks = attrText(info, "goTo");
  // The milestones of the scene the slot plays, read from the document itself, so that entering
  // the scene changes nothing here.
  Progress chapter(sceneElement(*currentUserDataXML_, attrText(info, "currentScene")));
  for (Attr m : kMilestones) {
    marks += ' ';
    marks += chapter.text(m);
  }
  return marks;
}

void ApplicationRoot::watchProgress() {
  if (!dataIsLoaded_ || !currentUserDataXML_) return;
  if (progressMarks() != savedMarks_) saveDataSoon();
}

void ApplicationRoot::saveOutcome(bool ok, const std::string& why) {
  if (!ok) mg::debugLog("Saving failed: the progress is kept in memory only until a save succeeds (" + why + ")");
  else if (saveFailing_) mg::debugLog("Saving works again");
  if (saveFailing_ == !ok) return;
  saveFailing_ = !ok;
  if (GameController* game = main()) game->showSaveTrouble(saveFailing_);
}

void ApplicationRoot::logEvent(const std::string& name, const mg::ServiceParams& params) {
  mg::debugLog("logEvent " + name);
  if (analytics_) analytics_->logEvent(name, params);
}

}  // namespace mossglen
