// What the application root does with the outside services: the reminder notifications of the
// background, the push registration, and the rule for interstitial adverts on activation.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/session.h"
#include "platform/services.h"
#include "platform/web_requests.h"

namespace mossglen {

// "2026-2-5" for the fifth of March 2026: year, month counted from 0, day, no leading zeros.
std::string advertDateText(std::int64_t wallMs);

// The address of the registration request; both values are percent-encoded.
std::string registrationAddress(const std::string& endpointBase, const std::string& device,
                                const std::string& registrationId);

// What the push set-up makes: the device id, the web loader and the push client.
struct PushSetUp {
  std::string uniqueID;
  std::shared_ptr<mg::WebRequestLoader> webLoader;
  std::shared_ptr<mg::PushClient> pushClient;
};

class Engagement {
 public:
  explicit Engagement(Session& session) : session_(session) {}

  // Start-up outside a debugging build: makes the device id, the web loader and the push client,
  // keeps them for the registration and hands them to the caller.
  PushSetUp setUpPush();
  // Asks the push client to register when it has no registration id yet; reports the id again
  // when it differs from the one the server last took.
  void setRemoteNotifications();
  // Reports a registration to the app's server; a success answer keeps the id in the store.
  void onRegistered(const std::string& registrationId);

  // On every activation: restarts the 15-minute advert clock and shows an advert when it passed.
  void adsRule();

  // The reminder bookkeeping, then the reminders for the time in the background.
  void prepareLocalNotifications();
  void setLocalNotifications();
  void resetLocalNotifications();
  // At the end of every completed load: which reminder the player is taken to have seen.
  void workOutReturnData(bool newData);

  // The notification return data: nothing yet, "", "hint_1" or "hint_2".
  std::optional<std::string> returnData;
  std::string notification_hint1, notification_hint2;
  bool hint_1_used = false, hint_2_used = false;
  bool notification_1_used = false, notification_2_used = false;

 private:
  Session& session_;
  PushSetUp push_;
  std::optional<std::string> reporting_;  // the id whose report waits for its answer
};

}  // namespace mossglen
