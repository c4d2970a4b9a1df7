// The hint bar `top_menu` along the top of the chapter: the back button, the hint button and
// counter, the touch indicator, and the hints dialog `hb`.
#pragma once

#include "chapter1/frame/chapter_bars.h"

namespace mossglen {

class TopMenu : public HintBar {
 public:
  static constexpr const char* kClassName = "top_menu";
  void init() override;
  void update_hint() override;
};

}  // namespace mossglen
