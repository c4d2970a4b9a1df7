// What the hint bar says at each of the 16 hint points: the dialog's title and two hints, and the
// two reminder texts that go into the notifications while the game is in the background.
#pragma once
#include <array>

namespace mossglen {

struct HintTexts {
  const char* t;   // title: the point's goal
  const char* h1;  // first hint: a nudge
  const char* h2;  // second hint: close to the solution
  const char* n1;  // first reminder
  const char* n2;  // second reminder, more direct
};

inline constexpr int kHintPoints = 16;

// The texts of a hint point 1..16; a point outside that range gets point 16's texts.
const HintTexts& hintTexts(int point);

}  // namespace mossglen
