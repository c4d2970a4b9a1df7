// The chapter scene of chapter 1 ("1_intro"): names the chapter's sounds, starts the chapter at
// the saved location once they are loaded, lays the two bars out against the real screen, and
// answers the Back key about open dialogs. Its one child `main` is the chapter root.
#pragma once
#include <pugixml.hpp>

#include "menus/scene.h"

namespace mossglen {

class ChapterRoot;
class OpenPanel;
class SoundManager;

class Scene1Intro : public Scene {
 public:
  static constexpr const char* kClassName = "scene1_intro";
  Scene1Intro();

  void init() override;
  void soundsLoaded() override;
  // Shows the chapter at the saved location and lays out the bars.
  void startScene();
  bool openedDialogs() override;
  void closeOpenedDialogs() override;
  void progressChanged(const std::string& name) override;

  ChapterRoot* chapterRoot() const;
  // What the chapter reaches through the game controller; null or empty without one.
  SoundManager* sounds() const;
  pugi::xml_node infoNode() const;
  pugi::xml_node sceneNode() const;
  void pauseGame();
  // The Back button is down: the start screen it will show is rasterised meanwhile.
  void prepareToPause();

 private:
  // The board open over the shown place (a flag panel), or null.
  OpenPanel* shownPanel();
};

}  // namespace mossglen
