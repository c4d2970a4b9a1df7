// Debug lines that name a mistake in the code or the art ("unknown label", "unknown frame",
// "unknown clip class", "unknown sound") fail the test that caused them, in this process and in
// the game processes the tests run. A test that provokes one on purpose says so with
// ExpectMistakeLines.
#pragma once
#include <string>
#include <string_view>

namespace debugwatch {

// The phrases that mark such a line.
inline constexpr const char* kMistakes[] = {"unknown label", "unknown frame", "unknown clip class",
                                            "unknown sound"};

// The lines of `text` that name a mistake, joined with newlines ("" when none).
inline std::string mistakeLines(std::string_view text) {
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    for (const char* m : kMistakes)
      if (line.find(m) != std::string_view::npos) {
        out.append(line);
        out.push_back('\n');
        break;
      }
    at = end + 1;
  }
  return out;
}

// While one lives, such lines are expected and fail nothing.
struct ExpectMistakeLines {
  ExpectMistakeLines();
  ~ExpectMistakeLines();
  ExpectMistakeLines(const ExpectMistakeLines&) = delete;
  ExpectMistakeLines& operator=(const ExpectMistakeLines&) = delete;
};

}  // namespace debugwatch
