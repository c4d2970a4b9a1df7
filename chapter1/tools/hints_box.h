// The hints dialog `hb` of the hint bar: hidden until opened.
#pragma once

#include "chapter1/frame/chapter_bars.h"

namespace mossglen {

class HintsBox : public HintsDialog {
 public:
  static constexpr const char* kClassName = "hints_box";
  HintsBox();
  void hideHB() override;
};

}  // namespace mossglen
