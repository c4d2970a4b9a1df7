// The chapter root `main`: holds the chapter's layers, pans them a little with the player's drag
// (the background at half the distance), tells taps from drags, and gates touch for the chapter.
#pragma once
#include <string_view>

#include "chapter1/frame/milestone_watch.h"
#include "platform/clip.h"
#include "platform/runtime.h"

namespace mossglen {

class Scene1Intro;
class LayerMain;
class InventoryBar;
class HintBar;
class SoundManager;

class ChapterRoot : public mg::Clip {
 public:
  static constexpr const char* kClassName = "chapter_root";
  ChapterRoot();

  double xx = 0, yy = 0;                  // layer_main's distance to its goal, whole units
  double xp = 0, yp = 0;                  // layer_main's step per tick
  double dragSpeedX = 1, dragSpeedY = 1;  // how strongly layer_main is pulled to its goal
  bool layersDragEnabled = true;          // the player may drag the layers
  bool layersDragEnabled2 = true;         // a second switch for the same (flag panels)
  bool isTouchEnabled = false;            // taps may reach the locations
  bool touching = false;                  // a press is in progress
  bool moved = false;                     // the present press dragged the handle beyond the tap range
  double bx = 0, by = 0;                  // the handle's position at the press
  bool multitouchSupport = false;         // touch events instead of mouse events
  mg::Rect fl_DragBounds{-60, 0, 120, 0};
  mg::TimerId layersResetTimeout = 0, tempTouchTimeout = 0;
  // The milestones that play has reached since the chapter showed its saved place.
  MilestoneWatch milestones;

  // The touch gate. On: taps reach the locations, the layers may be dragged. Off: the mask
  // covers the locations and the inventory closes. Either way the hint bar follows.
  void touchEnabled(bool on);

  // Every tick: pulls layer_main towards the handle (or to rest), the background at half.
  void layersMotion();
  // "a" at a press, "b" at a release: the tap-or-drag bookkeeping.
  void isMoved(std::string_view phase);
  void onPress(mg::Event& e);
  void onRelease(mg::Event& e);
  // After a release: the handle goes back to rest 10 ms later, the layers follow slowly.
  void stopDrag_layers_guide();
  void reset_layers_guide();
  // The mask shows exactly while touch is gated off.
  void setTempTouchMask();

  Scene1Intro* scene() const;
  SoundManager* sounds() const;
  LayerMain* layerMain() const;
  mg::Clip* layerBg() const;
  InventoryBar* lbMenu() const;
  HintBar* topMenu() const;
  mg::Node* layersGuide() const { return child("layers_guide"); }
  mg::Node* touchMask() const { return child("touch_mask"); }

  // The chapter root above a node of the chapter, or nullptr.
  static ChapterRoot* of(const mg::Node* n);

 private:
  void firstFrame();
  void onBackClick();
  void onBackPress();
};

}  // namespace mossglen
