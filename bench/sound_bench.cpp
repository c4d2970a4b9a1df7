// Loading the chapter's 72 sounds through the sound device from cold (nothing decoded yet), decoded
// ahead during the Play wait, and on entering again, and the memory their decoded samples take.
// Run with SDL_AUDIODRIVER=dummy on a machine without audio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "chapter1/frame/chapter_sounds.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sound_device.h"

namespace {

std::vector<std::string> chapterPaths() {
  std::vector<std::string> paths;
  for (auto& n : mossglen::chapterSounds())
    paths.push_back(mg::Files::instance().installPath("data/sounds/" + n + ".mp3"));
  return paths;
}

// From the requests to the tick that delivers the last completion, as a scene's soundsLoaded()
// would see it (headless, the tick waits for every decode).
void loadAll(benchmark::State& state, bool dropFirst, bool decodeAheadFirst) {
  mg::Runtime::instance().reset();
  mg::Files::instance().setInstallDir(MG_SOURCE_DIR);
  mg::openSoundDevice(false);
  auto& device = mg::SoundDevice::instance();
  double bytes = 0, lengthMs = 0, failed = 0;
  long decodes = device.decodesStarted();
  for (auto _ : state) {
    if (dropFirst || decodeAheadFirst) {
      state.PauseTiming();
      if (dropFirst) device.dropDecoded();
      if (decodeAheadFirst) {
        // The Play tap, then its 700 ms wait.
        device.decodeAhead(chapterPaths());
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
      }
      state.ResumeTiming();
    }
    std::vector<std::unique_ptr<mg::Sound>> sounds;
    for (auto& path : chapterPaths()) {
      sounds.push_back(std::make_unique<mg::Sound>());
      sounds.back()->load(path);
    }
    mg::Runtime::instance().tick();
    bytes = lengthMs = failed = 0;
    for (auto& s : sounds) {
      bytes += static_cast<double>(s->decodedBytes());
      lengthMs += s->length();
      failed += s->failed() ? 1 : 0;
    }
  }
  state.counters["decoded_MiB"] = bytes / (1024.0 * 1024.0);
  state.counters["audio_s"] = lengthMs / 1000.0;
  state.counters["failed"] = failed;
  state.counters["decodes_per_entry"] =
      static_cast<double>(device.decodesStarted() - decodes) / static_cast<double>(state.iterations());
}

// Nothing decoded yet: every file is decoded while the tick waits.
void BM_LoadChapterSoundsFromCold(benchmark::State& state) { loadAll(state, true, false); }
// Decoded from the Play tap on, during its wait: the loads are served at once.
void BM_LoadChapterSoundsDecodedAhead(benchmark::State& state) { loadAll(state, true, true); }
// Entering again: the data decoded at the first entry is still kept.
void BM_LoadChapterSoundsOnReentry(benchmark::State& state) { loadAll(state, false, false); }
BENCHMARK(BM_LoadChapterSoundsFromCold)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK(BM_LoadChapterSoundsDecodedAhead)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LoadChapterSoundsOnReentry)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
