#include "chapter1/tools/arrow_butt.h"

#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/layer_main.h"

namespace mossglen {

ArrowButt::ArrowButt() = default;

void ArrowButt::init(const std::string& label, mg::Clip* target) {
  baseX = x;
  baseY = y;
  label_ = label;
  target_ = target ? static_cast<mg::Node*>(target) : static_cast<mg::Node*>(layerMain());
  buttonMode = true;
  mouseChildren = false;
  const auto& device = mg::Runtime::instance().device();
  // The same handler twice is one registration, so arming again on every "still" adds nothing.
  if (device.supportsTouchEvents && device.cpuArchitecture == "ARM")
    listenOn(this, mg::ev::TouchEnd, this, &ArrowButt::onRelease);
  else
    listenOn(this, mg::ev::MouseUp, this, &ArrowButt::onRelease);
  armed_ = true;
}

void ArrowButt::onRelease() {
  // A finger lifted over the arrow at the end of an inventory drag drops an item; it is no tap.
  if (auto* menu = inventory(); menu && menu->releaseEndsItemDrag()) return;
  if (auto* layer = layerMain()) layer->arrowFx(this);
  if (label_.empty()) return;
  if (auto* t = target_.as<mg::Clip>()) t->gotoAndStop(label_);
}

}  // namespace mossglen
