/*
 * Keeps pending notifications in a map keyed by id: schedule fills it, cancel and takeDue remove
 * from it, and the two automation queries read it. Each query asks the services for the client
 * when it runs, not when it is registered. An unsupported client logs its reason on the first
 * supported() call only.
 */
#include "platform/notifications.h"

#include <algorithm>

#include "platform/automation.h"
#include "platform/debug_log.h"
#include "platform/services.h"

namespace mg {

void NotificationClient::schedule(const LocalNotification& n) { scheduled_[n.id] = n; }

void NotificationClient::cancel(const std::string& id) {
  // Counts every call, even when the id is not pending.
  ++cancels_;
  scheduled_.erase(id);
}

std::vector<LocalNotification> NotificationClient::takeDue(std::int64_t nowMs) {
  std::vector<LocalNotification> due;
  for (auto it = scheduled_.begin(); it != scheduled_.end();) {
    if (it->second.fireAtMs <= nowMs) {
      due.push_back(std::move(it->second));
      it = scheduled_.erase(it);
    } else {
      ++it;
    }
  }
  // The map was walked in id order, so stability leaves equal fire times in id order: a at 500, b
  // and c at 200 give b, c, a.
  std::stable_sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.fireAtMs < b.fireAtMs; });
  return due;
}

void addNotificationQueries() {
  auto& au = Automation::instance();
  au.addQuery("notifications", [](const std::string&, std::string&) -> std::optional<std::string> {
    std::string out;
    // Without a client the answer is empty text, not an error.
    if (auto client = Services::instance().lastNotifications())
      for (auto& [id, n] : client->scheduled()) out += (out.empty() ? "" : " ") + id;
    return out;
  });
  au.addQuery("notification", [](const std::string& id, std::string& error) -> std::optional<std::string> {
    if (id.empty()) {
      error = "notification needs an id";
      return std::nullopt;
    }
    auto client = Services::instance().lastNotifications();
    if (!client || !client->scheduled().count(id)) {
      error = "no notification " + id + " is pending";
      return std::nullopt;
    }
    const LocalNotification& n = client->scheduled().at(id);
    auto data = n.actionData.find("notifData");
    // The body goes last since it may contain spaces; "-" holds the place of a missing notifData.
    return std::to_string(n.fireAtMs) + " " + (data != n.actionData.end() ? data->second : "-") + " " + n.body;
  });
}

bool NotificationsNotSupported::supported() const {
  if (!told_) {
    told_ = true;
    debugLog("local notifications not supported: " + why_);
  }
  return false;
}

}  // namespace mg
