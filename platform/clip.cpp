#include "platform/clip.h"

#include <algorithm>

#include "platform/debug_log.h"
#include "platform/globals.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace mg {

Clip::Clip() {
  className = "Clip";
  bornTick = Runtime::instance().tickCount();
}

void Clip::setDefinition(std::shared_ptr<const ClipDef> def) {
  def_ = std::move(def);
  if (def_) {
    className = def_->className;
    if (def_->hitArea && !hitArea) hitArea = def_->hitArea;
    for (auto& [f, fns] : frameScripts_) checkCue(f);
    for (auto& l : labelsUsed_) checkCue(l);
  }
}

std::vector<int> Clip::framesUsed() const {
  std::vector<int> out;
  for (auto& [f, fns] : frameScripts_) out.push_back(f);
  return out;
}

// A cue the file cannot reach never runs: say so, once per cue and clip.
void Clip::checkCue(int frame) const {
  if (def_ && (frame < 1 || frame > def_->frames))
    debugLog("unknown frame " + std::to_string(frame) + " in " + className + ": a cue past its last frame " +
             std::to_string(def_->frames));
}

void Clip::checkCue(const std::string& label) const {
  if (def_ && !def_->labels.count(label)) debugLog("unknown label \"" + label + "\" in " + className + ": a cue the file lacks");
}

std::string Clip::currentLabel() const {
  if (!def_) return "";
  std::string best;
  int bestFrame = 0;
  for (auto& [l, f] : def_->labels)
    if (f <= frame_ && f > bestFrame) {
      best = l;
      bestFrame = f;
    }
  return best;
}

std::string Clip::frameLabel() const {
  if (!def_) return "";
  for (auto& [l, f] : def_->labels)
    if (f == frame_) return l;
  return "";
}

int Clip::labelFrame(const std::string& label) const {
  if (!def_) return 0;
  auto it = def_->labels.find(label);
  return it == def_->labels.end() ? 0 : it->second;
}

int Clip::resolve(const std::string& label) const {
  int f = labelFrame(label);
  if (f == 0)
    debugLog("unknown label \"" + label + "\" in " + className + (name.empty() ? "" : " " + name));
  return f;
}

void Clip::play() {
  if (tornDown()) return;
  playing_ = true;
}
void Clip::stop() {
  if (tornDown()) return;
  playing_ = false;
}
void Clip::gotoAndPlay(int frame) { jump(frame, true); }
void Clip::gotoAndStop(int frame) { jump(frame, false); }
void Clip::gotoAndPlay(const std::string& label) {
  if (int f = resolve(label)) jump(f, true);
}
void Clip::gotoAndStop(const std::string& label) {
  if (int f = resolve(label)) jump(f, false);
}
void Clip::nextFrame() { jump(std::min(frame_ + 1, totalFrames()), false); }
void Clip::prevFrame() { jump(std::max(frame_ - 1, 1), false); }

void Clip::script(int frame, std::function<void()> fn) {
  if (!frameScripts_.count(frame)) checkCue(frame);
  frameScripts_[frame].push_back(std::move(fn));
}
void Clip::script(const std::string& label, std::function<void()> fn) {
  if (std::find(labelsUsed_.begin(), labelsUsed_.end(), label) == labelsUsed_.end()) {
    labelsUsed_.push_back(label);
    checkCue(label);
  }
  labelScripts_[label].push_back(std::move(fn));
}

void Clip::onAttached() {
  if (!initialized_ && !deferInit_) initialize();
}

void Clip::initialize() {
  if (initialized_ || tornDown()) return;
  initialized_ = true;
  // A clip made earlier that enters the tree during a tick waits for the next one to advance.
  bornTick = std::max(bornTick, Runtime::instance().tickCount());
  frame_ = 1;
  enterFrame(1, true);
}

void Clip::jump(int frame, bool play) {
  if (tornDown()) return;
  frame = std::clamp(frame, 1, totalFrames());
  if (scriptDepth_ > 0) {
    deferred_ = std::make_pair(frame, play);
    return;
  }
  if (!initialized_) {
    // A jump before the clip has been shown: its first entry is the jumped-to frame.
    initialized_ = true;
    frame_ = frame;
    playing_ = play;
    enterFrame(frame, true);
    return;
  }
  if (frame == frame_) {
    playing_ = play;
    return;
  }
  frame_ = frame;
  playing_ = play;
  enterFrame(frame, true);
}

void Clip::advance() {
  if (!playing_ || tornDown() || !initialized_) return;
  int next = frame_ >= totalFrames() ? 1 : frame_ + 1;
  if (next == frame_) return;
  frame_ = next;
  enterFrame(next, false);
}

void Clip::enterFrame(int frame, bool jumped) {
  // Scripts may drop the tree's reference to this clip: keep it until the entry is done.
  auto self = weak_from_this().lock();
  int entry = ++entries_;
  // A stop frame stops the clip before its scripts run, so a script there may still play on.
  if (def_ && def_->stops.count(frame)) playing_ = false;
  auto created = syncChildren(frame, jumped);
  prevFrame_ = frame;
  for (auto& c : created) {
    c->deferInit_ = false;
    if (!tornDown() && c->parent() == this) c->initialize();
  }
  // A new child's script may have sent this clip elsewhere: the frame it left runs no script.
  if (!tornDown() && entry == entries_) runScript(frame);
}

