// The hints dialog `hb` of the hint bar: a dimmed backdrop, a board whose height follows its
// content, the title of the current hint point, the hints revealed so far, and a footer that
// offers the next hint or says why none can be had. Opening and closing are staggered tweens.
#pragma once
#include <string>

#include "chapter1/frame/chapter_bars.h"
#include "platform/tween.h"

namespace mossglen {

class TopMenu;

class HintsBox : public HintsDialog {
 public:
  static constexpr const char* kClassName = "hints_box";
  HintsBox();

  std::string hTitle = "-";
  std::string hint1 = "-", hint2 = "-";  // each with its "Hint: " prefix
  bool hintVisible1 = false, hintVisible2 = false;
  // The hint hand plays when the dialog closes: after the second hint was revealed, or after
  // "Show me again" (which spends nothing).
  bool demoOnClose = false;
  double bg_y = 0;  // the board's resting y

  // The texts of the current point (the hint bar sets them when the point changes).
  void setTexts(const std::string& title, const std::string& first, const std::string& second);
  void showHB();
  void hideHB() override;
  // Lays the content out for the current texts, marks and allowance.
  void constructHB();
  // The entrances "start", "hint1", "hint2", "footer" and the exit "finish", after delay seconds.
  void animateHB(const std::string& kind, double delay);
  // Replaces the footer's text (the hint bar's count-down).
  void setDescription(const std::string& text);
  void hintBtnClick();
  void exitClick();

  // The board's scale on this screen: below 1 only when the tallest content of the current
  // point would not fit between the bar and the bottom of the screen.
  double fitScale() const { return fit_; }
  // The board's full height in design units for an inner height.
  static double boardHeight(double innerHeight);

 private:
  TopMenu* bar() const;
  mg::Node* content() const { return child("hb_content"); }
  mg::Node* part(const char* name) const;
  void setInnerHeight(double h);
  void enterSideways(mg::Node* n, mg::TweenPtr& slot, double delay);
  void enterFromBelow(mg::Node* n, mg::TweenPtr& slot, double delay);
  void footer(double delay);
  double restX() const;
  void place();

  double fit_ = 1;
  double innerHeight_ = 0;
  double titleX_ = 0, hint1X_ = 0, hint2X_ = 0;
  double lineY_ = 0, descriptionY_ = 0, buttonY_ = 0;
  mg::TweenPtr bgAnimTween, panelTween, bgInTween;
  mg::TweenPtr txt_titleTween, txt_hint1Tween, txt_hint2Tween, lineTween, txt_descriptionTween, btnTween;
};

// The backdrop's opening animation: still until a frame tween moves it.
class HintsBoxBgAnim : public mg::Clip {
 public:
  static constexpr const char* kClassName = "hints_box_bg_anim";
  HintsBoxBgAnim() {
    script(1, [this] { stop(); });
  }
};

// The class of the dialog's button clip (it behaves as the dialog panel's text buttons).
inline constexpr const char* kHintButtonClass = "hint_button";

}  // namespace mossglen
