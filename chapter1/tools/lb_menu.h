// The inventory bar `lb_menu` at the bottom of the chapter: a panel that slides up (open) and
// down (closed). The Menu key toggles it by name.
#pragma once
#include <string>

#include "chapter1/frame/chapter_bars.h"
#include "platform/tween.h"

namespace mossglen {

class LbMenu : public InventoryBar {
 public:
  static constexpr const char* kClassName = "lb_menu";
  LbMenu();

  mg::TweenPtr menuTween;  // slides lb_menu_inner

  void buildMenu(const std::string& newItem = "") override;
  void lbMenuShow() override;
  void lbMenuHide() override;
  void lbMenuTogle(bool withSound = false) override;
  bool callOperation(const std::string& name) override;

  mg::Node* inner() const { return child("lb_menu_inner"); }

 private:
  void slideTo(double y, double seconds, mg::Ease ease);
};

}  // namespace mossglen
