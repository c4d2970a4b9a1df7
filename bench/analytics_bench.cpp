// Cost of one analytics event on the frame that raises it: the line is added to the on-disk queue,
// which is rewritten atomically (a temporary, flushed, renamed, the folder flushed). Measured with
// the queue nearly empty and full (500 lines), in a folder under TMPDIR (or /tmp).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/analytics_queue.h"
#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace {

namespace fs = std::filesystem;

void BM_LogEvent(benchmark::State& state) {
  const char* tmp = std::getenv("TMPDIR");
  fs::path dir = fs::path(tmp ? tmp : "/tmp") / ("mossglen-analytics-bench-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  mg::Runtime::instance().reset();
  mg::DebugLog::instance().setEcho(false);
  mg::QueuedAnalytics::Options o;
  o.queuePath = (dir / "analytics.queue").string();
  o.maxLines = static_cast<size_t>(state.range(0));
  mg::QueuedAnalytics a(o, std::make_shared<mg::WebRequestLoader>());
  for (size_t i = 0; i < o.maxLines; ++i) a.logEvent("Hint used: 3 - 1");
  for (auto _ : state) a.logEvent("No hints left", {{"hintsPoint", "4"}});
  state.SetLabel(std::to_string(a.queued()) + " lines queued");
  fs::remove_all(dir);
}
BENCHMARK(BM_LogEvent)->Arg(1)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
