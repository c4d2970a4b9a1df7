// The tree cabinet location, above the crane location.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still7 : public Location {
 public:
  static constexpr const char* kClassName = "still7";
  Still7();
};

}  // namespace mossglen
