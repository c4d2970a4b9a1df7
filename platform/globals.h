// The one teardown routine of the display tree, shared by all game code.
#pragma once
#include <functional>

#include "platform/node.h"

namespace mg {

class Globals {
 public:
  static Globals& instance();
  // Unregisters the node's listener records, detaches it, stops and silences clips, tears the
  // subtree down, ends tweens on it, and makes later operations on it do nothing.
  void removeDisplayObject(Node* node);
  void removeDisplayObject(const NodePtr& node) { removeDisplayObject(node.get()); }
  double lastCollectionRequest() const { return lastCollect_; }
  int collectionRequests() const { return collectCount_; }
  void reset() { lastCollect_ = 0; collectCount_ = 0; }
  // Asks the runtime to reclaim memory (a hint).
  static void requestCollection();

  // Silences the sound that a clip's own frames play; the sound layer installs this.
  std::function<void(Node*)> silenceClip;

 private:
  void tearDown(Node* node, int depth);
  double lastCollect_ = 0;
  int collectCount_ = 0;
};

}  // namespace mg
