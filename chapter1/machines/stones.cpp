#include "chapter1/machines/stones.h"

#include "app/progress.h"
#include "chapter1/tools/dandelions.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

using machines::Stone;

namespace {
constexpr int kWaitEnd = 552;  // the last frame of the waiting stretch
}  // namespace

// --- the cycle, the same in every stone clip ------------------------------------------------

StoneClip::StoneClip(Stone which) : which_(which) {
  // A stone takes no taps: the dandelions under its path must stay tappable.
  mouseEnabled = false;
  mouseChildren = false;
  cue(1, [this] {
    stop();
    // Without the gear the catapult is still: this visit hears no shot at all.
    if (!progress().done(Attr::gear)) return;
    gotoAndPlay(machines::firstWaitFrame(mg::Runtime::instance().random()));
  });
  cue(kWaitEnd, [this] { gotoAndStop("start"); });
  cue("start", [this] { atStart(); });
}

void StoneClip::atStart() {
  stop();
  const machines::PanelFlags f = flags();
  if (machines::stoneComes(which_, f)) {
    // The timer belongs to this clip: torn down with its location, it neither moves nor sounds.
    const std::string label = machines::flightLabel(which_, f);
    later(machines::stoneDelayMs(which_), [this, label] { gotoPlay(label); });
  } else {
    gotoAndPlay("delay");
  }
  sound(Snd::katapultas_fire_away, 1, kDup);
}

void StoneClip::gotoPlay(const std::string& label) { gotoAndPlay(label); }

machines::PanelFlags StoneClip::flags() const {
  const Progress p = progress();
  return {p.done(Attr::katapultas_box_flag1), p.done(Attr::katapultas_box_flag2),
          p.done(Attr::katapultas_box_flag3), p.done(Attr::katapultas_box_flagp1),
          p.done(Attr::katapultas_box_flagp2)};
}

mg::Clip* StoneClip::sibling(const char* name) const {
  auto* loc = parent();
  return loc ? loc->childAs<mg::Clip>(name) : nullptr;
}

int StoneClip::dandelionHeight(const char* name) const {
  auto* d = sibling(name);
  return d ? d->currentFrame() : 0;
}

void StoneClip::strike(const char* dandelion) const {
  if (auto* d = dynamic_cast<Dandelion*>(sibling(dandelion))) d->bum();
}

// --- the karate beetle's place ------------------------------------------------------------

Still8Akmuo::Still8Akmuo() : StoneClip(Stone::karate) {
  using machines::lowOrQuarter;
  using machines::tallest;
  // A missing dandelion reads 0: it is not struck, whatever its test.
  auto shown = [this](const char* n) { return sibling(n) != nullptr; };
  // clang-format off
  cue("s1p1", [this] { sound(Snd::move_fast_004, 1, kDup); });
  cue(24,     [=, this] { if (shown("piene_st8_1") && tallest(dandelionHeight("piene_st8_1"))) { gotoAndPlay("s1"); strike("piene_st8_1"); } });
  cue(38,     [this] { gotoAndPlay("delay"); });
  cue("s1p2", [this] { sound(Snd::move_fast_004, 1, kDup); });
  cue(80,     [this] { gotoAndPlay("delay"); });  // the strong shot passes over everything
  cue(579,    [=, this] { if (shown("piene_st8_2") && lowOrQuarter(dandelionHeight("piene_st8_2"))) { gotoAndPlay("s2"); strike("piene_st8_2"); } });
  cue(593,    [this] { sound(Snd::bum, 1, kDup); });  // the stone lands by the karate beetle
  cue(600,    [this] {
    gotoAndPlay("delay");
    if (auto* karate = sibling("karate_bug_mc")) karate->gotoAndStop("come");
  });
  // clang-format on
  // After "s2" the clip runs to its last frame and wraps to frame 1: a new random wait.
}

// --- the crane's place --------------------------------------------------------------------

