// The browser's clients of the outside services: HTTP through the page's fetch; no local
// notifications (a page can show them only while it is open, which is no reminder for a child's
// next day), so the game schedules none.
#include "platform/debug_log.h"
#include "platform/notifications.h"
#include "platform/web/fetch_loader.h"

namespace mg {

namespace {

class NotificationsNotSupported : public NotificationClient {
 public:
  bool supported() const override {
    if (!told_) {
      told_ = true;
      debugLog("local notifications not supported in the browser");
    }
    return false;
  }
  void schedule(const LocalNotification&) override {}

 private:
  mutable bool told_ = false;  // the answer has been written to the debug output
};

}  // namespace

std::shared_ptr<WebRequestLoader> createHttpLoader(bool) { return std::make_shared<FetchWebLoader>(); }

std::shared_ptr<NotificationClient> createDesktopNotifications() { return std::make_shared<NotificationsNotSupported>(); }

}  // namespace mg
