#include "chapter1/machines/stones.h"

#include "app/progress.h"
#include "chapter1/tools/dandelions.h"
#include "chapter1/tools/window_cue.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

using machines::Stone;

namespace {
constexpr int kWaitEnd = 552;  // the last frame of the waiting stretch
// The stone's coming is shown from this frame of the wait (1.5 s before the shot) until it flies
// in: a child sees it in time to raise or lower the dandelion it must meet.
constexpr int kAnnounceFrom = kWaitEnd - 45;
constexpr int kStartFrame = 2;  // "start": the shot, then the delay before the flight

struct StoneEntry {
  const char* flight;  // the flight label
  double x, y;         // where its sign stands: the edge the stone comes in from, in the play band
  double rotation;     // the sign faces the stone's way in (0: it comes from the left)
};
// clang-format off
constexpr StoneEntry kEntries[] = {
  // flight   x     y    rotation
  {"s1p1",    80,   200,   0},   // low from the left (over the left arrow)
  {"s1p2",    80,   190,   0},   // high from the left
  {"s2p1",    330,  195,  60},   // down from above
  {"s2p2",    80,   215,   0},   // from the left (over the left arrow)
  {"s3p2",    80,   420, -35},   // up from the bottom left
};
// clang-format on

const StoneEntry* entryOf(const std::string& flight) {
  for (const auto& e : kEntries)
    if (flight == e.flight) return &e;
  return nullptr;
}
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
    if (mg::Node* place = parent()) {
      mg::NodeRef self(this);
      WindowCue::attach(*place, "stone_cue", "stone_coming", [self]() -> std::optional<mg::Point> {
        auto* stone = self.as<StoneClip>();
        const auto flight = stone ? stone->comingFlight() : std::nullopt;
        const StoneEntry* e = flight ? entryOf(*flight) : nullptr;
        if (!e) return std::nullopt;
        if (mg::Node* sign = stone->parent() ? stone->parent()->find("stone_cue/look") : nullptr) sign->rotation = e->rotation;
        return mg::Point{e->x, e->y};
      });
    }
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

std::optional<std::string> StoneClip::comingFlight() const {
  const int f = currentFrame();
  if (!((f >= kAnnounceFrom && f <= kWaitEnd) || f == kStartFrame)) return std::nullopt;
  const machines::PanelFlags fl = flags();
  if (!machines::stoneComes(which_, fl)) return std::nullopt;
  return std::string(machines::flightLabel(which_, fl));
}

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
