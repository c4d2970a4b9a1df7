// The clients of the outside services: analytics, local notifications, interstitial adverts, the
// device id, push messaging, web requests and opening an address. Each has a recorder that tests
// and headless runs read; the desktop keeps analytics in a file of the storage directory and
// shows notifications through its notification service (platform/notifications.h). What the
// game does with them lives in the game; this is only the clients.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/notifications.h"
#include "platform/web_requests.h"

namespace mg {

class SettingsStore;

using ServiceParams = std::map<std::string, std::string>;

// Analytics: a session and named events with optional parameters.
class AnalyticsClient {
 public:
  struct Record {
    std::string what;  // "startSession", "event", "endSession"
    std::string name;  // the key (session start) or the event name
    ServiceParams params;
  };
  virtual ~AnalyticsClient() = default;
  virtual void startSession(const std::string& key);
  virtual void endSession();
  virtual void logEvent(const std::string& name, const ServiceParams& params = {});
  // Sends what is still queued, waiting at most maxRealMs of real time; true when nothing is left.
  virtual bool flush(double /*maxRealMs*/) { return true; }
  const std::vector<Record>& records() const { return records_; }
  bool sessionRunning() const { return running_; }

 protected:
  virtual void keep(const Record&) {}

 private:
  std::vector<Record> records_;
  bool running_ = false;
};

// Interstitial adverts. The desktop has none: supported() is false and show() only says so (an
// Android build gives a client whose supported() asks the platform's advert service).
class AdvertClient {
 public:
  virtual ~AdvertClient() = default;
  virtual bool supported() const { return false; }
  virtual void startSession(const std::string& appId, const std::string& signature);
  virtual void showInterstitial();
  int shown() const { return shown_; }
  int sessions() const { return sessions_; }

 private:
  int shown_ = 0;
  int sessions_ = 0;
};

// A push-messaging client: created with a sender id, registers the device and reports the
// registration id through its events. This one is the headless recorder: it counts the requests
// and a test answers with completeRegistration. The desktop has no push-messaging service: its
// client says so and reports an error (docs/services.md says how an Android build plugs in).
class PushClient : public EventSource {
 public:
  static constexpr const char* Registered = "pushRegistered";
  static constexpr const char* Error = "pushError";
  explicit PushClient(std::string senderId) : senderId_(std::move(senderId)) {}
  virtual ~PushClient() = default;
  const std::string& senderId() const { return senderId_; }
  void setResources(std::string sound, std::string icon, std::vector<std::string> badges);
  void setVibrate(bool on) { vibrate_ = on; }
  void setShowWhileRunning(bool on) { showWhileRunning_ = on; }
  bool checkSetup() const { return !senderId_.empty(); }
  void refreshResources() { ++refreshes_; }
  // Asks for a registration; the recorder counts the requests (tests answer with completeRegistration).
  virtual void registerDevice() { ++registrations_; }
  const std::string& registrationId() const { return registrationId_; }
  void completeRegistration(const std::string& id);
  int registrationRequests() const { return registrations_; }
  const std::string& notificationSound() const { return sound_; }
  const std::string& notificationIcon() const { return icon_; }
  const std::vector<std::string>& badgeIcons() const { return badges_; }

 private:
  std::string senderId_, registrationId_, sound_, icon_;
  std::vector<std::string> badges_;
  bool vibrate_ = false, showWhileRunning_ = false;
  int refreshes_ = 0, registrations_ = 0;
};

// Only web and mail addresses (http, https, mailto, without spaces or control characters) go to
// the browser or mail program: the system's opener would also run files, paths and other schemes.
bool isOpenableAddress(const std::string& address);
// The address with every byte that is not a plain URL character (letters, digits and
// -._~:/?#[]@&=+,%) percent-encoded: shell metacharacters, quotes, and the bytes of anything
// beyond ASCII, such as bidirectional controls that would show the address otherwise than it is.
std::string plainUrl(const std::string& address);

// The set of clients for this run, made for the device profile and the kind of run.
class Services {
 public:
  static Services& instance();
  // headless: recorders, and web requests only to this machine; otherwise the desktop's clients.
  void configure(bool headless);
  bool headless() const { return headless_; }

  // The queued analytics client (queue file in the storage folder); it sends to endpoint when set.
  std::shared_ptr<AnalyticsClient> createAnalytics(const std::string& endpoint = "") const;
  std::shared_ptr<NotificationClient> createNotifications() const;
  std::shared_ptr<AdvertClient> createAdverts() const;
  std::shared_ptr<PushClient> createPush(const std::string& senderId) const;
  // The HTTP client (headless runs send only to 127.0.0.1).
  std::shared_ptr<WebRequestLoader> createWebLoader() const;
  // The id of this install for a salt: a random install id kept in the store, salted and hashed.
  std::string deviceId(const std::string& salt, SettingsStore& store) const;

  // Opens an address in the browser or mail program (through the runtime's hook where there is
  // one); every open is recorded and written as the debug line "open URL " + address.
  void openUrl(const std::string& address);  // refused with a debug line unless isOpenableAddress
  const std::vector<std::string>& openedUrls() const { return opened_; }

  // The clients made last, for tests and automation.
  std::shared_ptr<AnalyticsClient> lastAnalytics() const { return analytics_.lock(); }
  std::shared_ptr<NotificationClient> lastNotifications() const { return notifications_.lock(); }
  std::shared_ptr<PushClient> lastPush() const { return push_.lock(); }
  std::shared_ptr<WebRequestLoader> lastWebLoader() const { return web_.lock(); }
  void reset();

 private:
  bool headless_ = true;
  std::vector<std::string> opened_;
  mutable std::weak_ptr<AnalyticsClient> analytics_;
  mutable std::weak_ptr<NotificationClient> notifications_;
  mutable std::weak_ptr<PushClient> push_;
  mutable std::weak_ptr<WebRequestLoader> web_;
};

}  // namespace mg
