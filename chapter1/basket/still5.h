// The stump location: the lady ladybug's location to its right, the crane location to its left.
// The apple laid on the stump draws the stag beetle from the crane's bananas; a stone startles it
// into a short flight, and the ladybug that goes for the apple then is chased to the lady.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still5 : public Location {
 public:
  static constexpr const char* kClassName = "still5";
  Still5();

  // The tap on the apple lying on the stump.
  void apple_buttClick();
  // The crane still offers the beetle its bananas: the hook in position 2 with load 1 (a missing
  // load counts as the bananas, as everywhere in the chapter).
  bool craneOffersBananas() const;

 protected:
  void onStill() override;
};

// The stag beetle at the stump: eats while it is there, pauses when tapped, takes off when a
// stone strikes it ("s3p2") and attacks the ladybug who takes its apple ("fight").
class Still5ElniavabalisMc : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still5_elniavabalis_mc";
  // The frames in which the startled beetle is out of reach, so the apple can be taken.
  static constexpr int kAwayFrom = 678, kAwayTo = 750;
  static constexpr bool away(int frame) { return frame >= kAwayFrom && frame <= kAwayTo; }
  Still5ElniavabalisMc();

  bool evNervous = false;
  mg::TimerId evTimout = 0;
  int ev_currentFrame = 1;  // the pose clip's frame before the pause
  int d_currentFrame = 1;   // this clip's own frame before the pause

  void evClick();
  void finishNervous();
  mg::Clip* posed() const;  // the pose clip ev/ev

 private:
  void pose(const char* label);
  void legs(const char* near, const char* far);
  void takesTaps(bool on);
};

// The apple on the stump and the ladybug's take of it.
class Still5AppleStand : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still5_apple_stand";
  bool vabalas = false;  // the beetle attacks during this take
  Still5AppleStand();
};

void registerStill5();

}  // namespace mossglen
