// The lady ladybug's location `still4`: the lady sits on her tall dandelion among four others. Three
// stories are its films: the intro (grow the rightmost dandelion into the ladybug's path, and she
// bumps into it, sees the lady and falls in love), the apple (the lady wants a pineapple instead)
// and the chase (the lady's dandelion raised in time stops the stag beetle).
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still4 : public Location {
 public:
  static constexpr const char* kClassName = "still4";
  Still4();

 protected:
  void onStill() override;
};

// Registers the location and its films, butterfly and touch blocker.
void registerStill4();

}  // namespace mossglen
