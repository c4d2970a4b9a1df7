#include "platform/events.h"

#include <algorithm>

namespace mg {

void EventSource::addListener(const std::string& type, HandlerId id, WeakHandle owner, Handler fn) {
  // Entries of owners that are gone first: a new owner may live at a dead one's address, and the
  // dead entry would otherwise pass for the new registration, which then never runs.
  dropDeadOwners();
  if (hasListener(type, id)) return;
  auto e = std::make_shared<Entry>();
  e->type = type;
  e->id = std::move(id);
  e->owner = owner;
  e->fn = std::make_shared<Handler>(std::move(fn));
  const HandlerId& added = e->id;
  listeners_.push_back(std::move(e));
  onListenerAdded(type, added);
}

void EventSource::removeListener(const std::string& type, const HandlerId& id) {
  for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
    if ((*it)->type == type && (*it)->id == id) {
      (*it)->removed = true;
      listeners_.erase(it);
      return;
    }
  }
}

bool EventSource::hasListener(const std::string& type, const HandlerId& id) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](auto& e) { return e->type == type && e->id == id && e->owner.alive(); });
}

bool EventSource::hasListeners(const std::string& type) const {
  return std::any_of(listeners_.begin(), listeners_.end(),
                     [&](auto& e) { return e->type == type && e->owner.alive(); });
}

void EventSource::dropDeadOwners() {
  std::erase_if(listeners_, [](const std::shared_ptr<Entry>& e) {
    if (e->owner.alive()) return false;
    e->removed = true;
    return true;
  });
}

void EventSource::removeAllListeners() {
  for (auto& e : listeners_) e->removed = true;
  listeners_.clear();
}

void EventSource::notifyOne(Event& e, const HandlerId& id) {
  for (auto& l : listeners_) {
    if (l->type != e.type || !(l->id == id)) continue;
    auto keep = l;  // the handler may unregister itself or destroy this source
    if (!keep->removed && keep->owner.alive()) (*keep->fn)(e);
    return;
  }
}

std::weak_ptr<EventSource::Entry> EventSource::registration(const std::string& type, const HandlerId& id) const {
  for (auto& l : listeners_)
    if (l->type == type && l->id == id && l->owner.alive()) return l;
  return {};
}

bool EventSource::registrationLive(const std::weak_ptr<Entry>& r) {
  auto l = r.lock();
  return l && !l->removed && l->owner.alive();
}

bool EventSource::callRegistration(const std::weak_ptr<Entry>& r, Event& e) {
  auto keep = r.lock();  // the handler may unregister itself or destroy its source
  if (!keep || keep->removed || !keep->owner.alive()) return false;
  (*keep->fn)(e);
  return true;
}

void EventSource::notify(Event& e) {
  // A copy, so that handlers may add and remove handlers while we go.
  std::vector<std::shared_ptr<Entry>> snapshot;
  for (auto& l : listeners_)
    if (l->type == e.type) snapshot.push_back(l);
  WeakHandle self(this);
  for (auto& l : snapshot) {
    if (l->removed || !l->owner.alive()) continue;
    (*l->fn)(e);
    if (!self.alive()) return;
  }
}

}  // namespace mg
