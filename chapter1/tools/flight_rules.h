// The ladybug's flight rules as plain numbers: how long a flight lasts for its distance, and how
// far the ladybug leans at each point of it. The avatar's tweens use them; tests table them.
#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

namespace mossglen::flight {

inline constexpr double kOutSpeed = 450;    // units per second out of a location
inline constexpr double kInSpeed = 350;     // units per second into one
inline constexpr double kInDelay = 0.5;     // seconds before a fly-in moves
inline constexpr double kGlideLean = 20;    // degrees at mid-glide
inline constexpr double kLeanPerUnit = 1.0 / 20;  // a flight's largest lean: distance / 20

inline double distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

// Seconds of a fly-out, a fly-in (after its delay) and a glide over d units.
inline double outSeconds(double d) { return std::max(d / kOutSpeed, 1.0); }
inline double inSeconds(double d) { return std::max(d / kInSpeed, 1.0); }
inline double glideSeconds(double d, double speed) { return std::max(speed > 0 ? d / speed : 0.0, 2.0); }

// Tilt factors 0..1 at progress p of the flight.
// Out: the lean rises over the first half and is full from there to the exit.
inline double outTilt(double p) { return p < 0.5 ? (1 - std::cos(2 * std::numbers::pi * p)) / 2 : 1; }
// In: full lean at the entry point, upright on arrival.
inline double inTilt(double p) { return (std::cos(std::numbers::pi * p) + 1) / 2; }
// Glide: upright, full lean half-way, upright.
inline double glideTilt(double p) { return (1 - std::cos(2 * std::numbers::pi * p)) / 2; }

// +1 when the ladybug moved right since the last step; -1 otherwise (no sideways move counts as
// leftward, so a straight climb leans left).
inline double leanDirection(double x, double oldX) { return x > oldX ? 1 : -1; }

}  // namespace mossglen::flight
