/*
 * Drives a figure built of nested clips by frame scripts: entering a body pose sends the wings and
 * jaws to matching labels, and each part then stops, moves on or loops by its own scripts. The
 * legs work apart from the pose: the walking frames of a set restart single legs, and each leg
 * returns to rest by itself.
 */
#include "chapter1/opening/stag_beetle.h"

#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
// A part the parent does not hold, or a null parent, is passed over silently.
void sendPart(mg::Node* parent, const char* child, const char* label, bool play) {
  auto* c = parent ? parent->childAs<mg::Clip>(child) : nullptr;
  if (!c) return;
  if (play) c->gotoAndPlay(label);
  else c->gotoAndStop(label);
}
}  // namespace

Ev::Ev() {
  script(1, [this] {
    if (mg::Node* body = child("ev")) {
      body->mouseEnabled = false;
      body->mouseChildren = false;
    }
  });
}

EvBody::EvBody() {
  // Body frame: pose, wings (played or stopped at their label), jaws (played from their label).
  script(1, [this] { stop(); setParts("still", false, "s1"); });
  // Unlike frame 1, poses 2 to 5 do not stop the body, so they must be entered with gotoAndStop; a
  // playing body would run on into the next pose.
  script(2, [this] { setParts("start", true, "s2"); });
  script(3, [this] { setParts("fly", false, "s2"); });
  script(4, [this] { setParts("land", true, "s1"); });
  script(5, [this] { setParts("nervous", true, "s2"); });
}

void EvBody::setParts(const char* wings, bool wingsPlay, const char* jaws) {
  for (const char* w : {"sparnas1", "sparnas2"}) sendPart(this, w, wings, wingsPlay);
  for (const char* z : {"z1", "z2"}) sendPart(this, z, jaws, true);
}

EvKojos::EvKojos(bool farSide) {
  // These point at string literals, so the copies held by the frame scripts stay valid after the
  // constructor returns.
  const char* forward = farSide ? "forward2" : "forward";
  const char* backward = farSide ? "backward2" : "backward";
  script(1, [this] { stop(); });
  // Forward: the outer legs, then the middle one, twice; then round again.
  script(2, [this] { step("l2", "l3"); });
  script(3, [this] { step("l1"); });
  script(4, [this] { step("l2", "l3"); });
  script(5, [this, forward] { step("l1"); gotoAndPlay(forward); });
  // Backward: the same steps, the middle leg first.
  script(6, [this] { step("l1"); });
  script(7, [this] { step("l2", "l3"); });
  script(8, [this] { step("l1"); });
  script(9, [this, backward] { step("l2", "l3"); gotoAndPlay(backward); });
}

void EvKojos::step(const char* leg1, const char* leg2) {
  sendPart(this, leg1, "s2", true);
  if (leg2) sendPart(this, leg2, "s2", true);
}

EvKoja::EvKoja() {
  script(1, [this] { stop(); });
  script(5, [this] { gotoAndStop("s1"); });
}

EvSparnas::EvSparnas() {
  script("still", [this] { stop(); });
  script(9, [this] { gotoAndStop("fly"); });
  script("fly", [this] { stop(); });
  script(20, [this] { gotoAndStop("still"); });
  script(32, [this] { gotoAndPlay("nervous"); });
}

EvZnyples::EvZnyples() {
  script(30, [this] { gotoAndPlay("s1"); });
  script(40, [this] { gotoAndPlay("s2"); });
}

EvZnyplesEat::EvZnyplesEat() {
  script(kBiteEnd, [this] {
    if (mg::Runtime::instance().random() < 0.5) gotoAndPlay(1);
  });
}

void registerStagBeetle() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Ev>(Ev::kClassName);
  lib.registerClass<EvBody>(EvBody::kClassName);
  lib.registerClass<EvKojos>(EvKojos::kClassName);
  // EvKojos2 inherits kClassName "ev_kojos", the near legs' name, so it has to be registered under
  // kFarClassName to keep the two sets apart.
  lib.registerClass<EvKojos2>(EvKojos::kFarClassName);
  lib.registerClass<EvKoja>(EvKoja::kClassName);
  lib.registerClass<EvSparnas>(EvSparnas::kClassName);
  lib.registerClass<EvZnyples>(EvZnyples::kClassName);
  lib.registerClass<EvZnyplesEat>(EvZnyplesEat::kClassName);
}

}  // namespace mossglen
