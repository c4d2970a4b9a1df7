// Web requests: what a request is, what comes back, and the loader interface. The loader here
// only records and answers "not sent"; platform/desktop/curl_web_loader.h is the real HTTP client.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/lifetime.h"

namespace mg {

struct WebRequest {
  std::string method;       // "PUT", "POST", "GET"
  std::string url;
  std::string body;         // sent with a Content-Length; may be empty
  std::string contentType;  // only with a body
};

struct WebAnswer {
  long status = 0;     // the HTTP status; 0 when no answer came
  std::string error;   // why no answer came ("timed out", "not sent", ...), or ""
  std::string body;
  bool ok() const { return status >= 200 && status < 300; }
};

// "%"-encodes everything but the unreserved characters (letters, digits, "-._~"), so that a
// value put into a query never changes the query's shape.
std::string percentEncode(const std::string& value);
// The host of an http or https address, lower case, without brackets ("" when it has none).
std::string urlHost(const std::string& url);
// True for http addresses on this machine only: 127.0.0.1, localhost or ::1.
bool isLoopbackUrl(const std::string& url);

class WebRequestLoader : public Lifetime {
 public:
  using Request = WebRequest;
  using Done = std::function<void(const WebAnswer&)>;
  using Id = std::uint64_t;

  WebRequestLoader();
  ~WebRequestLoader() override;

  // Sends the request off the frame loop; `done` runs on the main thread at a later tick (or
  // inside finish()), once, unless the loader is gone by then. Every request is recorded and
  // written as the debug line "web request METHOD URL".
  Id send(const WebRequest& request, Done done = {});
  Id send(const std::string& method, const std::string& url, Done done = {});
  // Waits at most maxRealMs of real time for the answer of request `id`; when it came, runs
  // its `done` now. True when the request is answered (now or before).
  bool finish(Id id, double maxRealMs);
  // Time limits of one request, real milliseconds: to connect, and for the whole exchange.
  void setTimeouts(double connectMs, double totalMs);
  double connectTimeoutMs() const { return connectMs_; }
  double totalTimeoutMs() const { return totalMs_; }

  const std::vector<WebRequest>& requests() const { return requests_; }
  int pending() const;  // sent and not yet delivered

 protected:
  struct Job {
    Id id = 0;
    WebRequest request;
    double connectMs = 0, totalMs = 0;
    // Guarded by the loader's mutex.
    bool answered = false, delivered = false;
    WebAnswer answer;
    Done done;
  };
  // Carries the job out; the recorder answers "not sent" at once. Called on the main thread;
  // an implementation may hand the job to a worker and complete it later from there.
  virtual void start(const std::shared_ptr<Job>& job);
  // Sets the answer (from any thread) and has `done` delivered at the next tick.
  void complete(const std::shared_ptr<Job>& job, WebAnswer answer);

 private:
  void deliver(const std::shared_ptr<Job>& job);
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::vector<WebRequest> requests_;
  std::vector<std::shared_ptr<Job>> jobs_;  // not yet delivered
  Id nextId_ = 1;
  double connectMs_ = 5000, totalMs_ = 15000;
};

// The HTTP client of this build: libcurl's (platform/desktop/) in a build with the desktop
// services, otherwise the recorder above, which answers every request "not sent".
// loopbackOnly: requests to any other host are answered "not sent" without touching the network.
std::shared_ptr<WebRequestLoader> createHttpLoader(bool loopbackOnly);

}  // namespace mg
