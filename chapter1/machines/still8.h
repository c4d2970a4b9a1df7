// The karate beetle location: the crane to its right, the catapult to its left. A key lies in the
// grass behind the right dandelion, guarded by two flies; the karate beetle sleeps on its leaf
// until a stone lands beside it (the stone jumps `karate_bug_mc` to "come").
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still8 : public Location {
 public:
  static constexpr const char* kClassName = "still8";
  Still8();

  // The taps: the key while the flies guard it and after they are gone, and the two flies.
  void raktas_buttClick();
  void raktas_buttClick2();
  void muse1Click();
  void muse2Click();

 protected:
  void onStill() override;

 private:
  void museClick(const char* filmStart);
};

// The karate beetle on its leaf: "sleep" (asleep, snoring) and "come" (its waking act plays).
class KarateBugMc : public ChapterClip {
 public:
  static constexpr const char* kClassName = "karate_bug_mc";
  KarateBugMc();
  mg::Clip* bug() const { return childAs<mg::Clip>("bug"); }
};

// The waking act: the beetle's figure `kb` springs up, stands ready from "stand" to frame 419,
// leaves and sleeps again; "fight" is its leap at the flies.
class KarateBugJumpin : public ChapterClip {
 public:
  static constexpr const char* kClassName = "karate_bug_jumpin";
  // The frames in which it stands awake and takes up a fight: after its entrance, before it leaves.
  static constexpr int kAwakeAfter = 25, kLeavesAt = 420;
  KarateBugJumpin();

 private:
  void kbPose(const char* label);
};

void registerStill8();

}  // namespace mossglen
