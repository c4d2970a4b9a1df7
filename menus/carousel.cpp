#include "menus/carousel.h"

namespace mossglen {

std::array<double, 4> carouselPlaces(int nr, double w) {
  std::array<double, 4> x{};
  for (int k = 1; k <= 4; ++k) x[k - 1] = (k - nr) * w;
  // The row wraps: the slot across the ends stands next to the current one.
  if (nr == 1) x[3] = -w;
  if (nr == 4) x[0] = w;
  return x;
}

}  // namespace mossglen
