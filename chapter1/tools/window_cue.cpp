/*
 * Puts a named clip over a spot that a callback supplies, and moves, shows or hides it on every
 * frame as the callback answers. The holder owns the cue, and the cue owns the visible clip.
 */
#include "chapter1/tools/window_cue.h"

#include "platform/debug_log.h"
#include "platform/library.h"

namespace mossglen {

WindowCue* WindowCue::attach(mg::Node& holder, const std::string& name, const std::string& cls, Spot spot) {
  if (auto* had = dynamic_cast<WindowCue*>(holder.child(name))) {
    // Only the test is replaced; the look and the frame listener stay, so repeated calls do not
    // stack up.
    had->spot_ = std::move(spot);
    return had;
  }
  auto& lib = mg::Library::instance();
  auto look = lib.createClip(cls);
  if (!look) {
    mg::debugLog("window cue: no clip class \"" + cls + "\"");
    return nullptr;
  }
  auto cue = std::make_shared<WindowCue>();
  cue->name = name;
  cue->spot_ = std::move(spot);
  cue->mouseEnabled = false;
  cue->mouseChildren = false;
  look->name = "look";
  cue->addChild(look);
  holder.addChild(cue);
  cue->listenOn(cue.get(), mg::ev::EnterFrame, cue.get(), &WindowCue::follow);
  // Places or hides the cue at once, before its first frame event.
  cue->follow();
  return cue.get();
}

std::optional<mg::Point> WindowCue::centreIn(const mg::Node& holder, const mg::Node* target) {
  // A hidden ancestor below the holder hides the target too; the holder's own visibility is not
  // looked at.
  for (const mg::Node* n = target; n && n != &holder; n = n->parent())
    if (!n->visible) return std::nullopt;
  if (!target) return std::nullopt;
  mg::Rect b = target->bounds(&holder);
  return mg::Point{b.x + b.w / 2, b.y + b.h / 2};
}

void WindowCue::follow() {
  std::optional<mg::Point> at = spot_ ? spot_() : std::nullopt;
  visible = at.has_value();
  if (!at) return;
  x = at->x;
  y = at->y;
}

}  // namespace mossglen
