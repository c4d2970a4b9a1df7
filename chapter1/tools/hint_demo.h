// The hint hand `hint_demo` under the hint bar: after the second hint of a point is revealed and
// the dialog closes (or when the dialog's "Show me again" is tapped), a big hand shows in the
// place what the point needs next: it taps what to tap, drags from the bag to where the item
// goes, taps in time with the moment of a timed tap, or points at the arrow that leads to the
// place of the next step. It follows the player through the point, place after place, while the
// player does what it shows; the player's first tap elsewhere ends it, and so does the point's
// milestone. Each action writes "Hint demo: tap PATH", "Hint demo: drag PATH TO-PATH" or "Hint
// demo: point PATH" as the hand does it. What to show comes from hintDemoPlan.
#pragma once
#include <string>
#include <vector>

#include "chapter1/tools/hint_demo_plan.h"
#include "platform/node.h"

namespace mg {
struct Event;
}

namespace mossglen {

class HintDemo : public mg::Node {
 public:
  static constexpr const char* kName = "hint_demo";
  HintDemo();

  // Starts showing the current point from its first step (again, if it was showing).
  void play();
  void stop();
  bool playing() const { return active_; }

  // What the current place shows, read from the chapter (also for the idle nudge).
  DemoView view() const;
  // The node of an automation path of the plan (`@loc/...`, `@menu/...`, `@top/...`).
  mg::Node* resolve(const std::string& path) const;
  // The current hint point, 16 without a chapter.
  int point() const;
  // Whether the place rests, so that its taps reach it.
  bool resting(const DemoView& v) const;
  // Whether a timed step's moment has come.
  bool momentCome(Moment m) const;

 private:
  enum class Phase { Waiting, Glide, Hover, Act, Pause, Rest };

  void tick();
  void onPress(mg::Event& e);
  void replan(const DemoView& v);
  void startStep(size_t i);
  void act();
  void place(mg::Point tip, double angle, double press, double alpha);
  mg::Point targetPoint(const std::string& path) const;
  mg::Point fromDesign(mg::Point p) const;
  mg::Point startPoint(const DemoStep& s) const;
  void dropCarried();
  double pointingAngle(mg::Point tip) const;
  std::string viewKey(const DemoView& v) const;
  void hideHand();

  bool active_ = false;
  int point_ = 0;
  std::vector<DemoStep> plan_;
  size_t step_ = 0;
  Phase phase_ = Phase::Waiting;
  double phaseMs_ = 0;       // time in the phase
  double sinceActMs_ = 1e9;  // time since the hand's last action
  double idleMs_ = 0;        // time with nothing to show
  int shows_ = 0;            // times the same plan was shown through without a change
  std::string key_, planKey_;
  int stableTicks_ = 0;
  mg::Point from_{540, 560}, tip_{540, 560};
  double angle_ = 40;
  double glideAlpha_ = 0;  // the hand's alpha when its glide began
  double gap_ = 0;  // how far short of the target's middle the fingertip rests
};

}  // namespace mossglen
