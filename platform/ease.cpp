/*
 * Easing curves as plain functions of progress, with a table at the end that finds them by name.
 * Apart from sine and elastic, an out curve is its in curve turned around, 1 - in(1 - t); elastic
 * goes the other way and derives its in curve from the out one. The in-out curves share one
 * helper, except sine, which has its own formula. Both the lookup and the list of names read the
 * table, so a new curve needs a row there to be found.
 */
#include "platform/ease.h"

#include <cmath>
#include <utility>

namespace mg::ease {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Sets how far the back curves overshoot: backIn dips to about -0.1 near t = 0.42 before it rises
// to 1.
constexpr double kBack = 1.70158;
// Plays `in` at double speed and half height, then the same turned around. With quadIn, 0.25 gives
// 0.125 and 0.75 gives 0.875; the halves meet at 0.5 because in(1) is 1.
double inOut(double (*in)(double), double t) {
  return t < 0.5 ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}
}  // namespace

double linear(double t) { return t; }
double quadIn(double t) { return t * t; }
double quadOut(double t) { return 1 - quadIn(1 - t); }
double quadInOut(double t) { return inOut(quadIn, t); }
double sineIn(double t) { return 1 - std::cos(t * kPi / 2); }
double sineOut(double t) { return std::sin(t * kPi / 2); }
double sineInOut(double t) { return -(std::cos(kPi * t) - 1) / 2; }
double cubicIn(double t) { return t * t * t; }
double cubicOut(double t) { return 1 - cubicIn(1 - t); }
double cubicInOut(double t) { return inOut(cubicIn, t); }
double quartIn(double t) { return t * t * t * t; }
double quartOut(double t) { return 1 - quartIn(1 - t); }
double quartInOut(double t) { return inOut(quartIn, t); }
double quintIn(double t) { return t * t * t * t * t; }
double quintOut(double t) { return 1 - quintIn(1 - t); }
double quintInOut(double t) { return inOut(quintIn, t); }
// The power alone would give 2^-10, about 0.001, at t = 0, so the start is pinned to 0.
double expoIn(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double expoOut(double t) { return 1 - expoIn(1 - t); }
double expoInOut(double t) { return inOut(expoIn, t); }
double backIn(double t) { return t * t * ((kBack + 1) * t - kBack); }
double backOut(double t) { return 1 - backIn(1 - t); }
double backInOut(double t) { return inOut(backIn, t); }
double elasticOut(double t) {
  // Amplitude 1, period 0.3.
  if (t <= 0) return 0;
  // The formula ends at about 1.0005, so the end is pinned too.
  if (t >= 1) return 1;
  // 0.075 is a quarter of the period: at t = 0 the sine is -1 and the curve starts from 0.
  return std::pow(2, -10 * t) * std::sin((t - 0.075) * (2 * kPi) / 0.3) + 1;
}
double elasticIn(double t) { return 1 - elasticOut(1 - t); }
double elasticInOut(double t) { return inOut(elasticIn, t); }

namespace {
// The name is made from the function's own identifier, so the two cannot drift apart.
#define MG_EASE(n) {#n, n}
const std::pair<std::string_view, Ease> kNamed[] = {
    MG_EASE(linear),     MG_EASE(quadIn),    MG_EASE(quadOut),    MG_EASE(quadInOut),
    MG_EASE(sineIn),     MG_EASE(sineOut),   MG_EASE(sineInOut),  MG_EASE(cubicIn),
    MG_EASE(cubicOut),   MG_EASE(cubicInOut), MG_EASE(quartIn),   MG_EASE(quartOut),
    MG_EASE(quartInOut), MG_EASE(quintIn),   MG_EASE(quintOut),   MG_EASE(quintInOut),
    MG_EASE(expoIn),     MG_EASE(expoOut),   MG_EASE(expoInOut),  MG_EASE(backIn),
    MG_EASE(backOut),    MG_EASE(backInOut), MG_EASE(elasticIn),  MG_EASE(elasticOut),
    MG_EASE(elasticInOut),
};
#undef MG_EASE
}  // namespace

// Exact, case-sensitive match; an unknown or empty name gives nullptr, which must not be called.
Ease named(std::string_view name) {
  for (auto& [n, e] : kNamed)
    if (n == name) return e;
  return nullptr;
}

const std::vector<std::string_view>& names() {
  // Built once, at the first call; the views point at string literals and stay valid.
  static const std::vector<std::string_view> all = [] {
    std::vector<std::string_view> v;
    for (auto& [n, e] : kNamed) v.push_back(n);
    return v;
  }();
  return all;
}

}  // namespace mg::ease
