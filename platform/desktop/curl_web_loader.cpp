#include "platform/desktop/curl_web_loader.h"

#include <curl/curl.h>

#include <mutex>

namespace mg {

namespace {
// Answers are only read for their status; a server that talks on is cut off here.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

struct Transfer {
  std::string body;
};

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t bytes = size * n;
  size_t room = kMaxAnswerBytes - std::min(kMaxAnswerBytes, t->body.size());
  t->body.append(data, std::min(bytes, room));
  return bytes;
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

CurlWebLoader::CurlWebLoader(bool loopbackOnly) : loopbackOnly_(loopbackOnly) { initCurlOnce(); }

CurlWebLoader::~CurlWebLoader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void CurlWebLoader::start(const std::shared_ptr<Job>& job) {
  if (loopbackOnly_ && !isLoopbackUrl(job->request.url)) {
    complete(job, WebAnswer{0, "not sent: a headless run sends only to http://127.0.0.1", ""});
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
  }
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  wake_.notify_one();
}

void CurlWebLoader::work() {
  while (true) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    WebAnswer answer = perform(*job);
    if (stopping_) return;
    complete(job, std::move(answer));
  }
}

WebAnswer CurlWebLoader::perform(const Job& job) {
  const WebRequest& r = job.request;
  CURL* c = curl_easy_init();
  if (!c) return WebAnswer{0, "cannot start a web request", ""};
  Transfer t;
  curl_slist* headers = nullptr;
  // Only web addresses: a setting must not make this read files or speak other protocols.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.connectMs));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(job.totalMs));
  // The platform answers authentication challenges it can (there are no stored credentials).
  curl_easy_setopt(c, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Mossglen");
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  if (r.method == "GET") {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  } else {
    // The body (maybe empty) goes with its Content-Length.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
    if (r.method != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    headers = curl_slist_append(headers, r.contentType.empty() ? "Content-Type:"
                                                               : ("Content-Type: " + r.contentType).c_str());
  }
  headers = curl_slist_append(headers, "Expect:");
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
  // A multi handle only so that the loop can look at stopping_ between waits of at most 50 ms:
  // the loader's destructor never waits for a time limit to run out.
  CURLcode rc = CURLE_OK;
  if (CURLM* m = curl_multi_init()) {
    curl_multi_add_handle(m, c);
    int running = 1;
    while (running && !stopping_) {
      if (curl_multi_perform(m, &running) != CURLM_OK) break;
      if (running) curl_multi_poll(m, nullptr, 0, 50, nullptr);
    }
    rc = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left))
      if (msg->msg == CURLMSG_DONE) rc = msg->data.result;
    curl_multi_remove_handle(m, c);
    curl_multi_cleanup(m);
  } else {
    rc = curl_easy_perform(c);
  }
  WebAnswer a;
  if (rc == CURLE_OK) {
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &a.status);
    a.body = std::move(t.body);
  } else {
    a.error = rc == CURLE_OPERATION_TIMEDOUT ? "timed out" : curl_easy_strerror(rc);
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);
  return a;
}

std::shared_ptr<WebRequestLoader> createHttpLoader(bool loopbackOnly) {
  return std::make_shared<CurlWebLoader>(loopbackOnly);
}

}  // namespace mg
