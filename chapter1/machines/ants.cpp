/*
 * Drives the ants from cues on their own timelines: a cue poses the nested figure, starts or stops
 * a looping sound, or jumps to another label. At two points of its walk the flag ant reads the
 * saved progress, and if the crane has to move it schedules the crane, both wheel ants and the
 * gear sound on one shared set of delays. Looping sounds are stopped by the key kept when they
 * started, so each start needs its stop before the key is overwritten.
 */
#include "chapter1/machines/ants.h"

#include "chapter1/machines/crane.h"
#include "chapter1/machines/machine_rules.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
constexpr double kCommandDelayMs = 500;   // the flag waves, then the wheel turns
constexpr double kMoveSeconds = 3;
// Must stay equal to the delay plus the move, 500 + 3 * 1000 = 3500, or the wheels and their sound
// stop before or after the crane does.
constexpr double kMoveEndMs = 3500;
constexpr const char* kLeft[] = {"kl1", "kl2", "kl3"};
constexpr const char* kRight[] = {"kr1", "kr2", "kr3"};
}  // namespace

// --- the figure -----------------------------------------------------------------------------

Ant::Ant() {
  cue(1, [this] {
    mouseEnabled = false;
    mouseChildren = false;
    stop();
    legs("", "", false);
  });
  cue("go", [this] { legs("s1", "s2", true); });
  cue("still", [this] { legs("", "", false); });
}

// The labels count only when walk is true; otherwise the legs rest on frame 1. The figure itself
// stays stopped while its legs play, and a leg that is not there is skipped.
void Ant::legs(const char* left, const char* right, bool walk) {
  for (const char* n : kLeft)
    if (auto* leg = childAs<mg::Clip>(n)) walk ? leg->gotoAndPlay(left) : leg->gotoAndStop(1);
  for (const char* n : kRight)
    if (auto* leg = childAs<mg::Clip>(n)) walk ? leg->gotoAndPlay(right) : leg->gotoAndStop(1);
}

AntGalvaFlag::AntGalvaFlag() {
  cue(51, [this] {
    stop();
    // Without this the body would stay in the pose that antCommand gave it, since that method does
    // not undo it.
    if (auto* body = dynamic_cast<mg::Clip*>(parent())) body->gotoAndStop("still");
  });
}

// --- the gear-turning ant ---------------------------------------------------------------------

Ant1::Ant1() {
  cue(1, [this] {
    // Reached again as the loop wraps while it runs forward: it plays on.
    if (notFirstTime_ && !backward_) return;
    // Only the first arrival stops a clip that is not running backward. From then on a forward
    // loop passes frame 1 freely.
    notFirstTime_ = true;
    stop();
  });
}

void Ant1::playForward() {
  // Removes a backward listener that may still be active; it would otherwise go on pulling the
  // clip back on each frame.
  stopMotion();
  play();
}

void Ant1::playBackward() {
  stop();
  backward_ = true;
  listenOn(this, mg::ev::EnterFrame, this, &Ant1::stepBack);
}

// The timeline cannot play in reverse by itself, so each EnterFrame moves it one frame and wraps
// at the start: 3, 2, 1, then the last frame.
void Ant1::stepBack() { gotoAndStop(currentFrame() == 1 ? totalFrames() : currentFrame() - 1); }

void Ant1::stopMotion() {
  removeEventListener(mg::ev::EnterFrame, this, &Ant1::stepBack);
  // Matches by event type alone, so the record of another EnterFrame listener on this clip would
  // go too.
  std::erase_if(listenersArr, [](const mg::ListenerRecord& r) { return r.type == mg::ev::EnterFrame; });
  backward_ = false;
  stop();
}

// --- the flag ant -------------------------------------------------------------------------------

Ant2Medis::Ant2Medis() {
  // clang-format off
  cue(1,   [this] { figure("go"); run(); });
  // Only the pose is set again. The sound begun at frame 1 is still running, and another run()
  // would overwrite its key.
  cue(21,  [this] { figure("go"); });
  cue(75,  [this] { figure("still"); stopRun(); });
  cue(146, [this] { figure("go"); run(); });
  cue(160, [this] { figure("still"); antCommand(); stopRun(); });
  cue(196, [this] { figure("go"); run(); });
  cue(246, [this] { figure("go"); });
  cue(266, [this] { figure("still"); stopRun(); });
  // The second reading of the walk. Progress is read afresh, so a flag placed after frame 160 is
  // noticed here.
  cue(290, [this] { antCommand(); });
  // clang-format on
}

void Ant2Medis::figure(const char* label) {
  if (auto* ant = childAs<mg::Clip>("ant")) ant->gotoAndStop(label);
  else missing("ant");
}

// An empty key means that no sound started, and stopRun then has nothing to stop.
void Ant2Medis::run() { antSound1 = sound(Snd::ladybird_run_005, kEndless, kDup).value_or(""); }

void Ant2Medis::stopRun() {
  if (!antSound1.empty()) stopSound(antSound1);
  antSound1.clear();
}

