// Cached values (textures) by key, each stamped with the frame that last used it, so that what
// has not been drawn for a while can be dropped.
#pragma once
#include <map>
#include <utility>

namespace mg {

template <class Key, class Value>
class AgingCache {
 public:
  // The value for key, stamped as used in this frame; nullptr when absent.
  Value* find(const Key& key, long frame) {
    auto it = items_.find(key);
    if (it == items_.end()) return nullptr;
    it->second.used = frame;
    return &it->second.value;
  }
  Value& put(const Key& key, Value value, long frame) {
    auto& slot = items_[key];
    slot = Slot{std::move(value), frame};
    return slot.value;
  }
  void erase(const Key& key) { items_.erase(key); }
  // Drops (through drop(value)) everything not used in the last maxIdle frames.
  template <class Drop>
  void sweep(long frame, long maxIdle, Drop drop) {
    for (auto it = items_.begin(); it != items_.end();) {
      if (frame - it->second.used > maxIdle) {
        drop(it->second.value);
        it = items_.erase(it);
      } else {
        ++it;
      }
    }
  }
  template <class Drop>
  void clear(Drop drop) {
    for (auto& [k, slot] : items_) drop(slot.value);
    items_.clear();
  }
  size_t size() const { return items_.size(); }
  template <class F>
  void forEach(F f) const {
    for (auto& [k, slot] : items_) f(slot.value);
  }

 private:
  struct Slot {
    Value value;
    long used = 0;
  };
  std::map<Key, Slot> items_;
};

}  // namespace mg
