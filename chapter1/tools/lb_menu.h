// The inventory bar `lb_menu` at the bottom of the chapter: the held items (apple, gear, up to two
// flags, key) sit on a panel that slides up (open) and down (closed); an item dragged out of it
// is dropped on a target of the shown location. The counts live in the save document.
#pragma once
#include <algorithm>
#include <array>
#include <string>

#include "chapter1/frame/chapter_bars.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace mossglen {

class LayerMain;

class LbMenu : public InventoryBar {
 public:
  static constexpr const char* kClassName = "lb_menu";
  LbMenu();

  mg::TweenPtr menuTween;      // slides lb_menu_inner
  mg::TweenPtr menuItemTween;  // fades the dragged item in
  mg::NodeRef drag_item;       // the slot being dragged

  // Cuts the counts back to range, lays the held items out from x 150 (gaps of 20, y 6) and
  // drops the new item's slot in; with nothing held the bar and its button are hidden.
  void buildMenu(const std::string& newItem = "") override;
  void addItem(const std::string& item) override;
  void removeItem(const std::string& item) override;
  // Opens the bar, unless nothing is held.
  void lbMenuShow() override;
  void lbMenuHide() override;
  void lbMenuTogle(bool withSound = false) override;
  bool callOperation(const std::string& name) override;

  // Press handlers: on a slot (starts the drag), on the button, the panel or, while open, the chapter.
  void mousePress(mg::Event& e);
  void lb_menu_butt_Press(mg::Event& e);
  // The drop: answers through the avatar and puts the item back in its slot.
  void mouseRelease();

  mg::Node* inner() const { return child("lb_menu_inner"); }
  mg::Node* slot(const std::string& name) const;
  // The item name ("menu_apple" ...) of a slot, or "".
  static std::string objName(const std::string& slotName);

 private:
  struct SlotPlace {
    double initX = 0, initY = 0;
    mg::TweenPtr showTween;  // the item dropping into its place
  };
  bool holdsAnything() const;
  void slideTo(double y, double seconds, mg::Ease ease);
  void itemUp(mg::NodeRef item);
  void animateItemShow(mg::Node* slot, const std::string& newItem, const std::string& slotItem);
  void setMouseListener();
  void answer(const char* message);
  bool dropOnTarget(mg::Node& item, const std::string& name);
  SlotPlace& placeOf(const std::string& slotName);
  LayerMain* layerMain() const;

  std::array<SlotPlace, 5> places_{};
  mg::TimerId rootListenTimer_ = 0, itemUpTimer_ = 0;
  bool itemWentUp_ = false;  // the dragged item's fade-in has begun
};

}  // namespace mossglen
