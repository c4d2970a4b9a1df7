// Tweens of a node's numbers (x, y, rotation, alpha, scales, a clip's shown frame) or of any
// number through a setter, over seconds, with a delay and an ease.
#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ease.h"
#include "platform/lifetime.h"
#include "platform/node.h"

namespace mg {

enum class Prop { X, Y, Rotation, Alpha, ScaleX, ScaleY, Frame };

struct TweenTarget {
  Prop prop;
  double to;
};

struct TweenOptions {
  double delay = 0;          // seconds
  Ease ease = nullptr;       // nullptr: the default ease (quadratic out)
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
};

class Tween : public Lifetime, public std::enable_shared_from_this<Tween> {
 public:
  bool alive() const override { return !finished_; }
  bool finished() const { return finished_; }
  bool paused() const { return paused_; }
  // Freezes the tween where it stands; it does not move on by itself.
  void pause() { paused_ = true; }
  void resume() { paused_ = false; }
  // Jumps to the end values at once; runs the completion only if asked.
  void end(bool runComplete);
  // Stops where it stands without the completion.
  void kill();
  // New targets, duration and options, starting from the values where it stands.
  void retarget(double seconds, std::vector<TweenTarget> to, TweenOptions opts);
  void retarget(double seconds, std::vector<TweenTarget> to);
  double progress() const;
  std::any data;  // a slot for the caller

 private:
  friend class Tweens;
  void step(double dtMs);
  void capture();
  void apply(double eased);
  bool targetAlive() const;

  NodeRef node_;
  bool hasNode_ = false;
  WeakHandle owner_;
  bool hasOwner_ = false;
  std::function<double()> getter_;
  std::function<void(double)> setter_;
  double durationMs_ = 0, delayMs_ = 0, elapsedMs_ = 0;
  Ease ease_ = nullptr;
  std::vector<TweenTarget> to_;
  std::vector<double> from_;
  bool started_ = false, finished_ = false, paused_ = false;
  std::uint64_t generation_ = 0;  // counts retargets
  std::function<void()> onUpdate_, onComplete_;
};

using TweenPtr = std::shared_ptr<Tween>;

class Tweens {
 public:
  // Tweens named numbers of a node.
  TweenPtr to(Node* node, double seconds, std::vector<TweenTarget> to, TweenOptions opts = {});
  // Tweens a number through a getter and a setter; owner guards the setter's object.
  TweenPtr number(WeakHandle owner, std::function<double()> get, std::function<void(double)> set,
                  double seconds, double to, TweenOptions opts = {});
  // A tween that animates nothing: a delay with a completion (ended with the node, if one is given).
  TweenPtr delay(Node* node, double seconds, TweenOptions opts);
  // Ends every tween that acts on one of these nodes (teardown).
  void killTweensOf(const Node* node);
  void step(double dtMs);
  size_t count() const { return active_.size(); }
  void clear() { active_.clear(); }
  void revive(TweenPtr t);

 private:
  std::vector<TweenPtr> active_;
};

double readProp(const Node& n, Prop p);
void writeProp(Node& n, Prop p, double v);

}  // namespace mg
