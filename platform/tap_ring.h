// The ring a tap leaves behind: a library clip put down on a layer where the player tapped,
// growing and fading if asked, and taken away after its time. The start screen and the chapter
// both show their rings with it.
#pragma once
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/node.h"

namespace mg {

struct TapRing {
  std::string className;          // the ring's clip class
  double scale = 1;               // its scale when it appears
  double rotation = 0;            // degrees
  double seconds = 2;             // how long it stays
  std::optional<double> growTo;   // the scale it grows to while it fades out; none: it stays as it is
};

// Puts the ring on `layer` at `at` (the layer's coordinates) and removes it after ring.seconds
// (or with the layer). Returns the ring.
NodeRef showTapRing(Node& layer, Point at, const TapRing& ring);

}  // namespace mg
