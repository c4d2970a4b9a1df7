/*
 * Pans the chapter's layers and decides whether a press was a tap or a drag. A press starts
 * dragging the hidden guide, and on each tick the main layer is pulled towards that guide with the
 * background following. A release sends the guide back to rest shortly after. The touch mask is
 * shared by the gate and the drag logic, so code that changes it must respect both.
 */
#include "chapter1/frame/chapter_root.h"

#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/chapter_clip.h"
#include "chapter1/frame/chapter_sounds.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/layer_motion.h"
#include "chapter1/frame/scene1_intro.h"
#include "platform/debug_log.h"
#include "sound/sound_manager.h"

namespace mossglen {

ChapterRoot::ChapterRoot() {
  script(1, [this] { firstFrame(); });
}

void ChapterRoot::firstFrame() {
  xx = yy = xp = yp = 0;
  dragSpeedX = dragSpeedY = 1;
  layersDragEnabled = layersDragEnabled2 = true;
  // The gate starts shut; taps count only after a call of touchEnabled(true).
  isTouchEnabled = touching = moved = false;
  multitouchSupport = false;
  if (auto* guide = layersGuide()) guide->visible = false;

  listenOn(this, mg::ev::EnterFrame, this, &ChapterRoot::layersMotion);
  const auto& device = mg::Runtime::instance().device();
  // Both conditions must hold; a touch device with another processor is driven by mouse events.
  if (device.supportsTouchEvents && device.cpuArchitecture == "ARM") {
    multitouchSupport = true;
    listenOn(this, mg::ev::TouchBegin, this, &ChapterRoot::onPress);
  } else {
    listenOn(this, mg::ev::MouseDown, this, &ChapterRoot::onPress);
  }
  // Both vertical numbers are 0, so the guide slides sideways only.
  fl_DragBounds = {-60, 0, 120, 0};

  mg::Node* back = topMenu() ? topMenu()->child("butt_back") : nullptr;
  if (back) {
    listenOn(back, mg::ev::Click, this, &ChapterRoot::onBackClick);
    // The start screen shows at the click, at once: its drawings, long out of use, are
    // rasterised from the press on.
    listenOn(back, mg::ev::MouseDown, this, &ChapterRoot::onBackPress);
  } else mg::debugLog("chapter root: no butt_back in top_menu");
}

void ChapterRoot::onBackPress() {
  if (auto* s = scene()) s->prepareToPause();
}

void ChapterRoot::onBackClick() {
  if (auto* s = scene()) s->pauseGame();
}

void ChapterRoot::touchEnabled(bool on) {
  isTouchEnabled = on;
  mg::Node* ico = topMenu() ? topMenu()->child("ico_touch") : nullptr;
  if (ico) ico->visible = on;
  if (auto* mask = touchMask()) mask->visible = !on;
  if (on) {
    // Only the first switch is restored here; a lock set through layersDragEnabled2 outlasts the
    // opening of the gate.
    layersDragEnabled = true;
  } else if (auto* menu = lbMenu()) {
    menu->lbMenuHide();
  }
  if (auto* top = topMenu()) top->update_hint();
}

void ChapterRoot::layersMotion() {
  mg::Node* layer = layerMain();
  mg::Node* guide = layersGuide();
  if (!layer || !guide) return;
  double goalX = guide->x, goalY = guide->y;
  if (!layersDragEnabled) {
    // With dragging off the layer still glides home, wherever the guide stands; the speed is set
    // again on each tick, so it overrides the one a press chose.
    dragSpeedX = dragSpeedY = 0.05;
    goalX = goalY = 0;
  }
  // The previous step goes back into the calculation, so xp and yp must survive from tick to tick.
  auto px = pullTowards(goalX, layer->x, xp, dragSpeedX);
  auto py = pullTowards(goalY, layer->y, yp, dragSpeedY);
  xx = px.distance;
  yy = py.distance;
  xp = px.step;
  yp = py.step;
  layer->x += xp;
  layer->y += yp;
  if (auto* bg = layerBg()) {
    // With the main layer at 40 the background stands at 20.
    bg->x = layer->x / 2;
    bg->y = layer->y / 2;
  }
  // Once set, moved stays true until the next press, even if the guide returns to where it
  // started. Raising the mask in mid-press keeps the release of a drag from landing on a location
  // as a tap.
  if (touching && beyondTapRange({bx, by}, {guide->x, guide->y})) {
    moved = true;
    if (auto* mask = touchMask()) mask->visible = true;
  }
}

void ChapterRoot::onPress(mg::Event& e) {
  if (!isTouchEnabled) {
    auto* shown = layerMain() ? dynamic_cast<ChapterClip*>(layerMain()->shownClip()) : nullptr;
    if (shown) shown->heardWhileBusy(e.stage);
  }
  if (layersDragEnabled && layersDragEnabled2) {
    isMoved("a");
    // A reset still pending from the last release would otherwise throw the guide back to 0 during
    // the new drag.
    mg::Runtime::instance().clearTimeout(layersResetTimeout);
    dragSpeedX = dragSpeedY = 0.2;
    if (auto* guide = layersGuide()) guide->startDrag(false, fl_DragBounds, multitouchSupport ? e.touchId : -1);
  }
  if (multitouchSupport) listenOn(this, mg::ev::TouchEnd, this, &ChapterRoot::onRelease);
  else listenOn(this, mg::ev::MouseUp, this, &ChapterRoot::onRelease);
}

void ChapterRoot::onRelease(mg::Event&) {
  isMoved("b");
  if (auto* guide = layersGuide()) guide->stopDrag();
  stopDrag_layers_guide();
  if (!multitouchSupport) removeEventListener(mg::ev::MouseUp, this, &ChapterRoot::onRelease);
}

void ChapterRoot::isMoved(std::string_view phase) {
  auto& rt = mg::Runtime::instance();
  if (phase == "a") {
    // An unmasking left over from the last drag could otherwise lower the mask in the middle of
    // this press.
    rt.clearTimeout(tempTouchTimeout);
    touching = true;
    if (auto* guide = layersGuide()) {
      bx = guide->x;
      by = guide->y;
    }
    if (auto* mask = touchMask()) mask->visible = !isTouchEnabled;
    moved = false;
  } else {
    if (moved) {
      rt.clearTimeout(tempTouchTimeout);
      // The mask stays up 5 ms past the end of a drag, so that a click arriving with the release
      // still meets it.
      tempTouchTimeout = rt.setTimeout(5, handle(), [this] { setTempTouchMask(); });
    } else {
      // A tap on a tappable thing asks for "arrow_butt" at priority 1 in the same instant and wins.
      mg::debugLog("click out");
      playSoundByPriority(sounds(), Snd::click_out, 2);
    }
    touching = false;
  }
}

void ChapterRoot::stopDrag_layers_guide() {
  auto& rt = mg::Runtime::instance();
  rt.clearTimeout(layersResetTimeout);
  layersResetTimeout = rt.setTimeout(10, handle(), [this] { reset_layers_guide(); });
  // A quarter of the 0.2 used while dragging, so the layers drift back more slowly than they
  // followed.
  dragSpeedX = dragSpeedY = 0.05;
}

void ChapterRoot::reset_layers_guide() {
  if (auto* guide = layersGuide()) {
    guide->x = 0;
    guide->y = 0;
  }
}

void ChapterRoot::setTempTouchMask() {
  // The gate is read when the timer fires, so a change made during the wait is respected.
  if (auto* mask = touchMask()) mask->visible = !isTouchEnabled;
}

// Only the direct parent counts; under any other parent this is null, and sounds() is then null
// too.
Scene1Intro* ChapterRoot::scene() const { return dynamic_cast<Scene1Intro*>(parent()); }

SoundManager* ChapterRoot::sounds() const {
  auto* s = scene();
  return s ? s->sounds() : nullptr;
}

LayerMain* ChapterRoot::layerMain() const { return childAs<LayerMain>("layer_main"); }
mg::Clip* ChapterRoot::layerBg() const { return childAs<mg::Clip>("layer_bg"); }
InventoryBar* ChapterRoot::lbMenu() const { return childAs<InventoryBar>("lb_menu"); }
HintBar* ChapterRoot::topMenu() const { return childAs<HintBar>("top_menu"); }

ChapterRoot* ChapterRoot::of(const mg::Node* n) {
  // The search begins at the parent, so a root passed in does not find itself.
  for (mg::Node* p = n ? n->parent() : nullptr; p; p = p->parent())
    if (auto* root = dynamic_cast<ChapterRoot*>(p)) return root;
  return nullptr;
}

}  // namespace mossglen
