// Where a dragged inventory item may be dropped: one row per target, in the order the drop tries
// them. Targets are looked up in the location shown at the moment of the drop, so a location that
// is not shown (or a target not on its current frame) has none.
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "app/progress.h"
#include "platform/clip.h"

namespace mossglen {

struct DropTarget {
  const char* item;       // the slot's objName
  const char* location;   // the location clip's instance name in layer_main
  const char* target;     // path of the target inside the location
  std::optional<Attr> freeAttr;  // a hole's progress attribute, which must not be 1 yet
  const char* itemFrame;  // the location's item frame for a good drop ("" = a flag hole)
  const char* hole;       // the hole's name for formatBox of the target's board
};

std::span<const DropTarget> dropTargets();

// The first row for `item` whose target exists in `shown`, overlaps `dragged` (screen boxes; a
// hidden target counts with its own box) and, for a hole, is still free; nullptr when none.
const DropTarget* findDropTarget(const std::string& item, const mg::Node& dragged, const mg::Clip* shown,
                                 const std::function<bool(Attr hole)>& isSet);

}  // namespace mossglen
