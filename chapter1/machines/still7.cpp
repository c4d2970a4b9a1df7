#include "chapter1/machines/still7.h"

#include "chapter1/frame/chapter_bars.h"
#include "chapter1/machines/flag_panels.h"
#include "platform/library.h"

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

namespace {
// The key film: the ladybug brings the key to the cabinet's lock, turns it, and flies back; the
// doors then have their whole range and show the key in their lock.
class Still7LbKey : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still7_lb_key";
  Still7LbKey() {
    // clang-format off
    cue(1,   [this] { mouseEnabled = false; mouseChildren = false; pose("priekis_fly"); });
    cue(30,  [this] { sound(Snd::lb_fly_in, 1, kDup); });
    cue(40,  [this] { pose("r_fly"); });
    cue(89,  [this] { pose("galas_fly"); sound(Snd::unlock_door); });
    cue(104, [this] { unlock(); });
    cue(169, [this] { stop(); if (auto* loc = dynamic_cast<mg::Clip*>(parent())) loc->gotoAndStop(1); });
    // clang-format on
  }

 private:
  void unlock() {
    progress().set(Attr::tree_box_key, 1);
    if (auto* inv = inventory()) inv->removeItem("menu_key");
    auto* loc = parent();
    auto* box = loc ? loc->childAs<FlagPanelPopup>("spintele") : nullptr;
    if (auto* board = box ? box->board() : nullptr) board->formatBox();
    if (auto* thumb = box ? box->thumb() : nullptr) thumb->redrawBox();
  }
};
}  // namespace

void registerStill7() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Still7>(Still7::kClassName);
  lib.registerClass<Still7LbKey>(Still7LbKey::kClassName);
}

}  // namespace mossglen
