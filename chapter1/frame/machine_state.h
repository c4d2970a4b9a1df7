// The machines' saved state as the areas below the machines read it: the flags on the catapult's
// board, the crane's frame for a saved position and the crane's saved load. The stump (basket)
// waits for the bananas and the hint hand (tools) reads where the machines stand; the machines'
// own rules (chapter1/machines/machine_rules.h) build on these.
#pragma once

namespace mossglen::machines {

// The catapult panel's holes, each true when a flag stands in it.
struct PanelFlags {
  bool d1 = false, d2 = false, d3 = false;  // direction holes 1, 2, 3
  bool p1 = false, p2 = false;              // power holes p1, p2
};

// The crane's frame for a saved position: 1 hangs low (frame 200), 2 half-way (55), 3 high (1).
// Anything else shows frame 1.
constexpr int craneFrameFor(int position) {
  switch (position) {
    case 1: return 200;
    case 2: return 55;
    case 3: return 1;
  }
  return 1;
}

// The saved load: 0 or missing counts as 1 (the bananas); values beyond 1..5 count as 1 too.
constexpr int cargoOf(int saved) { return saved >= 1 && saved <= 5 ? saved : 1; }

}  // namespace mossglen::machines
