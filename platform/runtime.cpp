#include "platform/runtime.h"

#include <chrono>

#include "platform/clip.h"
#include "platform/input.h"
#include "platform/tween.h"

namespace mg {

DeviceProfile DeviceProfile::desktop() { return {}; }

DeviceProfile DeviceProfile::phone() {
  DeviceProfile p;
  p.name = "phone";
  p.cpuArchitecture = "ARM";
  p.supportsTouchEvents = true;
  p.isDebugger = false;
  p.supportsLocalNotifications = true;
  return p;
}

Runtime& Runtime::instance() {
  static Runtime rt;
  return rt;
}

Runtime::Runtime() { reset(); }

void Runtime::reset(std::uint64_t seed, std::int64_t wallStartMs, DeviceProfile profile) {
  nowMs_ = 0;
  wallOffsetMs_ = 0;
  wallStartMs_ = wallStartMs;
  tickCount_ = 0;
  rng_.seed(seed);
  timers_.clear();
  timerDue_.clear();
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.clear();
  }
  tickHandlers_.clear();
  clipOrder_ = {};
  if (tweens_) tweens_->clear();
  tweens_ = std::make_unique<Tweens>();
  input_ = std::make_unique<Input>();
  app_ = std::make_unique<EventSource>();
  stage_ = std::make_shared<Node>();
  stage_->name = "stage";
  stage_->className = "stage";
  device_ = std::move(profile);
  hooks_ = {};
  renderHook = nullptr;
  stopHook = nullptr;
  exitRequested_ = false;
  stageSize_ = {1280, 720};
  passes_ = {};
  ticksArePasses_ = true;
}

std::int64_t Runtime::wallNow() const {
  if (hooks_.wallClock) return hooks_.wallClock() + static_cast<std::int64_t>(wallOffsetMs_);
  return wallStartMs_ + static_cast<std::int64_t>(nowMs_ + wallOffsetMs_);
}

std::function<std::int64_t()> realWallClock(std::int64_t startMs, std::function<std::int64_t()> machineClock) {
  std::int64_t shift = startMs ? startMs - machineClock() : 0;
  return [shift, clock = std::move(machineClock)] { return clock() + shift; };
}

double Runtime::random() {
  // 53 random bits: uniform in [0, 1).
  return static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
}

TimerId Runtime::setTimeout(double ms, WeakHandle owner, std::function<void()> fn) {
  TimerId id = nextTimer_++;
  double due = nowMs_ + std::max(0.0, ms);
  timers_[{due, id}] = Timer{id, due, owner, true, std::move(fn)};
  timerDue_[id] = due;
  return id;
}

TimerId Runtime::setTimeout(double ms, std::function<void()> fn) {
  TimerId id = setTimeout(ms, WeakHandle(), std::move(fn));
  timers_[{timerDue_[id], id}].hasOwner = false;
  return id;
}

void Runtime::clearTimeout(TimerId id) {
  auto it = timerDue_.find(id);
  if (it == timerDue_.end()) return;
  timers_.erase({it->second, id});
  timerDue_.erase(it);
}

bool Runtime::timerPending(TimerId id) const { return timerDue_.count(id) > 0; }

void Runtime::runTimers() {
  // Due timers in due-time order, ties in creation order; a timer set now for 0 ms waits a tick.
  std::vector<TimerId> due;
  for (auto& [key, t] : timers_) {
    if (key.first > nowMs_ + 1e-9) break;
    due.push_back(t.id);
  }
  for (TimerId id : due) {
    auto it = timerDue_.find(id);
    if (it == timerDue_.end()) continue;  // cancelled by an earlier timer
    auto node = timers_.extract({it->second, id});
    timerDue_.erase(it);
    Timer& t = node.mapped();
    if (t.hasOwner && !t.owner.alive()) continue;
    t.fn();
  }
}

void Runtime::registerTickHandler(EventSource* src, const HandlerId& id) {
  // A handler registered again after its removal goes to the end, like any new one; the old
  // entry is dropped at the next prune (during the handlers' pass nothing may move).
  for (auto& h : tickHandlers_)
    if (h.ptr == src && !h.replaced && h.id == id) h.replaced = true;
  tickHandlers_.push_back({WeakHandle(src), src, dynamic_cast<Node*>(src), id, src->registration(ev::EnterFrame, id)});
}

