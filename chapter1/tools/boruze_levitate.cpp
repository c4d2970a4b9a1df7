/*
 * Moves the ladybug avatar with two separate tweens: levitateTween sways the pose clip `lb` inside
 * it, goTween carries the avatar itself, so hovering and flying can run together. goOut(), goIn()
 * and goTo() each set up a flight through fly(), whose tween calls onStep() to lean the figure and
 * onFinish() to carry out the hand-over. firstFrame() must have run before these, as it sets the
 * resting place, the hover range and the link to the menu.
 */
#include "chapter1/tools/boruze_levitate.h"

#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/tools/flight_rules.h"
#include "chapter1/tools/lb_say.h"
#include "platform/debug_log.h"

namespace mossglen {

BoruzeLevitate::BoruzeLevitate() {
  cue(1, [this] { firstFrame(); });
}

void BoruzeLevitate::firstFrame() {
  listenersArr.clear();
  if (auto* p = lb()) {
    p->mouseEnabled = false;
    p->mouseChildren = false;
  }
  // The avatar made last (the one of the location now shown) is the one that speaks on drops.
  if (auto* menu = inventory()) {
    lb_menu_reff = menu;
    menu->lb_reff = this;
  } else {
    mg::debugLog("lb neranda meniu !!!!");
  }
  baseX = x;
  baseY = y;
  isLevitating = false;
  xDelta = yDelta = 40;
  xPos = yPos = 1;
  speed = 350;
  oldX = 0;
  rotStrength = 30;
  if (auto* b = butt()) listenOn(b, mg::ev::Click, this, &BoruzeLevitate::lbClick);
  else missing("butt");
}

// The bubble is a child of the pose clip, so it sways along with the hovering.
LbSay* BoruzeLevitate::sayBubble() const {
  auto* p = lb();
  return p ? p->childAs<LbSay>("say") : nullptr;
}

void BoruzeLevitate::say(const std::string& message, double delay, double duration, bool noSound) {
  if (auto* s = sayBubble()) s->say(message, delay, duration, noSound);
  else missing("speech bubble lb/say");
}

void BoruzeLevitate::levitate() {
  if (isLevitating) return;
  auto* pose = lb();
  if (!pose) return missing("pose clip lb");
  if (levitateTween) levitateTween->kill();
  // This tween has no properties to move; it only gives levitateTweenNext() something to retarget,
  // and that method returns at once without it.
  levitateTween = mg::Runtime::instance().tweens().to(pose, 1, {}, {.ease = mg::ease::sineInOut});
  levitateTweenNext();
  isLevitating = true;
}

// Each leg picks a new time, tilt and place, and its completion calls this again. yPos flips
// first, so legs go above and below the rest point in turn: with random() at 0.5 and the starting
// values, the first leg takes 2.75 seconds to x 0, y -20 and no tilt.
void BoruzeLevitate::levitateTweenNext() {
  auto* pose = lb();
  if (!pose || !levitateTween) return;
  auto& rt = mg::Runtime::instance();
  double seconds = 1.5 + rt.random() * 2.5;
  xPos = -xPos;
  yPos = -yPos;
  double rotation = rt.random() * 10 - 5;
  double tx = rt.random() * 2 * xDelta - xDelta;
  double ty = rt.random() * yDelta * yPos;
  mg::WeakHandle self = handle();
  levitateTween->retarget(seconds, {{mg::Prop::Rotation, rotation}, {mg::Prop::X, tx}, {mg::Prop::Y, ty}},
                          {.ease = mg::ease::sineInOut, .onComplete = [this, self] {
                             if (self.alive()) levitateTweenNext();
                           }});
}

void BoruzeLevitate::stopLevitate(double seconds) {
  isLevitating = false;
  auto* pose = lb();
  if (!pose) return;
  // A fresh tween: the settling has no completion, so no further leg follows.
  if (levitateTween) levitateTween->kill();
  levitateTween = mg::Runtime::instance().tweens().to(
      pose, seconds, {{mg::Prop::X, 0}, {mg::Prop::Y, 0}, {mg::Prop::Rotation, 0}}, {.ease = mg::ease::sineInOut});
}

void BoruzeLevitate::fly(double toX, double toY, double seconds, double delay, mg::Ease ease, Lean lean,
                         std::optional<HandOver> record) {
  if (goTween) goTween->kill();
  flightSeconds_ = seconds;
  // A flight to another place: its drawings are rasterised while the ladybug flies.
  if (record && record->newScene)
    if (auto* layer = layerMain()) layer->drawAhead(record->targetFrame);
  // The tween may outlast the avatar, so its callbacks check this handle before touching any
  // member.
  mg::WeakHandle self = handle();
  mg::TweenOptions opts;
  opts.delay = delay;
  opts.ease = ease;
  opts.onUpdate = [this, self, lean] {
    if (self.alive()) onStep(lean);
  };
  opts.onComplete = [this, self, record] {
    if (self.alive()) onFinish(record);
  };
  goTween = mg::Runtime::instance().tweens().to(this, seconds, {{mg::Prop::X, toX}, {mg::Prop::Y, toY}}, opts);
  if (record) goTween->data = *record;
}

void BoruzeLevitate::goOut(double tx, double ty, std::optional<HandOver> record) {
  speed = flight::kOutSpeed;
  double d = flight::distance(x, y, tx, ty);
  fly(tx, ty, flight::outSeconds(d), 0, mg::ease::sineIn, Lean::Out, std::move(record));
  oldX = x;
  rotStrength = d * flight::kLeanPerUnit;
  sound(Snd::lb_fly_out, 1, true);
}

// The avatar is put at the entry point before fly(), so that the tween starts there and ends at
// the resting place from firstFrame(). A longer way in gives a stronger lean.
void BoruzeLevitate::goIn(double fx, double fy, std::optional<HandOver> record) {
  speed = flight::kInSpeed;
  double d = flight::distance(baseX, baseY, fx, fy);
  x = fx;
  y = fy;
  fly(baseX, baseY, flight::inSeconds(d), flight::kInDelay, mg::ease::cubicOut, Lean::In, std::move(record));
  oldX = x;
  rotStrength = d * flight::kLeanPerUnit;
  // Full lean at the entry point before the motion starts.
  rotation = -rotStrength * flight::inTilt(0) * (fx < baseX ? -1 : 1);
  sound(Snd::lb_fly_in, 1, true);
}

// Sets no speed of its own: it glides at the one left by the last goOut() or goIn(), or at
// firstFrame()'s 350. With no record, nothing is handed over at the end.
void BoruzeLevitate::goTo(double tx, double ty) {
  double d = flight::distance(x, y, tx, ty);
  fly(tx, ty, flight::glideSeconds(d, speed), 0, mg::ease::cubicInOut, Lean::Glide, std::nullopt);
  oldX = x;
  rotStrength = flight::kGlideLean;
}

void BoruzeLevitate::onStep(Lean lean) {
  if (!goTween) return;
  double dir = flight::leanDirection(x, oldX);
  double p = goTween->progress();
  switch (lean) {
    case Lean::Out: rot = flight::outTilt(p); break;
    case Lean::In: rot = flight::inTilt(p); break;
    case Lean::Glide: rot = flight::glideTilt(p); break;
  }
  rotation = dir * rot * rotStrength;
  // Kept for the next step, which takes the direction of the lean from the change in x.
  oldX = x;
}

// A new scene goes through layer_main; otherwise the recorded clip jumps to the target frame, and
// nothing happens if the reference yields no clip.
void BoruzeLevitate::onFinish(const std::optional<HandOver>& record) {
  if (!record) return;
  if (record->newScene) {
    if (auto* layer = layerMain()) layer->gotoScene(record->targetFrame, record->toRemove.get());
    else missing("layer_main for the hand-over to \"" + record->targetFrame + "\"");
    return;
  }
  if (auto* clip = record->mcReff.as<mg::Clip>()) clip->gotoAndStop(record->targetFrame);
}

// Without a menu found in firstFrame() the tap does nothing, not even the click effect.
void BoruzeLevitate::lbClick() {
  auto* menu = lb_menu_reff.as<InventoryBar>();
  if (!menu) return;
  menu->lbMenuTogle(true);
  if (auto* layer = layerMain()) layer->clickFx();
}

}  // namespace mossglen
