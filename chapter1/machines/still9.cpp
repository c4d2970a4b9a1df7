/*
 * Plays the catapult's work as a relay of timelines: a clip does its stretch, stops, and is set
 * going again by the clip it waits for. AntMc2 is the hub: it starts the arm, the loader and the
 * aimer in turn, and the arm and the aimer call it back with play(). CrewAnt gives them poses,
 * running sounds and part(), the lookup by which they reach one another. Attr::gear, set by the
 * gear film, picks the foreman's cycle, and the panel flags set how long the aimer cranks. Each
 * stop needs its matching call, or the cycle halts.
 */
#include "chapter1/machines/still9.h"

#include "chapter1/frame/chapter_bars.h"
#include "chapter1/machines/flag_panels.h"
#include "platform/library.h"

namespace mossglen {

namespace {
// clang-format off
const LocationPlan kPlan{
  .name = "still9",
  .restPose = "priekis_fly",
  .exits = {
    // frame   pose     next
    {"to_r",   "r_fly", "still8_from_l"},
  },
  .entries = {
    {"from_r",    "l_fly"},
    {"from_gear", "priekis_fly"},  // back from the gear train after the gear film
  },
  .items = {
    // frame      pose           film          hover
    {"to_gear",   "priekis_fly", "bring_gear", true},
  },
};
// clang-format on

Still9* location(const mg::Node* n) {
  for (const mg::Node* p = n ? n->parent() : nullptr; p; p = p->parent())
    if (auto* loc = dynamic_cast<const Still9*>(p)) return const_cast<Still9*>(loc);
  return nullptr;
}

void noTaps(mg::Node* n) {
  n->mouseEnabled = false;
  n->mouseChildren = false;
}

// The gear train and the gear-turning ants: the first arrival at frame 1 stops the clip; later
// arrivals (the loop wrapping while it plays) play on, so once started it turns until stopped.
class TurnsOnceStarted : public mg::Clip {
 public:
  TurnsOnceStarted() {
    script(1, [this] {
      noTaps(this);
      if (!arrived_) stop();
      arrived_ = true;
    });
  }

 private:
  bool arrived_ = false;
};

class Gears : public TurnsOnceStarted {
 public:
  static constexpr const char* kClassName = "gears";
};

class Still9CrankAnt : public TurnsOnceStarted {
 public:
  static constexpr const char* kClassName = "still9_crank_ant";
};

// A crew ant's figure: walking loops on "go" (2-13); "pull" plays once.
class Still9Ant : public mg::Clip {
 public:
  static constexpr const char* kClassName = "still9_ant";
  Still9Ant() {
    script(13, [this] { gotoAndPlay("go"); });
  }
};

// The gear film: the ladybug fits the gear.
class Still9LbGear : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still9_lb_gear";
  Still9LbGear() {
    cue(1,   [this] { noTaps(this); pose("priekis_fly"); flyIn_ = sound(Snd::lb_fly_in, 1, kDup).value_or(""); });
    cue(85,  [this] { gear_ = playSound(sounds(), Snd::gear_002, kEndless, kDup).value_or(""); });
    cue(86,  [this] {
      // Showing gear2 changes only what is on screen now. Attr::gear keeps onStill from hiding it
      // again and moves the foreman to the firing cycle the next time he reaches frame 1.
      if (auto* loc = location(this))
        if (mg::Node* g = loc->find("gears/gear2")) g->visible = true;
      progress().set(Attr::gear, 1);
      if (auto* menu = inventory()) menu->removeItem("menu_gear");
    });
    cue(100, [this] { if (!gear_.empty()) stopSound(gear_); });
    cue(111, [this] { sound(Snd::ok); });
    cue(125, [this] { if (!flyIn_.empty()) stopSound(flyIn_); });
    cue(126, [this] {
      stop();
      if (auto* loc = location(this)) loc->gotoAndStop("from_gear");
    });
  }

 private:
  std::string flyIn_, gear_;
};
}  // namespace

Still9::Still9() : Location(kPlan) {
  // The ladybug flies off with the gear: an open panel closes first, or it would keep the layers
  // from being dragged for the rest of the chapter.
  cue("to_gear", [this] {
    if (auto* box = childAs<FlagPanelPopup>("katapultas_box")) box->hideBox();
  });
  // The gear's flight and film run to their end: no arrow, no inventory.
  cue("to_gear", [this] { touch(false); });
  cue("bring_gear", [this] { touch(false); });
}

