/*
 * Runs push registration, advert timing and hint reminders for the application root, keeping what
 * must last between runs in the root's store. A registration, from the push event or from an
 * activation, goes to onRegistered, which reports it and stores the id once the report succeeds.
 * For reminders, prepareLocalNotifications saves a time, a user and two flags, and
 * setLocalNotifications schedules from those flags. After a load, workOutReturnData compares the
 * saved time with the clock and sets returnData, which the next preparation reads.
 */
#include "services/engagement.h"

#include <cmath>
#include <ctime>

#include "app/app_settings.h"
#include "app/application_root.h"
#include "app/progress.h"
#include "app/save_document.h"
#include "platform/debug_log.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
constexpr double kAdvertGapMinutes = 15;
// The registration id that the app's server last took (a success answer).
constexpr const char* kReportedKey = "push_registration_reported";
// Has to list each id that setLocalNotifications uses, since resetLocalNotifications cancels by
// this list; an id left out would still fire.
const char* const kReminderIds[] = {"notification_1", "notification_2", "notification_3"};

pugi::xml_node infoOf(const ApplicationRoot& root) {
  return root.currentUserDataXML ? infoElement(*root.currentUserDataXML) : pugi::xml_node();
}

// NaN stands for a missing number. As == and > are false for it, workOutReturnData treats a
// missing user as a different one.
double storedNumber(mg::SettingsStore& store, const char* key) {
  auto v = store.getNumber(key);
  return v ? *v : std::nan("");
}
}  // namespace

