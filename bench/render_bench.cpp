// Cost of a rendered frame: a representative scene (a background, 40 drawings, 30 cached hearts,
// 25 fluff particles, 5 text fields) with the accelerated renderer in a hidden window, against the
// same number of bare textured quads drawn in one SDL_RenderGeometry batch. Needs a display
// (run under xvfb-run); without one it says so and measures nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "platform/files.h"
#include "platform/library.h"
#include "platform/render_service.h"
#include "platform/sdl/render_probe.h"
#include "platform/text.h"

using namespace mg;

namespace {

struct Scene {
  NodePtr stage = make<Node>();
  std::vector<Node*> drawings, hearts, fluff;
  std::vector<Rect> quads;  // the pixel boxes of what is drawn, for the bare batch

  Scene(int w, int h) {
    auto& lib = Library::instance();
    auto root = make<Node>();
    double fit = std::min(w / 1080.0, h / 640.0);
    root->scaleX = root->scaleY = fit;
    root->x = (w - 1080 * fit) / 2;
    root->y = (h - 640 * fit) / 2;
    stage->addChild(root);
    root->addChild(lib.createDrawing("bg_still"));
    const char* kinds[] = {"lb_side", "lb_front", "lb_front_fly", "lb_back_fly", "lb_lying", "lb_side_walk1",
                           "lb_side_walk2", "lady_lb_head", "bubble", "bubble_idea", "bubble_apple", "nav_arrow",
                           "star", "butt_play", "butt_round", "ring_click", "logo", "ss_flowers", "icon_sound_on",
                           "checkbox_on"};
    for (int i = 0; i < 40; ++i) {
      auto d = lib.createDrawing(kinds[i % 20]);
      d->x = 30 + (i % 10) * 100;
      d->y = 60 + (i / 10) * 140;
      if (i % 3 == 0) d->scaleX = -1;  // facing left
      drawings.push_back(root->addChild(d));
    }
    for (int i = 0; i < 30; ++i) {
      auto heart = make<Node>();
      heart->cacheAsBitmap = true;
      heart->addChild(lib.createDrawing("heart"));
      heart->x = 100 + i * 30;
      heart->y = 500;
      hearts.push_back(root->addChild(heart));
    }
    for (int i = 0; i < 25; ++i) {
      auto f = lib.createDrawing("pukelis");
      f->scaleX = f->scaleY = 0.35;
      f->alpha = 0.8;
      f->x = 40 + i * 40;
      f->y = 300;
      fluff.push_back(root->addChild(f));
    }
    const char* lines[] = {"Ladybug", "Hello there, little one!", "Tap the flower", "Chapter 1", "Mossglen"};
    for (int i = 0; i < 5; ++i) {
      auto t = make<Text>();
      t->x = 40 + i * 200;
      t->y = 20;
      t->size = 22;
      t->boxW = 190;
      t->align = TextAlign::Center;
      if (i == 1) t->setRuns({{"Hello ", false}, {"there", true}, {", little one!", false}});
      else t->setText(lines[i]);
      root->addChild(t);
    }
    for (auto& c : root->children()) quads.push_back(c->bounds());
  }

  // What tweens do between frames: hearts turn, rise and fade, fluff drifts, drawings move.
  void step(long frame) {
    for (size_t i = 0; i < hearts.size(); ++i) {
      Node* h = hearts[i];
      double t = std::fmod(frame * 0.02 + i * 0.033, 1.0);
      h->rotation = 360 * t;
      h->y = 520 - 300 * t;
      h->alpha = 1 - t;
    }
    for (size_t i = 0; i < fluff.size(); ++i) fluff[i]->x = 40 + i * 40 + 20 * std::sin(frame * 0.05 + i);
    for (size_t i = 0; i < drawings.size(); ++i) drawings[i]->y += (frame % 2 ? 1 : -1) * 0.5;
  }
};

RenderProbe* probe(int w, int h) {
  static std::map<std::pair<int, int>, std::unique_ptr<RenderProbe>> probes;
  auto& p = probes[{w, h}];
  if (!p) {
    p = std::make_unique<RenderProbe>();
    if (!p->open(w, h)) return nullptr;
  }
  return p.get();
}

void BM_SceneFrame(benchmark::State& state) {
  int w = int(state.range(0)), h = int(state.range(1));
  RenderProbe* p = probe(w, h);
  if (!p) {
    state.SkipWithError("no display");
    return;
  }
  Scene scene(w, h);
  long frame = 0;
  for (int i = 0; i < 10; ++i) p->renderFrame(*scene.stage);  // rasterise everything once
  long calls = p->stats().drawCalls, frames = p->stats().frames;
  for (auto _ : state) {
    scene.step(frame++);
    p->renderFrame(*scene.stage);
  }
  state.counters["draw_calls"] = double(p->stats().drawCalls - calls) / double(p->stats().frames - frames);
  state.counters["quads"] = double(scene.quads.size());
  state.SetLabel(p->rendererName());
}

void BM_BareBatchFrame(benchmark::State& state) {
  int w = int(state.range(0)), h = int(state.range(1));
  RenderProbe* p = probe(w, h);
  if (!p) {
    state.SkipWithError("no display");
    return;
  }
  Scene scene(w, h);
  for (int i = 0; i < 10; ++i) p->renderBareBatch(scene.quads);
  for (auto _ : state) p->renderBareBatch(scene.quads);
  state.counters["quads"] = double(scene.quads.size());
  state.SetLabel(p->rendererName());
}

// CPU time of the main thread (the renderer, SDL and the driver's command submission), and of the
// whole process, which under Xvfb also holds Mesa's rasteriser threads (a GPU's work on a phone).
BENCHMARK(BM_SceneFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBatchFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneFrame)->Args({1280, 720})->Args({1920, 1080})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareBatchFrame)->Args({1280, 720})->Args({1920, 1080})->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Prints the scene-to-batch ratio of CPU time per frame at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions the median stands for the benchmark.
    for (auto& r : runs) {
      if (r.error_occurred) continue;
      bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Iteration || median) cpu_[r.run_name.str()] = r.GetAdjustedCPUTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* clock : {"", "/process_time"})
      for (const char* size : {"1280/720", "1920/1080"}) {
        auto scene = cpu_.find(std::string("BM_SceneFrame/") + size + clock);
        auto bare = cpu_.find(std::string("BM_BareBatchFrame/") + size + clock);
        if (scene == cpu_.end() || bare == cpu_.end() || bare->second <= 0) continue;
        std::printf("%s CPU per frame at %s: scene %.3f ms, bare batch %.3f ms, ratio %.2f\n",
                    *clock ? "process" : "main thread", size, scene->second, bare->second,
                    scene->second / bare->second);
      }
  }

 private:
  std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
  Files::instance().setInstallDir(MG_BINARY_DIR);
  Library::instance().load(MG_BINARY_DIR);
  installTextMeasurer(MG_BINARY_DIR);
  RenderProbe check;
  if (!check.open(64, 64)) {
    std::printf("render bench skipped: %s (run it under xvfb-run)\n", check.error().c_str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
