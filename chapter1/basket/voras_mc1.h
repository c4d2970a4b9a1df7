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

  // The waiting loop runs from "still2" to frame kLoopEnd this many times after the first pass.
  static constexpr int kLoopPasses = 29;
  static constexpr int kLoopEnd = 290;
  // The frames in which the fly film's catch test finds the spider lingering, and those in which
  // the scare film can start.
  static constexpr int kCatchFirst = 275, kCatchLast = 292;
  static constexpr int kScareFirst = 1100, kScareLast = 1230;

 private:
  void spiderPose(const char* label);
  void rolledFly(const char* label);
};

// The spider's pose clip (`spider`, class `voras`): one frame per pose.
void spiderPoseOf(mg::Node* owner, const char* label);

void registerVorasMc1();

}  // namespace mossglen