std::string advertDateText(std::int64_t wallMs) {
  // Whole seconds are enough for a date; the day is the one in the device's time zone.
  std::time_t t = static_cast<std::time_t>(wallMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  return std::to_string(tm.tm_year + 1900) + "-" + std::to_string(tm.tm_mon) + "-" + std::to_string(tm.tm_mday);
}

void Engagement::setUpPush() {
  const auto& settings = AppSettings::instance();
  auto& services = mg::Services::instance();
  // The device id and the loader are set before the listener is added, because onRegistered needs
  // both to send its report.
  root_.uniqueID = services.deviceId(settings.get("device_id_salt"), root_.store());
  root_.webLoader = services.createWebLoader();
  root_.pushClient = services.createPush(settings.get("push_sender_id"));
  auto& push = *root_.pushClient;
  push.addListener(mg::PushClient::Registered, mg::HandlerId::keyed(this, "registered"), root_.handle(),
                   [this](mg::Event&) {
                     // The handle guards the root, not the client, so the client is tested again
                     // when the event arrives.
                     if (root_.pushClient) onRegistered(root_.pushClient->registrationId());
                   });
  push.addListener(mg::PushClient::Error, mg::HandlerId::keyed(this, "error"), root_.handle(),
                   [](mg::Event& e) { mg::debugLog("push error " + e.type); });
  std::vector<std::string> badges;
  for (int i = 0; i <= 9; ++i) badges.push_back("pushres/" + std::to_string(i) + ".png");
  push.setResources("pushres/lb_speak.mp3", "pushres/mossglen_72x72.png", std::move(badges));
  push.setVibrate(true);
  push.setShowWhileRunning(true);
  mg::debugLog(std::string("push set-up check: ") + (push.checkSetup() ? "yes" : "no"));
  push.refreshResources();
}

void Engagement::setRemoteNotifications() {
  if (!root_.pushClient) return;
  const std::string& id = root_.pushClient->registrationId();
  if (id.empty()) root_.pushClient->registerDevice();
  // A report that did not get through is made again, once per activation, until one does.
  else if (root_.store().getText(kReportedKey).value_or("") != id) onRegistered(id);
}

std::string registrationAddress(const std::string& endpointBase, const std::string& device,
                                const std::string& registrationId) {
  return endpointBase + "/" + "mossglen" + "/register_push_android.php" + "?device=" + mg::percentEncode(device) +
         "&registration=" + mg::percentEncode(registrationId);
}

void Engagement::onRegistered(const std::string& registrationId) {
  // Without a loader nothing is marked as reported, so setRemoteNotifications tries again at a
  // later activation.
  if (!root_.webLoader) return;
  std::string url = registrationAddress(AppSettings::instance().get("registration_endpoint"), root_.uniqueID,
                                        registrationId);
  // One report of an id at a time: an activation while it is under way does not send another.
  if (reporting_ && *reporting_ == registrationId) return;
  reporting_ = registrationId;
  mg::WeakHandle self = root_.handle();
  ApplicationRoot* root = &root_;
  root_.webLoader->send("PUT", url, [self, root, registrationId](const mg::WebAnswer& a) {
    if (!self.alive()) return;
    Engagement& e = root->engagement();
    // Cleared on success and failure alike, so a failed report can be repeated. The comparison
    // leaves the slot alone if a newer id has taken it meanwhile.
    if (e.reporting_ == registrationId) e.reporting_.reset();
    if (a.ok()) root->store().set(kReportedKey, registrationId);
  });
}

void Engagement::adsRule() {
  auto& store = root_.store();
  std::int64_t now = mg::Runtime::instance().wallNow();
  // The first activation only starts the clock: the elapsed time is then 0 and no advert is due.
  if (!store.has("ads_first_time")) store.set("ads_first_time", std::to_string(now));
  double first = storedNumber(store, "ads_first_time");
  // Milliseconds over 60000 are minutes: 900000 ms is exactly 15 and still waits, 900001 ms
  // passes.
  if (!((static_cast<double>(now) - first) / 60000 > kAdvertGapMinutes)) return;
  // The clock restarts before adverts are looked for, so it also restarts where they are not
  // supported.
  store.set("ads_first_time", std::to_string(now));
  store.set("ads_date", advertDateText(now));
  if (root_.adverts && root_.adverts->supported()) {
    const auto& settings = AppSettings::instance();
    root_.adverts->startSession(settings.get("advert_app_id"), settings.get("advert_app_signature"));
    root_.adverts->showInterstitial();
  }
}

void Engagement::prepareLocalNotifications() {
  pugi::xml_node info = infoOf(root_);
  auto& store = root_.store();
  notification_hint1 = attrText(info, "notification_hint1");
  notification_hint2 = attrText(info, "notification_hint2");
  double used = looseNumber(attrText(info, "hintsUsed"));
  // 1 marks the first hint as used and 2 marks both; other values mark neither.
  hint_1_used = used == 1 || used == 2;
  hint_2_used = used == 2;
  notification_1_used = notification_2_used = false;
  // Read as the load remembered them: a value that is not a number counts as 0, so a damaged
  // counter does not pass for an update of the hint bar.
  auto counter = [&](const char* name) {
    double v = looseNumber(attrText(info, name));
    return std::isfinite(v) ? std::trunc(v) : 0.0;
  };
  double updated = counter("hintsUpdated");
  double id = counter("hintID");
  // A changed counter under the same hint id means the hint bar was updated, so the reminder in
  // returnData is marked used: counter 3 to 4 with "hint_2" marks both. With an unchanged counter
  // the flags of the last preparation are kept, also while returnData holds nothing yet. In the
  // remaining cases both stay false.
  if (root_.hintsUpdated != updated && root_.hintID == id) {
    if (returnData == "hint_1") notification_1_used = true;
    if (returnData == "hint_2") notification_1_used = notification_2_used = true;
  } else if (root_.hintsUpdated == updated && returnData != "") {
    notification_1_used = store.getText("local_notification_1_used") == "true";
    notification_2_used = store.getText("local_notification_2_used") == "true";
  }
  // Saved even when no reminder follows, for instance with an empty first hint; workOutReturnData
  // measures the absence from this moment and checks that the user is the same.
  store.set("local_notifications_time", static_cast<double>(mg::Runtime::instance().wallNow()));
  store.set("local_notifications_user", static_cast<double>(root_.currentUserNr));
  store.set("local_notification_1_used", notification_1_used ? "true" : "false");
  store.set("local_notification_2_used", notification_2_used ? "true" : "false");
}

void Engagement::setLocalNotifications() {
  // Comes first because the hint texts and flags read below are set there, and because its
  // bookkeeping is wanted even without a notification manager.
  prepareLocalNotifications();
  if (notification_hint1.empty()) return;
  auto* manager = root_.notificationManager.get();
  if (!manager || !manager->supported()) return;
  std::int64_t now = mg::Runtime::instance().wallNow();
  auto remind = [&](const char* id, double delay, const std::string& body, const char* data) {
    mg::LocalNotification n;
    n.id = id;
    n.title = "Mossglen";
    n.body = body;
    n.actionLabel = "OK";
    // The delay is in milliseconds like the clock, and its fraction is cut off.
    n.fireAtMs = now + static_cast<std::int64_t>(delay);
    n.badge = 1;
    n.iconKind = "message";
    n.actionData = {{"notifData", data}};
    manager->schedule(n);
  };
  // The first reminder carries hint 1 while that is unused, then moves on to hint 2, and is left
  // out once hint 2 is spent as well.
  if (!hint_1_used && !notification_1_used) remind("notification_1", root_.notif1_delay, notification_hint1, "hint_1");
  else if (!hint_2_used && !notification_2_used) remind("notification_1", root_.notif1_delay, notification_hint2, "hint_2");
  if (!notification_2_used) remind("notification_2", root_.notif2_delay, notification_hint2, "hint_2");
  // Scheduled whatever the flags say.
  remind("notification_3", root_.notif3_delay, notification_hint2, "hint_2");
}

void Engagement::resetLocalNotifications() {
  if (!root_.notificationManager || !root_.notificationManager->supported()) return;
  for (const char* id : kReminderIds) root_.notificationManager->cancel(id);
}

void Engagement::workOutReturnData(bool newData) {
  auto& store = root_.store();
  if (storedNumber(store, "local_notifications_user") == root_.currentUserNr && !newData) {
    double elapsed = static_cast<double>(mg::Runtime::instance().wallNow()) - storedNumber(store, "local_notifications_time");
    // The second delay is tested first, so an absence past both counts as "hint_2". Past the first
    // alone, the stored flag decides: if reminder 1 was already used, notification_1 carried the
    // second hint. A shorter absence leaves returnData as it was.
    if (elapsed > root_.notif2_delay) returnData = "hint_2";
    else if (elapsed > root_.notif1_delay)
      returnData = store.getText("local_notification_1_used") == "true" ? "hint_2" : "hint_1";
    return;
  }
  returnData = "";
}

}  // namespace mossglen
