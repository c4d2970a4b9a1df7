/*
 * Moves numbers from where they stand to target values as time passes. Tweens::step advances the
 * active tweens: each waits out its delay, captures its start values, writes the eased values and
 * runs its callbacks, and finished ones are swept out afterwards. Those writes and callbacks may
 * run code that retargets the same tween, so generation_ counts the retargets and a step that
 * finds it changed gives up at once. A retarget can also bring a finished tween back into the
 * list.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/clip.h"
#include "platform/runtime.h"

namespace mg {

double readProp(const Node& n, Prop p) {
  switch (p) {
    case Prop::X: return n.x;
    case Prop::Y: return n.y;
    case Prop::Rotation: return n.rotation;
    case Prop::Alpha: return n.alpha;
    case Prop::ScaleX: return n.scaleX;
    case Prop::ScaleY: return n.scaleY;
    case Prop::Frame:
      if (auto* c = dynamic_cast<const Clip*>(&n)) return c->currentFrame();
      return 1;
  }
  return 0;
}

void writeProp(Node& n, Prop p, double v) {
  switch (p) {
    case Prop::X: n.x = v; break;
    case Prop::Y: n.y = v; break;
    case Prop::Rotation: n.rotation = v; break;
    case Prop::Alpha: n.alpha = v; break;
    case Prop::ScaleX: n.scaleX = v; break;
    case Prop::ScaleY: n.scaleY = v; break;
    case Prop::Frame:
      if (auto* c = dynamic_cast<Clip*>(&n)) {
        // Frames are whole, so the value is rounded, and the clip moves only when the result
        // differs: from 1 to 3 at 0.2 gives 1.4, still frame 1, and its scripts are not run again.
        int f = static_cast<int>(std::lround(v));
        if (f != c->currentFrame()) c->gotoAndStop(f);
      }
      break;
  }
}

bool Tween::targetAlive() const {
  if (hasNode_ && !node_) return false;
  if (hasOwner_ && !owner_.alive()) return false;
  return true;
}

void Tween::capture() {
  from_.clear();
  if (hasNode_) {
    for (auto& t : to_) from_.push_back(readProp(*node_.get(), t.prop));
  } else if (getter_) {
    from_.push_back(getter_());
  }
  started_ = true;
}

void Tween::apply(double e) {
  if (hasNode_) {
    // Writing a clip's frame runs that frame's scripts, which may tear the node down or
    // retarget this tween: then the rest of this step's values do not apply.
    const std::uint64_t generation = generation_;
    Node* n = node_.get();
    for (size_t i = 0; n && i < to_.size(); ++i) {
      const Prop prop = to_[i].prop;
      writeProp(*n, prop, from_[i] + (to_[i].to - from_[i]) * e);
      if (prop != Prop::Frame) continue;
      // Must come before the next pass: a retarget has replaced to_, while from_ still has the old
      // start values and perhaps another length.
      if (generation != generation_) return;
      n = node_.get();
    }
  } else if (setter_ && !to_.empty()) {
    setter_(from_[0] + (to_[0].to - from_[0]) * e);
  }
}

double Tween::progress() const {
  if (finished_) return 1;
  if (elapsedMs_ < delayMs_) return 0;
  // With a delay of 500 and a duration of 2000, 1500 ms elapsed gives 0.5; a duration of 0 is
  // complete at once, without a division.
  return durationMs_ <= 0 ? 1 : std::min(1.0, (elapsedMs_ - delayMs_) / durationMs_);
}

void Tween::step(double dtMs) {
  if (finished_ || paused_) return;
  if (!targetAlive()) {
    finished_ = true;
    return;
  }
  elapsedMs_ += dtMs;
  if (elapsedMs_ + 1e-9 < delayMs_) return;
  if (!started_) capture();
  double p = progress();
  // The small margin absorbs rounding in the summed steps, so a tween does not need one more step
  // to finish.
  if (elapsedMs_ - delayMs_ + 1e-9 >= durationMs_) p = 1;
  Ease e = ease_ ? ease_ : ease::defaultEase();
  // A retarget from the scripts or the step action below starts the tween anew: this step
  // neither goes on nor completes it.
  const std::uint64_t generation = generation_;
  apply(p >= 1 ? 1.0 : e(p));
  if (generation != generation_) return;
  // Keep the object alive through its callbacks, which may drop the last reference.
  auto onUpdate = onUpdate_;
  // Runs from a local copy, since the callback may retarget this tween and replace onUpdate_ while
  // it runs.
  if (onUpdate && targetAlive()) onUpdate();
  if (generation != generation_) return;
  if (p >= 1 && !finished_) {
    // Marked finished before the callback, so that a retarget made inside it sees a finished tween
    // and revives it.
    finished_ = true;
    auto done = std::move(onComplete_);
    if (done && targetAlive()) done();
  }
}

void Tween::end(bool runComplete) {
  if (finished_) return;
  if (targetAlive()) {
    // The delay may not be over yet, and apply() needs start values even to write the end values.
    if (!started_) capture();
    const std::uint64_t generation = generation_;
    apply(1.0);
    if (generation != generation_) return;  // the end values' scripts gave it new targets
  }
  finished_ = true;
  auto done = std::move(onComplete_);
  if (runComplete && done && targetAlive()) done();
}

void Tween::kill() { finished_ = true; }

void Tween::retarget(double seconds, std::vector<TweenTarget> to, TweenOptions opts) {
  if (!targetAlive()) return;
  ++generation_;
  to_ = std::move(to);
  durationMs_ = seconds * 1000;
  delayMs_ = opts.delay * 1000;
  ease_ = opts.ease;
  if (opts.onUpdate) onUpdate_ = std::move(opts.onUpdate);
  if (opts.onComplete) onComplete_ = std::move(opts.onComplete);
  elapsedMs_ = 0;
  // The first step past the new delay captures again, so the motion begins from the values the
  // target has then.
  started_ = false;
  paused_ = false;
  if (finished_) {
    finished_ = false;
    Runtime::instance().tweens().revive(shared_from_this());
  }
}

void Tween::retarget(double seconds, std::vector<TweenTarget> to) {
  TweenOptions o;
  o.delay = delayMs_ / 1000;
  o.ease = ease_;
  retarget(seconds, std::move(to), std::move(o));
}

TweenPtr Tweens::to(Node* node, double seconds, std::vector<TweenTarget> to, TweenOptions opts) {
  auto t = std::make_shared<Tween>();
  t->node_ = NodeRef(node);
  t->hasNode_ = true;
  t->to_ = std::move(to);
  t->durationMs_ = seconds * 1000;
  t->delayMs_ = opts.delay * 1000;
  t->ease_ = opts.ease;
  t->onUpdate_ = std::move(opts.onUpdate);
  t->onComplete_ = std::move(opts.onComplete);
  // For a null or torn-down node the caller still gets a tween, but a finished one outside the
  // list, so its callbacks do not run.
  if (!node || node->tornDown()) t->finished_ = true;
  else active_.push_back(t);
  return t;
}

TweenPtr Tweens::number(WeakHandle owner, std::function<double()> get, std::function<void(double)> set,
                        double seconds, double to, TweenOptions opts) {
  auto t = std::make_shared<Tween>();
  t->owner_ = owner;
  t->hasOwner_ = true;
  t->getter_ = std::move(get);
  t->setter_ = std::move(set);
  t->to_ = {{Prop::X, to}};
  t->durationMs_ = seconds * 1000;
  t->delayMs_ = opts.delay * 1000;
  t->ease_ = opts.ease;
  t->onUpdate_ = std::move(opts.onUpdate);
  t->onComplete_ = std::move(opts.onComplete);
  active_.push_back(t);
  return t;
}

TweenPtr Tweens::delay(Node* node, double seconds, TweenOptions opts) {
  if (node) return to(node, seconds, {}, std::move(opts));
  // Bound to no node: a plain delayed call.
  auto t = std::make_shared<Tween>();
  t->durationMs_ = seconds * 1000;
  t->delayMs_ = opts.delay * 1000;
  t->onUpdate_ = std::move(opts.onUpdate);
  t->onComplete_ = std::move(opts.onComplete);
  active_.push_back(t);
  return t;
}

void Tweens::killTweensOf(const Node* node) {
  for (auto& t : active_)
    if (t->hasNode_) {
      Node* n = t->node_.get();
      if (!n || n == node || node->isAncestorOf(n)) t->finished_ = true;
    }
}

void Tweens::revive(TweenPtr t) {
  // A tween retargeted in the step that finished it is still listed; a second entry would step it
  // twice.
  if (std::find(active_.begin(), active_.end(), t) == active_.end()) active_.push_back(std::move(t));
}

void Tweens::step(double dtMs) {
  // Tweens added during this step start on the next one; a retargeted finished tween returns.
  auto current = active_;
  for (auto& t : current) t->step(dtMs);
  // Sweeps active_ rather than the copy, so tweens that callbacks added or revived are kept.
  std::vector<TweenPtr> keep;
  for (auto& t : active_)
    if (!t->finished_) keep.push_back(t);
  active_ = std::move(keep);
}

}  // namespace mg
