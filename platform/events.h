// Events and event sources: handlers are identified by (source, type, owner, member function),
// so registering the same handler twice is one registration.
#pragma once
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/geometry.h"
#include "platform/lifetime.h"

namespace mg {

class Node;

namespace ev {
inline constexpr const char* MouseDown = "mouseDown";
inline constexpr const char* MouseUp = "mouseUp";
inline constexpr const char* MouseMove = "mouseMove";
inline constexpr const char* MouseOut = "mouseOut";
inline constexpr const char* MouseOver = "mouseOver";
inline constexpr const char* Click = "click";
inline constexpr const char* TouchBegin = "touchBegin";
inline constexpr const char* TouchEnd = "touchEnd";
inline constexpr const char* TouchMove = "touchMove";
inline constexpr const char* EnterFrame = "enterFrame";
inline constexpr const char* Activate = "activate";
inline constexpr const char* Deactivate = "deactivate";
inline constexpr const char* Exiting = "exiting";
inline constexpr const char* KeyDown = "keyDown";
}  // namespace ev

enum class Key { Back, Menu, Search, Backspace, Enter, Other };

struct Event {
  std::string type;
  Node* target = nullptr;         // where the event started
  Node* currentTarget = nullptr;  // where it is being handled
  Point stage{};                  // pointer position in stage (screen design) coordinates
  int touchId = -1;
  Key key = Key::Other;
  bool bubbles = false;
  bool stopped = false;
  bool defaultPrevented = false;
  void stopPropagation() { stopped = true; }
  void preventDefault() { defaultPrevented = true; }
};

// Identity of a handler: owner and the bytes of its member function pointer (or a key).
struct HandlerId {
  const void* owner = nullptr;
  std::string fn;
  bool operator==(const HandlerId&) const = default;

  template <class T, class M>
  static HandlerId of(const T* owner, M member) {
    HandlerId id;
    id.owner = owner;
    id.fn.assign(reinterpret_cast<const char*>(&member), sizeof(member));
    return id;
  }
  static HandlerId keyed(const void* owner, std::string key) { return {owner, "#" + key}; }
};

class EventSource : public Lifetime {
 public:
  using Handler = std::function<void(Event&)>;

  // Registers owner->member for events of the given type on this source.
  template <class T>
  void addEventListener(const std::string& type, T* owner, void (T::*member)(Event&)) {
    addListener(type, HandlerId::of(owner, member), WeakHandle(owner),
                [owner, member](Event& e) { (owner->*member)(e); });
  }
  template <class T>
  void addEventListener(const std::string& type, T* owner, void (T::*member)()) {
    addListener(type, HandlerId::of(owner, member), WeakHandle(owner),
                [owner, member](Event&) { (owner->*member)(); });
  }
  template <class T, class M>
  void removeEventListener(const std::string& type, T* owner, M member) {
    removeListener(type, HandlerId::of(owner, member));
  }
  template <class T, class M>
  bool hasEventListener(const std::string& type, T* owner, M member) const {
    return hasListener(type, HandlerId::of(owner, member));
  }

  // A handler without a member function, identified by (owner, key). Entries whose owner has
  // died are dropped first. The queries below count only handlers whose owner lives.
  void addListener(const std::string& type, HandlerId id, WeakHandle owner, Handler fn);
  void removeListener(const std::string& type, const HandlerId& id);
  bool hasListener(const std::string& type, const HandlerId& id) const;
  bool hasListeners(const std::string& type) const;
  void removeAllListeners();

  // Calls the live handlers registered for e.type on this source, in registration order.
  void notify(Event& e);
  // Calls the one handler registered for e.type under id, if it is still there and its owner lives.
  void notifyOne(Event& e, const HandlerId& id);

  struct Entry {
    std::string type;
    HandlerId id;
    WeakHandle owner;
    std::shared_ptr<Handler> fn;
    bool removed = false;
  };
  // The registration for (type, id) with a live owner, held to call it often without a lookup
  // (the per-tick handlers); empty when there is none.
  std::weak_ptr<Entry> registration(const std::string& type, const HandlerId& id) const;
  // Calls a registration held from before; false, calling nothing, when it has been removed or its
  // owner is gone (the caller looks the handler up again then).
  static bool callRegistration(const std::weak_ptr<Entry>& r, Event& e);
  // The held registration is still what hasListener(its type, its id) finds.
  static bool registrationLive(const std::weak_ptr<Entry>& r);

 protected:
  virtual void onListenerAdded(const std::string& /*type*/, const HandlerId& /*id*/) {}

 private:
  void dropDeadOwners();
  std::vector<std::shared_ptr<Entry>> listeners_;
};

}  // namespace mg
