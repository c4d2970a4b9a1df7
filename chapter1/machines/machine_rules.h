// The machines' plain rules: how the catapult panel's flags aim the stone, which stone clip shows
// the stone, the stone's dandelion tests, how the flag ant reads the tree cabinet and sends the
// crane, where the crane hangs, which load follows which, the spare flag's return and the doors'
// range. The clips call these; tests table them.
#pragma once
#include <algorithm>

#include "chapter1/frame/machine_state.h"

namespace mossglen::machines {

// PanelFlags, the catapult board's flags, is in chapter1/frame/machine_state.h.

struct Aim {
  int direction;  // 1 the karate beetle, 2 the crane, 3 the stump
  int power;      // 1 weak, 2 strong
  bool operator==(const Aim&) const = default;
};

// The highest direction hole wins; no direction flag aims at 1. Only p2 makes the shot strong: a
// flag in p1 is the same as none.
constexpr Aim aimOf(const PanelFlags& f) {
  const int direction = f.d3 ? 3 : f.d2 ? 2 : 1;
  return {direction, f.p2 ? 2 : 1};
}

// The three stone clips, one per location a stone can reach.
enum class Stone { karate, crane, stump };  // still8_akmuo, still6_akmuo, still5_akmuo

// Each stone clip's own test at its "start" frame: together they give exactly one clip for every
// aim except the weak shot at the stump, which lands nowhere.
constexpr bool stoneComes(Stone s, const PanelFlags& f) {
  switch (s) {
    case Stone::karate: return !f.d2 && !f.d3;
    case Stone::crane: return f.d2 && !f.d3;
    case Stone::stump: return f.d3 && f.p2;
  }
  return false;
}

// The milliseconds between the shot and the stone's arrival: the further, the later.
constexpr int stoneDelayMs(Stone s) {
  switch (s) {
    case Stone::karate: return 1000;
    case Stone::crane: return 1300;
    case Stone::stump: return 1600;
  }
  return 0;
}

// The flight label the clip plays after its delay: "s1p1", "s1p2", "s2p1", "s2p2" or "s3p2".
constexpr const char* flightLabel(Stone s, const PanelFlags& f) {
  switch (s) {
    case Stone::karate: return f.p2 ? "s1p2" : "s1p1";
    case Stone::crane: return f.p2 ? "s2p2" : "s2p1";
    case Stone::stump: return "s3p2";
  }
  return "";
}

// The frame a visit's first wait starts on: 115 + random x 400, rounded; the wait runs to 552.
constexpr int firstWaitFrame(double random01) {
  return 115 + static_cast<int>(std::clamp(random01, 0.0, 1.0) * 400 + 0.5);
}

// The stone's dandelion tests, on the dandelion's shown frame (its height) at the frame of the
// check. The stops are 100, 290, 450 and 250; a dandelion still moving counts where it passes.
constexpr bool tallest(int h) { return h > 410; }              // met at the 450 stop
constexpr bool middle(int h) { return h > 250 && h < 390; }    // met at the 290 stop
constexpr bool lowest(int h) { return h < 230; }               // met at the 100 stop only
constexpr bool lowOrQuarter(int h) { return h < 260; }         // met at the 100 and 250 stops

// The crane stone's beetle test: the crane at position 2 (frame 55), the bananas on the hook, and
// the beetle not yet gone to the stump.
constexpr bool beetleInReach(int craneFrame, int cargoFrame, bool beetleAtStump) {
  return craneFrame == 55 && cargoFrame == 1 && !beetleAtStump;
}

// --- the crane -----------------------------------------------------------------------------

// craneFrameFor (the crane's frame for a saved position) and cargoOf (the saved load) are in
// chapter1/frame/machine_state.h.

// The load hung after `load`: 1, 2, 3, 4 (the gear), 1 ... until the gear is taken, then 1, 2, 3,
// 1 ...; the empty hook (5) is followed by the bananas.
constexpr int nextCargo(int load, bool gearTaken) {
  if (load >= 4 || (gearTaken && load == 3)) return 1;
  return load + 1;
}

// --- the flag ant ----------------------------------------------------------------------------

// The position a flag in the cabinet asks for: the highest hole holding a flag; 0 for none.
constexpr int wantedPosition(bool f1, bool f2, bool f3) { return f3 ? 3 : f2 ? 2 : f1 ? 1 : 0; }

// What the flag ant does at a check. `turn` +1 runs the gear ants forward (the hook rises toward
// position 3), -1 backward, 0 nothing moves; `write` is the position saved at once (0: none).
struct AntCommand {
  int turn;
  int write;
  bool operator==(const AntCommand&) const = default;
};

constexpr AntCommand antCommand(int current, bool f1, bool f2, bool f3) {
  const int wanted = wantedPosition(f1, f2, f3);
  if (wanted == 0) return {0, 0};
  return {wanted > current ? 1 : wanted < current ? -1 : 0, wanted};
}

// --- the tree cabinet ----------------------------------------------------------------------

// The flags counted when the tree location is entered: the inventory's and every hole's of both
// panels. Fewer than two means a flag was lost: the spare flag goes back behind the doors.
constexpr bool spareFlagBack(int flagsCounted) { return flagsCounted < 2; }

// The doors slide from x 237: 5 units while locked (they rattle), 148 once the key has opened them.
struct DoorRange {
  double from, to;
};
constexpr DoorRange doorRange(bool unlocked) { return {237, unlocked ? 385.0 : 242.0}; }
constexpr double clampDoors(double x, bool unlocked) {
  const auto r = doorRange(unlocked);
  return std::clamp(x, r.from, r.to);
}
// The doors knock when they have moved since the last tick and now rest at an end.
constexpr bool doorsKnock(double x, double previous, bool unlocked) {
  const auto r = doorRange(unlocked);
  return x != previous && (x == r.from || x == r.to);
}

}  // namespace mossglen::machines
