#include "chapter1/tools/hint_demo.h"

#include <algorithm>
#include <cmath>

#include "app/progress.h"
#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/scene1_intro.h"
#include "chapter1/tools/hints_box.h"
#include "chapter1/tools/top_menu.h"
#include "platform/clip.h"
#include "platform/debug_log.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/tap_ring.h"

namespace mossglen {

namespace {
// The hand: the opening's help hand, big; its fingertip lies at (95, 38) of the drawing.
constexpr double kHandScale = 1.6;
constexpr double kTipX = 95, kTipY = 38;
constexpr double kHoverGap = 18;  // the fingertip rests this far short of the target's middle
// Timings, in milliseconds.
constexpr double kGlideMs = 650, kTapMs = 360, kDragMs = 1300, kPointMs = 900, kPauseMs = 450;
constexpr double kRestMs = 2600, kFadeMs = 400;
constexpr double kAgainMs = 60;  // the pause before a second tap on the same thing
constexpr int kShows = 3;             // a plan shown this often without a change ends the hand
constexpr double kIdleEndMs = 90000;  // nothing to show for this long ends it too
constexpr int kStableTicks = 6;       // the place must look the same this long before a plan
constexpr double kFollowMargin = 30;  // a press this near a shown target follows the hand

Progress progressOf(const mg::Node* n) {
  ChapterRoot* root = ChapterRoot::of(n);
  Scene1Intro* s = root ? root->scene() : nullptr;
  return s ? Progress(s->sceneNode()) : Progress();
}

mg::Clip* clipAt(const mg::Node* base, const char* path) {
  return base ? dynamic_cast<mg::Clip*>(base->find(path)) : nullptr;
}

// The drawing of a bag slot's item, for the hand to carry; "" for a drag of something else.
std::string carriedDrawing(const std::string& path) {
  constexpr const char* kSlots = "@menu/lb_menu_inner/mc_";
  if (path.rfind(kSlots, 0) != 0) return "";
  std::string item = path.substr(std::string(kSlots).size());
  if (item.rfind("flag", 0) == 0) item = "flag";
  return "item_" + item;
}

double ease(double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }
}  // namespace

HintDemo::HintDemo() {
  name = kName;
  visible = false;
  mouseEnabled = false;
  mouseChildren = false;
  auto hand = mg::make<mg::Node>();
  hand->name = "hand";
  auto drawing = mg::Library::instance().createDrawing("help_hand");
  drawing->x = -kTipX;
  drawing->y = -kTipY;
  hand->addChild(drawing);
  hand->scaleX = hand->scaleY = kHandScale;
  hand->alpha = 0;
  addChild(hand);
  listenOn(this, mg::ev::EnterFrame, this, &HintDemo::tick);
}

int HintDemo::point() const {
  Progress p = progressOf(this);
  return p ? p.hintPoint() : kLastHintPoint;
}

void HintDemo::play() {
  active_ = true;
  visible = true;
  point_ = point();
  plan_.clear();
  planKey_.clear();
  key_.clear();
  stableTicks_ = 0;
  shows_ = 0;
  idleMs_ = 0;
  phase_ = Phase::Waiting;
  if (ChapterRoot* root = ChapterRoot::of(this)) {
    listenOn(root, mg::ev::MouseDown, this, &HintDemo::onPress);
    listenOn(root, mg::ev::TouchBegin, this, &HintDemo::onPress);
  }
  // The hand comes up from the bottom middle of the screen.
  from_ = tip_ = fromDesign({540, 600});
  if (point_ >= kLastHintPoint) stop();
}

void HintDemo::stop() {
  if (!active_) return;
  active_ = false;
  visible = false;
  hideHand();
  plan_.clear();
}

void HintDemo::hideHand() {
  if (mg::Node* h = child("hand")) h->alpha = 0;
  dropCarried();
}

mg::Node* HintDemo::resolve(const std::string& path) const {
  ChapterRoot* root = ChapterRoot::of(this);
  if (!root) return nullptr;
  auto under = [&](const char* prefix, const mg::Node* base) -> mg::Node* {
    const std::string p(prefix);
    if (!base || path.rfind(p, 0) != 0) return nullptr;
    return path.size() == p.size() ? const_cast<mg::Node*>(base) : base->find(path.substr(p.size() + 1));
  };
  LayerMain* layer = root->layerMain();
  if (mg::Node* n = under("@loc", layer ? layer->shownClip() : nullptr)) return n;
  if (mg::Node* n = under("@menu", dynamic_cast<const mg::Node*>(root->lbMenu()))) return n;
  if (mg::Node* n = under("@top", parent())) return n;
  return nullptr;
}

DemoView HintDemo::view() const {
  DemoView v;
  ChapterRoot* root = ChapterRoot::of(this);
  LayerMain* layer = root ? root->layerMain() : nullptr;
  mg::Clip* loc = layer ? layer->shownClip() : nullptr;
  Progress p = progressOf(this);
  if (!loc || !p) return v;
  const std::string cls = loc->className;
  const std::string label = loc->currentLabel();
  if (cls == "k1") v.place = Place::Opening;
  else if (cls == "still4") v.place = label == "intro" ? Place::Intro : label == "ev" ? Place::Chase : Place::Lady;
  else if (cls == "krepsys_inside") v.place = Place::Basket;
  else if (cls == "still5") v.place = Place::Stump;
  else if (cls == "still6") v.place = Place::Crane;
  else if (cls == "still7") v.place = Place::Tree;
  else if (cls == "still8") v.place = Place::Karate;
  else if (cls == "still9") v.place = Place::Catapult;
  v.awake = v.place == Place::Opening && loc->currentFrame() >= 358;
  if (mg::Clip* panel = clipAt(loc, v.place == Place::Tree ? "spintele" : "katapultas_box"))
    v.panelOpen = panel->currentFrame() > 1;
  if (auto* bag = root->lbMenu()) v.bagOpen = bag->menuVisible;
  v.apple = p.integer(Attr::menu_apple);
  v.gear = p.integer(Attr::menu_gear);
  v.flags = p.integer(Attr::menu_flag);
  v.key = p.integer(Attr::menu_key);
  v.cabinet[0] = p.done(Attr::tree_box_flag1);
  v.cabinet[1] = p.done(Attr::tree_box_flag2);
  v.cabinet[2] = p.done(Attr::tree_box_flag3);
  v.catapult = {p.done(Attr::katapultas_box_flag1), p.done(Attr::katapultas_box_flag2),
                p.done(Attr::katapultas_box_flag3), p.done(Attr::katapultas_box_flagp1),
                p.done(Attr::katapultas_box_flagp2)};
  v.crane = p.has(Attr::tree_kablys) ? p.integer(Attr::tree_kablys) : 2;
  v.cargo = machines::cargoOf(p.integer(Attr::cargo_nr));
  if (mg::Clip* crane = clipAt(loc, v.place == Place::Tree ? "kablys" : "kranas"))
    v.craneMoving = crane->currentFrame() != machines::craneFrameFor(v.crane);
  v.doorUnlocked = p.done(Attr::tree_box_key);
  v.doorOpen = p.number(Attr::tree_box_doors) >= 380;
  v.spareTaken = p.done(Attr::medis_veliava2);
  v.keyTaken = p.done(Attr::still8_raktas);
  if (mg::Clip* karate = clipAt(loc, "karate_bug_mc")) v.beetleAwake = karate->currentLabel() == "come";
  v.beetleAtStump = p.done(Attr::still5_elniavabalis);
  if (mg::Clip* spider = clipAt(loc, "spider_mc1")) {
    const std::string l = spider->currentLabel();
    v.spider = l == "still" ? DemoView::Spider::Rest : l == "still2" ? DemoView::Spider::Waits : DemoView::Spider::Busy;
  }
  return v;
}

bool HintDemo::resting(const DemoView& v) const {
  ChapterRoot* root = ChapterRoot::of(this);
  if (!root || !root->isTouchEnabled || v.place == Place::None) return false;
  LayerMain* layer = root->layerMain();
  mg::Clip* loc = layer ? layer->shownClip() : nullptr;
  if (!loc) return false;
  if (v.place == Place::Opening || v.place == Place::Intro || v.place == Place::Chase) return true;
  if (loc->currentLabel() != "still") return false;
  // A panel on its way open or shut is not at rest.
  if (mg::Clip* panel = clipAt(loc, v.place == Place::Tree ? "spintele" : "katapultas_box"))
    if (panel->currentFrame() > 1 && panel->currentFrame() < panel->totalFrames()) return false;
  return true;
}

bool HintDemo::momentCome(Moment m) const {
  mg::Node* loc = resolve("@loc");
  auto frame = [&](const char* path) {
    mg::Clip* c = clipAt(loc, path);
    return c ? c->currentFrame() : -1;
  };
  auto label = [&](const char* path) {
    mg::Clip* c = clipAt(loc, path);
    return c ? c->currentLabel() : std::string();
  };
  switch (m) {
    case Moment::Now: return true;
    // The two taps grow the dandelion above the ladybug's path by her pass at frame 81.
    case Moment::LadybugComing: return frame("intro_mc1") >= 26 && frame("intro_mc1") <= 44;
    case Moment::SpiderRolls: return frame("spider_mc1") >= 1105 && frame("spider_mc1") <= 1190;
    // The stone rests a second on "start" before it flies.
    case Moment::StoneComes:
      return label("still8_akmuo") == "start" || label("still6_akmuo") == "start" || label("still5_akmuo") == "start";
    case Moment::KeyShows: return sinceActMs_ >= 1300 && frame("piene_st8_2") >= 260;
    case Moment::BeetleAwake:
      return label("karate_bug_mc") == "come" && frame("karate_bug_mc/bug") >= 40 && frame("karate_bug_mc/bug") <= 380;
    case Moment::BeetleUp: return frame("vabalas") >= 682 && frame("vabalas") <= 740;
    case Moment::ChaseComes: return frame("ev_mc1") >= 60 && frame("ev_mc1") <= 100;
  }
  return false;
}

std::string HintDemo::viewKey(const DemoView& v) const {
  std::string k = std::to_string(static_cast<int>(v.place));
  for (int n : {int(v.awake), int(v.panelOpen), int(v.bagOpen), v.apple, v.gear, v.flags, v.key, int(v.cabinet[0]),
                int(v.cabinet[1]), int(v.cabinet[2]), int(v.catapult.d1), int(v.catapult.d2), int(v.catapult.d3),
                int(v.catapult.p1), int(v.catapult.p2), v.crane, v.cargo, int(v.craneMoving), int(v.doorUnlocked),
                int(v.doorOpen), int(v.spareTaken), int(v.keyTaken), int(v.beetleAwake), int(v.beetleAtStump),
                static_cast<int>(v.spider), int(resting(v))})
    k += "," + std::to_string(n);
  return k;
}

// The chapter root's coordinates are the design canvas.
mg::Point HintDemo::fromDesign(mg::Point p) const {
  ChapterRoot* root = ChapterRoot::of(this);
  return root ? globalToLocal(root->localToGlobal(p)) : p;
}

mg::Point HintDemo::targetPoint(const std::string& path) const {
  mg::Node* n = resolve(path);
  if (!n) return tip_;
  mg::Rect b = n->bounds(nullptr);
  return globalToLocal({b.x + b.w / 2, b.y + b.h / 2});
}

// The hand lies on the screen's middle side of the target and points at it, so that it stays on
// the screen by the edges; a target near the middle is pointed at from the upper left.
double HintDemo::pointingAngle(mg::Point tip) const {
  mg::Point mid = fromDesign({540, 320});
  double dx = tip.x - mid.x, dy = tip.y - mid.y;
  if (std::hypot(dx, dy) < 120) return 40;
  return std::atan2(dy, dx) * 180 / M_PI;
}

void HintDemo::place(mg::Point tip, double angle, double press, double alpha) {
  mg::Node* h = child("hand");
  if (!h) return;
  const double rad = angle * M_PI / 180;
  const double gap = gap_ * (1 - press);
  h->x = tip.x - std::cos(rad) * gap;
  h->y = tip.y - std::sin(rad) * gap;
  h->rotation = angle;
  const bool leftward = std::cos(rad) < -0.01;
  const double s = kHandScale * (1 - 0.1 * press);
  h->scaleX = s;
  h->scaleY = leftward ? -s : s;  // the thumb stays on top when the hand points left
  h->alpha = alpha;
}

void HintDemo::replan(const DemoView& v) {
  plan_ = hintDemoPlan(point_, v);
  planKey_ = key_;
  shows_ = 0;
  if (plan_.empty()) {
    hideHand();
    phase_ = Phase::Waiting;
    return;
  }
  idleMs_ = 0;
  startStep(0);
}

void HintDemo::startStep(size_t i) {
  step_ = i;
  // The finger rests on what it taps, and at the edge of an arrow it points at, so the arrow shows.
  gap_ = kHoverGap;
  if (plan_[i].act == DemoAct::Point)
    if (mg::Node* n = resolve(plan_[i].path)) {
      mg::Rect b = n->bounds(nullptr);
      const mg::Point a = globalToLocal({b.x, b.y}), c = globalToLocal({b.x + b.w, b.y + b.h});
      gap_ = std::max(kHoverGap, 0.5 * std::min(std::abs(c.x - a.x), std::abs(c.y - a.y)) + 6);
    }
  from_ = tip_;
  const mg::Node* h = child("hand");
  glideAlpha_ = h ? h->alpha : 0;
  phase_ = Phase::Glide;
  phaseMs_ = 0;
}

// Where a step's hand goes: a drag from the bag while the bag is shut starts at the bag's button,
// and the hand carries the item from there.
mg::Point HintDemo::startPoint(const DemoStep& s) const {
  if (s.act == DemoAct::Drag && !carriedDrawing(s.path).empty()) {
    ChapterRoot* root = ChapterRoot::of(this);
    auto* bag = root ? root->lbMenu() : nullptr;
    if (bag && !bag->menuVisible) return targetPoint("@menu/lb_menu_butt");
  }
  return targetPoint(s.path);
}

void HintDemo::dropCarried() {
  if (mg::Node* c = child("carry")) removeChild(c);
}

void HintDemo::act() {
  const DemoStep& s = plan_[step_];
  if (s.act == DemoAct::Drag) {
    dropCarried();
    if (std::string d = carriedDrawing(s.path); !d.empty()) {
      auto carry = mg::make<mg::Node>();
      carry->name = "carry";
      auto drawing = mg::Library::instance().createDrawing(d);
      drawing->x = -drawing->w / 2;
      drawing->y = -drawing->h / 2;
      carry->addChild(drawing);
      carry->x = tip_.x;
      carry->y = tip_.y;
      addChildAt(carry, 0);  // under the hand
    }
  }
  const char* verb = s.act == DemoAct::Tap ? "tap" : s.act == DemoAct::Drag ? "drag" : "point";
  mg::debugLog(std::string("Hint demo: ") + verb + " " + s.path + (s.act == DemoAct::Drag ? " " + s.to : ""));
  if (s.act != DemoAct::Point)
    mg::showTapRing(*this, targetPoint(s.path), {.className = "click_butt_anim2_1", .scale = 2, .seconds = 1.2, .growTo = 3});
  phase_ = Phase::Act;
  phaseMs_ = 0;
  sinceActMs_ = 0;
}

void HintDemo::onPress(mg::Event& e) {
  if (!active_) return;
  // A press on what the hand shows follows it; any other press ends the showing.
  for (const DemoStep& s : plan_) {
    mg::Node* n = resolve(s.path);
    if (!n) continue;
    mg::Rect b = n->bounds(nullptr);
    if (e.stage.x >= b.x - kFollowMargin && e.stage.x <= b.x + b.w + kFollowMargin &&
        e.stage.y >= b.y - kFollowMargin && e.stage.y <= b.y + b.h + kFollowMargin)
      return;
  }
  stop();
}

void HintDemo::tick() {
  if (!active_) return;
  const double dt = mg::Runtime::instance().frameMs();
  phaseMs_ += dt;
  sinceActMs_ += dt;
  if (point() != point_) return stop();
  auto* bar = dynamic_cast<TopMenu*>(parent());
  if (bar && bar->box() && bar->box()->dialogVisible) return hideHand();
  const DemoView v = view();
  const std::string k = viewKey(v);
  if (k != key_) {
    key_ = k;
    stableTicks_ = 0;
  } else {
    ++stableTicks_;
  }
  const bool changed = k != planKey_;
  if (!resting(v)) {
    // A film or a flight: the hand waits out of sight and plans again when the place rests.
    if (phase_ != Phase::Act) {
      hideHand();
      phase_ = Phase::Waiting;
      planKey_.clear();
    }
  }
  switch (phase_) {
    case Phase::Waiting:
      idleMs_ += dt;
      if (idleMs_ > kIdleEndMs) return stop();
      if (resting(v) && changed && stableTicks_ >= kStableTicks) replan(v);
      return;
    case Phase::Glide: {
      if (changed && stableTicks_ >= kStableTicks) return replan(v);
      mg::Point to = startPoint(plan_[step_]);
      double t = std::min(1.0, phaseMs_ / kGlideMs);
      tip_ = {from_.x + (to.x - from_.x) * ease(t), from_.y + (to.y - from_.y) * ease(t)};
      angle_ = pointingAngle(to);
      // The hand fades in only when it comes out of sight; between steps it stays in view.
      place(tip_, angle_, 0, std::min(1.0, glideAlpha_ + phaseMs_ / 200));
      if (t >= 1) {
        phase_ = Phase::Hover;
        phaseMs_ = 0;
      }
      return;
    }
    case Phase::Hover: {
      if (changed && stableTicks_ >= kStableTicks) return replan(v);
      tip_ = startPoint(plan_[step_]);
      angle_ = pointingAngle(tip_);
      // A small bob while it waits for the moment.
      place(tip_, angle_, 0.15 + 0.15 * std::sin(phaseMs_ / 160), 1);
      if (phaseMs_ >= 250 && momentCome(plan_[step_].moment)) act();
      return;
    }
    case Phase::Act: {
      const DemoStep& s = plan_[step_];
      if (s.act == DemoAct::Tap) {
        double t = phaseMs_ / kTapMs;
        place(tip_, angle_, std::sin(std::min(1.0, t) * M_PI), 1);
        if (t >= 1) phase_ = Phase::Pause, phaseMs_ = 0;
      } else if (s.act == DemoAct::Point) {
        double t = phaseMs_ / kPointMs;
        place(tip_, angle_, 0.7 * std::abs(std::sin(std::min(1.0, t) * 2 * M_PI)), 1);
        if (t >= 1) phase_ = Phase::Pause, phaseMs_ = 0;
      } else {
        mg::Point a = startPoint(s), b = targetPoint(s.to);
        double t = std::clamp((phaseMs_ - 200) / (kDragMs - 400), 0.0, 1.0);
        tip_ = {a.x + (b.x - a.x) * ease(t), a.y + (b.y - a.y) * ease(t)};
        place(tip_, angle_, phaseMs_ < kDragMs - 200 ? 1 : 0.3, 1);
        if (mg::Node* c = child("carry")) {
          c->x = tip_.x;
          c->y = tip_.y;
        }
        if (phaseMs_ >= kDragMs) {
          dropCarried();
          phase_ = Phase::Pause, phaseMs_ = 0;
        }
      }
      return;
    }
    case Phase::Pause: {
      place(tip_, angle_, 0, 1);
      // Taps on the same thing follow each other quickly, as the growing dandelions need.
      const bool again = step_ + 1 < plan_.size() && plan_[step_ + 1].path == plan_[step_].path;
      if (again && phaseMs_ >= kAgainMs) {
        step_ += 1;
        phase_ = Phase::Hover;
        phaseMs_ = 1000;
        return;
      }
      if (phaseMs_ < kPauseMs) return;
      if (changed && stableTicks_ >= kStableTicks) return replan(v);
      if (step_ + 1 < plan_.size()) return startStep(step_ + 1);
      phase_ = Phase::Rest;
      phaseMs_ = 0;
      return;
    }
    case Phase::Rest:
      if (changed && stableTicks_ >= kStableTicks) return replan(v);
      place(tip_, angle_, 0, std::clamp(1 - (phaseMs_ - 800) / kFadeMs, 0.0, 1.0));
      if (phaseMs_ < kRestMs) return;
      if (++shows_ >= kShows) return stop();
      from_ = tip_;
      return startStep(0);
  }
}

}  // namespace mossglen
