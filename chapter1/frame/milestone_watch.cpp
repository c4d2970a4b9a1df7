/*
 * Keeps one flag per milestone that is raised but never lowered, so each is reported at most once.
 */
#include "chapter1/frame/milestone_watch.h"

namespace mossglen {

void MilestoneWatch::accept(const IsDone& isDone) {
  for (size_t i = 0; i < kMilestones.size(); ++i)
    if (isDone(kMilestones[i])) known_[i] = true;
  started_ = true;
}

std::vector<Attr> MilestoneWatch::news(const IsDone& isDone) {
  if (!started_) {
    // Milestones not done at this point can still be news later.
    accept(isDone);
    return {};
  }
  std::vector<Attr> out;
  for (size_t i = 0; i < kMilestones.size(); ++i)
    if (!known_[i] && isDone(kMilestones[i])) {
      known_[i] = true;
      out.push_back(kMilestones[i]);
    }
  return out;
}

}  // namespace mossglen
