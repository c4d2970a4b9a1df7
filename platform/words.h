// The one tokenizer of our line formats (automation commands, clip library files): words split
// at spaces, tabs and carriage returns, where double quotes keep spaces inside a word.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mg {

struct Words {
  std::vector<std::string> words;
  bool unclosedQuote = false;  // the line ended inside double quotes
};

// Splits a line into words. Quotes are dropped from the word they are in, so `text="Two words"`
// is the word `text=Two words`, and `""` is an empty word.
Words tokenize(std::string_view line);

// The words alone (an unclosed quote runs to the end of the line).
std::vector<std::string> splitWords(std::string_view line);

}  // namespace mg
