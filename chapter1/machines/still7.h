// The tree location, above the crane location: the tree cabinet whose flag the flag ant reads, the
// crane's upper part with its gear ants, and the key film that unlocks the cabinet's door.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still7 : public Location {
 public:
  static constexpr const char* kClassName = "still7";
  Still7();
};

// Registers the location and its key film.
void registerStill7();

}  // namespace mossglen
