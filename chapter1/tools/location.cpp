/*
 * Turns a location's plan into frame scripts, one for each frame it lists, and links them by
 * hand-overs: a flight is given the clip and frame to go on with when it ends. An arrival leads to
 * "still", which shows and arms the arrows; an exit leads layer_main to its next label and names
 * this clip for removal; an item frame leads to a film label on this same clip.
 */
#include "chapter1/tools/location.h"

#include "app/save_document.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/tools/arrow_butt.h"
#include "chapter1/tools/boruze_levitate.h"

namespace mossglen {

// The scripts keep references to the plan's elements, so the loops run over the member plan_ and
// not over the parameter, which may be gone when a frame plays. The vectors in plan_ must not
// change afterwards, or those references would dangle.
Location::Location(const LocationPlan& plan) : plan_(plan) {
  cue("still", [this] { still(); });
  for (const auto& e : plan_.exits) cue(e.frame, [this, &e] { flyOut(e); });
  for (const auto& e : plan_.entries) cue(e.frame, [this, &e] { flyIn(e); });
  for (const auto& i : plan_.items) cue(i.frame, [this, &i] { toItem(i); });
}

std::string Location::arrowFor(const std::string& exitFrame) {
  return exitFrame.rfind("to_", 0) == 0 ? "arr_" + exitFrame.substr(3) : "";
}

BoruzeLevitate* Location::avatar() const { return childAs<BoruzeLevitate>("lb"); }
ArrowButt* Location::arrow(const std::string& name) const { return childAs<ArrowButt>(name); }

void Location::still() {
  stop();
  touch(true);
  if (auto info = this->info()) setAttr(info, "goTo", plan_.name);
  for (const auto& e : plan_.exits) {
    std::string name = arrowFor(e.frame);
    if (auto* a = arrow(name)) {
      // Shown again on each landing, since closeWaysOut may have hidden it.
      a->visible = true;
      a->init(e.frame, this);
    } else {
      missing(name + " for \"" + e.frame + "\"");
    }
  }
  if (auto* lb = avatar()) {
    if (auto* b = lb->butt()) b->visible = true;
    pose(plan_.restPose);
    lb->levitate();
  } else {
    missing("avatar lb");
  }
  // Comes last so that a location's set-up has the final word: if it calls closeWaysOut, the
  // arrows shown above stay hidden.
  onStill();
}

void Location::flyOut(const LocationDeparture& e) {
  auto* lb = avatar();
  auto* g = guide();
  if (!lb || !g) return missing(lb ? "lbGuide" : "avatar lb");
  pose(e.pose);
  lb->levitate();
  lb->goOut(g->x, g->y, HandOver{.mcReff = mg::NodeRef(layerMain()), .targetFrame = e.next, .toRemove = this, .newScene = true});
}

void Location::flyIn(const LocationArrival& e) {
  auto* lb = avatar();
  auto* g = guide();
  if (!lb || !g) return missing(lb ? "lbGuide" : "avatar lb");
  pose(e.pose);
  lb->levitate();
  lb->goIn(g->x, g->y, HandOver{.mcReff = this, .targetFrame = "still"});
}

void Location::toItem(const LocationItem& i) {
  auto* lb = avatar();
  auto* g = guide();
  if (!lb || !g) return missing(lb ? "lbGuide" : "avatar lb");
  pose(i.pose);
  if (i.levitate) lb->levitate();
  lb->goOut(g->x, g->y, HandOver{.mcReff = this, .targetFrame = i.film});
}

// The settling and both jumps get the same time, so with 0.5 the location hides and the film
// starts together, 500 ms after the call.
void Location::hideFor(mg::Clip* film, const std::string& start, double seconds) {
  if (auto* lb = avatar()) lb->stopLevitate(seconds);
  gotoStopLater(seconds * 1000, this, "hide");
  gotoPlayLater(seconds * 1000, film, start);
}

void Location::releaseListeners() {
  for (auto& r : listenersArr) {
    mg::Node* target = r.onSelf ? this : r.target.get();
    if (target) target->removeListener(r.type, r.listener);
  }
  listenersArr.clear();
}

// Goes by the four fixed arrow names rather than the plan's exits, and skips those the location
// does not have.
void Location::closeWaysOut() {
  for (const char* name : {"arr_r", "arr_l", "arr_t", "arr_b"})
    if (auto* a = child(name)) a->visible = false;
  if (auto* lb = avatar())
    if (auto* b = lb->butt()) b->visible = false;
}

}  // namespace mossglen
