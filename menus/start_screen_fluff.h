// Dandelion fluff drifting over a home box: the steering rule as plain functions, and the start
// screen's fluff layer with its 20 particles.
#pragma once
#include <functional>

#include "platform/clip.h"

namespace mossglen {

// Where fluff stays: outside the box a particle swings back towards the home point.
struct FluffBox {
  double left, top, right, bottom;
  double homeX, homeY;
};
inline constexpr FluffBox kStartScreenFluffBox{200, 150, 880, 550, 540, 300};

// One particle: position, heading h in degrees, turn side b, wander side s, speed v per tick.
struct FluffState {
  double x = 0, y = 0;
  double h = 0;
  int b = 1;
  int s = 1;
  double v = 1;
  int ticks = 0;
};
inline constexpr int kFluffReplanTicks = 36 * 5;

using FluffRandom = std::function<double()>;  // uniform in [0, 1)

// A particle's first frame: heading, turn side, wander side, tick count, then one re-plan.
void fluffStart(FluffState& st, const FluffRandom& random);
// Every other side of the wander now and then: with probability one half, s = -s.
void fluffReplan(FluffState& st, const FluffRandom& random);
// One tick: steer (home outside the box, wander inside), move, and re-plan every 180 ticks.
void fluffStep(FluffState& st, const FluffBox& box, const FluffRandom& random);

// The fluff layer: ignores input, makes 20 particles "p0" ... "p19" on its first frame.
class PukeliaiStartScreen : public mg::Clip {
 public:
  static constexpr const char* kClassName = "pukeliai_start_screen";
  static constexpr int kParticles = 20;
  PukeliaiStartScreen();
  // Particles move only while the layer's home (the start screen) is visible.
  bool homeVisible() const;
  FluffBox box = kStartScreenFluffBox;
};

// One particle; its inner clip `pukelis_in` is what moves.
class PukelisStartScreen : public mg::Clip {
 public:
  static constexpr const char* kClassName = "pukelis_start_screen";
  static constexpr const char* kInnerClass = "pukelis_in";
  PukelisStartScreen();
  // The inner clip, made on first use so that it can be placed before the particle's first frame.
  mg::Node* inner();
  const FluffState& state() const { return state_; }

  void onTick();

 private:
  FluffState state_;
  mg::NodeRef inner_;
};

}  // namespace mossglen
