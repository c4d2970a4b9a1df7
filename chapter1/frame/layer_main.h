// layer_main: the location state machine. Each labelled frame shows one location or film clip,
// chooses the background, poses the clip and usually records the label as the resume point.
// It also draws the two tap effects that the locations use.
#pragma once
#include <string>

#include "chapter1/frame/location_table.h"
#include "platform/clip.h"

namespace mossglen {

class ChapterRoot;

class LayerMain : public mg::Clip {
 public:
  static constexpr const char* kClassName = "layer_main";
  LayerMain();

  double lastGCcall = 0;  // ms since start of the last collection request made here

  // Leaves for another label: tears the old clip down, stops every sound but the background
  // loops, and jumps. At most one collection request per 15 s comes from here.
  void gotoScene(const std::string& label, mg::Node* toRemove = nullptr);
  // Chooses the background: a label of layer_bg, or "" for none.
  void prepareScene(const std::string& background);
  // Has the renderer rasterise, off the frame loop, what the label will show (its place, the
  // label of it that the label shows, and its background), so that the arrival of a flight or
  // a film's hand-over there does not wait for it.
  void drawAhead(const std::string& label) const;
  // The arrow ring at a tapped arrow, and the tap sound.
  void arrowFx(mg::Node* arrowReff);
  // The click ring at the pointer, and the tap sound.
  void clickFx();

  ChapterRoot* chapterRoot() const;
  // The location or film clip shown now, or nullptr.
  mg::Clip* shownClip() const;

 private:
  void enterLocation(const LocationEntry& e);
  void playTapSound();
};

}  // namespace mossglen
