#include "chapter1/basket/still5.h"

namespace mossglen {

namespace {
// clang-format off
const LocationPlan kPlan{
  .name = "still5",
  .restPose = "priekis_fly",
  .exits = {
    // frame   pose     next
    {"to_r",   "r_fly", "still4_from_l"},
    {"to_l",   "l_fly", "still6_from_r"},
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

Still5::Still5() : Location(kPlan) {}

}  // namespace mossglen
