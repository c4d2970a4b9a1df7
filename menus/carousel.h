// The player carousel's resting places: where each slot's name rests when slot nr is current.
#pragma once
#include <array>

namespace mossglen {

// x of slots 1 to 4 when slot nr (1 to 4) is current, names w apart: the current one at 0, its
// neighbours one width either side, slot 4 left of slot 1 and slot 1 right of slot 4.
std::array<double, 4> carouselPlaces(int nr, double w);

}  // namespace mossglen
