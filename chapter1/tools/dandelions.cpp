/*
 * Runs tappable dandelions whose shown frame is their height. Frame 1's script picks the stops by
 * instance name, shows the first and then lets each kind wire its clicks. From then on a tap moves
 * `currentPos` on, replaces the running frame tween and rearms the timer that sinks the dandelion
 * again. Both moves end in `afterMove`, which one kind uses to shift the location's arrow. Swaying
 * is separate: it tweens position and rotation, so it can overlap a grow. The small jumping kind
 * shares none of this and simply plays its own frames.
 */
#include "chapter1/tools/dandelions.h"

#include <algorithm>
#include <cmath>

#include "app/progress.h"
#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/chapter_sounds.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/scene1_intro.h"
#include "chapter1/tools/arrow_butt.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/lb_say.h"
#include "platform/debug_log.h"
#include "sound/sound_manager.h"

namespace mossglen {

namespace {
constexpr double kGrowSeconds = 3, kResetMs = 4000, kArrowSeconds = 1, kArrowDip = 150;

struct StopRow {
  const char* instance;
  std::vector<int> stops;
  bool laterOnly;  // only piene3_big has this dandelion
};
const std::vector<StopRow>& stopTable() {
  // clang-format off
  static const std::vector<StopRow> rows = {
    {"piene1",      {100, 290, 450, 250},      false},  // still4's rightmost, with arrowFix
    {"piene2",      {100, 170, 300, 160, 50},  false},
    {"piene3",      {200, 150, 50},            false},
    {"piene4",      {100, 280, 80, 200},       false},
    {"piene_lb",    {140, 400},                false},  // the lady's dandelion
    {"piene_st8_1", {100, 290, 450, 250},      true},
    {"piene_st8_2", {100, 290, 450, 250},      true},
  };
  // clang-format on
  return rows;
}

ChapterRoot* rootOf(const mg::Node* n) { return ChapterRoot::of(n); }

SoundManager* soundsOf(const mg::Node* n) {
  auto* root = rootOf(n);
  return root ? root->sounds() : nullptr;
}

void clickFxOf(const mg::Node* n) {
  auto* root = rootOf(n);
  if (auto* layer = root ? root->layerMain() : nullptr) layer->clickFx();
}

void noInput(mg::Node* n) {
  if (n) n->mouseEnabled = false;
}
}  // namespace

// `later` adds the `laterOnly` rows and hides none of the others. The span points into the static
// table, so it stays valid after the return; an unknown name gives an empty one.
std::span<const int> dandelionStops(const std::string& instance, bool later) {
  for (const auto& row : stopTable())
    if (instance == row.instance && (later || !row.laterOnly)) return row.stops;
  return {};
}

// Rounds before clamping, so 0.4 becomes 0 and then 1. The inner `max` keeps the range valid for a
// clip that reports no frames.
int clampFrame(double frame, int totalFrames) {
  long f = std::lround(frame);
  return static_cast<int>(std::clamp<long>(f, 1, std::max(1, totalFrames)));
}

Dandelion::Dandelion(bool later) : later_(later) {
  script(1, [this] { firstFrame(); });
}

void Dandelion::firstFrame() {
  // Frame 1 is also a height the springy grow can pass through: set up only once.
  if (started_) return;
  started_ = true;
  // The stops depend on the instance name, which the constructor is not given, so the lookup waits
  // for the first frame.
  auto table = dandelionStops(name, later_);
  stops.assign(table.begin(), table.end());
  // An unlisted dandelion gets a single stop, so `stops[0]` and the modulo in `grow` still work:
  // (0 + 1) % 1 is 0, and taps leave it at 100.
  if (stops.empty()) {
    mg::debugLog("dandelion " + className + ": no grow stops for \"" + name + "\", it stays at 100");
    stops = {100};
  }
  currentPos = 0;
  mouseEnabled = false;
  if (mg::Node* h = head()) {
    noInput(h);
    noInput(h->child("piene"));
  }
  gotoAndStop(clampFrame(stops[0], totalFrames()));
  // Comes last because it is virtual and must reach the derived kind, and because the overrides
  // may rely on the stops and the shown frame being in place.
  setUp();
}

// The old tween is killed first, or two of them would fight over the shown frame. The getter
// supplies the frame shown now, so a tap during a grow carries on from that height. Both callbacks
// go through `self`, so a removed dandelion is not touched.
void Dandelion::runTo(int frame, mg::Ease ease) {
  if (pieneTween) pieneTween->kill();
  mg::NodeRef self(this);
  pieneTween = mg::Runtime::instance().tweens().number(
      handle(), [self] { return self ? static_cast<double>(self.as<mg::Clip>()->currentFrame()) : 1.0; },
      [self](double v) {
        if (auto* c = self.as<mg::Clip>()) c->gotoAndStop(clampFrame(v, c->totalFrames()));
      },
      kGrowSeconds, frame, {.ease = ease});
}

void Dandelion::grow() {
  // Before the first frame has run there are no stops, and the modulo below would divide by zero.
  if (stops.empty()) return;
  // `piene3` starts at 200, and successive taps bring 150, 50 and 200 again, so a tap can also
  // lower it.
  currentPos = (currentPos + 1) % stops.size();
  runTo(stops[currentPos], mg::ease::elasticOut);
  auto& rt = mg::Runtime::instance();
  // The old timer has to go, or an earlier tap's timer would sink the dandelion too soon after
  // this one.
  rt.clearTimeout(timeout);
  timeout = rt.setTimeout(kResetMs, handle(), [this] { pieneReset(); });
  clickFxOf(this);
  pieneSound = playSound(soundsOf(this), Snd::piene_click_001, 1, true).value_or("");
  afterMove();
}

void Dandelion::pieneReset() {
  if (stops.empty()) return;
  // Must be set before `afterMove`, which reads it to decide where the arrow goes.
  currentPos = 0;
  runTo(stops[0], mg::ease::backOut);
  afterMove();
}

void Dandelion::bump(double dx, double dy, double turn, double outSeconds) {
  // A bump during a bump springs back to where the dandelion stands, not to where it swayed to.
  if (!bumping_) {
    restX_ = x;
    restY_ = y;
  }
  bumping_ = true;
  auto& tw = mg::Runtime::instance().tweens();
  if (bumTween1) bumTween1->kill();
  if (bumTween2) bumTween2->kill();
  std::vector<mg::TweenTarget> out = {{mg::Prop::X, restX_ + dx}, {mg::Prop::Y, restY_ + dy}};
  std::vector<mg::TweenTarget> back = {{mg::Prop::X, restX_}, {mg::Prop::Y, restY_}};
  // Without a turn, rotation stays out of both tweens, so the sway leaves it alone.
  if (turn != 0) {
    out.push_back({mg::Prop::Rotation, turn});
    back.push_back({mg::Prop::Rotation, 0});
  }
  bumTween1 = tw.to(this, outSeconds, out, {.ease = mg::ease::cubicOut});
  mg::WeakHandle self = handle();
  // The delay equals the outward time, so the return starts as the push ends. With 0.3 s out,
  // `bumping_` clears after 3.3 s; until then a further bump keeps the first rest position.
  bumTween2 = tw.to(this, 3, back, {.delay = outSeconds, .ease = mg::ease::elasticOut, .onComplete = [this, self] {
                                      if (self.alive()) bumping_ = false;
                                    }});
}

Piene2Big::Piene2Big() : Dandelion(false) {}

// Each kind listens on `b1` to grow. Only `piene_lb` goes on to show frame 2 of its head, and `b2`
// is looked up after that jump.
void Piene2Big::setUp() {
  if (mg::Node* b1 = head() ? head()->child("b1") : nullptr) listenOn(b1, mg::ev::Click, this, &Piene2Big::b1click);
  if (name != "piene_lb") return;
  auto* h = dynamic_cast<mg::Clip*>(head());
  if (!h) return;
  h->gotoAndStop(2);
  if (mg::Node* b2 = h->child("b2")) {
    listenOn(b2, mg::ev::Click, this, &Piene2Big::pieneClick);
    b2->visible = false;  // the location shows it once the lady may be talked to
  }
}

void Piene2Big::b1click() { grow(); }

void Piene2Big::arrFix() {
  if (!arrowFix) return;
  auto* arrow = parent() ? parent()->childAs<ArrowButt>("arr_r") : nullptr;
  if (!arrow) return;
  // The target is measured from `baseY`, not from the arrow's present height, so repeated taps
  // cannot add up to a deeper dip. Any stop but the first counts as grown, even a low one.
  double to = currentPos == 0 ? arrow->baseY : arrow->baseY + kArrowDip;
  if (arrowTween_) arrowTween_->kill();
  arrowTween_ = mg::Runtime::instance().tweens().to(arrow, kArrowSeconds, {{mg::Prop::Y, to}}, {.ease = mg::ease::sineOut});
}

void Piene2Big::pieneClick() {
  mg::Node* h = head();
  auto* auntBubble = h ? h->childAs<LbSay>("say") : nullptr;
  auto* root = rootOf(this);
  auto* scene = root ? root->scene() : nullptr;
  // Without a scene the progress can't be read, and the lady asks for the apple.
  bool offered = scene && Progress(scene->sceneNode()).done(Attr::still4_ji_obuolys);
  if (auntBubble) auntBubble->say(offered ? "pineapple" : "apple", 2);
  else mg::debugLog("piene_lb: the lady has no bubble");
  mg::Node* location = parent();
  if (auto* lb = location ? location->childAs<BoruzeLevitate>("lb") : nullptr) lb->say("heart");
  else mg::debugLog("piene_lb: no ladybug in the location to say \"heart\"");
  clickFxOf(this);
}

Piene3Big::Piene3Big() : Dandelion(true) {}

void Piene3Big::setUp() {
  if (mg::Node* b1 = head() ? head()->child("b1") : nullptr) listenOn(b1, mg::ev::Click, this, &Piene3Big::pieneClick);
  if (name != "piene_lb") return;
  if (auto* h = dynamic_cast<mg::Clip*>(head())) {
    h->gotoAndStop(2);
    if (mg::Node* b2 = h->child("b2")) b2->visible = false;  // no lady to tap here
  }
}

void Piene3Big::bum() {
  bump(5, 20, 0, 0.2);
  pieneBum = playSound(soundsOf(this), Snd::piene_bum, 1, true).value_or("");
}

// Frame 1 waits for a tap, and the tap plays on from frame 2. The sound hangs on that frame's
// script, so it starts with the jump itself.
PieneJump::PieneJump() {
  script(1, [this] {
    stop();
    noInput(child("piene"));
    if (mg::Node* b1 = child("b1")) listenOn(b1, mg::ev::Click, this, &PieneJump::b1click);
  });
  script(2, [this] {
    playSound(soundsOf(this), Snd::stretch_piene_001_1, 1, false);
  });
}

void PieneJump::b1click() {
  gotoAndPlay(2);
  clickFxOf(this);
}

}  // namespace mossglen
