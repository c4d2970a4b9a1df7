#include "chapter1/tools/lb_menu.h"

#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/chapter_sounds.h"
#include "sound/sound_manager.h"

namespace mossglen {

namespace {
constexpr double kOpenY = 0, kClosedY = 100;  // the panel's y: open, and slid below the screen
}

LbMenu::LbMenu() {
  script(1, [this] {
    menuVisible = false;
    if (auto* panel = inner()) panel->y = kClosedY;
  });
}

void LbMenu::buildMenu(const std::string&) {
  // The bar has no item slots yet: there is nothing to lay out.
}

void LbMenu::slideTo(double y, double seconds, mg::Ease ease) {
  mg::Node* panel = inner();
  if (!panel) return;
  if (menuTween) menuTween->kill();
  menuTween = mg::Runtime::instance().tweens().to(panel, seconds, {{mg::Prop::Y, y}}, {.ease = ease});
}

void LbMenu::lbMenuShow() {
  slideTo(kOpenY, 0.3, mg::ease::expoOut);
  menuVisible = true;
}

void LbMenu::lbMenuHide() {
  slideTo(kClosedY, 0.2, mg::ease::sineInOut);
  menuVisible = false;
}

void LbMenu::lbMenuTogle(bool withSound) {
  if (withSound)
    if (auto* root = ChapterRoot::of(this)) playSound(root->sounds(), Snd::lb_click, 1, false);
  if (menuVisible) lbMenuHide();
  else lbMenuShow();
}

bool LbMenu::callOperation(const std::string& name) {
  if (name != "lbMenuTogle") return false;
  lbMenuTogle();
  return true;
}

}  // namespace mossglen
