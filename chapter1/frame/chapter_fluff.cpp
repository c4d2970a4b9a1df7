/*
 * Scatters the particles by moving each one's inner part rather than the particle clip itself,
 * then leaves the drifting to the shared fluffStep. The inner node holds the position between
 * ticks: onTick copies it into the state, steps it and writes it back. Placement and drift both
 * draw on the runtime's random source.
 */
#include "chapter1/frame/chapter_fluff.h"

#include <string>

#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
double random01() { return mg::Runtime::instance().random(); }
double uniform(double a, double b) { return a + random01() * (b - a); }
}  // namespace

Pukeliai::Pukeliai() {
  script(1, [this] {
    mouseEnabled = false;
    mouseChildren = false;
    auto& lib = mg::Library::instance();
    for (int i = 0; i < kParticles; ++i) {
      auto p = lib.create<Pukelis>(Pukelis::kClassName);
      if (!p) return;
      p->name = "p" + std::to_string(i);
      addChild(p);
      if (mg::Node* in = p->inner()) {
        in->x = uniform(100, 980);
        in->y = uniform(100, 340);
        in->scaleX = in->scaleY = uniform(0.1, 2.5);
      }
    }
  });
}

Pukelis::Pukelis() {
  script(1, [this] {
    state_.v = scaleX;
    fluffStart(state_, random01);
    listenOn(this, mg::ev::EnterFrame, this, &Pukelis::onTick);
  });
}

void Pukelis::onTick() {
  mg::Node* in = inner();
  if (!in) return;
  state_.x = in->x;
  state_.y = in->y;
  fluffStep(state_, kChapterFluffBox, random01);
  in->x = state_.x;
  in->y = state_.y;
}

}  // namespace mossglen
