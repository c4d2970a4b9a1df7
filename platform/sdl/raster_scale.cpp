#include "platform/sdl/raster_scale.h"

#include <algorithm>
#include <cmath>

namespace mg {

int rasterStepIndex(double pixelScale) {
  if (!(pixelScale > 0)) return kMinRasterStep;
  // The tolerance keeps exact steps (1, 2, 0.5) on themselves despite rounding in log2.
  double k = std::ceil(std::log2(pixelScale) * kRasterStepsPerOctave - 1e-6);
  return static_cast<int>(std::clamp(k, double(kMinRasterStep), double(kMaxRasterStep)));
}

double rasterStepScale(int k) { return std::exp2(double(k) / kRasterStepsPerOctave); }

double rasterScale(double pixelScale) {
  if (!(pixelScale > 0) || !std::isfinite(pixelScale)) return 0;
  return rasterStepScale(rasterStepIndex(pixelScale));
}

}  // namespace mg
