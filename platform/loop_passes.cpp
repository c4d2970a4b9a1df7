/*
 * Times each pass on the steady clock, which never jumps backwards, and keeps only the longest one
 * ended since the mark.
 */
#include "platform/loop_passes.h"

#include <algorithm>

namespace mg {

void LoopPasses::begin() {
  if (running_) return;
  running_ = true;
  started_ = Clock::now();
}

void LoopPasses::end() {
  if (!running_) return;
  running_ = false;
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
  longestMs_ = std::max(longestMs_, ms);
}

}  // namespace mg
