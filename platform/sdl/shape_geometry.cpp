#include "platform/sdl/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace mg {

std::vector<Point> roundedRectOutline(const Rect& r, double radius, int segments) {
  radius = std::clamp(radius, 0.0, std::min(r.w, r.h) / 2);
  segments = std::max(segments, 1);
  // Corner centres clockwise from the top left (y grows downwards), each with its start angle.
  const Point centres[4] = {{r.x + radius, r.y + radius},
                            {r.right() - radius, r.y + radius},
                            {r.right() - radius, r.bottom() - radius},
                            {r.x + radius, r.bottom() - radius}};
  std::vector<Point> out;
  out.reserve(4 * (segments + 1));
  for (int c = 0; c < 4; ++c) {
    double start = M_PI * (1.0 + 0.5 * c);
    for (int i = 0; i <= segments; ++i) {
      double t = start + (M_PI / 2) * i / segments;
      out.push_back({centres[c].x + radius * std::cos(t), centres[c].y + radius * std::sin(t)});
    }
  }
  return out;
}

std::vector<Point> ellipseOutline(const Rect& r, int segments) {
  segments = std::max(segments, 3);
  double cx = r.x + r.w / 2, cy = r.y + r.h / 2;
  std::vector<Point> out;
  out.reserve(segments);
  for (int i = 0; i < segments; ++i) {
    double t = 2 * M_PI * i / segments;
    out.push_back({cx + r.w / 2 * std::cos(t), cy + r.h / 2 * std::sin(t)});
  }
  return out;
}

int curveSegments(double radiusPixels, int minimum, int maximum) {
  // The chord error of n segments on radius r is about r * (pi/n)^2 / 2; keep it near 1/4 pixel.
  // Clamped while still a double: a huge or NaN radius would overflow the conversion to int.
  double n = std::ceil(M_PI * std::sqrt(std::max(radiusPixels, 0.0) * 2));
  if (!(n >= minimum)) return minimum;  // NaN too
  return n >= maximum ? maximum : static_cast<int>(n);
}

}  // namespace mg
