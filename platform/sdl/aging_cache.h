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
  // Drops (through drop(value)) the value used longest ago among those last used before `frame`
  // for which take(value) holds; false when there is none.
  template <class Take, class Drop>
  bool dropOldest(long frame, Take take, Drop drop) {
    auto oldest = items_.end();
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->second.used < frame && take(it->second.value) && (oldest == items_.end() || it->second.used < oldest->second.used))
        oldest = it;
    if (oldest == items_.end()) return false;
    drop(oldest->second.value);
    items_.erase(oldest);
    return true;
  }
  // When the value used longest ago among those last used before `frame` (and take) was used.
  template <class Take>
  long oldestUse(long frame, Take take) const {
    long at = frame;
    for (auto& [k, slot] : items_)
      if (slot.used < at && take(slot.value)) at = slot.used;
    return at;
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
