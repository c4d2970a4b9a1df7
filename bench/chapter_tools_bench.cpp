// Cost of a tick while the chapter's tools move: a tall dandelion springing between its grow
// stops (a frame tween over 580 keyed frames) and a film's burst of 30 looping hearts, headless
// (no rendering: the render bench draws the cached hearts).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "chapter1/frame/film_clip.h"
#include "chapter1/register_chapter.h"
#include "chapter1/tools/dandelions.h"
#include "platform/library.h"
#include "platform/runtime.h"

using namespace mg;

namespace {

bool loadArt() {
  static bool loaded = [] {
    auto errors = Library::instance().load(MG_BINARY_DIR);
    mossglen::registerChapterClasses();
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return errors.empty();
  }();
  return loaded;
}

void BM_DandelionsSpringing(benchmark::State& state) {
  if (!loadArt()) {
    state.SkipWithError("the art did not load");
    return;
  }
  auto& rt = Runtime::instance();
  rt.reset();
  std::vector<mossglen::Piene2Big*> dandelions;
  const char* names[] = {"piene1", "piene2", "piene3", "piene4", "piene_lb"};
  for (int i = 0; i < 5; ++i) {
    auto d = Library::instance().create<mossglen::Piene2Big>("piene2_big");
    d->name = names[i];
    d->x = 100 + i * 200;
    d->y = 600;
    rt.stage().addChild(d);
    dandelions.push_back(d.get());
  }
  long ticks = 0;
  for (auto _ : state) {
    // A tap on every dandelion every 1.5 s keeps all five springing and overshooting.
    if (ticks % 45 == 0)
      for (auto* d : dandelions) d->pieneReset();
    rt.tick();
    ++ticks;
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DandelionsSpringing);

void BM_HeartBurst(benchmark::State& state) {
  if (!loadArt()) {
    state.SkipWithError("the art did not load");
    return;
  }
  auto& rt = Runtime::instance();
  rt.reset();
  auto film = std::make_shared<mossglen::FilmClip>();
  auto lb = make<Node>();
  lb->name = "lb";
  lb->x = 540;
  lb->y = 320;
  film->addChild(lb);
  rt.stage().addChild(film);
  film->stop();
  film->startStars();
  long ticks = 0;
  for (auto _ : state) {
    rt.tick();
    ++ticks;
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeartBurst);

}  // namespace

BENCHMARK_MAIN();
