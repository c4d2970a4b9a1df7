// The navigation arrow `arrow_butt` (arr_r, arr_l, arr_t, arr_b of a location) and the invisible
// guide marker `mc_guide` (lbGuide and the drop-target guides), which only carries a place.
#pragma once
#include <string>

#include "chapter1/frame/chapter_clip.h"

namespace mossglen {

class ArrowButt : public ChapterClip {
 public:
  static constexpr const char* kClassName = "arrow_butt";
  ArrowButt();

  double baseX = 0, baseY = 0;  // where the arrow stood when it was armed

  // Arms the arrow: a tap (the end of a touch on it on an ARM touch device, the release of the
  // mouse over it elsewhere) shows the arrow ring and jumps `target` (layer_main when null) to
  // `label` and stops it; an empty label jumps nothing. Arming again replaces label and target.
  void init(const std::string& label, mg::Clip* target = nullptr);
  const std::string& label() const { return label_; }
  bool armed() const { return armed_; }

 private:
  void onRelease();
  std::string label_;
  mg::NodeRef target_;
  bool armed_ = false;
};

class McGuide : public mg::Clip {
 public:
  static constexpr const char* kClassName = "mc_guide";
  McGuide() {
    script(1, [this] { visible = false; });
  }
};

}  // namespace mossglen
