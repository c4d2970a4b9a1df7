#include "chapter1/machines/still7.h"

#include "chapter1/machines/flag_panels.h"

namespace mossglen {

namespace {
// clang-format off
const LocationPlan kPlan{
  .name = "still7",
  .restPose = "priekis_fly",
  .exits = {
    // frame   pose           next
    {"to_b",   "priekis_fly", "still6_from_t"},
  },
  .entries = {
    {"from_b", "priekis_fly"},
  },
  .items = {
    // frame     pose           film         hover
    {"to_key",   "priekis_fly", "bring_key", true},
  },
};
// clang-format on
}  // namespace

Still7::Still7() : Location(kPlan) {
  // The ladybug flies to the lock with the key: the cabinet closes at once.
  cue("to_key", [this] {
    if (auto* box = childAs<FlagPanelPopup>("spintele")) box->hideBox();
  });
}

}  // namespace mossglen
