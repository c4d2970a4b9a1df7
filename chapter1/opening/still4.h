// The lady ladybug's location: the meadow film toward the basket to its right, the stump to its left.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still4 : public Location {
 public:
  static constexpr const char* kClassName = "still4";
  Still4();
};

}  // namespace mossglen
