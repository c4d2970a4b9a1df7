#include "chapter1/machines/still9.h"

#include "chapter1/machines/flag_panels.h"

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
}  // namespace

Still9::Still9() : Location(kPlan) {
  // The ladybug flies off with the gear: an open panel closes first, or it would keep the layers
  // from being dragged for the rest of the chapter.
  cue("to_gear", [this] {
    if (auto* box = childAs<FlagPanelPopup>("katapultas_box")) box->hideBox();
  });
}

}  // namespace mossglen
