// The crane (`kablys_mc`: `kranas` in the crane location, `kablys` in the tree location), its
// load (`kablys`, the child `cargo`) and the stag beetle that eats the bananas load
// (`still6_elniavabalis_mc`). The crane shows the saved position and load; only the flag ant of
// the tree location moves it.
#pragma once
#include <string>

#include "chapter1/frame/chapter_clip.h"
#include "platform/tween.h"

namespace mossglen {

class KablysMc : public ChapterClip {
 public:
  static constexpr const char* kClassName = "kablys_mc";
  KablysMc();
  // Moves the hook to position 1, 2 or 3 over `seconds`; a move to position 1 hangs the next
  // load on the hook when it arrives.
  void goTo(int position, double seconds);
  // Hangs the next load on the hook and saves it.
  void switchCargo();
  mg::Clip* cargo() const { return childAs<mg::Clip>("cargo"); }

 private:
  void setUp();
  mg::TweenPtr mTween_;
  bool notFirstTime_ = false;
};

// The load: 1 the bananas with the beetle, 2 leaves, 3 a pebble, 4 the gear, 5 ("none") the
// empty hook. Only in the crane location does the gear take a tap.
class Kablys : public ChapterClip {
 public:
  static constexpr const char* kClassName = "kablys";
  Kablys();
  void gearClick();
};

// The beetle on the bananas: it eats, freezes for a moment when tapped, is startled by a weak
// stone ("s2p1") and knocked off by a strong one ("s2p2"), which sends it to the apple on the
// stump when the apple lies there.
class Still6Elniavabalis : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still6_elniavabalis_mc";
  Still6Elniavabalis();
  void evClick();
  void finishNervous();
  bool evNervous = false;

 private:
  void setUp();
  void bodyPose(const char* pose);
  void legs(const char* near, const char* far);
  mg::TimerId evTimeout_ = 0;
  int dCurrentFrame_ = 0, evCurrentFrame_ = 0;
};

void registerCrane();

}  // namespace mossglen
