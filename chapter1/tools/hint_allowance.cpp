/*
 * Turns stored text into hint counts and times, and works out refills and the waiting message from
 * times passed in, without reading a clock.
 */
#include "chapter1/tools/hint_allowance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/progress.h"

namespace mossglen {

double storedAllowance(std::string_view text) {
  double v = looseNumber(text);
  // Blank text is tested apart from zero, so a stored "0" stays 0 and does not restart at 5.
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos || !std::isfinite(v)) return kHintsStart;
  // A hand-edited or damaged value still gives a count the bar can show and spend.
  return std::clamp(std::floor(v), 0.0, 1e6);
}

double storedDeficitTime(std::string_view text) {
  double v = looseNumber(text);
  return deficitTimeUnset(v) ? std::numeric_limits<double>::quiet_NaN() : v;
}

bool deficitTimeUnset(double t) { return !std::isfinite(t) || t == 0; }

Refill refillHints(double hints, double lastDeficitTime, double nowMs) {
  if (hints >= kHintsMax) return {hints, lastDeficitTime, 0};
  if (deficitTimeUnset(lastDeficitTime) || lastDeficitTime > nowMs) lastDeficitTime = nowMs;
  double elapsed = nowMs - lastDeficitTime;
  // From 0 hints, 65 minutes give 2 and leave 5 minutes running.
  while (elapsed >= kHintDelayMs) {
    elapsed -= kHintDelayMs;
    hints += 1;
    if (hints >= kHintsMax) break;
  }
  return {hints, nowMs - elapsed, elapsed};
}

std::string comeBackText(double elapsedMs) {
  // Rounds up, so 61 seconds left reads "2 minutes." and 60 reads "60 seconds."
  double remaining = std::ceil((kHintDelayMs - elapsedMs) / 1000);
  std::string when = remaining <= 60
                         ? numberText(remaining) + " seconds."
                         : numberText(std::ceil(remaining / 60)) + " minutes.";
  return "You have no more hints. Come back in " + when;
}

}  // namespace mossglen
