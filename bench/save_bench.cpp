// What a save of a slot costs the frame loop: the durable write made on the main thread (the
// background's and the exit's saves), and the part of a save made during play that stays on it
// (the document made text and queued for the writer's thread), with a document of a whole
// chapter's progress.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/progress.h"
#include "app/save_document.h"
#include "app/save_writer.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace {

namespace fs = std::filesystem;

// The default document with every progress attribute set, as late in the chapter.
mossglen::SaveDocument fullDocument() {
  auto text = mg::Files::read(std::string(MG_BINARY_DIR) + "/defaultData.xml");
  auto doc = mossglen::parseSaveDocument(text.value_or("")).doc;
  if (!doc) return doc;
  mossglen::Progress chapter(mossglen::sceneElement(*doc, "1_intro"));
  for (mossglen::Attr a : mossglen::kAllAttributes)
    if (a != mossglen::Attr::sceneID && a != mossglen::Attr::sceneURL) chapter.set(a, 1);
  return doc;
}

fs::path benchFolder() {
  fs::path dir = fs::temp_directory_path() / "mossglen-save-bench";
  fs::create_directories(dir);
  return dir;
}

void BM_SaveDurableOnTheMainThread(benchmark::State& state) {
  auto doc = fullDocument();
  if (!doc) return state.SkipWithError("no default document");
  const std::string path = (benchFolder() / "data1.xml").string();
  for (auto _ : state) benchmark::DoNotOptimize(mossglen::writeSaveDocument(path, *doc));
}
BENCHMARK(BM_SaveDurableOnTheMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveDuringPlayMainThreadPart(benchmark::State& state) {
  auto doc = fullDocument();
  if (!doc) return state.SkipWithError("no default document");
  const std::string path = (benchFolder() / "data2.xml").string();
  mossglen::SaveWriter writer([](bool, const std::string&) {});
  for (auto _ : state) writer.writeLater(path, mossglen::saveDocumentText(*doc));
  writer.drain();
  mg::Runtime::instance().reset();  // the outcomes posted for the main thread
}
BENCHMARK(BM_SaveDuringPlayMainThreadPart)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
