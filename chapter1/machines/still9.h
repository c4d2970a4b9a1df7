// The catapult location, the far left end of the row: the karate beetle to its right.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still9 : public Location {
 public:
  static constexpr const char* kClassName = "still9";
  Still9();
};

}  // namespace mossglen
