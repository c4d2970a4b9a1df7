#include "chapter1/machines/still6.h"

#include "app/progress.h"
#include "chapter1/frame/chapter_bars.h"
#include "chapter1/machines/crane.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/into_bag.h"
#include "platform/runtime.h"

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

Still6::Still6() : Location(kPlan) {
  cue("gear_out", [this] { stop(); });
}

void Still6::settleThenShow(const std::string& label) {
  if (auto* lb = avatar()) lb->stopLevitate(0.5);
  if (timeout_) mg::Runtime::instance().clearTimeout(timeout_);
  timeout_ = gotoStopLater(500, this, label);
}

TakeGear::TakeGear() {
  // clang-format off
  cue(1,   [this] {
    mouseEnabled = false;
    mouseChildren = false;
    pose("priekis_fly");
    if (progress().integer(Attr::tree_kablys) == 3) { gotoAndPlay("top"); return; }
    flyOut_ = sound(Snd::lb_fly_out, 1, kDup).value_or("");
  });
  cue(25,  [this] { takeGear(); });
  cue(84,  [this] { if (!flyOut_.empty()) stopSound(flyOut_); });
  cue(85,  [this] { flyIn(); });
  cue("top", [this] { pose("priekis_fly"); flyOut_ = sound(Snd::lb_fly_out, 1, kDup).value_or(""); });
  cue(125, [this] { takeGear(); });
  cue(189, [this] { if (!flyOut_.empty()) stopSound(flyOut_); });
  cue(190, [this] { flyIn(); });
  // clang-format on
}

void TakeGear::takeGear() {
  // The gear leaves the hook and enters the inventory in the same frame, so leaving the film
  // at any moment either keeps the gear on the hook or has it in the inventory.
  auto* loc = dynamic_cast<Still6*>(parent());
  auto* crane = loc ? loc->childAs<KablysMc>("kranas") : nullptr;
  if (auto* c = crane ? crane->cargo() : nullptr) {
    // Off the hook, the gear flies into the bag.
    if (mg::Node* gear = c->child("gear_mc")) flyIntoBag(*gear, "item_gear");
    c->gotoAndStop("none");
  }
  progress().set(Attr::cargo_nr, 5);
  progress().set(Attr::tree_cargo, 1);
  if (auto* inv = inventory()) inv->addItem("menu_gear");
}

void TakeGear::flyIn() {
  stop();
  if (auto* loc = dynamic_cast<Still6*>(parent())) loc->gotoAndStop("from_r");
}

}  // namespace mossglen
