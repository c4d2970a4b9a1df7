/*
 * Both scenes hide themselves and request their sounds in init(), then act in soundsLoaded(): one
 * starts the background loop, the other becomes visible. The placeholder's back button leads to
 * pauseGame().
 */
#include "menus/start_screen_sounds.h"

#include "menus/game_controller.h"

namespace mossglen {

void StartScreenSounds::init() {
  visible = false;
  if (loaderReff) loaderReff->sounds().loadSounds({"start_screen_loop", "arrow_butt", "click_out"});
}

void StartScreenSounds::soundsLoaded() {
  // The scene itself stays invisible; only its loop starts.
  if (loaderReff) loaderReff->sounds().playBgSound({"start_screen_loop"}, 1);
}

PlaceholderScene::PlaceholderScene() {
  script(1, [this] {
    if (mg::Node* back = child("butt_back")) listenOn(back, mg::ev::Click, this, &PlaceholderScene::onBack);
  });
}

void PlaceholderScene::init() {
  visible = false;
  if (loaderReff) loaderReff->sounds().loadSounds({});
}

void PlaceholderScene::soundsLoaded() { visible = true; }

void PlaceholderScene::onBack() {
  if (loaderReff) loaderReff->pauseGame();
}

}  // namespace mossglen
