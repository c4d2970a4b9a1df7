// The sign that the window of a timed tap is open: a clip (a pulsing ring, a "stone coming"
// badge) that a place puts over what must be tapped, or where something will come from, and that
// shows exactly while the window's test says so. It asks the test on every tick; it takes no taps,
// so the tap reaches what lies under it; it goes with the place that holds it.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/clip.h"
#include "platform/geometry.h"

namespace mossglen {

class WindowCue : public mg::Clip {
 public:
  // Where the sign goes (the holder's coordinates) while the window is open; nothing while shut.
  using Spot = std::function<std::optional<mg::Point>()>;

  // Adds the cue `name`, a clip of class `cls`, on top of `holder`, unless the holder has it
  // already (a place arms its taps again on every rest). Returns the cue.
  static WindowCue* attach(mg::Node& holder, const std::string& name, const std::string& cls, Spot spot);
  // The centre of a node's box in the holder's coordinates, when it is there and shown.
  static std::optional<mg::Point> centreIn(const mg::Node& holder, const mg::Node* target);

  void follow();

 private:
  Spot spot_;
};

}  // namespace mossglen
