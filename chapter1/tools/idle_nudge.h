// The idle nudge `idle_nudge` under the hint bar: after about 20 s at rest with no progress (no
// press, nothing changed in the place), the thing the current point needs next glows briefly
// where it is: the first target of the hint hand's plan (hintDemoPlan), at its moment for a timed
// tap. Once, then again after a longer pause, then not until the player does something. It is
// free: no hint is spent, and nothing shows while the hand or the dialog is shown.
#pragma once
#include <string>

#include "platform/node.h"

namespace mg {
struct Event;
}

namespace mossglen {

class HintDemo;

class IdleNudge : public mg::Node {
 public:
  static constexpr const char* kName = "idle_nudge";
  static constexpr double kFirstMs = 20000;   // at rest this long: the first glow
  static constexpr double kSecondMs = 45000;  // and this much longer: the second, the last
  IdleNudge();

  // Counts from now again (the player did something).
  void restart();
  double idleMs() const { return idleMs_; }

 private:
  void tick();
  void onPress(mg::Event& e);
  void glow(const std::string& path);
  HintDemo* demo() const;

  double idleMs_ = 0;
  int nudges_ = 0;  // glows since the player last did something
  std::string key_;
  bool listening_ = false;
  static constexpr int kEveryTicks = 6;
  int ticks_ = 0;
  double elapsedMs_ = 0;  // since the last look at the place
};

}  // namespace mossglen
