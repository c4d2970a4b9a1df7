#include "chapter1/opening/still4.h"

namespace mossglen {

namespace {
// clang-format off
const LocationPlan kPlan{
  .name = "still4",
  .restPose = "l_fly",
  .exits = {
    // frame   pose     next
    {"to_r",   "r_fly", "i_krepsi"},
    {"to_l",   "l_fly", "still5_from_r"},
  },
  .entries = {
    {"from_r", "l_fly"},
    {"from_l", "r_fly"},
  },
  .items = {
    // frame       pose     film           hover
    {"to_apple",   "r_fly", "bring_apple", false},
  },
};
// clang-format on
}  // namespace

Still4::Still4() : Location(kPlan) {
  // The intro must run to its end once: no arrow and no inventory button lets the player leave
  // before the lady has been met.
  cue("intro", [this] { closeWaysOut(); });
}

}  // namespace mossglen
