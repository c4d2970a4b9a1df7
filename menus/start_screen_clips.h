// Small clips of the start screen: the slot arrows, the switch icons and the click ring.
#pragma once
#include "platform/clip.h"
#include "platform/tap_ring.h"

namespace mossglen {

// The arrow beside the player's name (the left one is the same clip mirrored).
class StartScreenButtRight : public mg::Clip {
 public:
  static constexpr const char* kClassName = "start_screen_butt_right";
  StartScreenButtRight();
};

// The icon on a sound switch: frame 1 on, frame 2 off; the sound manager sets it.
class SwitchIcon : public mg::Clip {
 public:
  static constexpr const char* kSoundClass = "icon_sound_c";
  static constexpr const char* kMusicClass = "icon_music_c";
  SwitchIcon();
};

// The ring that a tap leaves behind; it ignores input and stops on its last frame.
class ClickButtAnim2 : public mg::Clip {
 public:
  static constexpr const char* kClassName = "click_butt_anim2";
  static constexpr int kLastFrame = 40;
  ClickButtAnim2();
  // How a tap shows it, on the start screen and in the chapter alike: twice its size, for two
  // seconds.
  static mg::TapRing tap() { return {.className = kClassName, .scale = 2, .seconds = 2}; }
};

}  // namespace mossglen
