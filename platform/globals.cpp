#include "platform/globals.h"

#include "platform/clip.h"
#include "platform/debug_log.h"
#include "platform/input.h"
#include "platform/runtime.h"
#include "platform/sound_device.h"
#include "platform/tween.h"

namespace mg {

Globals& Globals::instance() {
  static Globals g;
  return g;
}

void Globals::requestCollection() {
  // Decoded sounds that no player holds any more are the runtime's own to give back.
  SoundDevice::instance().dropDecoded();
  auto& hooks = Runtime::instance().hooks();
  if (hooks.collectMemory) hooks.collectMemory();
  else debugLog("memory collection requested");
}

void Globals::removeDisplayObject(Node* node) {
  if (!node) return;
  // Hold the subtree until we are done with it.
  NodePtr keep = node->weak_from_this().lock();
  tearDown(node, 0);
}

void Globals::tearDown(Node* node, int depth) {
  if (!node) return;
  // 1. Undo the node's listener records.
  for (auto& r : node->listenersArr) {
    Node* target = r.onSelf ? node : r.target.get();
    if (target) target->removeListener(r.type, r.listener);
  }
  node->listenersArr.clear();
  // 2. Detach it.
  NodePtr keep = node->weak_from_this().lock();
  node->removeFromParent();
  // 3. Its children, first to last; clips are stopped and silenced first.
  if (auto* c = dynamic_cast<Clip*>(node)) {
    c->stop();
    if (silenceClip) silenceClip(c);
  }
  while (node->numChildren() > 0) {
    Node* child = node->childAt(0);
    NodePtr hold = node->removeChild(child);
    // Every kind goes the same way: clips are stopped, shapes cleared, and nodes that hold
    // children (a button's looks, a shape's) take them down too.
    tearDown(child, depth + 1);
  }
  if (auto* s = dynamic_cast<Shape*>(node)) s->clear();
  Runtime::instance().tweens().killTweensOf(node);
  if (Runtime::instance().input().focus() == node) Runtime::instance().input().setFocus(nullptr);
  node->stopDrag();
  node->markTornDown();
  // 4. At most one collection request per 10 s, counted from start; nested calls included,
  // so a whole teardown makes one request at most.
  double now = Runtime::instance().now();
  if (now - lastCollect_ > 10000) {
    lastCollect_ = now;
    ++collectCount_;
    requestCollection();
  }
}

}  // namespace mg
