// The parental gate's question: a sum for grown-ups written in words ("What is seven times
// eight?"), its answer and three wrong answers near it, and the place of the right one among
// the buttons. A pure rule, so that a table test can read it.
#pragma once
#include <array>
#include <functional>
#include <string>

namespace mossglen {

struct GateQuestion {
  static constexpr int kChoices = 4;
  std::string text;                      // the question in words
  int answer = 0;                        // the right number
  std::array<int, kChoices> choices{};   // the numbers on the buttons, left to right
  int answerPlace = 0;                   // where the right one is, 0 .. kChoices - 1
};

// A number from 0 to 20 in English words ("seven"); digits beyond that.
std::string numberWord(int n);
// A fresh question from uniform numbers in [0, 1): a product of two numbers from 3 to 9, three
// distinct wrong answers within ten of it, and a place for the right one.
GateQuestion makeGateQuestion(const std::function<double()>& random);

}  // namespace mossglen
