/*
 * Reports the push registration to the app's server, spaces adverts by elapsed time and plans up
 * to three local reminders, keeping what must outlast a run in the session's store. setUpPush has
 * to come first for push: until then setRemoteNotifications and onRegistered return at once. For
 * reminders, workOutReturnData reads the time, user and flag that the last
 * prepareLocalNotifications stored. setLocalNotifications runs that method again and overwrites
 * them, so returnData must be worked out before the next planning.
 */
#include "services/engagement.h"

#include <cmath>
#include <ctime>

#include "app/app_settings.h"
#include "app/progress.h"
#include "app/save_document.h"
#include "platform/debug_log.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
constexpr double kAdvertGapMinutes = 15;
// The registration id that the app's server last took (a success answer).
constexpr const char* kReportedKey = "push_registration_reported";
// Must name the ids that setLocalNotifications schedules: resetLocalNotifications cancels by this
// list, so an id left out here would stay scheduled.
const char* const kReminderIds[] = {"notification_1", "notification_2", "notification_3"};

pugi::xml_node infoOf(const Session& session) {
  const SaveDocument& doc = session.currentUserDataXML();
  return doc ? infoElement(*doc) : pugi::xml_node();
}

// A missing number becomes NaN, which makes the callers' comparisons false: adsRule then returns
// without an advert, and workOutReturnData finds no matching user.
double storedNumber(mg::SettingsStore& store, const char* key) {
  auto v = store.getNumber(key);
  return v ? *v : std::nan("");
}
}  // namespace

