// The real HTTP client behind WebRequestLoader: libcurl on one worker thread, requests one after
// another, each with a connect and a total time limit. Headless runs send only to this machine.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/web_requests.h"

namespace mg {

class CurlWebLoader : public WebRequestLoader {
 public:
  // loopbackOnly: requests to any other host are answered "not sent" without touching the network.
  explicit CurlWebLoader(bool loopbackOnly);
  ~CurlWebLoader() override;  // aborts the request under way and joins the worker

 protected:
  void start(const std::shared_ptr<Job>& job) override;

 private:
  void work();
  WebAnswer perform(const Job& job);

  bool loopbackOnly_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::atomic<bool> stopping_{false};
  std::thread worker_;
};

}  // namespace mg
