// The crane location: the stump to its right, the karate beetle to its left, the tree above.
// The crane hangs where the tree's flag ant last sent it; the gear on its hook is taken here.
#pragma once
#include <string>

#include "chapter1/tools/location.h"

namespace mossglen {

class Still6 : public Location {
 public:
  static constexpr const char* kClassName = "still6";
  Still6();
  // Settles the avatar over 0.5 s, then jumps this location to `label` and stops there (a
  // pending jump is replaced).
  void settleThenShow(const std::string& label);

 private:
  mg::TimerId timeout_ = 0;
};

// The gear film: the ladybug flies to the hook, takes the gear and flies off right with it.
class TakeGear : public ChapterClip {
 public:
  static constexpr const char* kClassName = "take_gear";
  TakeGear();

 private:
  void takeGear();
  void flyIn();
  std::string flyOut_;
};

}  // namespace mossglen
