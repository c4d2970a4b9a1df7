/*
 * Stops on frame 1, so that it waits there for a jump.
 */
#include "chapter1/frame/location_clip.h"

namespace mossglen {

LocationClip::LocationClip() {
  script(1, [this] { stop(); });
}

}  // namespace mossglen
