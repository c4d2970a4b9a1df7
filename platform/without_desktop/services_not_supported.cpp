// The desktop's clients in a build without the desktop services (-DMOSSGLEN_DESKTOP_SERVICES=OFF:
// no libcurl, no libnotify, as in the browser build): web requests are recorded and answered
// "not sent", and local notifications are not supported, so the game schedules none.
#include "platform/debug_log.h"
#include "platform/notifications.h"
#include "platform/web_requests.h"

namespace mg {

namespace {

class NotificationsNotSupported : public NotificationClient {
 public:
  bool supported() const override {
    if (!told_) {
      told_ = true;
      debugLog("local notifications not supported: this build has no desktop services");
    }
    return false;
  }
  void schedule(const LocalNotification&) override {}

 private:
  mutable bool told_ = false;  // the answer has been written to the debug output
};

}  // namespace

std::shared_ptr<WebRequestLoader> createHttpLoader(bool) { return std::make_shared<WebRequestLoader>(); }

std::shared_ptr<NotificationClient> createDesktopNotifications() { return std::make_shared<NotificationsNotSupported>(); }

}  // namespace mg
