// The dialog panel `settings_menu`: a backdrop with its dimming layer, and the page clip `inner`
// with one page per labelled frame ("player", "info", "exit", "chapter2"; frame 1 is blank).
#pragma once
#include <string>

#include "platform/clip.h"
#include "platform/tween.h"

namespace mossglen {

class ParentalGate;

class SettingsMenu : public mg::Clip {
 public:
  static constexpr const char* kClassName = "settings_menu_c";
  SettingsMenu();

  double by = 0;  // the resting y of inner, taken on the first frame

  // Shows the panel: the backdrop fades in, the page rises into place. Mode "nobg": no dimming.
  void show(const std::string& mode = "");
  // Fades the page and then the backdrop out; the panel counts as visible until the end.
  // The parental gate goes with it.
  void hide();
  // Between hide() and the end of its fade: still on screen, but on its way out.
  bool hiding() const { return hiding_ && visible; }
  // Visible and not on its way out.
  bool shownSteadily() const { return visible && !hiding_; }

  mg::Clip* inner() const { return childAs<mg::Clip>("inner"); }
  mg::Node* backdrop() const { return child("bg"); }
  mg::Node* dimming() const;
  ParentalGate* gate() const;

 private:
  mg::TweenPtr bgTween_;
  mg::TweenPtr pageTween_;
  bool hiding_ = false;
};

// The page clip `inner`: each page's entry script sets the captions of its buttons and
// registers its links.
class MainSettingsMenu : public mg::Clip {
 public:
  static constexpr const char* kClassName = "main_settings_menu";
  MainSettingsMenu();

  void onInfoLink1();
  void onInfoLink2();
  void onInfoLink3();
  void onInfoLink4();
  void onChapter2Link();

 private:
  void caption(const char* button, const std::string& text, bool bold = false);
  template <class M>
  void link(const char* button, M member);
};

// The white text button: its label on "txt", pressed look on the frame labelled "press".
class ButtWhite : public mg::Clip {
 public:
  static constexpr const char* kClassName = "butt_white";
  ButtWhite();
  void onDown();
  void onUpOrOut();
};

// A check box: frame 1 unticked, frame 2 ticked.
class CheckBox : public mg::Clip {
 public:
  static constexpr const char* kClassName = "check_box";
  CheckBox();
  void toggle();
  bool ticked() const { return currentFrame() == 2; }
};

}  // namespace mossglen
