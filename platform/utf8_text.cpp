/*
 * Turns text into clean UTF-8 by decoding one character at a time and encoding the kept ones into
 * a new string. The decoder checks lead byte, length and value range and returns 0 on failure. The
 * main loop then writes one U+FFFD and steps a single byte, so it picks up again at the next
 * possible lead byte.
 */
#include "platform/utf8_text.h"

namespace mg {

namespace {
void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The mask looks at the low 16 bits alone, so 0xFFFE, 0xFFFF and 0x1FFFF match in the same way,
// whatever the plane.
bool nonCharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

// Decodes one sequence at `i`; 0 bytes used means the byte at `i` starts no valid sequence.
size_t decode(std::string_view s, size_t i, char32_t& c) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  size_t n;
  char32_t min;
  if (b < 0x80) {
    c = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    n = 2, c = b & 0x1F, min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3, c = b & 0x0F, min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4, c = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Must come before the loop, which reads up to s[i + n - 1].
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    c = (c << 6) | (t & 0x3F);
  }
  // `min` is the smallest value that needs n bytes: C0 80 decodes to 0, below 0x80, and is refused
  // as overlong.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}
}  // namespace

std::string cleanUtf8(std::string_view text, bool keepLineBreaks) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0;
    size_t n = decode(text, i, c);
    if (n == 0) {
      append(out, 0xFFFD);
      // E2 82 followed by "A" gives two U+FFFD and then "A": each stray byte fails alone.
      ++i;
      continue;
    }
    i += n;
    bool lineBreak = c == '\t' || c == '\n' || c == '\r';
    if ((c < 0x20 || c == 0x7F) && !(keepLineBreaks && lineBreak)) continue;
    if (nonCharacter(c)) continue;
    append(out, c);
  }
  return out;
}

}  // namespace mg
