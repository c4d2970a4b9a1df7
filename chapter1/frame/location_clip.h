// Location clips of layer_main: a stopped clip whose labelled frames are the location's states
// (at rest on "still", flights out and in, item frames). Created at frame 1, at rest.
#pragma once

#include "chapter1/frame/chapter_clip.h"

namespace mossglen {

class LocationClip : public ChapterClip {
 public:
  LocationClip();
};

}  // namespace mossglen
