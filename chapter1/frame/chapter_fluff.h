// The dandelion fluff of the chapter's films: 25 particles that drift over the picture on every
// tick, steered back into the chapter's home box when they leave it.
#pragma once

#include "menus/start_screen_fluff.h"
#include "platform/clip.h"

namespace mossglen {

inline constexpr FluffBox kChapterFluffBox{100, 100, 980, 500, 540, 300};

// The fluff layer: ignores input, makes 25 particles "p0" ... "p24" on its first frame.
class Pukeliai : public mg::Clip {
 public:
  static constexpr const char* kClassName = "pukeliai";
  static constexpr int kParticles = 25;
  Pukeliai();
};

// One particle; its inner part `pukelis_in` is what moves. Its tick handler is recorded in its
// listenersArr, so that the teardown of its film ends it.
class Pukelis : public mg::Clip {
 public:
  static constexpr const char* kClassName = "pukelis";
  Pukelis();
  mg::Node* inner() const { return child("pukelis_in"); }
  const FluffState& state() const { return state_; }
  void onTick();

 private:
  FluffState state_;
};

}  // namespace mossglen
