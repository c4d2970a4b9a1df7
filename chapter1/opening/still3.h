// The meadow flight film `pieva` (class `still3`): the ladybug flies over the meadow among four
// butterflies. Its four segments carry her from the opening to the lady, to and from the picnic
// basket, and through the ending; layer_main tells it where each segment hands over.
#pragma once

#include "chapter1/frame/film_clip.h"

namespace mossglen {

class Still3 : public FilmClip {
 public:
  static constexpr const char* kClassName = "still3";
  Still3();
  // The skip button shows only where the label arms it.
  void initSkipScene() override;

 private:
  void fly(const char* butterfly);
};

// Registers the meadow film and its butterfly `drugelis_move1`.
void registerMeadowFilm();

}  // namespace mossglen
