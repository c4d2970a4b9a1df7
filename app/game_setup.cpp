/*
 * Creates the application's root node and lets the automation interface inspect and change the
 * running game. createApplication() depends on its order: services and settings are ready before
 * the root is made, and the classes are registered before the library is asked to create one by
 * name. The automation handlers hold no pointer to the game. Those that need it look it up from
 * the automation root at every call, so they also cope with there being no game.
 */
#include "app/game_setup.h"

#include <cmath>
#include <sstream>

#include "app/app_settings.h"
#include "app/application_root.h"
#include "app/save_document.h"
#include "chapter1/frame/chapter_sounds.h"
#include "chapter1/register_chapter.h"
#include "menus/game_controller.h"
#include "menus/settings_menu.h"
#include "menus/parental_gate.h"
#include "menus/start_screen_clips.h"
#include "menus/start_screen_fluff.h"
#include "menus/start_screen_sounds.h"
#include "platform/automation.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/settings_store.h"

namespace mossglen {

namespace {

// Gives null both when there is no root and when the root is of another class, so callers test the
// result before using it.
ApplicationRoot* appRoot() {
  return dynamic_cast<ApplicationRoot*>(mg::Automation::instance().root());
}

GameController* controller() {
  ApplicationRoot* r = appRoot();
  return r ? r->main() : nullptr;
}

std::string numberAnswer(double v) {
  // Whole values below 1e15 in size are printed as integers, so 3.0 answers "3", while 0.25 goes
  // through the stream and answers "0.25". The size is tested before the cast because converting a
  // double that long long cannot hold is undefined.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  std::ostringstream o;
  o.precision(10);
  o << v;
  return o.str();
}

// Sets the error and returns the empty result together, so a handler can leave with a single
// return statement.
std::optional<std::string> noGame(std::string& error) {
  error = "the game is not running";
  return std::nullopt;
}

// The queries, shortcuts and commands that read and change the game's state.
void addAutomation() {
  // A query reports failure by filling error and returning nullopt; the set command instead
  // returns its outcome as text, either "ok" or a message starting with "error".
  auto& au = mg::Automation::instance();
  au.addShortcut("@scene", []() -> mg::Node* {
    GameController* g = controller();
    return g ? g->loadedContent.get() : nullptr;
  });
  au.addQuery("attr", [](const std::string& name, std::string& error) -> std::optional<std::string> {
    GameController* g = controller();
    if (!g) return noGame(error);
    if (name.empty()) {
      error = "attr needs a name";
      return std::nullopt;
    }
    // With no current scene node the 1_intro element of the document answers instead. The set
    // command makes the same choice, so a value written by "set attr" is read back here as long as
    // the current scene stays the same.
    pugi::xml_node scene = g->currentSceneNode ? g->currentSceneNode : g->getSceneNode("1_intro");
    if (!scene) {
      error = "no save document is loaded";
      return std::nullopt;
    }
    return attrText(scene, name.c_str());
  });
  au.addQuery("info", [](const std::string& name, std::string& error) -> std::optional<std::string> {
    GameController* g = controller();
    if (!g) return noGame(error);
    if (name.empty()) {
      error = "info needs a name";
      return std::nullopt;
    }
    if (!g->infoNode) {
      error = "no save document is loaded";
      return std::nullopt;
    }
    return attrText(g->infoNode, name.c_str());
  });
  au.addQuery("store", [](const std::string& key, std::string& error) -> std::optional<std::string> {
    if (key.empty()) {
      error = "store needs a key";
      return std::nullopt;
    }
    // Reads the settings store directly, so this query works without a running game. A missing key
    // answers with empty text and no error, which looks the same as a stored empty text.
    auto v = mg::SettingsStore::open(ApplicationRoot::kStoreName).get(key);
    if (!v) return std::string();
    if (auto* d = std::get_if<double>(&*v)) return numberAnswer(*d);
    return std::get<std::string>(*v);
  });
  au.addQuery("slot", [](const std::string&, std::string& error) -> std::optional<std::string> {
    ApplicationRoot* r = appRoot();
    if (!r) return noGame(error);
    return std::to_string(r->currentUserNr());
  });
  au.addQuery("paused", [](const std::string&, std::string& error) -> std::optional<std::string> {
    GameController* g = controller();
    if (!g) return noGame(error);
    return std::string(g->gamePaused ? "true" : "false");
  });
  au.addQuery("playing", [](const std::string& key, std::string& error) -> std::optional<std::string> {
    GameController* g = controller();
    if (!g) return noGame(error);
    return std::string(g->sounds().isPlaying(key) ? "true" : "false");
  });
  au.addQuery("sounds", [](const std::string&, std::string& error) -> std::optional<std::string> {
    GameController* g = controller();
    if (!g) return noGame(error);
    std::string out;
    for (auto& k : g->sounds().keysPlaying()) out += (out.empty() ? "" : " ") + k;
    return out;
  });
  au.addQuery("volume", [](const std::string& key, std::string& error) -> std::optional<std::string> {
    GameController* g = controller();
    if (!g) return noGame(error);
    auto v = g->sounds().effectiveVolume(key);
    if (!v) {
      error = "no sound " + key;
      return std::nullopt;
    }
    return numberAnswer(*v);
  });
  // set attr NAME VALUE / set info NAME VALUE: changes the loaded document in memory.
  au.addCommand("set", [](const std::vector<std::string>& w) -> std::string {
    if (w.size() < 2 || (w[1] != "attr" && w[1] != "info")) return "error set needs attr or info, a name and a value";
    if (w.size() < 4) return "error set " + w[1] + " needs a name and a value";
    GameController* g = controller();
    if (!g) return "error the game is not running";
    std::string value;
    // Joins the words from the fourth on with single spaces, so "set info goTo a b" stores "a b".
    for (size_t i = 3; i < w.size(); ++i) value += (i > 3 ? " " : "") + w[i];
    pugi::xml_node n = w[1] == "info" ? g->infoNode
                                      : (g->currentSceneNode ? g->currentSceneNode : g->getSceneNode("1_intro"));
    if (!n) return "error no save document is loaded";
    // A name that is not an XML name would make the slot file unreadable at the next load.
    if (!isXmlName(w[2])) return "error \"" + w[2] + "\" is not an attribute name (letters, digits, _ - .)";
    // The edit itself writes no file. ApplicationRoot::watchProgress() compares goTo and the
    // current scene's milestones at each frame and queues a save when one differs; a change to
    // another attribute waits for the next save.
    setAttr(n, w[2].c_str(), value);
    // The live scene is told only when the edited element is the one it plays. After the fallback
    // to 1_intro the current scene node is empty, so the comparison fails and nothing is notified.
    if (w[1] == "attr")
      if (Scene* scene = g->currentSceneMc(); scene && g->currentSceneNode == n) scene->progressChanged(w[2]);
    return "ok";
  });
}

}  // namespace

void registerGameClasses() {
  auto& lib = mg::Library::instance();
  lib.registerClass<ApplicationRoot>(ApplicationRoot::kClassName);
  lib.registerClass<GameController>(GameController::kClassName);
  lib.registerClass<SettingsMenu>(SettingsMenu::kClassName);
  lib.registerClass<MainSettingsMenu>(MainSettingsMenu::kClassName);
  lib.registerClass<ButtWhite>(ButtWhite::kClassName);
  lib.registerClass<CheckBox>(CheckBox::kClassName);
  lib.registerClass<ParentalGate>(ParentalGate::kClassName);
  lib.registerClass<StartScreenButtRight>(StartScreenButtRight::kClassName);
  // One class is registered under two library names, so both names create a SwitchIcon.
  lib.registerClass<SwitchIcon>(SwitchIcon::kSoundClass);
  lib.registerClass<SwitchIcon>(SwitchIcon::kMusicClass);
  lib.registerClass<ClickButtAnim2>(ClickButtAnim2::kClassName);
  lib.registerClass<PukeliaiStartScreen>(PukeliaiStartScreen::kClassName);
  lib.registerClass<PukelisStartScreen>(PukelisStartScreen::kClassName);
  lib.registerClass<StartScreenSounds>(StartScreenSounds::kClassName);
  lib.registerClass<PlaceholderScene>(PlaceholderScene::kClassName);
  registerChapterClasses();
}

mg::NodePtr createApplication(const mg::LaunchOptions& opts) {
  // Must come before the root starts up, since startUp() asks these services for its analytics,
  // advert and notification clients.
  mg::Services::instance().configure(opts.headless);
  // Reloading has to precede the overrides, because it discards the object they are written to. An
  // override with an unknown name is logged and skipped, and the launch goes on.
  AppSettings::reload();
  for (auto& [name, value] : opts.settings) AppSettings::override(name, value);
  registerGameClasses();
  mg::loadClipLibrary();
  addAutomation();
  mg::addNotificationQueries();
  auto root = mg::Library::instance().create<ApplicationRoot>(ApplicationRoot::kClassName);
  if (!root) return nullptr;
  root->name = "root";
  // The chapter's sounds decode during the Play wait.
  root->setSceneSounds("1_intro", chapterSounds());
  // A resized window is fitted again, as the phone fits its screen at start.
  mg::NodeRef ref(root.get());
  // The hook captures a NodeRef and checks what it yields at each resize, so a call that finds no
  // root does nothing.
  mg::Runtime::instance().hooks().onResize = [ref] {
    if (auto* r = ref.as<ApplicationRoot>()) r->formatStage();
  };
  return root;
}

}  // namespace mossglen