void Still9::onStill() {
  if (!progress().done(Attr::gear))
    if (mg::Node* g = find("gears/gear2")) g->visible = false;
}

// --- the crew ------------------------------------------------------------------------------

void CrewAnt::figure(const char* label) {
  auto* ant = childAs<mg::Clip>("ant");
  if (!ant) return missing("ant");
  // Only "still" is a stopped pose; other labels play. "go" also resets the body, so a body pose
  // meant for walking has to be set after this call, as Ant3Mc does on frame 25.
  if (std::string(label) == "still") ant->gotoAndStop(label);
  else ant->gotoAndPlay(label);
  if (std::string(label) == "go") body("still");
}

void CrewAnt::body(const char* label) {
  if (auto* b = dynamic_cast<mg::Clip*>(find("ant/body"))) b->gotoAndStop(label);
}

// Each run needs its stopRun before the next one: the key is overwritten, and the older endless
// sound could then no longer be stopped by it.
void CrewAnt::run() { antSound1 = loop(Snd::ladybird_run_005); }

void CrewAnt::stopRun() {
  if (!antSound1.empty()) stopSound(antSound1);
  antSound1.clear();
}

mg::Clip* CrewAnt::part(const char* name) const {
  auto* loc = location(this);
  auto* c = loc ? loc->childAs<mg::Clip>(name) : nullptr;
  if (!c) missing(name);
  return c;
}

std::string CrewAnt::loop(Snd s) { return playSound(sounds(), s, kEndless, kDup).value_or(""); }

AntMc2::AntMc2() {
  // The cues run after the constructor has returned, so they capture these local helpers by copy.
  auto playParts = [this](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (auto* c = part(n)) c->play();
  };
  auto stopParts = [this](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (auto* c = part(n)) c->stop();
  };
  // clang-format off
  cue(1,   [this] { noTaps(this); if (progress().done(Attr::gear)) gotoAndPlay("is_gear"); figure("go"); });
  cue(2,   [this] { run(); });
  cue(20,  [this] { figure("still"); stopRun(); });
  cue(27,  [=, this] { playParts({"gears", "ant1"}); gearWheel_ = loop(Snd::gear_wheel); });
  cue(146, [=, this] { stopParts({"gears", "ant1"}); if (!gearWheel_.empty()) stopSound(gearWheel_); });
  cue(157, [this] { figure("go"); run(); });
  cue(176, [this] { figure("still"); stopRun(); });
  // Frame 1 checks the gear again, so a gear fitted during this round takes effect here.
  cue(231, [this] { gotoAndPlay(1); });
  cue(245, [this] { figure("go"); run(); });
  cue(264, [this] { figure("still"); stopRun(); });
  // The foreman waits while the arm winds. The arm's frame 223 releases him, 17 frames before it
  // stops at 240; the loader he starts next lays the stone only on frame 64, when the arm is
  // already at rest.
  cue(270, [=, this] { stop(); playParts({"gears", "ant1", "lapas"}); });
  cue(271, [=, this] { playParts({"ant3_mc"}); body("flag"); sound(Snd::ant_flag); });
  cue(335, [this] { run(); });
  cue(336, [this] { figure("go"); });
  cue(360, [this] { figure("still"); stopRun(); });
  // Second wait: the aimer's frame 305 plays this clip on towards the pull at frame 407.
  cue(392, [=, this] { stop(); playParts({"ant4_mc"}); });
  cue(407, [=, this] { figure("pull"); playParts({"rankena"}); sound(Snd::katapultas_fire); });
  cue(421, [this] { if (auto* arm = part("lapas")) arm->gotoAndPlay("fire"); });
  cue(422, [this] { stop(); });
  cue(423, [this] { gotoAndPlay("is_gear"); });
  // clang-format on
}

