/*
 * Drifts bits of fluff around the start screen, one small step per frame. The layer creates the
 * particles and scatters their inner clips; each particle then copies its inner clip's position
 * into its state, steps it and writes it back. The step functions take their random source as a
 * parameter and touch no clips.
 */
#include "menus/start_screen_fluff.h"

#include <cmath>

#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
constexpr double kDegrees = M_PI / 180;
double uniform(const FluffRandom& random, double a, double b) { return a + random() * (b - a); }
double random01() { return mg::Runtime::instance().random(); }
}  // namespace

void fluffStart(FluffState& st, const FluffRandom& random) {
  st.h = uniform(random, 0, 360);
  st.b = random() < 0.5 ? 1 : -1;
  st.s = 1;
  st.ticks = 0;
  fluffReplan(st, random);
}

// An even chance to reverse the wandering turn s; b, the turning side used outside the box, stays
// as fluffStart drew it.
void fluffReplan(FluffState& st, const FluffRandom& random) {
  if (random() < 0.5) st.s = -st.s;
}

void fluffStep(FluffState& st, const FluffBox& box, const FluffRandom& random) {
  double t = std::atan2(box.homeY - st.y, box.homeX - st.x) / kDegrees;
  // atan2 gives -180 to 180 degrees, so -90 becomes 270.
  if (t < 0) t += 360;
  if (st.y < box.top || st.y > box.bottom || st.x < box.left || st.x > box.right) {
    // Outside the box the heading turns by a fiftieth of its gap to the home direction, on the
    // side b: from 100 with home at 200 and b = 1, it goes to 102.
    st.h = st.h + st.b * std::fabs(t - st.h) / 50;
    // Because floor rounds down, negatives wrap too: -5 becomes 355.
    st.h = st.h - std::floor(st.h / 360) * 360;
  } else {
    st.h = st.h + st.s * uniform(random, 0.2, 3.5);
  }
  st.x += std::cos(st.h * kDegrees) * st.v;
  st.y += std::sin(st.h * kDegrees) * st.v;
  if (++st.ticks >= kFluffReplanTicks) {
    st.ticks = 0;
    fluffReplan(st, random);
  }
}

PukeliaiStartScreen::PukeliaiStartScreen() {
  script(1, [this] {
    mouseEnabled = false;
    mouseChildren = false;
    auto& lib = mg::Library::instance();
    for (int i = 0; i < kParticles; ++i) {
      auto p = lib.create<PukelisStartScreen>(PukelisStartScreen::kClassName);
      if (!p) return;
      p->name = "p" + std::to_string(i);
      mg::Node* in = p->inner();
      in->x = uniform(random01, 200, 880);
      in->y = uniform(random01, 150, 500);
      in->scaleX = in->scaleY = uniform(random01, 0.1, 2.5);
      addChild(p);
    }
  });
}

bool PukeliaiStartScreen::homeVisible() const { return parent() && parent()->visible; }

PukelisStartScreen::PukelisStartScreen() {
  script(1, [this] {
    state_.v = scaleX;
    fluffStart(state_, random01);
    listenOn(this, mg::ev::EnterFrame, this, &PukelisStartScreen::onTick);
  });
}

mg::Node* PukelisStartScreen::inner() {
  // Made on the first call, because the layer places the inner clip before it adds the particle.
  if (mg::Node* n = inner_.get()) return n;
  auto in = mg::Library::instance().createClip(kInnerClass);
  in->name = "pukelis_in";
  inner_ = in.get();
  return addChild(in);
}

void PukelisStartScreen::onTick() {
  auto* layer = dynamic_cast<PukeliaiStartScreen*>(parent());
  // While the start screen is hidden the particle holds still and resumes from the same place.
  if (!layer || !layer->homeVisible()) return;
  mg::Node* in = inner();
  state_.x = in->x;
  state_.y = in->y;
  fluffStep(state_, layer->box, random01);
  in->x = state_.x;
  in->y = state_.y;
}

}  // namespace mossglen
