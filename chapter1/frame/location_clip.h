// Location clips of layer_main: a stopped clip whose labelled frames are the location's states
// (at rest on "still", flights out and in, item frames). Created at frame 1, at rest.
#pragma once

#include "platform/clip.h"

namespace mossglen {

class LocationClip : public mg::Clip {
 public:
  LocationClip();
};

}  // namespace mossglen