// Local time, unpadded, with the month as tm_mon counts it, from 0: the 5th of March ends in
// "-2-5".
std::string advertDateText(std::int64_t wallMs) {
  std::time_t t = static_cast<std::time_t>(wallMs / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  return std::to_string(tm.tm_year + 1900) + "-" + std::to_string(tm.tm_mon) + "-" + std::to_string(tm.tm_mday);
}

PushSetUp Engagement::setUpPush() {
  const auto& settings = AppSettings::instance();
  auto& services = mg::Services::instance();
  // onRegistered needs the device id and the loader, so both are in place before the Registered
  // listener is added.
  push_.uniqueID = services.deviceId(settings.get("device_id_salt"), session_.store());
  push_.webLoader = services.createWebLoader();
  push_.pushClient = services.createPush(settings.get("push_sender_id"));
  auto& push = *push_.pushClient;
  push.addListener(mg::PushClient::Registered, mg::HandlerId::keyed(this, "registered"), session_.sessionHandle(),
                   [this](mg::Event&) {
                     if (push_.pushClient) onRegistered(push_.pushClient->registrationId());
                   });
  push.addListener(mg::PushClient::Error, mg::HandlerId::keyed(this, "error"), session_.sessionHandle(),
                   [](mg::Event& e) { mg::debugLog("push error " + e.type); });
  std::vector<std::string> badges;
  for (int i = 0; i <= 9; ++i) badges.push_back("pushres/" + std::to_string(i) + ".png");
  push.setResources("pushres/lb_speak.mp3", "pushres/mossglen_72x72.png", std::move(badges));
  push.setVibrate(true);
  push.setShowWhileRunning(true);
  mg::debugLog(std::string("push set-up check: ") + (push.checkSetup() ? "yes" : "no"));
  push.refreshResources();
  return push_;
}

void Engagement::setRemoteNotifications() {
  if (!push_.pushClient) return;
  const std::string& id = push_.pushClient->registrationId();
  // The new id arrives later through the Registered listener, which passes it to onRegistered.
  if (id.empty()) push_.pushClient->registerDevice();
  // A report that did not get through is made again, once per activation, until one does.
  else if (session_.store().getText(kReportedKey).value_or("") != id) onRegistered(id);
}

// Both query values are encoded, so "a&b" goes in as "a%26b" and cannot start another parameter.
// endpointBase goes in as it is, with a slash added after it.
std::string registrationAddress(const std::string& endpointBase, const std::string& device,
                                const std::string& registrationId) {
  return endpointBase + "/" + "mossglen" + "/register_push_android.php" + "?device=" + mg::percentEncode(device) +
         "&registration=" + mg::percentEncode(registrationId);
}

void Engagement::onRegistered(const std::string& registrationId) {
  if (!push_.webLoader) return;
  std::string url = registrationAddress(AppSettings::instance().get("registration_endpoint"), push_.uniqueID,
                                        registrationId);
  // One report of an id at a time: an activation while it is under way does not send another.
  if (reporting_ && *reporting_ == registrationId) return;
  reporting_ = registrationId;
  // The session owns this engagement: while it lives, so does `this`.
  mg::WeakHandle self = session_.sessionHandle();
  push_.webLoader->send("PUT", url, [self, this, registrationId](const mg::WebAnswer& a) {
    if (!self.alive()) return;
    // A newer id may have taken over while this request ran; its mark must stay, or that id could
    // be sent twice at once.
    if (reporting_ == registrationId) reporting_.reset();
    if (a.ok()) session_.store().set(kReportedKey, registrationId);
  });
}

void Engagement::adsRule() {
  auto& store = session_.store();
  std::int64_t now = mg::Runtime::instance().wallNow();
  if (!store.has("ads_first_time")) store.set("ads_first_time", std::to_string(now));
  double first = storedNumber(store, "ads_first_time");
  // On the first call the stored time is now, so the gap is 0 and no advert shows. A gap of 960000
  // ms gives 16 > 15 and passes; exactly 15 minutes does not.
  if (!((static_cast<double>(now) - first) / 60000 > kAdvertGapMinutes)) return;
  // The gap restarts here even when no supported advert client is found below.
  store.set("ads_first_time", std::to_string(now));
  store.set("ads_date", advertDateText(now));
  mg::AdvertClient* adverts = session_.adverts();
  if (adverts && adverts->supported()) {
    const auto& settings = AppSettings::instance();
    adverts->startSession(settings.get("advert_app_id"), settings.get("advert_app_signature"));
    adverts->showInterstitial();
  }
}

void Engagement::prepareLocalNotifications() {
  pugi::xml_node info = infoOf(session_);
  auto& store = session_.store();
  notification_hint1 = attrText(info, "notification_hint1");
  notification_hint2 = attrText(info, "notification_hint2");
  double used = looseNumber(attrText(info, "hintsUsed"));
  // 1 marks the first hint as used and 2 marks both; other values, NaN included, leave both false.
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
  // With a changed update counter but the same hint id, returnData tells which reminders count as
  // used: session counter 3, document 4, id 7 in both and "hint_2" mark both. With an unchanged
  // counter the stored flags carry over, so they are read before the writes below replace them. If
  // the id changed too, both stay false.
  if (session_.hintsUpdated() != updated && session_.hintID() == id) {
    if (returnData == "hint_1") notification_1_used = true;
    if (returnData == "hint_2") notification_1_used = notification_2_used = true;
  } else if (session_.hintsUpdated() == updated && returnData != "") {
    notification_1_used = store.getText("local_notification_1_used") == "true";
    notification_2_used = store.getText("local_notification_2_used") == "true";
  }
  store.set("local_notifications_time", static_cast<double>(mg::Runtime::instance().wallNow()));
  store.set("local_notifications_user", static_cast<double>(session_.currentUserNr()));
  store.set("local_notification_1_used", notification_1_used ? "true" : "false");
  store.set("local_notification_2_used", notification_2_used ? "true" : "false");
}

void Engagement::setLocalNotifications() {
  // Runs before the early returns, so the time, user and flags are stored even when nothing gets
  // scheduled.
  prepareLocalNotifications();
  if (notification_hint1.empty()) return;
  auto* manager = session_.notificationManager();
  const ReminderDelays delays = session_.reminderDelays();
  if (!manager || !manager->supported()) return;
  std::int64_t now = mg::Runtime::instance().wallNow();
  auto remind = [&](const char* id, double delay, const std::string& body, const char* data) {
    mg::LocalNotification n;
    n.id = id;
    n.title = "Mossglen";
    n.body = body;
    n.actionLabel = "OK";
    n.fireAtMs = now + static_cast<std::int64_t>(delay);
    n.badge = 1;
    n.iconKind = "message";
    n.actionData = {{"notifData", data}};
    manager->schedule(n);
  };
  // At most one of these two takes "notification_1". With hintsUsed 1 and neither reminder flag
  // set, the first test fails and the second sends hint 2 after the first delay; the second and
  // third reminders then follow with hint 2 as well.
  if (!hint_1_used && !notification_1_used) remind("notification_1", delays.first, notification_hint1, "hint_1");
  else if (!hint_2_used && !notification_2_used) remind("notification_1", delays.first, notification_hint2, "hint_2");
  if (!notification_2_used) remind("notification_2", delays.second, notification_hint2, "hint_2");
  remind("notification_3", delays.third, notification_hint2, "hint_2");
}

void Engagement::resetLocalNotifications() {
  mg::NotificationClient* manager = session_.notificationManager();
  if (!manager || !manager->supported()) return;
  for (const char* id : kReminderIds) manager->cancel(id);
}

void Engagement::workOutReturnData(bool newData) {
  auto& store = session_.store();
  const ReminderDelays delays = session_.reminderDelays();
  if (storedNumber(store, "local_notifications_user") == session_.currentUserNr() && !newData) {
    double elapsed = static_cast<double>(mg::Runtime::instance().wallNow()) - storedNumber(store, "local_notifications_time");
    // The longer delay is tested first, since passing it means passing the shorter one too.
    // Between the two, a stored flag of "true" means "notification_1" was not planned with hint_1,
    // so the answer is hint_2. Before the first delay has passed, returnData keeps its value.
    if (elapsed > delays.second) returnData = "hint_2";
    else if (elapsed > delays.first)
      returnData = store.getText("local_notification_1_used") == "true" ? "hint_2" : "hint_1";
    return;
  }
  // Another user, no stored user or new data: the earlier reminders say nothing about this game.
  returnData = "";
}

}  // namespace mossglen
