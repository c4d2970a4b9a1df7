/*
 * Sets both behaviours through frame scripts, so each waits for its frame.
 */
#include "chapter1/frame/click_ring.h"

namespace mossglen {

ClickRing::ClickRing() {
  script(1, [this] { mouseEnabled = false; });
  script(kLastFrame, [this] { stop(); });
}

}  // namespace mossglen
