// The browser's HTTP client behind WebRequestLoader: the page's fetch, with the same limits and
// answers as the desktop's libcurl client (http and https only, a bounded time and body).
#pragma once
#include <memory>

#include "platform/web_requests.h"

namespace mg {

class FetchWebLoader : public WebRequestLoader {
 public:
  FetchWebLoader() = default;
  ~FetchWebLoader() override;  // aborts the requests under way; their answers are dropped

 protected:
  void start(const std::shared_ptr<Job>& job) override;

 public:
  // The page's answer to request `id` (called from the page's script).
  static void answered(unsigned id, long status, const char* error, const char* body, int bodyBytes);
};

}  // namespace mg
