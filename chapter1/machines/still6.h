// The crane location: the stump to its right, the karate beetle to its left, the tree above.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still6 : public Location {
 public:
  static constexpr const char* kClassName = "still6";
  Still6();
};

}  // namespace mossglen
