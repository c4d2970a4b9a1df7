/*
 * Makes the clients through which a run reaches outside services, and passes addresses to the
 * system's opener. The headless flag is read when a client is made, so configure has to come
 * before the create calls; clients that already exist do not change. The caller owns what it gets:
 * Services keeps weak pointers to the latest analytics, notification, push and web clients, which
 * turn null once their owners let go. An address is checked, encoded, recorded and then given to
 * the hook, in that order.
 */
#include "platform/services.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/analytics_queue.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/install_id.h"
#include "platform/runtime.h"

namespace mg {

namespace {

constexpr const char* kAnalyticsQueueFile = "analytics.queue";

// The desktop has no push-messaging service to register with.
class DesktopPush : public PushClient {
 public:
  using PushClient::PushClient;
  void registerDevice() override {
    // The base call still counts the request, so registrationRequests works here as it does for
    // the headless client.
    PushClient::registerDevice();
    debugLog("push messaging is not supported on this device");
    Event e;
    e.type = Error;
    notify(e);
  }
};

}  // namespace

void AnalyticsClient::startSession(const std::string& key) {
  running_ = true;
  records_.push_back({"startSession", key, {}});
  // keep gets a reference into records_, which a later push_back may invalidate; an override that
  // needs the record afterwards has to copy it.
  keep(records_.back());
}

void AnalyticsClient::endSession() {
  running_ = false;
  records_.push_back({"endSession", "", {}});
  keep(records_.back());
}

void AnalyticsClient::logEvent(const std::string& name, const ServiceParams& params) {
  records_.push_back({"event", name, params});
  keep(records_.back());
}

void AdvertClient::startSession(const std::string&, const std::string&) { ++sessions_; }

void AdvertClient::showInterstitial() {
  if (!supported()) {
    debugLog("adverts not supported");
    return;
  }
  ++shown_;
}

void PushClient::setResources(std::string sound, std::string icon, std::vector<std::string> badges) {
  sound_ = std::move(sound);
  icon_ = std::move(icon);
  badges_ = std::move(badges);
}

void PushClient::completeRegistration(const std::string& id) {
  registrationId_ = id;
  Event e;
  e.type = Registered;
  notify(e);
}

Services& Services::instance() {
  static Services s;
  return s;
}

void Services::configure(bool headless) { headless_ = headless; }

// Clients still held by their owners live on, and headless_ keeps its value.
void Services::reset() {
  opened_.clear();
  analytics_.reset();
  notifications_.reset();
  push_.reset();
  web_.reset();
}

std::shared_ptr<AnalyticsClient> Services::createAnalytics(const std::string& endpoint) const {
  QueuedAnalytics::Options o;
  o.endpoint = endpoint;
  o.queuePath = Files::instance().storagePath(kAnalyticsQueueFile);
  // This loader belongs to the queue alone; lastWebLoader does not report it.
  std::shared_ptr<AnalyticsClient> a = std::make_shared<QueuedAnalytics>(o, createHttpLoader(headless_));
  analytics_ = a;
  return a;
}

std::shared_ptr<NotificationClient> Services::createNotifications() const {
  std::shared_ptr<NotificationClient> n =
      headless_ ? std::make_shared<NotificationClient>() : createDesktopNotifications();
  notifications_ = n;
  return n;
}

std::shared_ptr<AdvertClient> Services::createAdverts() const { return std::make_shared<AdvertClient>(); }

std::shared_ptr<PushClient> Services::createPush(const std::string& senderId) const {
  std::shared_ptr<PushClient> p =
      headless_ ? std::make_shared<PushClient>(senderId) : std::make_shared<DesktopPush>(senderId);
  push_ = p;
  return p;
}

std::shared_ptr<WebRequestLoader> Services::createWebLoader() const {
  std::shared_ptr<WebRequestLoader> w = createHttpLoader(headless_);
  web_ = w;
  return w;
}

std::string Services::deviceId(const std::string& salt, SettingsStore& store) const {
  return installDeviceId(salt, store);
}

bool isOpenableAddress(const std::string& address) {
  std::string lower;
  for (char c : address.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
  // Bytes from 0x80 up pass this test and are left for plainUrl to encode.
  bool plain = std::none_of(address.begin(), address.end(),
                            [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
  return scheme && plain;
}

std::string plainUrl(const std::string& address) {
  // The percent sign counts as plain so that existing escapes survive: "%20" does not become
  // "%2520".
  static const std::string plain = "-._~:/?#[]@&=+,%";
  std::string out;
  for (char c : address) {
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) && u < 0x80) out += c;
    else if (plain.find(c) != std::string::npos) out += c;
    else {
      static const char hex[] = "0123456789ABCDEF";
      out += '%';
      // High half first, then low: a double quote, 0x22, becomes "%22".
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

void Services::openUrl(const std::string& address) {
  if (!isOpenableAddress(address)) {
    debugLog("not opening \"" + address + "\": only http, https and mailto addresses are opened");
    return;
  }
  // Only link settings reach here (settings.ini, --setting), never a save; still, what goes to
  // the system's opener is a plain URL whatever they hold.
  std::string url = plainUrl(address);
  // The encoded form is recorded, even when no hook is set.
  opened_.push_back(url);
  debugLog("open URL " + url);
  if (auto& hook = Runtime::instance().hooks().openUrl) hook(url);
}

}  // namespace mg
