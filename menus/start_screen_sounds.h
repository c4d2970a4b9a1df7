// The start screen's sound scene: an invisible scene that loads the start screen's three sounds
// and fades the start-screen loop in.
#pragma once
#include "menus/scene.h"

namespace mossglen {

class StartScreenSounds : public Scene {
 public:
  static constexpr const char* kClassName = "start_screen_sounds";
  void init() override;
  void soundsLoaded() override;
};

// What "1_intro" builds while the chapter's own scene class is not registered: the scene
// contract with a meadow and a back button.
class PlaceholderScene : public Scene {
 public:
  static constexpr const char* kClassName = "scene_placeholder";
  PlaceholderScene();
  void init() override;
  void soundsLoaded() override;
  void onBack();
};

}  // namespace mossglen
