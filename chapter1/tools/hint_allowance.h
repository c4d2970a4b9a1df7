// The hint allowance's rules as plain functions: reading the stored values, the refill by wall
// clock, spending, and the count-down text of the hints dialog.
#pragma once
#include <string>
#include <string_view>

namespace mossglen {

inline constexpr double kHintsStart = 5;            // a new player's allowance
inline constexpr double kHintsMax = 3;              // the refill stops here
inline constexpr double kHintDelayMs = 30 * 60 * 1000.0;  // wall-clock time per refilled hint

// A stored allowance: a whole number of 0 or more, or kHintsStart when missing or not a number.
double storedAllowance(std::string_view text);
// A stored interval start: NaN (unset) when missing, 0, or not a number.
double storedDeficitTime(std::string_view text);
// True for an interval start that counts as unset.
bool deficitTimeUnset(double t);

struct Refill {
  double hints;            // the allowance after the refill
  double lastDeficitTime;  // the start of the interval now running
  double elapsedMs;        // how much of that interval has passed
};
// The refill step at wall-clock time now. Below the ceiling every full interval since
// lastDeficitTime adds one hint, up to the ceiling; the part of an interval already served
// carries over. An unset start, or one ahead of now (a clock set back), starts at now.
Refill refillHints(double hints, double lastDeficitTime, double nowMs);

// "You have no more hints. Come back in 30 minutes." and the like, for the time left of an
// interval of which elapsedMs have passed.
std::string comeBackText(double elapsedMs);

}  // namespace mossglen
