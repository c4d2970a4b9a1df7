/*
 * Turns analytics records into lines of JSON, keeps them in memory and on disk, and posts them in
 * batches. keep() adds a line and saves before a timer leads to sendBatch(); onAnswer() then
 * removes the delivered lines or schedules a retry. Lines leave the queue only after a good answer
 * or when the size bound pushes them out. At most one timer and one batch exist at a time, and
 * timer_ and inFlight_ guard this. flush() drives the same send and answer steps without waiting
 * for the timer.
 */
#include "platform/analytics_queue.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "platform/debug_log.h"
#include "platform/files.h"

namespace mg {

namespace {

// Line breaks must be escaped, because the queue file and the request body hold one event per
// line. Bytes from 0x20 up, other than quote and backslash, pass unchanged, so UTF-8 text
// survives.
std::string jsonQuote(const std::string& s) {
  std::string out = "\"";
  // Read as unsigned: with a signed char, UTF-8 bytes would be negative and fall into the control
  // character case below.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// A small recursive reader of JSON syntax, enough to tell a queue line from damage.
struct JsonSyntax {
  // Holds a reference, so the text must outlive the reader. Each reading method moves i past what
  // it accepted; after a false the position means nothing and the whole check ends.
  const std::string& s;
  size_t i = 0;
  int depth = 0;
  void space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  }
  bool lit(const char* w) {
    size_t n = std::char_traits<char>::length(w);
    if (s.compare(i, n, w) != 0) return false;
    i += n;
    return true;
  }
  bool string() {
    if (i >= s.size() || s[i] != '"') return false;
    for (++i; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') {
        ++i;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (++i >= s.size()) return false;
        // The loop leaves i on the last hex digit, and the outer loop's ++i steps past it.
        if (s[i] == 'u') {
          for (int k = 0; k < 4; ++k)
            if (++i >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
        } else if (std::string("\"\\/bfnrt").find(s[i]) == std::string::npos) {
          return false;
        }
      }
    }
    return false;
  }
  bool number() {
    size_t start = i;
    if (i < s.size() && s[i] == '-') ++i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == 'e' ||
                            s[i] == 'E' || s[i] == '+' || s[i] == '-'))
      ++i;
    return i > start;
  }
  bool value() {
    space();
    // Bounds the recursion on damaged input: the outermost value is depth 1, and a value at depth
    // 33 is refused. The count is not restored then, as a refusal ends the whole check.
    if (i >= s.size() || ++depth > 32) return false;
    bool ok;
    char c = s[i];
    if (c == '{') ok = object();
    else if (c == '[') ok = array();
    else if (c == '"') ok = string();
    else if (c == 't') ok = lit("true");
    else if (c == 'f') ok = lit("false");
    else if (c == 'n') ok = lit("null");
    else ok = number();
    --depth;
    return ok;
  }
  bool object() {
    ++i;
    space();
    if (i < s.size() && s[i] == '}') return ++i, true;
    while (true) {
      space();
      if (!string()) return false;
      space();
      if (i >= s.size() || s[i++] != ':') return false;
      if (!value()) return false;
      space();
      if (i >= s.size()) return false;
      if (s[i] == '}') return ++i, true;
      if (s[i++] != ',') return false;
    }
  }
  bool array() {
    ++i;
    space();
    if (i < s.size() && s[i] == ']') return ++i, true;
    while (true) {
      if (!value()) return false;
      space();
      if (i >= s.size()) return false;
      if (s[i] == ']') return ++i, true;
      if (s[i++] != ',') return false;
    }
  }
};

}  // namespace

bool isJsonObject(const std::string& text) {
  JsonSyntax j{text};
  j.space();
  if (j.i >= text.size() || text[j.i] != '{' || !j.value()) return false;
  j.space();
  // Anything but white space after the object fails, so two events run together on one line, as in
  // {"a":1}{"b":2}, are not accepted.
  return j.i == text.size();
}

// A session start carries its name under "key"; other records use "name", and leave it out when
// empty. A startSession named abc at time 5 gives {"type":"startSession","key":"abc","time":5}.
std::string analyticsLine(const AnalyticsClient::Record& r, std::int64_t wallMs) {
  std::string out = "{\"type\":" + jsonQuote(r.what);
  if (r.what == "startSession") out += ",\"key\":" + jsonQuote(r.name);
  else if (!r.name.empty()) out += ",\"name\":" + jsonQuote(r.name);
  if (!r.params.empty()) {
    out += ",\"params\":{";
    bool first = true;
    for (auto& [k, v] : r.params) {
      if (!first) out += ',';
      first = false;
      out += jsonQuote(k) + ":" + jsonQuote(v);
    }
    out += '}';
  }
  return out + ",\"time\":" + std::to_string(wallMs) + "}";
}

QueuedAnalytics::QueuedAnalytics(Options options, std::shared_ptr<WebRequestLoader> loader)
    : options_(std::move(options)), loader_(std::move(loader)) {
  // Both bounds are at least 1: sendBatch() reads the line at n - 1, which does not exist for a
  // batch of 0.
  options_.maxLines = std::max<size_t>(1, options_.maxLines);
  options_.maxBatch = std::max<size_t>(1, options_.maxBatch);
  load();
  // What an earlier run could not send goes in the first batch of this one.
  if (!queue_.empty()) schedule(options_.batchDelayMs);
}

// Queued lines need no saving here, since keep() writes each one at once. An answer that comes
// later is dropped by the alive() test in sendBatch().
QueuedAnalytics::~QueuedAnalytics() { cancelTimer(); }

