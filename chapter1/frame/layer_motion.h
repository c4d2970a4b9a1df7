// The chapter root's rules of motion and layout, as plain functions.
#pragma once
#include "platform/geometry.h"

namespace mossglen {

// The design canvas height in design units.
inline constexpr double kCanvasHeight = 640;
// The inventory bar's height: it sits on the bottom edge of the screen.
inline constexpr double kInventoryBarHeight = 100;
// How far the handle moves before a press counts as a drag and not a tap.
inline constexpr double kTapRange = 20;

// One tick of layer_main's pull towards its goal on one axis.
struct AxisPull {
  double distance;  // goal minus position, in whole units (halves rounded up)
  double step;      // how far layer_main moves this tick
};
AxisPull pullTowards(double goal, double position, double previousStep, double speed);

// True when the handle has left the tap range around where the press found it.
bool beyondTapRange(mg::Point atPress, mg::Point now);

// Design units by which the canvas overhangs the screen at the top (and at the bottom), for a
// canvas scaled by scaleY on a screen stageHeight pixels high; negative on a taller screen.
double canvasOverhang(double scaleY, double stageHeight);

struct BarPlaces {
  double topMenuY;
  double lbMenuY;
};
// Where the two bars go so that they sit on the screen's top and bottom edges.
BarPlaces barPlaces(double scaleY, double stageHeight);

}  // namespace mossglen
