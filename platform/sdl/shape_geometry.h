// Outlines of the shapes that Shape nodes draw, as points in order around the shape, so that
// fills become triangle fans and strokes become rings of quads between two outlines.
#pragma once
#include <vector>

#include "platform/geometry.h"

namespace mg {

// A rectangle with corners rounded by `radius` (clamped to half the shorter side); each corner
// gets `segments` + 1 points, so outlines of one shape grown or shrunk line up point by point.
std::vector<Point> roundedRectOutline(const Rect& r, double radius, int segments);
// An ellipse inscribed in r, with `segments` points.
std::vector<Point> ellipseOutline(const Rect& r, int segments);
// How many segments a curve of this radius in pixels needs to look round.
int curveSegments(double radiusPixels, int minimum, int maximum);

}  // namespace mg
