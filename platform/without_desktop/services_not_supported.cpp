// The desktop's clients in a build without the desktop services (-DMOSSGLEN_DESKTOP_SERVICES=OFF:
// no libcurl, no libnotify, as in the browser build): web requests are recorded and answered
// "not sent", and local notifications are not supported, so the game schedules none.
#include "platform/notifications.h"
#include "platform/web_requests.h"

namespace mg {

std::shared_ptr<WebRequestLoader> createHttpLoader(bool) { return std::make_shared<WebRequestLoader>(); }

std::shared_ptr<NotificationClient> createDesktopNotifications() { return std::make_shared<NotificationsNotSupported>("this build has no desktop services"); }

}  // namespace mg
