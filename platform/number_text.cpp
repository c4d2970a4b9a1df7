/*
 * Turns text into whole numbers, decimals and epoch milliseconds, and gives nullopt unless the
 * whole text fits, so stray blanks are refused. parseIsoTime reads its fixed-width fields through
 * fixedDigits, which moves a shared position forward, then checks the date with daysInMonth before
 * daysFromEpoch counts its days.
 */
#include "platform/number_text.h"

#include <cstdlib>
#include <string>

namespace mg {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly `n` digits at `pos`, advancing it.
std::optional<int> fixedDigits(std::string_view s, size_t& pos, size_t n) {
  if (pos + n > s.size()) return std::nullopt;
  int v = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = s[pos + i];
    if (!isDigit(c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  // The position moves only once all n digits are read; a failure leaves it where it was.
  pos += n;
  return v;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, as it indexes the table; parseIsoTime checks that first.
  return m == 2 && leapYear(y) ? 29 : days[m - 1];
}

// Days from 1970-01-01 to the date (the proleptic Gregorian calendar).
std::int64_t daysFromEpoch(int y, int m, int d) {
  // Years are counted from March, so that the leap day comes last; January and February belong to
  // the year before.
  y -= m <= 2;
  const std::int64_t era = y / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year becomes 1969: era 4, yoe 369, doy 306 and doe 135080, so 584388 +
  // 135080 - 719468 gives 0.
  return era * 146097 + doe - 719468;
}
}  // namespace

std::optional<std::uint64_t> parseWholeNumber(std::string_view s) {
  if (s.empty() || s.size() > 20) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (!isDigit(c)) return std::nullopt;
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since unsigned overflow would wrap unnoticed. At
    // 1844674407370955161 a further 5 just fits and a 6 is refused.
    if (v > (UINT64_MAX - digit) / 10) return std::nullopt;
    v = v * 10 + digit;
  }
  return v;
}

std::optional<double> parseDecimal(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t intDigits = 0, fracDigits = 0;
  while (i < s.size() && isDigit(s[i])) ++i, ++intDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && isDigit(s[i])) ++i, ++fracDigits;
  }
  // "5." and ".5" pass, but "." has no digit. Exponents, hex and "inf" stop the scan early and are
  // refused.
  if (i != s.size() || intDigits + fracDigits == 0 || intDigits + fracDigits > 30) return std::nullopt;
  // The text is now plain decimal, which strtod reads exactly as written.
  std::string text(s);
  return std::strtod(text.c_str(), nullptr);
}

std::optional<std::int64_t> parseIsoTime(std::string_view s) {
  size_t p = 0;
  auto y = fixedDigits(s, p, 4);
  if (!y || p >= s.size() || s[p++] != '-') return std::nullopt;
  auto mo = fixedDigits(s, p, 2);
  if (!mo || p >= s.size() || s[p++] != '-') return std::nullopt;
  auto d = fixedDigits(s, p, 2);
  // The month is checked before daysInMonth uses it, and 2023-02-29 fails there.
  if (!d || *y < 1970 || *mo < 1 || *mo > 12 || *d < 1 || *d > daysInMonth(*y, *mo)) return std::nullopt;
  int h = 0, mi = 0, sec = 0, ms = 0, offsetMin = 0;
  // A date alone means midnight UTC, and a time without a zone is also taken as UTC.
  if (p < s.size() && s[p] == 'T') {
    ++p;
    auto hh = fixedDigits(s, p, 2);
    if (!hh || p >= s.size() || s[p++] != ':') return std::nullopt;
    auto mm = fixedDigits(s, p, 2);
    if (!mm || *hh > 23 || *mm > 59) return std::nullopt;
    h = *hh;
    mi = *mm;
    if (p < s.size() && s[p] == ':') {
      ++p;
      auto ss = fixedDigits(s, p, 2);
      if (!ss || *ss > 59) return std::nullopt;
      sec = *ss;
      if (p < s.size() && s[p] == '.') {
        ++p;
        size_t start = p;
        int scale = 100;
        while (p < s.size() && isDigit(s[p])) {
          // ".5" gives 500 ms; scale reaches 0 after three digits, so ".1234" is cut to 123.
          ms += (s[p] - '0') * scale;
          scale /= 10;
          ++p;
        }
        if (p == start) return std::nullopt;
      }
    }
    if (p < s.size() && s[p] == 'Z') {
      ++p;
    } else if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
      int sign = s[p++] == '-' ? -1 : 1;
      auto oh = fixedDigits(s, p, 2);
      if (!oh) return std::nullopt;
      if (p < s.size() && s[p] == ':') ++p;
      auto om = fixedDigits(s, p, 2);
      if (!om || *oh > 23 || *om > 59) return std::nullopt;
      offsetMin = sign * (*oh * 60 + *om);
    }
  }
  if (p != s.size()) return std::nullopt;
  // The offset is subtracted to reach UTC, so 1970-01-01T01:00+01:00 gives 0.
  std::int64_t secs = daysFromEpoch(*y, *mo, *d) * 86400 + h * 3600 + mi * 60 + sec - offsetMin * 60;
  if (secs < 0) return std::nullopt;  // an offset that reaches back before 1970
  return secs * 1000 + ms;
}

}  // namespace mg
