// Local notifications: scheduled under an id for a wall-clock time, cancelled by id, and an
// action event when the player acts on one. The base class is the headless recorder; the window
// build delivers due ones through the desktop's notification service (desktop/).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/events.h"

namespace mg {

// One scheduled local notification.
struct LocalNotification {
  std::string id;
  std::string title;
  std::string body;
  std::string actionLabel;
  std::int64_t fireAtMs = 0;  // wall clock, ms since 1970
  int badge = 0;
  std::string iconKind;
  std::map<std::string, std::string> actionData;
};

class NotificationClient : public EventSource {
 public:
  static constexpr const char* ActionEvent = "notificationAction";
  virtual ~NotificationClient() = default;
  // Whether this device can show local notifications; when not, nothing is scheduled.
  virtual bool supported() const { return true; }
  // Schedules n under its id; a later one with the same id replaces it.
  virtual void schedule(const LocalNotification& n);
  // Cancels the one under id, pending or shown.
  virtual void cancel(const std::string& id);
  // The pending ones, by id.
  const std::map<std::string, LocalNotification>& scheduled() const { return scheduled_; }
  int cancelCount() const { return cancels_; }

 protected:
  // Takes the pending ones due at nowMs out of the schedule, in fire-time order.
  std::vector<LocalNotification> takeDue(std::int64_t nowMs);

 private:
  std::map<std::string, LocalNotification> scheduled_;
  int cancels_ = 0;
};

// A client where local notifications cannot be shown (a build without the desktop services, the
// browser): it says so once in the debug output, with why, and schedules nothing.
class NotificationsNotSupported : public NotificationClient {
 public:
  explicit NotificationsNotSupported(std::string why) : why_(std::move(why)) {}
  bool supported() const override;
  void schedule(const LocalNotification&) override {}

 private:
  std::string why_;
  mutable bool told_ = false;  // the answer has been written to the debug output
};

// The window build's client: due notifications go to the freedesktop notification service of the
// session (libnotify) while the game runs; without such a service, or in a build without the
// desktop services, supported() is false.
std::shared_ptr<NotificationClient> createDesktopNotifications();

// The automation queries `notifications` (the pending ids in id order, space-separated) and
// `notification ID` ("FIRE-MS DATA BODY"), on the client the services made last.
void addNotificationQueries();

}  // namespace mg
