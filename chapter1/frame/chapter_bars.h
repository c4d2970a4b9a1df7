// What the chapter frame asks of its two bars: the inventory bar `lb_menu` at the bottom and the
// hint bar `top_menu` at the top with its hints dialog `hb`. Their own classes implement these.
#pragma once
#include <string>

#include "menus/scene.h"
#include "platform/clip.h"
#include "platform/runtime.h"

namespace mossglen {

// The inventory bar. The Menu key calls its "lbMenuTogle" by name.
class InventoryBar : public mg::Clip, public NamedOperations {
 public:
  bool menuVisible = false;  // the bar is open (or opening)
  // The avatar that answers drops (the one made last: the avatar of the location shown).
  mg::NodeRef lb_reff;
  // An item is being dragged out of the bar; the tick in which the last such drag ended. A release
  // that ends an item drag must not also fire the navigation arrow under the finger.
  bool itemDragging = false;
  long itemDragEndTick = -1;
  bool releaseEndsItemDrag() const {
    return itemDragging || itemDragEndTick == mg::Runtime::instance().tickCount();
  }
  // One more, or one fewer, of a held item ("menu_apple", "menu_gear", "menu_flag", "menu_key").
  virtual void addItem(const std::string& item) = 0;
  virtual void removeItem(const std::string& item) = 0;
  // Brings the bar in line with the held items; newItem's slot arrives animated.
  virtual void buildMenu(const std::string& newItem = "") = 0;
  virtual void lbMenuShow() = 0;
  virtual void lbMenuHide() = 0;
  // Opens the bar when closed, closes it when open; withSound adds the click sound.
  virtual void lbMenuTogle(bool withSound = false) = 0;
};

// The hints dialog inside the hint bar.
class HintsDialog : public mg::Clip {
 public:
  bool dialogVisible = false;  // true from opening until hideHB
  virtual void hideHB() = 0;
};

// The hint bar.
class HintBar : public mg::Clip {
 public:
  virtual void init() = 0;
  // Recomputes the hint point; the touch gate calls it on every change.
  virtual void update_hint() = 0;
  HintsDialog* hb() const { return childAs<HintsDialog>("hb"); }
};

}  // namespace mossglen
