// Text that goes into saved files must be valid UTF-8 of characters a strict XML reader takes:
// typed text and values set from outside pass through here first.
#pragma once
#include <string>
#include <string_view>

namespace mg {

// The text with every byte that does not belong to a valid UTF-8 sequence (overlong forms,
// surrogates, beyond U+10FFFF, cut-off sequences) replaced by U+FFFD, the non-characters
// (U+FFFE, U+FFFF, U+FDD0..U+FDEF and the last two of every plane) dropped, and the control
// characters U+0000..U+001F and U+007F dropped, except tab, line feed and carriage return when
// `keepLineBreaks`.
std::string cleanUtf8(std::string_view text, bool keepLineBreaks);

}  // namespace mg
