// The ground spider (`spider_mc1`, class `voras_mc1`) with its scenes, its waiting loop and its
// play with the caught fly; the fly film (`muses_mc1`) whose chase lets it catch the second fly,
// and the scare film (`spider_mc2`, class `voras_mc2`) that sends it up into its web. Also the
// spider's pose clip, legs and eyes, which the web spider shares.
#pragma once

#include "chapter1/frame/chapter_clip.h"

namespace mossglen {

class VorasMc1 : public ChapterClip {
 public:
  static constexpr const char* kClassName = "voras_mc1";
  VorasMc1();

  int st2 = 0;  // passes of the waiting loop

  // The waiting loop runs from "still2" (kLoopStart) to frame kLoopEnd this many times after the
  // first pass; kLoopEnd's own script jumps back, so a pass shows for kLoopEnd - kLoopStart ticks.
  static constexpr int kLoopPasses = 29;
  static constexpr int kLoopStart = 276, kLoopEnd = 290;
  static constexpr int kPassTicks = kLoopEnd - kLoopStart;
  // The frames in which the fly film's catch test finds the spider lingering, and those in which
  // the scare film can start.
  static constexpr int kCatchFirst = 275, kCatchLast = 292;
  static constexpr int kScareFirst = 1100, kScareLast = 1230;
  // The fly film's frame that tests the spider; a tap starts the film at frame 2.
  static constexpr int kCatchTestFrame = 165;
  static constexpr int kCatchTestDelay = kCatchTestFrame - 2;

  // Whether a tap on the flies at any moment of the waiting loop's pass `pass` (0 the first) is
  // caught: the spider must still linger when the fly film tests it. While it holds, the spider
  // shows it by waiting with a tapping foot (the pose "wait"); after it, it stands still.
  static constexpr bool catchWaits(int pass) {
    return (kLoopPasses - pass) * kPassTicks + (kCatchLast - kLoopEnd) >= kCatchTestDelay;
  }
  // Whether a tap behind the spider at its frame `f` starts the scare: it rolls the caught fly.
  static constexpr bool scareWorks(int f) { return f >= kScareFirst && f <= kScareLast; }

 private:
  void spiderPose(const char* label);
  void rolledFly(const char* label);
};

// The spider's pose clip (`spider`, class `voras`): one frame per pose.
void spiderPoseOf(mg::Node* owner, const char* label);

void registerVorasMc1();

}  // namespace mossglen
