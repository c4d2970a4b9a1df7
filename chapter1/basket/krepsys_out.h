// The basket seen from outside (`krepsys_outside`, class `krepsys_out`): the ladybug flies over the
// rim into the basket or out of it, in four segments ("in" from frame 1, "out", "end", "end2").
#pragma once

#include "chapter1/frame/film_clip.h"

namespace mossglen {

class KrepsysOut : public FilmClip {
 public:
  static constexpr const char* kClassName = "krepsys_out";
  KrepsysOut();

 private:
  // Frame 118 of "in": a plain jump of layer_main to goNext, so that "lb_fly_out" sounds on into
  // the basket room; without goNext layer_main steps one frame on.
  void intoBasket();
};

}  // namespace mossglen