void QueuedAnalytics::load() {
  const std::string& path = options_.queuePath;
  if (!Files::exists(path)) return;
  auto text = Files::read(path);
  // An unreadable file is set aside, because the next save() writes to the same path.
  if (!text) {
    std::string aside = Files::keepAside(path, ".broken-" + std::to_string(Runtime::instance().wallNow()));
    debugLog("analytics queue " + path + " cannot be read" + (aside.empty() ? "" : "; kept as " + aside));
    return;
  }
  std::istringstream in(*text);
  std::string line;
  int n = 0, bad = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.empty()) continue;
    if (!isJsonObject(line)) {
      ++bad;
      debugLog("analytics queue " + path + ":" + std::to_string(n) + " is not an event line; left out");
      continue;
    }
    // Sequence numbers are not stored in the file; each run numbers its lines afresh in file
    // order.
    queue_.push_back({nextSeq_++, line});
  }
  if (bad > 0) {
    // The damaged file is kept for a look; the good lines go on in a new one.
    std::string aside = Files::keepAside(path, ".broken-" + std::to_string(Runtime::instance().wallNow()));
    if (!aside.empty()) debugLog("analytics queue kept as " + aside);
    save();
  }
  while (queue_.size() > options_.maxLines) queue_.pop_front();
}

void QueuedAnalytics::save() {
  std::string text;
  for (auto& l : queue_) text += l.text + "\n";
  Files::writeAtomic(options_.queuePath, text);
}

void QueuedAnalytics::keep(const Record& r) {
  queue_.push_back({nextSeq_++, analyticsLine(r, Runtime::instance().wallNow())});
  // The queue grows by one line per call, so dropping one restores the bound. The dropped line may
  // belong to the batch under way, which onAnswer() allows for.
  if (queue_.size() > options_.maxLines) {
    queue_.pop_front();
    debugLog("analytics queue full (" + std::to_string(options_.maxLines) + " lines): the oldest line left out");
  }
  save();
  // A batch starts with this line unless one is on its way or waiting already.
  if (!timer_ && !inFlight_) schedule(options_.batchDelayMs);
}

void QueuedAnalytics::schedule(double ms) {
  // With no endpoint no timer is ever set, and the lines stay in the queue. Otherwise a new
  // schedule replaces the waiting one.
  if (options_.endpoint.empty() || queue_.empty()) return;
  cancelTimer();
  timer_ = Runtime::instance().setTimeout(ms, handle(), [this] {
    // Cleared first, because keep() takes a nonzero timer_ to mean that a batch is already
    // waiting.
    timer_ = 0;
    sendBatch();
  });
}

void QueuedAnalytics::cancelTimer() {
  if (timer_) Runtime::instance().clearTimeout(timer_);
  timer_ = 0;
}

bool QueuedAnalytics::sendBatch() {
  if (inFlight_ || options_.endpoint.empty() || queue_.empty()) return false;
  size_t n = std::min(options_.maxBatch, queue_.size());
  std::string body;
  for (size_t i = 0; i < n; ++i) body += queue_[i].text + "\n";
  flightLast_ = queue_[n - 1].seq;
  flightLines_ = n;
  inFlight_ = true;
  // The answer may come after this object is gone, so the callback tests the weak handle before it
  // touches any member.
  WeakHandle self = handle();
  flight_ = loader_->send(WebRequest{"POST", options_.endpoint, body, "application/x-ndjson"},
                          [self, this](const WebAnswer& a) {
                            if (self.alive()) onAnswer(a);
                          });
  return true;
}

void QueuedAnalytics::onAnswer(const WebAnswer& a) {
  inFlight_ = false;
  lastFailed_ = !a.ok();
  if (a.ok()) {
    retryMs_ = 0;
    // Lines that came while the batch was away stay; lines the bound left out are gone anyway.
    while (!queue_.empty() && queue_.front().seq <= flightLast_) queue_.pop_front();
    save();
    // A backlog larger than one batch goes on without the usual delay.
    if (!queue_.empty()) schedule(0);
    return;
  }
  // With the default options the pauses are 5, 10, 20, 40, 80, 160 and then 300 s. A good answer
  // sets the pause back to 0, so the next failure starts at 5 s again.
  retryMs_ = retryMs_ > 0 ? std::min(retryMs_ * 2, options_.maxRetryMs) : options_.firstRetryMs;
  debugLog("analytics: a batch of " + std::to_string(flightLines_) + " lines was not taken (" +
           (a.status ? "status " + std::to_string(a.status) : a.error) + "); tried again in " +
           std::to_string(static_cast<long long>(retryMs_ / 1000)) + " s");
  schedule(retryMs_);
}

// Returns true only when the queue is empty at the end. All turns of the loop share one deadline.
bool QueuedAnalytics::flush(double maxRealMs) {
  if (options_.endpoint.empty()) return queue_.empty();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(maxRealMs);
  auto left = [&] {
    return std::chrono::duration<double, std::milli>(deadline - std::chrono::steady_clock::now()).count();
  };
  // One pass over the queue regardless of any pause after a failure; stops at the first failure.
  while (!queue_.empty()) {
    cancelTimer();
    // A batch already on its way is waited for rather than sent a second time.
    if (!inFlight_ && !sendBatch()) break;
    if (!loader_->finish(flight_, left())) {
      debugLog("analytics: no answer in time at the end; " + std::to_string(queue_.size()) + " lines stay queued");
      break;
    }
    if (lastFailed_ || left() <= 0) break;
  }
  // onAnswer() may have scheduled a retry during the loop; nothing is to fire after the flush.
  cancelTimer();
  return queue_.empty();
}

}  // namespace mg