bool Clip::insideClass(const std::string& className) const {
  for (const Node* n = this; n; n = n->parent())
    if (auto* c = dynamic_cast<const Clip*>(n); c && c->def_ && c->def_->className == className) return true;
  return false;
}

std::vector<std::shared_ptr<Clip>> Clip::syncChildren(int frame, bool jumped) {
  std::vector<std::shared_ptr<Clip>> created;
  if (!def_) return created;
  auto& lib = Library::instance();
  for (size_t i = 0; i < def_->placements.size(); ++i) {
    const Placement& p = def_->placements[i];
    bool covers = p.first <= frame && frame <= p.last;
    NodePtr live;
    if (auto it = placed_.find(i); it != placed_.end()) {
      live = it->second.lock();
      if (live && (live->tornDown() || live->parent() != this)) live = nullptr;
      if (!live) placed_.erase(it);
    }
    if (!covers) {
      if (live) {
        placed_.erase(i);
        Globals::instance().removeDisplayObject(live.get());
      }
      continue;
    }
    if (live) {
      if (p.keys.size() > 1) applyPose(*live, p, frame);
      continue;
    }
    // Playing on within a span does not bring back a child that code has removed.
    bool coveredBefore = p.first <= prevFrame_ && prevFrame_ <= p.last && prevFrame_ > 0;
    if (!jumped && coveredBefore && spawned_.count(i)) continue;
    if (p.kind == "clip" && insideClass(p.ref)) {
      // A class that places itself, directly or through others, would be built without end.
      if (refused_.insert(i).second)
        debugLog("clip " + def_->className + " does not place \"" + p.ref + "\" inside itself (line " +
                 std::to_string(p.line) + " of " + def_->file + ")");
      continue;
    }
    NodePtr n = lib.createPlacement(p);
    if (!n) continue;
    auto asClip = std::dynamic_pointer_cast<Clip>(n);
    if (asClip) asClip->deferInit_ = true;
    // Depth: above the children of earlier placements.
    int index = 0;
    for (size_t j = 0; j < i; ++j) {
      auto it = placed_.find(j);
      if (it == placed_.end()) continue;
      if (auto o = it->second.lock()) index = std::max(index, childIndex(o.get()) + 1);
    }
    applyPose(*n, p, frame);
    addChildAt(n, index);
    placed_[i] = n;
    spawned_.insert(i);
    if (asClip) created.push_back(asClip);
  }
  return created;
}

void Clip::applyPose(Node& n, const Placement& p, int frame) {
  if (p.keys.empty()) return;
  // The keys around the frame; values interpolate linearly, unset ones carry over.
  // A field that only later keys set starts from its default at the first key.
  // A segment follows the ease of the key it ends at.
  auto value = [&](auto field, double fallback, double start) {
    std::optional<std::pair<int, double>> before, after;
    Ease ease = nullptr;
    for (auto& k : p.keys) {
      auto v = k.*field;
      if (!v) continue;
      if (k.frame <= frame) {
        before = std::make_pair(k.frame, *v);
      } else if (!after) {
        after = std::make_pair(k.frame, *v);
        ease = k.ease;
      }
    }
    if (!before && !after) return fallback;
    if (!before) before = std::make_pair(p.keys.front().frame, start);
    if (!after || after->first == before->first) return before->second;
    double t = double(frame - before->first) / double(after->first - before->first);
    if (ease) t = ease(t);
    return before->second + (after->second - before->second) * t;
  };
  n.x = value(&KeyPose::x, n.x, 0);
  n.y = value(&KeyPose::y, n.y, 0);
  n.rotation = value(&KeyPose::rotation, n.rotation, 0);
  n.scaleX = value(&KeyPose::scaleX, n.scaleX, 1);
  n.scaleY = value(&KeyPose::scaleY, n.scaleY, 1);
  n.alpha = value(&KeyPose::alpha, n.alpha, 1);
  bool keysVisibility = false, visible = true;
  for (auto& k : p.keys)
    if (k.visible) {
      keysVisibility = true;
      if (k.frame <= frame) visible = *k.visible;
    }
  if (keysVisibility) n.visible = visible;
}

void Clip::runScript(int frame) {
  std::vector<std::function<void()>*> fns;
  if (auto it = frameScripts_.find(frame); it != frameScripts_.end())
    for (auto& f : it->second) fns.push_back(&f);
  if (def_)
    for (auto& [label, f] : def_->labels)
      if (f == frame)
        if (auto it = labelScripts_.find(label); it != labelScripts_.end())
          for (auto& fn : it->second) fns.push_back(&fn);
  if (fns.empty()) return;
  // Keep this clip alive through its own script even if it is removed meanwhile.
  auto self = weak_from_this().lock();
  ++scriptDepth_;
  for (auto* f : fns) {
    if (tornDown()) break;
    (*f)();
  }
  --scriptDepth_;
  if (scriptDepth_ == 0 && deferred_) {
    auto d = *deferred_;
    deferred_.reset();
    if (!tornDown()) jump(d.first, d.second);
  }
}

std::optional<Rect> Clip::contentBounds() const { return hitArea; }

}  // namespace mg
