#include "chapter1/machines/crane.h"

#include "app/progress.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/machines/machine_rules.h"
#include "chapter1/machines/still6.h"
#include "chapter1/tools/boruze_levitate.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
constexpr int kCargoGear = 4;
constexpr int kCargoNone = 5;

template <class T>
T* ancestorOf(const mg::Node* n) {
  for (auto* p = n ? n->parent() : nullptr; p; p = p->parent())
    if (auto* t = dynamic_cast<T*>(p)) return t;
  return nullptr;
}
}  // namespace

// --- the crane ---------------------------------------------------------------------------------

KablysMc::KablysMc() {
  // The tween can bring the crane back to frame 1 (position 3): the set-up runs once.
  cue(1, [this] {
    stop();
    if (!notFirstTime_) setUp();
  });
}

void KablysMc::setUp() {
  notFirstTime_ = true;
  mouseEnabled = false;  // the crane and its load take no taps; the gear button inside does
  if (auto* c = cargo()) c->mouseEnabled = false;
  gotoAndStop(machines::craneFrameFor(progress().integer(Attr::tree_kablys)));
  if (auto* c = cargo()) {
    c->gotoAndStop(machines::cargoOf(progress().integer(Attr::cargo_nr)));
    progress().set(Attr::cargo_nr, c->currentFrame());
  }
}

void KablysMc::goTo(int position, double seconds) {
  const int frame = machines::craneFrameFor(position);
  if (mTween_) mTween_->kill();
  auto self = handle();
  mTween_ = mg::Runtime::instance().tweens().to(this, seconds, {{mg::Prop::Frame, double(frame)}});
  if (position == 1) {
    // The next load hangs on the hook when it has come down; a move that is overtaken by
    // another still changes the load at its time.
    later(seconds * 1000, [this] { switchCargo(); });
    stopSound(Snd::ev_eat);
  }
}

void KablysMc::switchCargo() {
  auto* c = cargo();
  if (!c) return missing("cargo");
  c->gotoAndStop(machines::nextCargo(c->currentFrame(), progress().done(Attr::tree_cargo)));
  progress().set(Attr::cargo_nr, c->currentFrame());
}

// --- the load ---------------------------------------------------------------------------------

Kablys::Kablys() {
  cue(1, [this] { stop(); });
  cue(2, [this] { stop(); });
  cue(3, [this] { stop(); });
  cue(kCargoGear, [this] {
    stop();
    // Only the crane location has the gear film; in the tree location the gear is out of reach.
    auto* gear = child("gear_mc");
    if (!gear) return missing("gear_mc");
    gear->mouseEnabled = ancestorOf<Still6>(this) != nullptr;
    if (gear->mouseEnabled) {
      mouseEnabled = true;
      listenOn(gear, mg::ev::Click, this, &Kablys::gearClick);
    }
  });
  cue("none", [this] {
    stop();
    progress().set(Attr::cargo_nr, kCargoNone);
  });
}

void Kablys::gearClick() {
  // One tap only; touch goes off at once so that no arrow can start a flight over the film.
  if (auto* gear = child("gear_mc")) gear->removeEventListener(mg::ev::Click, this, &Kablys::gearClick);
  touch(false);
  if (auto* layer = layerMain()) layer->clickFx();
  if (auto* loc = ancestorOf<Still6>(this)) loc->settleThenShow("gear_out");
}

// --- the beetle on the bananas -------------------------------------------------------------------

namespace {
constexpr int kEatingEnd = 863;  // frames below are the eating loop
}  // namespace

