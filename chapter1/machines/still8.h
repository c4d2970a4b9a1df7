// The karate beetle location: the crane to its right, the catapult to its left.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still8 : public Location {
 public:
  static constexpr const char* kClassName = "still8";
  Still8();
};

}  // namespace mossglen
