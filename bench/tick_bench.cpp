// Ticks per second of a headless tree of 1 000 nodes with 200 playing clips and 100 tweens.
#include <benchmark/benchmark.h>

#include "platform/clip.h"
#include "platform/runtime.h"
#include "platform/tween.h"

using namespace mg;

namespace {

std::shared_ptr<ClipDef> walkCycle() {
  auto d = std::make_shared<ClipDef>();
  d->className = "walker";
  d->frames = 24;
  d->labels = {{"walk", 1}, {"turn", 12}};
  // Two animated children with key poses, so that advancing does real timeline work.
  for (int i = 0; i < 2; ++i) {
    Placement p;
    p.instance = "leg" + std::to_string(i);
    p.kind = "shape";
    p.first = 1;
    p.last = 24;
    p.attrs = {{"w", "10"}, {"h", "20"}};
    KeyPose a, b;
    a.frame = 1; a.x = 0; a.rotation = -20;
    b.frame = 24; b.x = 10; b.rotation = 20;
    p.keys = {a, b};
    d->placements.push_back(p);
  }
  return d;
}

void buildTree(Node& stage) {
  auto def = walkCycle();
  auto root = std::make_shared<Node>();
  stage.addChild(root);
  int nodes = 1;
  // 200 clips (each with 2 timeline children: 600 nodes), the rest plain shapes.
  for (int i = 0; i < 200; ++i) {
    auto c = std::make_shared<Clip>();
    c->setDefinition(def);
    c->x = i * 3;
    root->addChild(c);
    nodes += 3;
  }
  while (nodes < 1000) {
    auto s = std::make_shared<Shape>();
    s->w = s->h = 5;
    root->addChild(s);
    ++nodes;
  }
  for (int i = 0; i < 100; ++i) {
    Node* n = root->childAt(i);
    // Long tweens back and forth so that 100 run throughout.
    Runtime::instance().tweens().to(n, 1e6, {{Prop::Y, 500}, {Prop::Alpha, 0.2}}, {.ease = ease::sineInOut});
  }
}

void BM_HeadlessTick(benchmark::State& state) {
  Runtime::instance().reset(1);
  buildTree(Runtime::instance().stage());
  for (auto _ : state) Runtime::instance().tick();
  state.counters["ticks_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["tweens"] = static_cast<double>(Runtime::instance().tweens().count());
}
BENCHMARK(BM_HeadlessTick);

}  // namespace

BENCHMARK_MAIN();
