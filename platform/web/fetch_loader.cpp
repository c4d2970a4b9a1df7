#include "platform/web/fetch_loader.h"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <string>

namespace mg {

namespace {

// Answers are only read for their status; a server that talks on is cut off here, as on the
// desktop.
constexpr int kMaxAnswerBytes = 64 * 1024;

bool isWebAddress(const std::string& url) {
  std::string lower;
  for (char c : url.substr(0, 8)) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// The browser has no separate connect limit: the whole exchange is bounded by the total, and a
// request that has not even connected by then is cut off with it.
EM_JS(void, mg_fetch_start, (unsigned id, const char* method, const char* url, const char* body, int bodyBytes,
                             const char* contentType, double totalMs, int maxBytes), {
  Module.mossglenFetch.start(id, UTF8ToString(method), UTF8ToString(url),
                             HEAPU8.slice(body, body + bodyBytes), UTF8ToString(contentType), totalMs, maxBytes);
});
EM_JS(void, mg_fetch_abort, (unsigned id), { Module.mossglenFetch.abort(id); });

}  // namespace

// The jobs under way, by the id the page knows them by, with the loader that sent each.
struct FetchRegistry {
  struct Entry {
    FetchWebLoader* loader;
    std::shared_ptr<void> job;
  };
  std::map<unsigned, Entry> entries;
  unsigned next = 1;
  static FetchRegistry& instance() {
    static FetchRegistry r;
    return r;
  }
};

FetchWebLoader::~FetchWebLoader() {
  auto& r = FetchRegistry::instance();
  for (auto it = r.entries.begin(); it != r.entries.end();) {
    if (it->second.loader == this) {
      mg_fetch_abort(it->first);
      it = r.entries.erase(it);
    } else {
      ++it;
    }
  }
}

void FetchWebLoader::start(const std::shared_ptr<Job>& job) {
  // Only web addresses: a setting must not make this read the page's own files through other
  // schemes (data:, blob:, file:).
  if (!isWebAddress(job->request.url)) {
    complete(job, WebAnswer{0, "not sent: only http and https addresses", ""});
    return;
  }
  auto& r = FetchRegistry::instance();
  unsigned id = r.next++;
  r.entries[id] = {this, job};
  const WebRequest& q = job->request;
  mg_fetch_start(id, q.method.c_str(), q.url.c_str(), q.body.data(), int(q.body.size()), q.contentType.c_str(),
                 job->totalMs, kMaxAnswerBytes);
}

void FetchWebLoader::answered(unsigned id, long status, const char* error, const char* body, int bodyBytes) {
  auto& r = FetchRegistry::instance();
  auto it = r.entries.find(id);
  if (it == r.entries.end()) return;  // its loader is gone
  FetchWebLoader* loader = it->second.loader;
  auto job = std::static_pointer_cast<Job>(it->second.job);
  r.entries.erase(it);
  WebAnswer a;
  a.status = status;
  a.error = error ? error : "";
  if (body && bodyBytes > 0) a.body.assign(body, size_t(std::min(bodyBytes, kMaxAnswerBytes)));
  loader->complete(job, std::move(a));
}

}  // namespace mg

extern "C" EMSCRIPTEN_KEEPALIVE void mg_fetch_answered(unsigned id, long status, const char* error, const char* body,
                                                       int bodyBytes) {
  mg::FetchWebLoader::answered(id, status, error, body, bodyBytes);
}
