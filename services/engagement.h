// What the application root does with the outside services: the reminder notifications of the
// background, the push registration, and the rule for interstitial adverts on activation.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace mossglen {

class ApplicationRoot;

// "2026-2-5" for the fifth of March 2026: year, month counted from 0, day, no leading zeros.
std::string advertDateText(std::int64_t wallMs);

// The address of the registration request; both values are percent-encoded.
std::string registrationAddress(const std::string& endpointBase, const std::string& device,
                                const std::string& registrationId);

class Engagement {
 public:
  explicit Engagement(ApplicationRoot& root) : root_(root) {}

  // Start-up outside a debugging build: the device id, the web loader and the push client.
  void setUpPush();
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
  ApplicationRoot& root_;
  std::optional<std::string> reporting_;  // the id whose report waits for its answer
};

}  // namespace mossglen