Still6Elniavabalis::Still6Elniavabalis() {
  // clang-format off
  cue("still", [this] { setUp(); });
  cue(2,    [this] { if (!progress().done(Attr::still5_elniavabalis)) sound(Snd::ev_eat, kEndless); });
  cue(25,   [this] { legs("still", "still"); });
  cue(305,  [this] { legs("backward", "backward2"); });
  cue(373,  [this] { legs("backward", "forward2"); });
  cue(408,  [this] { legs("still", "still"); });
  cue(831,  [this] { legs("forward", "backward2"); });
  cue(863,  [this] { gotoAndPlay("still"); });
  cue("s2p1", [this] { bodyPose("start"); stopSound(Snd::ev_eat); sound(Snd::ev_start_2); });
  cue(867,  [this] { legs("backward", "forward2"); });  // the far legs have "forward2" only
  cue(887,  [this] { legs("still", "still"); bodyPose("fly"); });
  cue(1085, [this] { sound(Snd::ev_fly_in); });
  cue(1160, [this] { bodyPose("land"); stopSound(Snd::ev_fly_in); });
  cue(1176, [this] { gotoAndPlay("still"); });
  cue("s2p2", [this] { bodyPose("start"); stopSound(Snd::ev_eat); sound(Snd::ev_start_2); });
  cue(1200, [this] { legs("still", "still"); bodyPose("fly"); });
  cue(1225, [this] {
    if (!progress().done(Attr::still5_apple)) return;
    progress().set(Attr::still5_elniavabalis, 1);  // it has flown to the apple on the stump
    gotoAndStop("hide");
  });
  cue(1330, [this] { sound(Snd::ev_fly_in); });
  cue(1403, [this] { bodyPose("land"); stopSound(Snd::ev_fly_in); });
  cue(1423, [this] { gotoAndPlay("still"); });
  cue("hide", [this] { stop(); });
  // clang-format on
}

void Still6Elniavabalis::setUp() {
  // Arming again on every "still" must not add a second tap handler.
  if (auto* ev = child("ev")) ev->removeEventListener(mg::ev::Click, this, &Still6Elniavabalis::evClick);
  listenersArr.clear();
  if (progress().done(Attr::still5_elniavabalis)) {
    gotoAndStop("hide");
    return;
  }
  bodyPose("still");
  legs("forward", "forward2");
  evNervous = false;
  mouseEnabled = false;
  if (auto* ses = child("ses")) ses->mouseEnabled = false;
  if (auto* ev = child("ev")) {
    ev->mouseEnabled = true;
    ev->buttonMode = true;
    listenOn(ev, mg::ev::Click, this, &Still6Elniavabalis::evClick);
  }
}

void Still6Elniavabalis::bodyPose(const char* pose) {
  if (auto* body = dynamic_cast<mg::Clip*>(find("ev/ev"))) body->gotoAndStop(pose);
}

void Still6Elniavabalis::legs(const char* near, const char* far) {
  if (auto* l = dynamic_cast<mg::Clip*>(find("ev/ev/legs1"))) l->gotoAndPlay(near);
  if (auto* l = dynamic_cast<mg::Clip*>(find("ev/ev/legs2"))) l->gotoAndPlay(far);
}

void Still6Elniavabalis::evClick() {
  if (currentFrame() < kEatingEnd && !evNervous) {
    evNervous = true;
    auto* body = dynamic_cast<mg::Clip*>(find("ev/ev"));
    dCurrentFrame_ = currentFrame();
    evCurrentFrame_ = body ? body->currentFrame() : 1;
    stop();
    bodyPose("nervous");
    if (evTimeout_) mg::Runtime::instance().clearTimeout(evTimeout_);
    evTimeout_ = later(900, [this] { finishNervous(); });
    if (auto* loc = ancestorOf<Still6>(this))
      if (auto* lb = loc->avatar()) lb->say("ev", 1);
    sound(Snd::ev_click, 1, kDup);
  }
  if (auto* layer = layerMain()) layer->clickFx();
}

void Still6Elniavabalis::finishNervous() {
  // A stone that moved the beetle meanwhile wins: it goes on from wherever the stone sent it.
  if (currentFrame() == dCurrentFrame_) {
    play();
    if (auto* body = dynamic_cast<mg::Clip*>(find("ev/ev"))) body->gotoAndStop(evCurrentFrame_);
  }
  evNervous = false;
}

void registerCrane() {
  auto& lib = mg::Library::instance();
  lib.registerClass<KablysMc>(KablysMc::kClassName);
  lib.registerClass<Kablys>(Kablys::kClassName);
  lib.registerClass<Still6Elniavabalis>(Still6Elniavabalis::kClassName);
}

}  // namespace mossglen
