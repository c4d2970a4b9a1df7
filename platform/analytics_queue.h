// The analytics client: every call becomes one JSON line in an on-disk queue in the storage
// folder (bounded, rewritten atomically on each change, so a crash leaves the old or the new
// queue), and batches of lines go by POST to the endpoint when one is set. A batch leaves at
// most 5 s (game clock) after its first line; a failed batch is tried again with growing
// pauses; ending the game sends what is left, waiting a bounded real time for the answer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/lifetime.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/web_requests.h"

namespace mg {

// One queue line: {"type":..., "name" or "key":..., "params":{...}, "time":ms since 1970}.
std::string analyticsLine(const AnalyticsClient::Record& r, std::int64_t wallMs);
// Whether a text is one JSON object (the syntax only).
bool isJsonObject(const std::string& text);

class QueuedAnalytics : public AnalyticsClient, public Lifetime {
 public:
  struct Options {
    std::string endpoint;        // "" = nothing is sent; the queue is still kept
    std::string queuePath;       // the file in the storage folder
    size_t maxLines = 500;       // the oldest lines go when a new one would pass this
    size_t maxBatch = 100;       // lines per POST
    double batchDelayMs = 5000;  // from the first line of a batch to its sending
    double firstRetryMs = 5000;  // after a failed batch; doubles up to maxRetryMs
    double maxRetryMs = 5 * 60 * 1000;
  };
  QueuedAnalytics(Options options, std::shared_ptr<WebRequestLoader> loader);
  ~QueuedAnalytics() override;

  bool flush(double maxRealMs) override;
  size_t queued() const { return queue_.size(); }
  WebRequestLoader& loader() const { return *loader_; }
  const Options& options() const { return options_; }

 protected:
  void keep(const Record& r) override;

 private:
  struct Line {
    std::uint64_t seq;
    std::string text;
  };
  void load();
  void save();
  void schedule(double ms);
  void cancelTimer();
  bool sendBatch();
  void onAnswer(const WebAnswer& a);

  Options options_;
  std::shared_ptr<WebRequestLoader> loader_;
  std::deque<Line> queue_;
  std::uint64_t nextSeq_ = 1;
  TimerId timer_ = 0;
  bool inFlight_ = false;
  WebRequestLoader::Id flight_ = 0;
  std::uint64_t flightLast_ = 0;  // the last line of the batch under way
  size_t flightLines_ = 0;
  bool lastFailed_ = false;
  double retryMs_ = 0;
};

}  // namespace mg
