/*
 * Turns the canvas scale and stage height into visible rows, then shifts controls with them.
 */
#include "menus/start_screen_layout.h"

namespace mossglen {

namespace {
constexpr double kCanvasHeight = 640;
}

VisibleRows visibleRows(double scaleY, double stageHeight) {
  if (scaleY <= 0 || stageHeight <= 0) return {0, kCanvasHeight};
  // Scale 1 and stage 600 give 20: rows 20 to 620.
  double overhang = (kCanvasHeight * scaleY - stageHeight) / 2 / scaleY;
  return {overhang, kCanvasHeight - overhang};
}

double pinnedY(double designY, ScreenEdge edge, VisibleRows rows) {
  return edge == ScreenEdge::Top ? designY + rows.top : designY + (rows.bottom - kCanvasHeight);
}

}  // namespace mossglen
