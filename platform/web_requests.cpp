/*
 * Records web requests and brings their answers back to the main thread, next to a few helpers for
 * addresses. A request becomes a job in jobs_ and goes to start(); complete() stores the answer
 * under the shared mutex and posts a delivery to the runtime. The callback runs from deliver(),
 * reached by that post or earlier by finish(), whichever comes first.
 */
#include "platform/web_requests.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/debug_log.h"
#include "platform/runtime.h"

namespace mg {

std::string percentEncode(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would index outside `hex`. The two bytes C3 A9 become
  // "%C3%A9".
  for (unsigned char c : value) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string urlHost(const std::string& url) {
  std::string lower;
  for (char c : url) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  size_t start;
  if (lower.rfind("http://", 0) == 0) start = 7;
  else if (lower.rfind("https://", 0) == 0) start = 8;
  else return "";
  size_t end = lower.find_first_of("/?#", start);
  std::string authority = lower.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // user:password@ would hide the real host behind a name of our choosing.
  if (authority.find('@') != std::string::npos) return "";
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) return "";
    std::string rest = authority.substr(close + 1);
    if (!rest.empty() && rest[0] != ':') return "";
    return authority.substr(1, close - 1);
  }
  return authority.substr(0, authority.find(':'));
}

bool isLoopbackUrl(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 7)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower != "http://") return false;
  std::string host = urlHost(url);
  // Compares the whole host, so a longer name that merely begins with "localhost" does not match.
  return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

// The mutex guards the answer fields and the callback of each job; the condition wakes a finish()
// that waits for an answer.
struct WebRequestLoader::Shared {
  std::mutex mutex;
  std::condition_variable answered;
};

WebRequestLoader::WebRequestLoader() : shared_(std::make_shared<Shared>()) {}
WebRequestLoader::~WebRequestLoader() = default;

void WebRequestLoader::setTimeouts(double connectMs, double totalMs) {
  // Keeps 1 <= connect <= total: (0, 0) becomes 1 and 1. Jobs already sent keep the limits copied
  // into them.
  connectMs_ = std::max(1.0, connectMs);
  totalMs_ = std::max(connectMs_, totalMs);
}

WebRequestLoader::Id WebRequestLoader::send(const std::string& method, const std::string& url, Done done) {
  return send(WebRequest{method, url, "", ""}, std::move(done));
}

WebRequestLoader::Id WebRequestLoader::send(const WebRequest& request, Done done) {
  requests_.push_back(request);
  debugLog("web request " + request.method + " " + request.url);
  auto job = std::make_shared<Job>();
  job->id = nextId_++;
  job->request = request;
  job->connectMs = connectMs_;
  job->totalMs = totalMs_;
  job->done = std::move(done);
  // Queued before start(), which may complete the job at once; finish() and pending() find it
  // here.
  jobs_.push_back(job);
  start(job);
  return job->id;
}

void WebRequestLoader::start(const std::shared_ptr<Job>& job) { complete(job, WebAnswer{0, "not sent", ""}); }

void WebRequestLoader::complete(const std::shared_ptr<Job>& job, WebAnswer answer) {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    job->answer = std::move(answer);
    job->answered = true;
  }
  shared_->answered.notify_all();
  // The handle is only tested on the main thread, at the tick.
  WeakHandle self = handle();
  Runtime::instance().post([self, this, job] {
    if (self.alive()) deliver(job);
  });
}

void WebRequestLoader::deliver(const std::shared_ptr<Job>& job) {
  Done done;
  WebAnswer answer;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // The posted delivery and finish() can both arrive for one job. The second sees `delivered`
    // and leaves, so the callback runs once.
    if (!job->answered || job->delivered) return;
    job->delivered = true;
    done = std::move(job->done);
    answer = job->answer;
  }
  jobs_.erase(std::remove(jobs_.begin(), jobs_.end(), job), jobs_.end());
  if (answer.ok()) debugLog("web answer " + std::to_string(answer.status) + " to " + job->request.method + " " + job->request.url);
  else
    debugLog("web request " + job->request.method + " " + job->request.url + " failed: " +
             (answer.status ? "status " + std::to_string(answer.status) : answer.error));
  // Runs with the mutex released and the job out of jobs_, so the callback may itself send or
  // finish requests.
  if (done) done(answer);
}

bool WebRequestLoader::finish(Id id, double maxRealMs) {
  auto it = std::find_if(jobs_.begin(), jobs_.end(), [id](const auto& j) { return j->id == id; });
  if (it == jobs_.end()) return true;  // delivered already
  std::shared_ptr<Job> job = *it;
  {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // The predicate covers an answer that came before the wait as well as a false wake-up. On a
    // time-out the job stays queued for its normal delivery.
    shared_->answered.wait_for(lock, std::chrono::duration<double, std::milli>(std::max(0.0, maxRealMs)),
                               [&] { return job->answered; });
    if (!job->answered) return false;
  }
  deliver(job);
  return true;
}

int WebRequestLoader::pending() const { return static_cast<int>(jobs_.size()); }

}  // namespace mg
