#include "platform/services.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace mg {

namespace {

std::string oneLine(std::string s) {
  for (char& c : s)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return s;
}

std::string paramsText(const ServiceParams& p) {
  std::string out;
  for (auto& [k, v] : p) {
    if (!out.empty()) out += ';';
    out += oneLine(k);
    out += '=';
    out += oneLine(v);
  }
  return out;
}

// The desktop keeps what it would have sent: one line per call in analytics.log.
class FileAnalytics : public AnalyticsClient {
 protected:
  void keep(const Record& r) override {
    std::ofstream f(Files::instance().storagePath("analytics.log"), std::ios::app);
    if (!f) {
      debugLog("cannot write " + Files::instance().storagePath("analytics.log"));
      return;
    }
    f << Runtime::instance().wallNow() << '\t' << r.what << '\t' << oneLine(r.name) << '\t' << paramsText(r.params)
      << '\n';
  }
};

// The desktop shows no notifications; it keeps the scheduled ones in notifications.txt.
class FileNotifications : public NotificationClient {
 protected:
  void changed() override {
    std::ostringstream o;
    for (auto& [id, n] : scheduled())
      o << oneLine(id) << '\t' << n.fireAtMs << '\t' << oneLine(n.title) << '\t' << oneLine(n.body) << '\t'
        << paramsText(n.actionData) << '\n';
    Files::writeAtomic(Files::instance().storagePath("notifications.txt"), o.str());
  }
};

std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

void AnalyticsClient::startSession(const std::string& key) {
  running_ = true;
  records_.push_back({"startSession", key, {}});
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

void NotificationClient::schedule(const LocalNotification& n) {
  scheduled_[n.id] = n;
  changed();
}

void NotificationClient::cancel(const std::string& id) {
  ++cancels_;
  if (scheduled_.erase(id)) changed();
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

void WebRequestLoader::send(const std::string& method, const std::string& url) {
  requests_.push_back({method, url});
  debugLog("web request " + method + " " + url);
}

Services& Services::instance() {
  static Services s;
  return s;
}

void Services::configure(bool headless) { headless_ = headless; }

void Services::reset() {
  opened_.clear();
  analytics_.reset();
  notifications_.reset();
  push_.reset();
  web_.reset();
}

std::shared_ptr<AnalyticsClient> Services::createAnalytics() const {
  std::shared_ptr<AnalyticsClient> a =
      headless_ ? std::make_shared<AnalyticsClient>() : std::make_shared<FileAnalytics>();
  analytics_ = a;
  return a;
}

std::shared_ptr<NotificationClient> Services::createNotifications() const {
  std::shared_ptr<NotificationClient> n =
      headless_ ? std::make_shared<NotificationClient>() : std::make_shared<FileNotifications>();
  notifications_ = n;
  return n;
}

std::shared_ptr<AdvertClient> Services::createAdverts() const { return std::make_shared<AdvertClient>(); }

std::shared_ptr<PushClient> Services::createPush(const std::string& senderId) const {
  auto p = std::make_shared<PushClient>(senderId);
  push_ = p;
  return p;
}

std::shared_ptr<WebRequestLoader> Services::createWebLoader() const {
  auto w = std::make_shared<WebRequestLoader>();
  web_ = w;
  return w;
}

std::string Services::deviceId(const std::string& salt) const {
  // Headless runs are repeatable; the desktop uses the machine's own id where it has one.
  std::string machine = "headless";
  if (!headless_)
    if (auto id = Files::read("/etc/machine-id")) machine = *id;
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a(salt + ":" + machine)));
  return buf;
}

bool isOpenableAddress(const std::string& address) {
  std::string lower;
  for (char c : address.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  bool scheme = lower.rfind("https://", 0) == 0 || lower.rfind("http://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
  bool plain = std::none_of(address.begin(), address.end(),
                            [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; });
  return scheme && plain;
}

void Services::openUrl(const std::string& address) {
  if (!isOpenableAddress(address)) {
    debugLog("not opening \"" + address + "\": only http, https and mailto addresses are opened");
    return;
  }
  opened_.push_back(address);
  debugLog("open URL " + address);
  if (auto& hook = Runtime::instance().hooks().openUrl) hook(address);
}

}  // namespace mg