// Turning and saving are separate results: turn starts the visible move, while write above 0 is
// stored even when turn is 0. Storing does not wait for the move, so a later reading, or a crane
// set up anew, already sees the target position.
void Ant2Medis::antCommand() {
  Progress p = progress();
  const machines::AntCommand c =
      machines::antCommand(p.integer(Attr::tree_kablys), p.done(Attr::tree_box_flag1), p.done(Attr::tree_box_flag2),
                           p.done(Attr::tree_box_flag3));
  if (c.turn != 0) {
    auto* loc = parent();
    // The delayed callbacks hold these references and check what they yield before use. Without a
    // parent they are empty and the callbacks do nothing.
    mg::NodeRef crane(loc ? loc->child("kablys") : nullptr);
    mg::NodeRef a(loc ? loc->child("ant1_a") : nullptr), b(loc ? loc->child("ant1_b") : nullptr);
    const int wanted = c.write;
    const bool forward = c.turn > 0;  // the hook rises toward position 3
    later(kCommandDelayMs, [crane, wanted] {
      if (auto* k = crane.as<KablysMc>()) k->goTo(wanted, kMoveSeconds);
    });
    if (auto* body = dynamic_cast<mg::Clip*>(find("ant/body"))) body->gotoAndStop("flag");
    // Same delay as the crane, so both wheels start turning as the hook starts to move.
    later(kCommandDelayMs, [a, b, forward] {
      for (const mg::NodeRef& r : {a, b})
        if (auto* ant = r.as<Ant1>()) forward ? ant->playForward() : ant->playBackward();
    });
    later(kMoveEndMs, [a, b] {
      for (const mg::NodeRef& r : {a, b})
        if (auto* ant = r.as<Ant1>()) ant->stopMotion();
    });
    sound(Snd::ant_flag, 1, kDup);
    later(kCommandDelayMs, [this] { playGearSound(); });
    later(kMoveEndMs, [this] { stopGearSound(); });
  }
  // Saved at once, also when it equals the crane's position (then nothing moves).
  if (c.write > 0) p.set(Attr::tree_kablys, c.write);
}

void Ant2Medis::playGearSound() {
  // A loop still playing must end first, because its key is about to be replaced and stopGearSound
  // could no longer reach it.
  if (!gearSound_.empty()) stopSound(gearSound_);
  gearSound_ = sound(Snd::gear_wheel, kEndless, kDup).value_or("");
}

void Ant2Medis::stopGearSound() {
  if (!gearSound_.empty()) stopSound(gearSound_);
  gearSound_.clear();
}

// --- the walking ants ------------------------------------------------------------------------

MedisSkruzdeVaiksto::MedisSkruzdeVaiksto(double stayIdle) : p_(stayIdle) {
  // Captured by value in the cues below, which outlive this constructor.
  auto random = [] { return mg::Runtime::instance().random(); };
  // clang-format off
  cue("start", [this, random] { gotoAndPlay(random() > 0.5 ? "go1" : "go2"); });
  cue("go1",   [this] { if (auto* ant = childAs<mg::Clip>("ant")) ant->gotoAndStop("still"); });
  // Below p_ the idle repeats, otherwise play runs on into the walk at frame 40. With even random
  // numbers from 0 to 1, 0.8 gives 5 idle passes per walk on average and 0.95 gives 20.
  cue(39,      [this, random] { if (random() < p_) gotoAndPlay("go1"); });
  cue(40,      [this] { walk(); });
  cue(124,     [this] { walked(); });
  cue("go2",   [this] { if (auto* ant = childAs<mg::Clip>("ant")) ant->gotoAndStop("still"); });
  cue(164,     [this, random] { if (random() < p_) gotoAndPlay("go2"); });
  cue(165,     [this] { walk(); });
  cue(255,     [this] { walked(); });
  // clang-format on
}

void MedisSkruzdeVaiksto::walk() {
  if (auto* ant = childAs<mg::Clip>("ant")) ant->gotoAndStop("go");
  antSound1 = sound(Snd::ladybird_run_005, kEndless, kDup).value_or("");
}

void MedisSkruzdeVaiksto::walked() {
  // Picks one of the two walks anew. Both begin with an idle, so the running sound can be stopped
  // after the jump.
  gotoAndPlay("start");
  if (!antSound1.empty()) stopSound(antSound1);
  antSound1.clear();
}

// Registration passes no constructor arguments, so each idle probability has its own class with a
// default constructor.
void registerAnts() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Ant>(Ant::kClassName);
  lib.registerClass<AntGalvaFlag>(AntGalvaFlag::kClassName);
  lib.registerClass<Ant1>(Ant1::kClassName);
  lib.registerClass<Ant2Medis>(Ant2Medis::kClassName);
  lib.registerClass<MedisSkruzdeVaiksto>(MedisSkruzdeVaiksto::kClassName);
  lib.registerClass<MedisSkruzdeVaiksto2>(MedisSkruzdeVaiksto2::kClassName);
}

}  // namespace mossglen
