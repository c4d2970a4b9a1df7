/*
 * Holds the table of places that accept a dragged inventory item and searches it for the one under
 * the drop. A row must match the item and the shown location before its target is looked up and
 * tested for overlap. The first row that passes wins, so the table's order decides between
 * overlapping targets.
 */
#include "chapter1/tools/drop_targets.h"

namespace mossglen {

namespace {
// clang-format off
constexpr DropTarget kDropTargets[] = {
  // item        location  target                                free while not 1              item frame  hole
  {"menu_apple", "still4", "piene_lb/piene/lb_ji",               {},                           "to_apple", ""},
  {"menu_apple", "still5", "kelmas_guide",                       {},                           "to_apple", ""},
  {"menu_key",   "still7", "spintele/box/key_guide",             {},                           "to_key",   ""},
  {"menu_gear",  "still9", "gears/gear2",                        {},                           "to_gear",  ""},
  {"menu_flag",  "still7", "spintele/box/flag_guide1",           Attr::tree_box_flag1,         "",         "1"},
  {"menu_flag",  "still7", "spintele/box/flag_guide2",           Attr::tree_box_flag2,         "",         "2"},
  {"menu_flag",  "still7", "spintele/box/flag_guide3",           Attr::tree_box_flag3,         "",         "3"},
  {"menu_flag",  "still9", "katapultas_box/lenta/flag_guide1",   Attr::katapultas_box_flag1,   "",         "1"},
  {"menu_flag",  "still9", "katapultas_box/lenta/flag_guide2",   Attr::katapultas_box_flag2,   "",         "2"},
  {"menu_flag",  "still9", "katapultas_box/lenta/flag_guide3",   Attr::katapultas_box_flag3,   "",         "3"},
  {"menu_flag",  "still9", "katapultas_box/lenta/flag_guidep1",  Attr::katapultas_box_flagp1,  "",         "p1"},
  {"menu_flag",  "still9", "katapultas_box/lenta/flag_guidep2",  Attr::katapultas_box_flagp2,  "",         "p2"},
};
// clang-format on
}  // namespace

std::span<const DropTarget> dropTargets() { return kDropTargets; }

// A taken hole does not end the search: a flag lying over both `flag_guide1` and `flag_guide2`
// while `tree_box_flag1` is set gets the second row. `isSet` is asked only for rows with a
// `freeAttr` whose target is already hit. The result points into the static table, so the caller
// must not delete it.
const DropTarget* findDropTarget(const std::string& item, const mg::Node& dragged, const mg::Clip* shown,
                                 const std::function<bool(Attr hole)>& isSet) {
  if (!shown) return nullptr;
  for (const DropTarget& row : kDropTargets) {
    if (item != row.item || shown->name != row.location) continue;
    const mg::Node* target = shown->find(row.target);
    if (!target || !dragged.hitTestObject(*target)) continue;
    if (row.freeAttr && isSet(*row.freeAttr)) continue;
    return &row;
  }
  return nullptr;
}

}  // namespace mossglen
