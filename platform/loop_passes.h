// The wall-clock length of the main loop's passes (events, ticks, drawing; not the sleep between
// them), so that a freeze of the frame loop can be read off a run: the longest since a mark.
#pragma once

#include <chrono>

namespace mg {

class LoopPasses {
 public:
  // Starts a pass; nothing when one is already running.
  void begin();
  // Ends the running pass; nothing when none is.
  void end();
  // Forgets the passes ended so far (the automation's `mark`).
  void mark() { longestMs_ = 0; }
  // The longest pass ended since the start or the last mark, in milliseconds.
  double longestMs() const { return longestMs_; }
  bool running() const { return running_; }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point started_{};
  bool running_ = false;
  double longestMs_ = 0;
};

}  // namespace mg
