// Numbers and times read from text that a person or a script typed (start-up options, automation
// commands): the whole text is the number or it is refused, so that "12abc", "0x10" or a date
// that does not exist never turn quietly into something else.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace mg {

// Decimal digits only ("0" to "18446744073709551615"); no sign, no spaces, no base prefix.
std::optional<std::uint64_t> parseWholeNumber(std::string_view s);
// An optional sign, decimal digits, optionally a point and more digits ("-12", "2.5", ".5").
// No exponent, no hexadecimal, no "inf" or "nan"; at most 30 digits, so the value is finite.
std::optional<double> parseDecimal(std::string_view s);
// "2026-12-23", "2026-12-23T10:30", "2026-12-23T10:30:00", "2026-12-23T10:30:00.250", each
// optionally followed by "Z" or an offset "+02:00" / "-0530" (no zone: UTC). The date must
// exist (no 31 February) and lie in 1970..9999. Milliseconds since 1970, UTC.
std::optional<std::int64_t> parseIsoTime(std::string_view s);

}  // namespace mg
