// Easing curves: each maps progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1).
#pragma once
#include <string_view>
#include <vector>

namespace mg {

using Ease = double (*)(double);

namespace ease {
double linear(double t);
double quadIn(double t);
double quadOut(double t);
double quadInOut(double t);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double cubicIn(double t);
double cubicOut(double t);
double cubicInOut(double t);
double quartIn(double t);
double quartOut(double t);
double quartInOut(double t);
double quintIn(double t);
double quintOut(double t);
double quintInOut(double t);
double expoIn(double t);
double expoOut(double t);
double expoInOut(double t);
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double elasticIn(double t);
double elasticOut(double t);
double elasticInOut(double t);
// The curve used when a tween names none.
inline Ease defaultEase() { return quadOut; }
// The curve of that name ("sineOut" is sineOut), or nullptr when there is none.
Ease named(std::string_view name);
// Every name `named` knows, in the order above.
const std::vector<std::string_view>& names();
}  // namespace ease

}  // namespace mg
