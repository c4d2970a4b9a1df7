#include "chapter1/tools/idle_nudge.h"

#include <algorithm>
#include <cmath>

#include "chapter1/frame/chapter_root.h"
#include "chapter1/tools/hint_demo.h"
#include "chapter1/tools/hints_box.h"
#include "chapter1/tools/top_menu.h"
#include "platform/debug_log.h"
#include "platform/runtime.h"
#include "platform/tap_ring.h"

namespace mossglen {

IdleNudge::IdleNudge() {
  name = kName;
  mouseEnabled = false;
  mouseChildren = false;
  listenOn(this, mg::ev::EnterFrame, this, &IdleNudge::tick);
}

HintDemo* IdleNudge::demo() const {
  auto* bar = dynamic_cast<TopMenu*>(parent());
  return bar ? bar->demo() : nullptr;
}

void IdleNudge::restart() {
  idleMs_ = 0;
  nudges_ = 0;
}

void IdleNudge::onPress(mg::Event&) { restart(); }

void IdleNudge::tick() {
  // The place is read every few ticks only: the nudge runs through the whole chapter.
  elapsedMs_ += mg::Runtime::instance().frameMs();
  if (++ticks_ % kEveryTicks != 0) return;
  const double stepMs = elapsedMs_;
  elapsedMs_ = 0;
  ChapterRoot* root = ChapterRoot::of(this);
  HintDemo* d = demo();
  if (!root || !d) return;
  if (!listening_) {
    listenOn(root, mg::ev::MouseDown, this, &IdleNudge::onPress);
    listenOn(root, mg::ev::TouchBegin, this, &IdleNudge::onPress);
    listening_ = true;
  }
  auto* bar = dynamic_cast<TopMenu*>(parent());
  const bool dialog = bar && bar->box() && bar->box()->dialogVisible;
  const DemoView v = d->view();
  // Progress is any change of what the place shows, or of the point.
  std::string key = std::to_string(d->point()) + ":" + std::to_string(static_cast<int>(v.place)) + ":" +
                    std::to_string(v.flags) + std::to_string(v.apple) + std::to_string(v.gear) + std::to_string(v.key) +
                    std::to_string(v.crane) + std::to_string(v.cargo) + std::to_string(v.panelOpen) +
                    std::to_string(static_cast<int>(v.spider));
  if (key != key_) {
    key_ = key;
    restart();
  }
  if (d->playing() || dialog || !d->resting(v)) {
    idleMs_ = 0;  // the hand shows it, or nothing can be tapped: the rest starts afterwards
    return;
  }
  idleMs_ += stepMs;
  const double due = nudges_ == 0 ? kFirstMs : nudges_ == 1 ? kFirstMs + kSecondMs : -1;
  if (due < 0 || idleMs_ < due) return;
  const std::vector<DemoStep> plan = hintDemoPlan(d->point(), v);
  if (plan.empty()) return;
  // A timed tap glows at its moment, so the glow also says when.
  if (!d->momentCome(plan.front().moment)) return;
  ++nudges_;
  glow(plan.front().path);
}

void IdleNudge::glow(const std::string& path) {
  HintDemo* d = demo();
  mg::Node* target = d ? d->resolve(path) : nullptr;
  if (!target) return;
  mg::debugLog("Idle nudge: " + path);
  mg::Rect b = target->bounds(nullptr);
  const mg::Point a = globalToLocal({b.x, b.y}), c = globalToLocal({b.x + b.w, b.y + b.h});
  const mg::Point at{(a.x + c.x) / 2, (a.y + c.y) / 2};
  const double size = std::clamp(std::max(std::abs(c.x - a.x), std::abs(c.y - a.y)), 80.0, 260.0);
  // One glow of about 1.5 s (the clip's 44 frames) round the target, a little bigger than it.
  mg::showTapRing(*this, at, {.className = "idle_glow", .scale = size / 120 * 1.1, .seconds = 44 / 30.0});
}

}  // namespace mossglen