Ant3Mc::Ant3Mc() {
  // clang-format off
  cue(1,   [this] { noTaps(this); stop(); figure("still"); });
  cue(25,  [this] { figure("go"); body("nesa"); run(); });
  cue(59,  [this] { figure("still"); body("still"); stopRun(); });
  // Moves the stopped arm one frame on, from 240 to its loaded frame 241.
  cue(64,  [this] { if (auto* arm = part("lapas")) arm->nextFrame(); sound(Snd::katapultas_stone_001); });
  cue(80,  [this] { figure("go"); run(); });
  cue(108, [this] { figure("still"); stopRun(); });
  // clang-format on
}

Ant4Mc::Ant4Mc() {
  auto flag = [this](Attr a) { return progress().done(a); };
  auto crank = [this] {
    if (auto* a = childAs<mg::Clip>("ant1")) a->play();
    gearWheel_ = loop(Snd::gear_wheel);
  };
  auto stopCrank = [this] { if (!gearWheel_.empty()) stopSound(gearWheel_); };
  // clang-format off
  cue(1,   [this] { noTaps(this); stop(); });
  cue(2,   [this] { figure("go"); run(); });
  cue(25,  [this] { hideHandle(); stopRun(); });
  cue(35,  [=] { crank(); });
  // Direction cranking starts at frame 35. With neither flag2 nor flag3 it ends here after 40
  // frames, with flag2 alone at frame 115 after 80, and with flag3 it runs on to frame 156, about
  // 120. The flags are read as each of these frames plays, so a change made before then still
  // counts for this shot.
  cue(75,  [=, this] { if (!flag(Attr::katapultas_box_flag2) && !flag(Attr::katapultas_box_flag3)) gotoAndPlay("goto_p"); });
  cue(115, [=, this] { if (!flag(Attr::katapultas_box_flag3)) gotoAndPlay("goto_p"); });
  cue(156, [=, this] { figure("go"); run(); stopCrank(); });
  cue(175, [this] { stopRun(); });
  cue(176, [this] { hideHandle(); });
  cue(185, [=] { crank(); });
  // Power works the same way from frame 185: 40 frames without flagp2, about 80 with it, until
  // frame 266 stops the crank.
  cue(225, [=, this] { if (!flag(Attr::katapultas_box_flagp2)) gotoAndPlay("goto_back"); });
  cue(266, [=, this] { figure("go"); run(); stopCrank(); });
  cue(295, [this] { figure("still"); body("flag"); stopRun(); sound(Snd::ant_flag); });
  cue(305, [this] { if (auto* boss = part("ant2_mc")) boss->play(); });
  // clang-format on
}

void Ant4Mc::hideHandle() {
  // This handle sits inside the aimer's own ant1; the rankena that the foreman plays is a child of
  // the location.
  if (mg::Node* h = find("ant1/rankena")) h->visible = false;
}

Katapultas::Katapultas() {
  // clang-format off
  cue(1,   [this] { noTaps(this); stop(); });
  cue(2,   [this] { gear_ = loop(Snd::gear_002); wheel_ = loop(Snd::gear_wheel); });
  cue(223, [this] { if (auto* boss = part("ant2_mc")) boss->play(); });
  // The foreman started the gear train and its ant but has already moved on, so the arm stops them
  // when the winding ends. Its two sounds are endless and must be stopped here as well.
  cue(240, [this] {
    stop();
    for (const char* n : {"gears", "ant1"})
      if (auto* c = part(n)) c->stop();
    for (auto* key : {&gear_, &wheel_})
      if (!key->empty()) stopSound(*key);
  });
  // The foreman stands stopped at frame 422 by now; playing him leads to frame 423 and a new
  // round, for which the arm must be waiting on frame 1.
  cue(368, [this] {
    if (auto* boss = part("ant2_mc")) boss->play();
    gotoAndStop(1);
  });
  // clang-format on
}

void registerStill9() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Still9>(Still9::kClassName);
  lib.registerClass<Gears>(Gears::kClassName);
  lib.registerClass<Still9CrankAnt>(Still9CrankAnt::kClassName);
  lib.registerClass<Still9Ant>(Still9Ant::kClassName);
  lib.registerClass<Still9LbGear>(Still9LbGear::kClassName);
  lib.registerClass<AntMc2>(AntMc2::kClassName);
  lib.registerClass<Ant3Mc>(Ant3Mc::kClassName);
  lib.registerClass<Ant4Mc>(Ant4Mc::kClassName);
  lib.registerClass<Katapultas>(Katapultas::kClassName);
}

}  // namespace mossglen
