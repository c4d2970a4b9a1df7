// The chapter's click ring: a ring that grows and fades where the player tapped. It takes no
// pointer input itself (its children are left as drawn) and stops on its last frame.
#pragma once

#include "platform/clip.h"

namespace mossglen {

class ClickRing : public mg::Clip {
 public:
  static constexpr const char* kClassName = "click_butt_anim2_1";
  static constexpr int kLastFrame = 40;
  ClickRing();
};

}  // namespace mossglen
