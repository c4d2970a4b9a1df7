#include "chapter1/machines/still8.h"

namespace mossglen {

namespace {
// clang-format off
const LocationPlan kPlan{
  .name = "still8",
  .restPose = "priekis_fly",
  .exits = {
    // frame   pose     next
    {"to_r",   "r_fly", "still6_from_l"},
    {"to_l",   "l_fly", "still9_from_r"},
  },
  .entries = {
    {"from_r", "l_fly"},
    {"from_l", "r_fly"},
  },
  .items = {},
};
// clang-format on
}  // namespace

Still8::Still8() : Location(kPlan) {}

}  // namespace mossglen
