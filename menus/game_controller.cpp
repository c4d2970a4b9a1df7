#include "menus/game_controller.h"

#include "app/save_document.h"
#include "app/session.h"
#include "menus/settings_menu.h"
#include "menus/start_screen_layout.h"
#include "menus/start_screen_sounds.h"
#include "platform/debug_log.h"
#include "platform/globals.h"
#include "platform/library.h"
#include "platform/text.h"

namespace mossglen {

namespace {
constexpr double kSceneInitMs = 5;
constexpr double kHideAfterPlayMs = 200;
constexpr const char* kChapterScene = "1_intro";
constexpr const char* kChapterClass = "scene1_intro";

void setIdleMode(mg::IdleMode m) {
  if (auto& hook = mg::Runtime::instance().hooks().setIdleMode) hook(m);
}

template <class T>
std::shared_ptr<Scene> sceneOfClass(const char* className) {
  auto& lib = mg::Library::instance();
  if (lib.hasClass(className))
    if (auto s = std::dynamic_pointer_cast<Scene>(lib.createClip(className))) return s;
  return std::make_shared<T>();
}
}  // namespace

GameController::GameController() {
  registerScene(kChapterScene, [] {
    // The chapter's own scene once its class is registered; until then a scene that only
    // fulfils the contract.
    auto& lib = mg::Library::instance();
    if (lib.hasClass(kChapterClass))
      if (auto s = std::dynamic_pointer_cast<Scene>(lib.createClip(kChapterClass))) return s;
    return sceneOfClass<PlaceholderScene>(PlaceholderScene::kClassName);
  });
  registerScene(kStartScreenSounds, [] { return sceneOfClass<StartScreenSounds>(StartScreenSounds::kClassName); });
}

GameController::~GameController() = default;

SoundManager& GameController::sounds() {
  if (!soundManager_) soundManager_ = std::make_unique<SoundManager>();
  return *soundManager_;
}

SettingsMenu* GameController::settingsMenu() const { return childAs<SettingsMenu>("settings_menu"); }

void GameController::registerScene(const std::string& sceneId, SceneFactory make) {
  sceneTable_[sceneId] = std::move(make);
}

std::shared_ptr<Scene> GameController::createScene(const std::string& sceneId) const {
  auto it = sceneTable_.find(sceneId);
  if (it == sceneTable_.end()) it = sceneTable_.find(kStartScreenSounds);
  std::shared_ptr<Scene> scene = it != sceneTable_.end() ? it->second() : nullptr;
  return scene ? scene : std::make_shared<StartScreenSounds>();
}

void GameController::setUp(Session* session) {
  // 1.
  mainReff = session;
  newPlay = true;
  gamePaused = true;
  desiredPlayerName = "";
  // 2.
  if (mg::Node* play = startScreenChild("butt_play")) listenOn(play, mg::ev::Click, this, &GameController::onClickButtPlay);
  else mg::debugLog("start_screen has no butt_play");
  // 3.
  setUpCarousel();
  // 4.
  registerStartScreenHandlers();
  // 5.
  pauseGame();
  // 6.
  SoundManager& s = sounds();
  mg::NodeRef self(this);
  s.onFormatIcons = [this, self](bool soundOn, bool musicOn) {
    if (self) formatIcons(soundOn, musicOn);
  };
  s.onAllLoaded = [this, self] {
    if (!self) return;
    if (Scene* scene = currentSceneMc()) scene->soundsLoaded();
  };
  s.setUp();
}

void GameController::fitStartScreen(double stageHeight) {
  VisibleRows rows = visibleRows(scaleY, stageHeight);
  for (const PinnedControl& pin : kPinnedControls) {
    mg::Node* n = startScreenChild(pin.name);
    if (!n) continue;
    auto [it, first] = pinnedDesignY_.try_emplace(pin.name, n->y);
    n->y = pinnedY(it->second, pin.edge, rows);
  }
}

void GameController::showSaveTrouble(bool failing) {
  for (const char* name : {"save_notice", "txt_save_notice"})
    if (mg::Node* n = startScreenChild(name)) n->visible = failing;
}

void GameController::loadScene(const std::string& sceneId, const std::string& goTo) {
  // 1.
  if (sceneId != kStartScreenSounds) {
    currentSceneNode = getSceneNode(sceneId);
    if (!currentSceneNode && sceneId == kChapterScene && infoNode) {
      // A document without the chapter's element would drop every step of progress made.
      pugi::xml_node data = infoNode.parent();
      pugi::xml_node scenes = data.child("scenes") ? data.child("scenes") : data.append_child("scenes");
      currentSceneNode = scenes.append_child("scene");
      setAttr(currentSceneNode, "sceneID", sceneId);
      setAttr(currentSceneNode, "sceneURL", std::string("data/scene") + sceneId + ".clip");
      mg::debugLog(std::string("the document has no scene \"") + sceneId + "\"; added");
    }
    setAttr(infoNode, "currentScene", sceneId);
    setAttr(infoNode, "goTo", goTo);
    if (mainReff) mainReff->saveDataFast();
  }
  // 2.
  if (mg::Node* old = loadedContent.get()) mg::Globals::instance().removeDisplayObject(old);
  loadedContent = mg::NodeRef();
  // 3., 4.
  std::shared_ptr<Scene> scene = createScene(sceneId);
  scene->loaderReff = this;
  scene->loaderMainReff = mainReff;
  scene->goTo = goTo;
  // 5.
  mg::Node* container = gameContainer();
  if (!container) {
    mg::debugLog("main has no game_container");
    return;
  }
  loadedContent = scene.get();
  container->addChild(scene);
  // 6.
  Scene* s = scene.get();
  mg::Runtime::instance().setTimeout(kSceneInitMs, s->handle(), [s] { s->init(); });
}

pugi::xml_node GameController::getSceneNode(const std::string& sceneId) const {
  if (!mainReff || !mainReff->currentUserDataXML()) return {};
  return sceneElement(*mainReff->currentUserDataXML(), sceneId);
}

void GameController::pauseGame() {
  // 1.
  gamePaused = true;
  // 2.
  if (mg::Node* c = gameContainer()) c->visible = false;
  if (mg::Node* ss = startScreen()) {
    ss->visible = true;
    ss->alpha = 1;
  }
  // 3.
  if (mainReff) mainReff->saveDataFast();
  // 4.
  sounds().stopNotBgSounds();
  // 5.
  newPlay = true;
  // 6.
  loadScene(kStartScreenSounds);
  // 7.
  setIdleMode(mg::IdleMode::Normal);
}

void GameController::prepareStartScreenAhead() {
  auto& prepare = mg::Runtime::instance().hooks().prepareDrawings;
  mg::Node* ss = startScreen();
  if (prepare && ss) prepare(*ss, ss->stageMatrix());
}

std::string GameController::sceneToPlay() const {
  std::string sceneId = attrText(infoNode, "currentScene");
  return sceneId == kStartScreenSounds || !sceneTable_.count(sceneId) ? kChapterScene : sceneId;
}

void GameController::prepareSceneAhead() {
  auto& prepare = mg::Runtime::instance().hooks().prepareClip;
  mg::Node* container = gameContainer();
  if (!prepare || !container || sceneToPlay() != kChapterScene) return;
  // The scene goes into the container at its origin; its layers show the saved place's label.
  prepare(kChapterClass, container->stageMatrix(), attrText(infoNode, "goTo"), false, {});
}

void GameController::playGame() {
  // 1.
  if (mainReff) mainReff->logEvent("Start playing", {{"user", std::to_string(mainReff->currentUserNr())}});
  // 2.
  if (newPlay) {
    std::string sceneId = sceneToPlay();
    if (sceneId != attrText(infoNode, "currentScene")) {
      // A slot naming a scene the game does not have would play a black screen to the start
      // screen's music; the chapter is the one scene there is, and its id is saved back.
      mg::debugLog("currentScene \"" + attrText(infoNode, "currentScene") + "\" is no scene of the game; playing \"" +
                   kChapterScene + "\"");
    }
    loadScene(sceneId, attrText(infoNode, "goTo"));
    newPlay = false;
  }
  // 3.
  gamePaused = false;
  // 4.
  if (mg::Node* c = gameContainer()) c->visible = true;
  if (mg::Node* ss = startScreen()) ss->visible = false;
  // 5. The Play panel stays on screen until these hide it, without its fade. When play has
  // already been left again (Back within the 200 ms), the start screen stays: hiding it would
  // leave a black screen with no way back. The blank Play panel goes all the same (a page
  // opened since then stays), or the next Back would only hide it.
  auto& rt = mg::Runtime::instance();
  rt.setTimeout(kHideAfterPlayMs, handle(), [this] {
    if (mg::Node* ss = startScreen(); ss && !gamePaused) ss->visible = false;
  });
  rt.setTimeout(kHideAfterPlayMs, handle(), [this] {
    SettingsMenu* panel = settingsMenu();
    if (!panel) return;
    mg::Clip* page = panel->inner();
    if (!gamePaused || (page && page->currentFrame() == 1)) panel->visible = false;
  });
  // 6.
  setIdleMode(mg::IdleMode::KeepAwake);
}

void GameController::cancelPendingPlay() {
  if (!mg::Runtime::instance().timerPending(playGameTimeout)) return;
  mg::Runtime::instance().clearTimeout(playGameTimeout);
  playGameTimeout = 0;
  if (SettingsMenu* panel = settingsMenu()) panel->hide();
}

void GameController::setWhenDataLoading() {
  for (const char* name : {"butt_play", "butt_player_settings"})
    if (mg::Node* b = startScreenChild(name)) b->mouseEnabled = false;
}

void GameController::setWhenDataLoaded() {
  if (!mainReff || !mainReff->currentUserDataXML()) return;
  // 1. A new document replaces the old one: the scene handle moves to the new document too,
  // always, even for a scene without an id; a handle left in the old document would point into
  // freed memory once that document goes.
  const bool hadScene = bool(currentSceneNode);
  std::string sceneId = hadScene ? attrText(currentSceneNode, "sceneID") : "";
  nodesDocument_ = mainReff->currentUserDataXML();
  infoNode = infoElement(*nodesDocument_);
  currentSceneNode = hadScene ? getSceneNode(sceneId) : pugi::xml_node();
  // 2.
  for (const char* name : {"butt_play", "butt_player_settings"})
    if (mg::Node* b = startScreenChild(name)) b->mouseEnabled = true;
  // 3.
  std::string name = attrText(infoNode, "playerName");
  // 4.
  if (!desiredPlayerName.empty()) {
    name = desiredPlayerName;
    setAttr(infoNode, "playerName", name);
    mainReff->saveDataFast();
    desiredPlayerName = "";
  } else if (name.empty()) {
    name = "Player " + std::to_string(mainReff->currentUserNr());
    setAttr(infoNode, "playerName", name);
    mainReff->saveDataFast();
  }
  // 5.
  showName(mainReff->currentUserNr(), name);
}

void GameController::showName(int slot, const std::string& name) {
  mg::Node* container = container_reff.get();
  mg::Node* mc = container ? container->child("txt_mc" + std::to_string(slot)) : nullptr;
  if (auto* t = mc ? dynamic_cast<mg::Text*>(mc->child("txt")) : nullptr) t->setRuns({{name, true}});
}

void GameController::nextSlot() {
  newPlay = true;
  mainReff->setCurrentUserNr(mainReff->currentUserNr() % kSlots + 1);
  mainReff->loadData();
}

void GameController::previousSlot() {
  newPlay = true;
  mainReff->setCurrentUserNr(mainReff->currentUserNr() > 1 ? mainReff->currentUserNr() - 1 : kSlots);
  mainReff->loadData();
}

}  // namespace mossglen
