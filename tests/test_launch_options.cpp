// The start-up options that carry numbers and times: the whole value is read or it is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/app_main.h"
#include "platform/number_text.h"

namespace {

using mg::LaunchOptions;

// Parses "mossglen OPTION VALUE"; the options, or nullopt with the message.
std::optional<LaunchOptions> parse(const std::string& option, const std::string& value, std::string* error = nullptr) {
  // The strings live in words and argv only points into them, so words must stay unchanged until
  // the parse has returned.
  std::vector<std::string> words{"mossglen", option, value};
  std::vector<char*> argv;
  // data() gives the writable pointers that char* asks for. The count passed below is 3, and the
  // option under test sits at index 1, after the program name.
  for (auto& w : words) argv.push_back(w.data());
  LaunchOptions o;
  std::string err;
  if (!mg::parseLaunchOptions(static_cast<int>(argv.size()), argv.data(), o, err)) {
    if (error) *error = err;
    return std::nullopt;
  }
  return o;
}

// The largest seed is 2^64 - 1 = 18446744073709551615. One more is refused, not wrapped round to
// 0, and so are a sign, a leading blank and trailing letters.
TEST(LaunchOptions, SeedIsDecimalDigitsOnly) {
  struct Case { const char* text; std::optional<std::uint64_t> seed; };
  const Case cases[] = {
      {"0", 0}, {"42", 42}, {"18446744073709551615", 18446744073709551615ull},
      {"12abc", std::nullopt}, {"-1", std::nullopt}, {"+5", std::nullopt}, {"0x10", std::nullopt},
      {" 7", std::nullopt}, {"", std::nullopt}, {"18446744073709551616", std::nullopt},
  };
  for (auto& c : cases) {
    std::string err;
    auto o = parse("--seed", c.text, &err);
    // A row without a seed must be refused. Once both sides agree, *c.seed below has a value
    // whenever o has one.
    ASSERT_EQ(o.has_value(), c.seed.has_value()) << c.text;
    if (o) {
      EXPECT_EQ(o->seed, *c.seed) << c.text;
    } else {
      EXPECT_NE(err.find(c.text), std::string::npos) << "the message names the value: " << err;
    }
  }
}

// The offset is taken off the clock time: 12:00 at +02:00 and 04:30 at -05:30 are both 10:00 UTC.
// A date alone means midnight UTC, ten hours or 36000000 ms before kDec23.
TEST(LaunchOptions, NowIsAnExistingTimeWithItsZone) {
  constexpr std::int64_t kDec23 = 1798020000000;  // 2026-12-23T10:00:00Z
  // An empty ms marks a text that must be refused.
  struct Case { const char* text; std::optional<std::int64_t> ms; };
  const Case cases[] = {
      {"2026-12-23T10:00:00Z", kDec23},
      {"2026-12-23T10:00:00", kDec23},  // no zone: UTC
      {"2026-12-23T10:00Z", kDec23},
      {"2026-12-23T12:00:00+02:00", kDec23},
      {"2026-12-23T04:30:00-0530", kDec23},
      {"2026-12-23T10:00:00.250Z", kDec23 + 250},
      {"2026-12-23", kDec23 - 10 * 3600000},
      {"2028-02-29T00:00:00Z", 1835395200000},  // a leap day
      {"2026-02-31T10:00:00Z", std::nullopt},   // no such day (not March 3)
      {"2026-02-29T10:00:00Z", std::nullopt},
      {"2026-04-31", std::nullopt},
      {"2026-12-23Tgarbage", std::nullopt},     // not midnight
      {"2026-12-23T10:00:00Zjunk", std::nullopt},
      {"2026-12-23T10:00:00+25:00", std::nullopt},
      {"2026-12-23T24:00:00Z", std::nullopt},
      {"2026-12-23T10:60:00Z", std::nullopt},
      {"2026-12-23 10:00:00", std::nullopt},
      {"2026-1-3", std::nullopt},
      {"1969-12-31", std::nullopt},
      {"yesterday", std::nullopt},
  };
  for (auto& c : cases) {
    auto o = parse("--now", c.text);
    ASSERT_EQ(o.has_value(), c.ms.has_value()) << c.text;
    if (o) {
      EXPECT_EQ(o->nowMs, *c.ms) << c.text;
    }
  }
}

// One digit on either side of the point is enough, so ".5" and "5." pass while "." fails. Hex,
// exponents, inf and nan, which strtod would accept, are refused, as is a full-width digit.
TEST(NumberText, DecimalsArePlain) {
  struct Case { const char* text; std::optional<double> v; };
  const Case cases[] = {
      {"12", 12}, {"-12.5", -12.5}, {"+3", 3}, {".5", 0.5}, {"5.", 5},
      {"0x10", std::nullopt}, {"1e3", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"", std::nullopt}, {"-", std::nullopt}, {".", std::nullopt}, {"1 2", std::nullopt}, {"１", std::nullopt},
  };
  for (auto& c : cases) {
    auto v = mg::parseDecimal(c.text);
    // This stops the test on a mismatch, so the two values are only read when both exist.
    ASSERT_EQ(v.has_value(), c.v.has_value()) << c.text;
    if (v) {
      EXPECT_DOUBLE_EQ(*v, *c.v) << c.text;
    }
  }
}

}  // namespace
