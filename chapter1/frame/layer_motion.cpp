/*
 * Plain arithmetic on its arguments, with no state kept between calls.
 */
#include "chapter1/frame/layer_motion.h"

#include <cmath>

namespace mossglen {

AxisPull pullTowards(double goal, double position, double previousStep, double speed) {
  // A gap under half a unit rounds to 0, after which the step only fades.
  double distance = mg::roundHalfUp(goal - position);
  return {distance, previousStep * 0.3 + distance * speed};
}

bool beyondTapRange(mg::Point atPress, mg::Point now) {
  return std::fabs(now.x - atPress.x) > kTapRange || std::fabs(now.y - atPress.y) > kTapRange;
}

double canvasOverhang(double scaleY, double stageHeight) {
  if (scaleY == 0) return 0;
  // Halved between the two edges in pixels, then divided back into design units: scale 2 on 1080
  // pixels gives (1280 - 1080) / 2 / 2 = 50.
  return (kCanvasHeight * scaleY - stageHeight) / 2 / scaleY;
}

BarPlaces barPlaces(double scaleY, double stageHeight) {
  double o = canvasOverhang(scaleY, stageHeight);
  return {o, kCanvasHeight - kInventoryBarHeight - o};
}

}  // namespace mossglen
