// The flight film "still2" after the opening: the ladybug flies on high over the meadow and hands
// over to the meadow film "still3".
#pragma once

#include "chapter1/frame/film_clip.h"

namespace mossglen {

class Still2 : public FilmClip {
 public:
  static constexpr const char* kClassName = "still2";
  Still2();
};

}  // namespace mossglen
