/*
 * Frame scripts set how each clip meets the mouse: the arrow takes clicks, the icon and the ring
 * do not, and only the ring plays on.
 */
#include "menus/start_screen_clips.h"

namespace mossglen {

StartScreenButtRight::StartScreenButtRight() {
  script(1, [this] {
    mouseEnabled = true;
    mouseChildren = false;
    buttonMode = true;
    stop();
  });
}

SwitchIcon::SwitchIcon() {
  script(1, [this] {
    mouseEnabled = false;
    mouseChildren = false;
    stop();
  });
}

ClickButtAnim2::ClickButtAnim2() {
  script(1, [this] {
    mouseEnabled = false;
    mouseChildren = false;
  });
  script(kLastFrame, [this] { stop(); });
}

}  // namespace mossglen
