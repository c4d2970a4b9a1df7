// What the inventory asks of a flag panel's board (the tree cabinet's `box`, the catapult's
// `lenta`): after a flag is dropped into a hole, the board shows it fading in.
#pragma once
#include <string>

namespace mossglen {

class FlagBoard {
 public:
  virtual ~FlagBoard() = default;
  // Brings the flags in line with the save document; `which` ("1", "2", "3", "p1", "p2") fades in.
  virtual void formatBox(const std::string& which = "") = 0;
};

}  // namespace mossglen