Still6Akmuo::Still6Akmuo() : StoneClip(Stone::crane) {
  using machines::middle;
  using machines::tallest;
  auto shown = [this](const char* n) { return sibling(n) != nullptr; };
  // clang-format off
  cue("s2p1", [this] { sound(Snd::move_fast_004, 1, kDup); });
  cue(11,     [=, this] { if (shown("piene_st8_2") && tallest(dandelionHeight("piene_st8_2"))) { gotoAndPlay("s2p1_2"); strike("piene_st8_2"); } });
  cue(22,     [this] { if (beetleInReach()) strikeBeetle("s2p1"); });
  cue(38,     [this] { gotoAndPlay("delay"); });
  cue("s2p2", [this] { sound(Snd::move_fast_004, 1, kDup); });
  cue(64,     [=, this] { if (shown("piene_st8_1") && middle(dandelionHeight("piene_st8_1"))) { gotoAndPlay("s2p2_2"); strike("piene_st8_1"); } });
  cue(80,     [this] { gotoAndPlay("delay"); });  // the strong shot passes over the beetle
  cue(570,    [this] { if (beetleInReach()) strikeBeetle("s2p2"); });
  cue(595,    [this] { gotoAndPlay("delay"); });
  cue(623,    [this] { gotoAndPlay("delay"); });
  cue(635,    [this] { sound(Snd::bum2); });
  cue(655,    [this] { gotoAndPlay("delay"); });
  cue(670,    [this] { sound(Snd::bum2); });
  cue(695,    [this] { gotoAndPlay("delay"); });
  // clang-format on
}

bool Still6Akmuo::beetleInReach() const {
  auto* crane = sibling("kranas");
  auto* cargo = crane ? crane->childAs<mg::Clip>("cargo") : nullptr;
  if (!cargo) return false;
  return machines::beetleInReach(crane->currentFrame(), cargo->currentFrame(),
                                 progress().done(Attr::still5_elniavabalis));
}

void Still6Akmuo::strikeBeetle(const char* label) {
  // "s2p1" startles the beetle (the stone's segment "s2p1_3"); "s2p2" knocks it off ("s2p2_3").
  gotoAndPlay(std::string(label) + "_3");
  auto* crane = sibling("kranas");
  auto* cargo = crane ? crane->childAs<mg::Clip>("cargo") : nullptr;
  if (auto* beetle = cargo ? cargo->childAs<mg::Clip>("vabalas") : nullptr) beetle->gotoAndPlay(label);
}

// --- the stump's place --------------------------------------------------------------------

Still5Akmuo::Still5Akmuo() : StoneClip(Stone::stump) {
  using machines::lowest;
  auto shown = [this](const char* n) { return sibling(n) != nullptr; };
  // clang-format off
  cue("s3p2", [this] { sound(Snd::move_fast_004, 1, kDup); });
  cue(18,     [=, this] { if (shown("piene_st8_1") && lowest(dandelionHeight("piene_st8_1"))) { gotoAndPlay("s3p2_2"); strike("piene_st8_1"); } });
  cue(24,     [this] {
    if (!progress().done(Attr::still5_elniavabalis)) return;
    gotoAndPlay("s3p2_3");
    if (auto* beetle = sibling("vabalas")) beetle->gotoAndPlay("s3p2");
  });
  cue(38,     [this] { gotoAndPlay("delay"); });
  cue(65,     [this] { gotoAndPlay("delay"); });
  cue(75,     [this] { sound(Snd::bum2); });
  cue(98,     [this] { gotoAndPlay("delay"); });
  // clang-format on
}

void registerStones() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Still8Akmuo>(Still8Akmuo::kClassName);
  lib.registerClass<Still6Akmuo>(Still6Akmuo::kClassName);
  lib.registerClass<Still5Akmuo>(Still5Akmuo::kClassName);
}

}  // namespace mossglen
