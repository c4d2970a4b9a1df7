// The browser's clients of the outside services: HTTP through the page's fetch; no local
// notifications (a page can show them only while it is open, which is no reminder for a child's
// next day), so the game schedules none.
#include "platform/notifications.h"
#include "platform/web/fetch_loader.h"

namespace mg {

std::shared_ptr<WebRequestLoader> createHttpLoader(bool) { return std::make_shared<FetchWebLoader>(); }

std::shared_ptr<NotificationClient> createDesktopNotifications() { return std::make_shared<NotificationsNotSupported>("a page shows them only while it is open"); }

}  // namespace mg
