/*
 * Attaches frame scripts to the ladybug's clips and registers their classes with the library by
 * name. A transition placed directly inside the pose clip runs to its last frame and then moves
 * that parent to the follow-on pose, which one table pairs with each animation.
 */
#include "chapter1/tools/ladybug_pose.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
// clang-format off
constexpr std::array<PoseTransition, 6> kTransitions = {{
  // animation                   frames  follow-on pose
  {"boruze_priekis_fly_start",   291,    "priekis_fly"},
  {"boruze_priekis_fly_end",      60,    "priekis_stop"},
  {"boruze_sonas_fly_start",      55,    "r_fly"},
  {"boruze_sonas_fly_end",        65,    "r_stop"},
  {"boruze_galas_lie1",           30,    "galas_lie"},
  {"boruze_galas_lift",            5,    "galas_stop"},
}};
// clang-format on
constexpr int kBlinkFrames = 190;

// One class per row of the table, so the library can make each by its name.
template <size_t I>
class Transition : public BoruzeTransition {
 public:
  Transition() : BoruzeTransition(kTransitions[I]) {}
};
}  // namespace

// Null means that the class is not a transition; otherwise the pointer is into the static table
// and stays valid.
const PoseTransition* poseTransition(const std::string& cls) {
  for (const auto& t : kTransitions)
    if (cls == t.cls) return &t;
  return nullptr;
}

Boruze::Boruze() {
  // The follow-on poses of kTransitions are all among these labels.
  for (const char* pose : {"priekis_stop", "priekis_fly_start", "priekis_fly", "priekis_fly_end", "r_stop", "r_go",
                           "r_fly_start", "r_fly", "r_fly_end", "l_stop", "l_go", "l_fly", "galas_lie1",
                           "galas_lie", "galas_lift", "galas_stop", "galas_fly", "priekis_happy"})
    script(pose, [this] { stop(); });
}

BoruzeTransition::BoruzeTransition(const PoseTransition& t) {
  // For boruze_galas_lift this runs on frame 5 and sends the parent to galas_stop. Under a parent
  // that is not a clip the animation just stops.
  script(t.frames, [this, follow = std::string(t.follow)] {
    stop();
    if (auto* pose = dynamic_cast<mg::Clip*>(parent())) pose->gotoAndStop(follow);
  });
}

BoruzePriekis::BoruzePriekis() {
  script(1, [this] {
    // The name is read when frame 1 runs, because the constructor is not given one.
    const bool lady = name == "lb_ji";
    if (auto* head = childAs<mg::Clip>("galva")) head->gotoAndStop(lady ? 2 : 1);
    // The lady's head brings her own pink feelers.
    for (const char* feeler : {"antL", "antR"})
      if (auto* f = child(feeler)) f->visible = !lady;
  });
}

EyeBlink::EyeBlink() {
  script(1, [this] {
    // A draw of 0.5 gives frame 95; one that rounds to 0 is raised to 1, the first frame.
    int f = static_cast<int>(std::lround(mg::Runtime::instance().random() * kBlinkFrames));
    gotoAndPlay(std::max(f, 1));
  });
}

void registerLadybugPose() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Boruze>(Boruze::kClassName);
  lib.registerClass<BoruzePriekis>(BoruzePriekis::kClassName);
  lib.registerClass<EyeBlink>("lb_priekis_akiu_mirksejimas");
  lib.registerClass<EyeBlink>("lb_akis_priekis_mirksejimas");
  // Expands to one registration per table row, so a new row needs no line here, only a larger
  // array size.
  [&]<size_t... I>(std::index_sequence<I...>) {
    (lib.registerClass<Transition<I>>(kTransitions[I].cls), ...);
  }(std::make_index_sequence<kTransitions.size()>());
}

}  // namespace mossglen
