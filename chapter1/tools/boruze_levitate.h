// The ladybug avatar `boruze_levitate` of every location: hovers in place, flies out to an exit
// point and in from an entry point (leaning into the flight), hands over to the next location or
// frame at a flight's end, and opens the inventory when tapped. Its pose clip `lb` holds the
// poses and the speech bubble `say`.
#pragma once
#include <optional>
#include <string>

#include "chapter1/frame/chapter_clip.h"
#include "platform/tween.h"

namespace mossglen {

class LbSay;
class InventoryBar;

// What a flight does when it ends: jump `mcReff` to `targetFrame`, or with `newScene` hand over
// to the location label `targetFrame` of layer_main, tearing `toRemove` down.
struct HandOver {
  mg::NodeRef mcReff;
  std::string targetFrame;
  mg::NodeRef toRemove;
  bool newScene = false;
};

class BoruzeLevitate : public ChapterClip {
 public:
  static constexpr const char* kClassName = "boruze_levitate";
  BoruzeLevitate();

  double baseX = 0, baseY = 0;  // the resting place; every fly-in ends here
  bool isLevitating = false;
  double xDelta = 40, yDelta = 40;  // hover ranges
  double xPos = 1, yPos = 1;        // flipped on every hover leg
  mg::TweenPtr levitateTween;       // acts on the pose clip
  mg::TweenPtr goTween;             // the current flight, acting on the avatar
  double speed = 350;
  double oldX = 0;
  double rot = 0;           // the last tilt factor, 0..1
  double rotStrength = 30;  // the current flight's largest lean in degrees
  mg::NodeRef lb_menu_reff;  // the inventory

  // The hover: endless legs of the pose clip around the avatar; stopLevitate settles it at rest.
  void levitate();
  void stopLevitate(double seconds = 1);
  void levitateTweenNext();

  // Flights. A new flight ends the one still running, without its hand-over.
  void goOut(double x, double y, std::optional<HandOver> record = std::nullopt);
  void goIn(double x, double y, std::optional<HandOver> record = std::nullopt);
  void goTo(double x, double y);
  void onFinish(const std::optional<HandOver>& record);

  // The tap on `butt`: toggles the inventory with its click sound and shows the click ring.
  void lbClick();

  mg::Clip* lb() const { return childAs<mg::Clip>("lb"); }
  mg::Node* butt() const { return child("butt"); }
  LbSay* sayBubble() const;
  // Says a message through the pose clip's bubble (see LbSay::say).
  void say(const std::string& message = "", double delay = 0, double duration = 1.8, bool noSound = false);
  double flightSeconds() const { return flightSeconds_; }

 private:
  void firstFrame();
  enum class Lean { Out, In, Glide };
  void fly(double toX, double toY, double seconds, double delay, mg::Ease ease, Lean lean,
           std::optional<HandOver> record);
  void onStep(Lean lean);
  double flightSeconds_ = 0;
};

}  // namespace mossglen
