#include "menus/gate_question.h"

#include <algorithm>
#include <cmath>

namespace mossglen {

namespace {
constexpr int kLow = 3, kHigh = 9;  // factors a child cannot work out from a picture

int pick(const std::function<double()>& random, int low, int high) {
  double r = std::clamp(random(), 0.0, 0.999999);
  return low + static_cast<int>(std::floor(r * (high - low + 1)));
}
}  // namespace

std::string numberWord(int n) {
  static const char* const words[] = {"zero",    "one",     "two",       "three",    "four",
                                      "five",    "six",     "seven",     "eight",    "nine",
                                      "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                      "fifteen", "sixteen", "seventeen", "eighteen", "nineteen",
                                      "twenty"};
  if (n >= 0 && n <= 20) return words[n];
  return std::to_string(n);
}

GateQuestion makeGateQuestion(const std::function<double()>& random) {
  GateQuestion q;
  int a = pick(random, kLow, kHigh), b = pick(random, kLow, kHigh);
  q.answer = a * b;
  q.text = "What is " + numberWord(a) + " times " + numberWord(b) + "?";
  // Wrong answers close to the right one, so that its size does not give it away.
  std::array<int, GateQuestion::kChoices - 1> wrong{};
  auto taken = [&](int w, size_t filled) {
    return w <= 0 || w == q.answer || std::find(wrong.begin(), wrong.begin() + filled, w) != wrong.begin() + filled;
  };
  for (size_t i = 0, tries = 0; i < wrong.size(); ++tries) {
    int w = q.answer + pick(random, -10, 10);
    // A random source that keeps giving the same value must not hold the gate up.
    for (int step = 1; tries > 50 && taken(w, i); ++step) w = q.answer + step;
    if (!taken(w, i)) wrong[i++] = w;
  }
  q.answerPlace = pick(random, 0, GateQuestion::kChoices - 1);
  for (int place = 0, w = 0; place < GateQuestion::kChoices; ++place)
    q.choices[place] = place == q.answerPlace ? q.answer : wrong[w++];
  return q;
}

}  // namespace mossglen