void Runtime::runTickHandlers() {
  // Drop handlers that were removed or registered again, or whose node is gone.
  std::erase_if(tickHandlers_, [](const TickHandler& h) {
    if (h.replaced || !h.source.alive()) return true;
    return !EventSource::registrationLive(h.entry) && !h.ptr->hasListener(ev::EnterFrame, h.id);
  });
  // Handlers registered meanwhile are appended and wait for the next tick; one registered again
  // meanwhile still runs here, at its old place, as the same registration.
  const size_t count = tickHandlers_.size();
  for (size_t i = 0; i < count; ++i) {
    const TickHandler& h = tickHandlers_[i];
    if (!h.source.alive()) continue;
    Event e;
    e.type = ev::EnterFrame;
    e.target = e.currentTarget = h.node;
    // The registration it was made for; one removed and made again meanwhile is looked up.
    if (!EventSource::callRegistration(h.entry, e)) h.ptr->notifyOne(e, h.id);
  }
}

bool Runtime::onStage(const Node* n) const {
  for (; n; n = n->parent())
    if (n == stage_.get()) return true;
  return false;
}

void Runtime::runTimelines() {
  // Clips in tree order (parent first, children bottom to top), fixed before any advances; the
  // walk is made again only when the tree has changed its shape since the last one.
  if (clipOrder_.shape != Node::shapeChanges()) {
    clipOrder_.clips.clear();
    clipOrder_.refs.clear();
    std::vector<Node*> stack{stage_.get()};
    while (!stack.empty()) {
      Node* n = stack.back();
      stack.pop_back();
      if (n->kind() == NodeKind::Clip) {
        clipOrder_.clips.push_back(static_cast<Clip*>(n));
        clipOrder_.refs.push_back(n->weak_from_this());
      }
      auto& ch = n->children();
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
    }
    clipOrder_.shape = Node::shapeChanges();
  }
  const std::uint64_t shape = clipOrder_.shape;
  // The lists are moved out while the clips advance: nothing an advance does can touch them.
  auto clips = std::move(clipOrder_.clips);
  auto refs = std::move(clipOrder_.refs);
  for (size_t i = 0; i < clips.size(); ++i) {
    Clip* c = clips[i];
    if (Node::shapeChanges() != shape) {
      // An advance changed the tree: each clip still to come may have left it, or be gone.
      NodePtr alive = refs[i].lock();
      if (!alive || alive->tornDown() || !onStage(c)) continue;
    } else if (c->tornDown()) {
      continue;
    }
    if (c->bornTick >= tickCount_) continue;
    c->advance();
  }
  if (clipOrder_.clips.empty() && shape == Node::shapeChanges()) {
    clipOrder_.clips = std::move(clips);
    clipOrder_.refs = std::move(refs);
  } else {
    clipOrder_.shape = ~std::uint64_t(0);  // walk again next time
  }
}

void Runtime::post(std::function<void()> fn) {
  std::lock_guard<std::mutex> lock(postMutex_);
  posted_.push_back(std::move(fn));
}

void Runtime::tick() {
  if (ticksArePasses_) passes_.begin();
  ++tickCount_;
  nowMs_ = static_cast<double>(tickCount_) * frameMs();
  if (pollHook) pollHook();
  if (stopHook) stopHook();
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted.swap(posted_);
  }
  for (auto& fn : posted) fn();
  input_->dispatchQueued();
  runTimers();
  tweens_->step(frameMs());
  runTickHandlers();
  runTimelines();
  if (renderHook) renderHook();
  if (ticksArePasses_) passes_.end();
}

void Runtime::runTicks(int n) {
  for (int i = 0; i < n && !exitRequested_; ++i) tick();
}

void Runtime::runFor(double ms) {
  double end = nowMs_ + ms;
  while (nowMs_ + 1e-9 < end && !exitRequested_) tick();
}

void Runtime::exitApp() {
  exitRequested_ = true;
  if (hooks_.exitApp) hooks_.exitApp();
}

}  // namespace mg
