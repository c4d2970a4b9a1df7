// Loading the chapter's 71 sounds from cold (nothing decoded yet) through the sound device, and
// the memory their decoded samples take. Run with SDL_AUDIODRIVER=dummy on a machine without audio.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "chapter1/frame/chapter_sounds.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sound_device.h"

namespace {

// From the requests to the tick that delivers the last completion, as a scene's soundsLoaded()
// would see it. Each iteration decodes every file anew.
void BM_LoadChapterSoundsFromCold(benchmark::State& state) {
  mg::Runtime::instance().reset();
  mg::Files::instance().setInstallDir(MG_SOURCE_DIR);
  mg::openSoundDevice(false);
  double bytes = 0, lengthMs = 0, failed = 0;
  for (auto _ : state) {
    std::vector<std::unique_ptr<mg::Sound>> sounds;
    for (auto& n : mossglen::chapterSounds()) {
      sounds.push_back(std::make_unique<mg::Sound>());
      sounds.back()->load(mg::Files::instance().installPath("data/sounds/" + n + ".mp3"));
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
}
BENCHMARK(BM_LoadChapterSoundsFromCold)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
