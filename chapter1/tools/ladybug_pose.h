// The ladybug's pose clip (class `boruze`) and the parts of its drawing that have scripts: the
// transitional animations that end in a follow-on pose, the front body that wears the lady's head
// when it is the lady `lb_ji`, and the blinking eyes. Locations and films share one pose clip.
#pragma once
#include <string>

#include "platform/clip.h"

namespace mossglen {

// The pose clip: one labelled frame per pose; it always stops where it is sent.
class Boruze : public mg::Clip {
 public:
  static constexpr const char* kClassName = "boruze";
  Boruze();
};

// A transitional pose: plays once, and on its last frame sends the pose clip to the follow-on pose.
struct PoseTransition {
  const char* cls;     // the animation's clip class
  int frames;          // its length
  const char* follow;  // the pose the pose clip shows afterwards
};
const PoseTransition* poseTransition(const std::string& cls);

class BoruzeTransition : public mg::Clip {
 public:
  explicit BoruzeTransition(const PoseTransition& t);
};

// The front body: the lady `lb_ji` shows her own head (frame 2 of `galva`).
class BoruzePriekis : public mg::Clip {
 public:
  static constexpr const char* kClassName = "boruze_priekis";
  BoruzePriekis();
};

// Blink loops of both front eyes and of one eye: each starts at a random frame so that no two
// eyes blink in step.
class EyeBlink : public mg::Clip {
 public:
  EyeBlink();
};

void registerLadybugPose();

}  // namespace mossglen
