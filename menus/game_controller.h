// The game controller `main`: shows the start screen or the current scene, builds scenes into
// game_container and tears them down, pauses and resumes play, follows the loading of a save
// document and the switching of player slots, owns the sound manager, and runs the start screen.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "menus/scene.h"
#include "platform/clip.h"
#include "platform/runtime.h"
#include "sound/sound_manager.h"

namespace mossglen {

class Session;
class SettingsMenu;

class GameController : public mg::Clip {
 public:
  static constexpr const char* kClassName = "game_controller";
  static constexpr const char* kStartScreenSounds = "start_screen_sounds";

  GameController();
  ~GameController() override;

  Session* mainReff = nullptr;  // the application, through the session
  mg::NodeRef loadedContent;  // the current scene
  Scene* currentSceneMc() const { return loadedContent.as<Scene>(); }
  pugi::xml_node infoNode;
  pugi::xml_node currentSceneNode;
  bool newPlay = true;
  bool gamePaused = true;
  mg::TimerId playGameTimeout = 0;
  // Going to the background while Play waits: the chapter does not start behind the player's
  // back, and the Play panel goes.
  void cancelPendingPlay();
  std::string desiredPlayerName;

  // The sound manager (made on first use).
  SoundManager& sounds();

  // The set-up, run by the application root on its first frame after its own steps.
  void setUp(Session* session);

  // Builds the scene of the table for this id at the location label goTo.
  void loadScene(const std::string& sceneId, const std::string& goTo = "still");
  // The scene element of the loaded document with this sceneID, or none.
  pugi::xml_node getSceneNode(const std::string& sceneId) const;
  // Back to the start screen: saves, stops effect sounds, ends the scene.
  void pauseGame();
  // Has the start screen rasterised ahead (in the window), for a pause about to come.
  void prepareStartScreenAhead();
  // To the scene, building it from the save document when newPlay is set.
  void playGame();
  void setWhenDataLoading();
  void setWhenDataLoaded();
  // Slot switching: newPlay, the slot with wrap-around, loadData.
  void nextSlot();
  void previousSlot();

  // The scene table: scene id -> a new scene. Unknown ids build the start screen's sound scene.
  using SceneFactory = std::function<std::shared_ptr<Scene>()>;
  void registerScene(const std::string& sceneId, SceneFactory make);
  std::shared_ptr<Scene> createScene(const std::string& sceneId) const;

  // Moves the start screen's corner buttons to the visible corners of a screen stageHeight
  // pixels high; the application root calls it after each fit.
  void fitStartScreen(double stageHeight);
  // Shows or hides the start screen's notice that saves fail.
  void showSaveTrouble(bool failing);

  // Children.
  mg::Node* startScreen() const { return child("start_screen"); }
  SettingsMenu* settingsMenu() const;
  mg::Node* gameContainer() const { return child("game_container"); }

  // ---- The start screen and the dialog panel (start_screen_handlers.cpp) ----
  // The player carousel: queues a move to slot nr (sliding by dir) and runs the next move.
  void setMenuName(std::optional<int> nr = std::nullopt, int dir = 0);
  // A click ring at the pointer and the click sound.
  void clickFx();
  void showExitForm();

  void onClickButtPlay();
  void onClickPlayerRight();
  void onClickPlayerLeft();
  void onClickMusic();
  void onClickSound();
  void onClickInfo();
  void onClickPlayerSettings();
  void onClickChapter2();
  void onClickCheckbox();
  void onClickPlayerOK();
  void onClickPlayerCancel();
  void onClickInfoClose();
  void onClickExitYes();
  void onClickExitNo();

  // Carousel state.
  struct MenuMove {
    int nr;
    int dir;
  };
  mg::NodeRef container_reff;
  double txt_w = 0;
  std::deque<MenuMove> dir_arr;
  bool menuPlaying = false;

 private:
  void setUpCarousel();
  void registerStartScreenHandlers();
  void formatIcons(bool soundOn, bool musicOn);
  mg::Node* startScreenChild(const char* name) const;
  mg::Node* page(const char* name) const;  // a control of the dialog panel's page clip
  void showName(int slot, const std::string& name);

  std::unique_ptr<SoundManager> soundManager_;
  std::map<std::string, SceneFactory> sceneTable_;
  // The id of the scene that Play builds (the chapter for an id the game does not have).
  std::string sceneToPlay() const;
  // Has the renderer rasterise the drawings of the scene Play builds, during the Play wait.
  void prepareSceneAhead();
  // Where the corner buttons stand on the 1080 x 640 canvas, taken at the first fit.
  std::map<std::string, double> pinnedDesignY_;
  // The document that infoNode and currentSceneNode point into, kept alive with them.
  std::shared_ptr<pugi::xml_document> nodesDocument_;
};

}  // namespace mossglen
