// The background layer `layer_bg`: one labelled frame per background picture ("still", "still2",
// "still4"). It stands on its first picture until layer_main chooses one.
#pragma once

#include "platform/clip.h"

namespace mossglen {

class LayerBg : public mg::Clip {
 public:
  static constexpr const char* kClassName = "layer_bg";
  LayerBg() {
    script(1, [this] { stop(); });
  }
};

}  // namespace mossglen
