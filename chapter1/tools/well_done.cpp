#include "chapter1/tools/well_done.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/milestone_watch.h"
#include "chapter1/tools/ladybug_pose.h"
#include "platform/debug_log.h"
#include "platform/tap_ring.h"

namespace mossglen {

namespace {

// clang-format off
constexpr std::array<WellDoneSpot, kMilestones.size()> kSpots = {{
  // milestone                    the node the burst springs from
  {Attr::bug_awakened,            ""},
  {Attr::meet_lb,                 ""},
  {Attr::found_apple,             "obuolys/apple"},
  {Attr::muse2_pagauta,           "spider_mc1/spider"},
  {Attr::spider_scene2,           ""},
  {Attr::obuolys,                 "obuolys/apple"},
  {Attr::still4_ji_obuolys,       ""},
  {Attr::tree_cargo,              ""},
  {Attr::gear,                    "gears/gear2"},
  {Attr::found_key,               "raktas_butt"},
  {Attr::still8_muses_out,        ""},
  {Attr::tree_box_key,            ""},
  {Attr::still5_apple,            "kelmas_guide"},
  {Attr::still5_elniavabalis,     ""},
  {Attr::end_movie,               "end_scene/lb_ji"},
}};
// clang-format on

// The poses the hop may cut and give back: standing, walking and flying loops.
constexpr std::string_view kCheerablePoses[] = {"priekis_stop", "priekis_fly", "r_stop", "r_go",   "r_fly",
                                                "l_stop",       "l_go",        "l_fly",  "galas_stop", "galas_fly"};
constexpr const char* kHappyPose = "priekis_happy";
constexpr double kHappyMs = 40 * 1000.0 / 30;  // the hop's 40 frames

// Where a burst may spring so that a child sees it on every screen: the play band, kept in from
// the edges (a spot off the screen, a ladybug still flying in, comes to its nearest edge).
constexpr mg::Rect kBurstBand{110, 190, 860, 240};

mg::Point centreOf(const mg::Node& n, const mg::Node* space) {
  mg::Rect b = n.bounds(space);
  return {b.x + b.w / 2, b.y + b.h / 2};
}

mg::Point inBand(mg::Point p) {
  return {std::clamp(p.x, kBurstBand.x, kBurstBand.x + kBurstBand.w),
          std::clamp(p.y, kBurstBand.y, kBurstBand.y + kBurstBand.h)};
}

bool shown(const mg::Node* n) {
  for (; n; n = n->parent())
    if (!n->visible || n->alpha <= 0) return false;
  return true;
}

// The heroine's pose clip in the place or film shown: the first shown pose clip named `lb`, at
// any depth (films nest her in their own children; the lady's is `lb_ji`).
mg::Clip* heroine(mg::Node* n) {
  if (!n || !n->visible) return nullptr;
  if (auto* pose = dynamic_cast<Boruze*>(n); pose && pose->name == "lb" && shown(pose)) return pose;
  for (auto& c : n->children())
    if (auto* found = heroine(c.get())) return found;
  return nullptr;
}

}  // namespace

const WellDoneSpot* wellDoneSpot(Attr milestone) {
  for (const auto& s : kSpots)
    if (s.milestone == milestone) return &s;
  return nullptr;
}

bool cheer(mg::Clip* pose) {
  if (!pose || !pose->hasLabel(kHappyPose)) return false;
  const std::string before = pose->currentLabel();
  bool cheerable = false;
  for (auto p : kCheerablePoses) cheerable = cheerable || before == p;
  if (!cheerable) return false;
  pose->gotoAndStop(kHappyPose);
  mg::NodeRef ref(pose);
  mg::Runtime::instance().setTimeout(kHappyMs, pose->handle(), [ref, before] {
    auto* p = ref.as<mg::Clip>();
    if (p && p->currentLabel() == kHappyPose) p->gotoAndStop(before);
  });
  return true;
}

WellDone::WellDone() {
  script(1, [this] {
    stop();
    mouseEnabled = false;
    mouseChildren = false;
    listenOn(this, mg::ev::EnterFrame, this, &WellDone::look);
  });
}

void WellDone::look() {
  auto* root = chapterRoot();
  auto* layer = layerMain();
  Progress p = progress();
  // Until the chapter shows its first place, the record may still be the one before the save.
  if (!root || !layer || !p || layer->currentFrame() == 1) return;
  auto isDone = [&p](Attr a) { return p.done(a); };
  if (p.node() != watched_) {
    watched_ = p.node();
    root->milestones.accept(isDone);
    return;
  }
  for (Attr a : root->milestones.news(isDone)) celebrate(a);
}

mg::Point WellDone::spotOf(Attr milestone) const {
  auto* layer = layerMain();
  if (!layer) return {540, 300};
  auto* place = layer->shownClip();
  const WellDoneSpot* spot = wellDoneSpot(milestone);
  if (place && spot && *spot->path)
    if (mg::Node* n = place->find(spot->path); n && shown(n)) return inBand(centreOf(*n, layer));
  if (mg::Clip* lb = heroine(place)) return inBand(centreOf(*lb, layer));
  return {540, 300};
}

void WellDone::celebrate(Attr milestone) {
  mg::debugLog(std::string("Milestone reached: ") + mossglen::name(milestone));
  auto* layer = layerMain();
  if (!layer) return missing("layer_main for the well-done");
  const mg::Point at = spotOf(milestone);
  sound(Snd::milestone_chime, 1, kDup);
  mg::NodeRef burst = mg::showTapRing(*layer, at, {.className = "well_done_burst", .seconds = kBurstSeconds});
  if (auto* b = burst.get()) {
    b->mouseEnabled = false;
    b->mouseChildren = false;
  }
  auto* place = layer->shownClip();
  mg::Clip* lb = heroine(place);
  cheer(lb);
}

}  // namespace mossglen
