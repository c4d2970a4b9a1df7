// The stump location: the lady ladybug's location to its right, the crane location to its left.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still5 : public Location {
 public:
  static constexpr const char* kClassName = "still5";
  Still5();
};

}  // namespace mossglen
