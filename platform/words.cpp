/*
 * Scans the line once, collecting characters in a buffer that is pushed as a word at each blank
 * outside quotes and at the end.
 */
#include "platform/words.h"

namespace mg {

Words tokenize(std::string_view line) {
  Words out;
  std::string cur;
  // `any` remembers a quote, so `""` yields an empty word while repeated blanks yield none.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any || !cur.empty()) out.words.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur.push_back(c);
    }
  }
  if (any || !cur.empty()) out.words.push_back(cur);
  out.unclosedQuote = quoted;
  return out;
}

std::vector<std::string> splitWords(std::string_view line) { return tokenize(line).words; }

}  // namespace mg
