// Which milestones of the hint ladder play has just reached. The first look takes what is done as
// known (the loaded save), and so does a look after a change from outside (the automation's `set
// attr`, another slot's record): only a milestone that turns done later is news, and it is news
// once, however often the puzzle undoes it and play reaches it again.
#pragma once
#include <array>
#include <functional>
#include <vector>

#include "app/progress.h"

namespace mossglen {

class MilestoneWatch {
 public:
  using IsDone = std::function<bool(Attr milestone)>;
  // What is done now is known: none of it will be news.
  void accept(const IsDone& isDone);
  // The milestones done now that were never done before, in ladder order. The first look
  // accepts instead and has no news.
  std::vector<Attr> news(const IsDone& isDone);
  bool started() const { return started_; }

 private:
  std::array<bool, kMilestones.size()> known_{};
  bool started_ = false;
};

}  // namespace mossglen
