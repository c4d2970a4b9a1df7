#include "chapter1/machines/still6.h"

namespace mossglen {

namespace {
// clang-format off
const LocationPlan kPlan{
  .name = "still6",
  .restPose = "priekis_fly",
  .exits = {
    // frame   pose           next
    {"to_r",   "priekis_fly", "still5_from_l"},
    {"to_l",   "l_fly",       "still8_from_r"},
    {"to_t",   "priekis_fly", "still7_from_b"},
  },
  .entries = {
    {"from_r", "l_fly"},
    {"from_l", "r_fly"},
    {"from_t", "priekis_fly"},
  },
  .items = {},
};
// clang-format on
}  // namespace

Still6::Still6() : Location(kPlan) {}

}  // namespace mossglen
