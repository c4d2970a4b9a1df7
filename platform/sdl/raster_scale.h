// The scales at which drawings, text and cached bitmaps are rasterised: steps of 2^(1/4), so that
// a tween of scale re-rasterises a few times over its course instead of on every frame.
#pragma once

namespace mg {

inline constexpr int kRasterStepsPerOctave = 4;
inline constexpr int kMinRasterStep = -6 * kRasterStepsPerOctave;  // 1/64
inline constexpr int kMaxRasterStep = 5 * kRasterStepsPerOctave;   // 32

// The step index k of the smallest step 2^(k/4) at or above the pixel scale (clamped).
int rasterStepIndex(double pixelScale);
// The rasterisation scale for a pixel scale: 2^(k/4) for its step, or 0 when nothing shows.
double rasterScale(double pixelScale);
// The scale of step k.
double rasterStepScale(int k);

}  // namespace mg
