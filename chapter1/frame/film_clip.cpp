/*
 * Frame scripts and the skip click end the film through one path: goNext goes to
 * LayerMain::gotoScene, which removes this film before it jumps. Cues placed ahead of the
 * registered hand-overs ask the same layer to draw the destination early. An empty goNext turns
 * the exits into a plain stop and the cues into nothing, so it has to be set before they run. The
 * hearts are independent of this: a staggered timeout launches a heart, the end of its flight
 * launches it again, and its looping flag breaks the cycle.
 */
#include "chapter1/frame/film_clip.h"

#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/layer_main.h"
#include "platform/debug_log.h"
#include "platform/library.h"

namespace mossglen {

namespace {
constexpr int kHearts = 30;
constexpr double kHeartGapMs = 50, kFlightSeconds = 1.2;
}  // namespace

void FilmClip::initSkipScene() {
  if (auto* root = ChapterRoot::of(this)) root->touchEnabled(true);
  mg::Node* butt = child("butt_skip_scene");
  if (!butt) {
    mg::debugLog("film " + className + ": no butt_skip_scene to arm");
    return;
  }
  // Set only once the button is found; LayerMain::enterLocation hides the button of a film that
  // leaves this false.
  skipArmed_ = true;
  butt->visible = true;
  listenOn(butt, mg::ev::Click, this, &FilmClip::skipScene);
}

void FilmClip::showSkip(bool on) {
  if (mg::Node* b = child("butt_skip_scene")) b->visible = on;
}

void FilmClip::skipScene() {
  mg::NodePtr keep = weak_from_this().lock();  // the hand-over tears this film down
  mg::debugLog("skip");
  if (!goNext.empty()) {
    mg::debugLog("go next skip");
    handOver();
  }
  stop();
}

void FilmClip::handOver() {
  if (auto* layer = layerMain()) layer->gotoScene(goNext, this);
  else mg::debugLog("film " + className + ": no layer_main to hand over to \"" + goNext + "\"");
}

void FilmClip::exitFrame() {
  mg::NodePtr keep = weak_from_this().lock();  // the hand-over tears this film down
  if (!goNext.empty()) handOver();
  stop();
}

void FilmClip::halfExitFrame() {
  if (goHalf) exitFrame();
}

void FilmClip::handsOverAt(int frame, bool half) {
  handOvers_.emplace_back(frame, half);
  // The cue may fall in an earlier segment of a film that plays in parts: it then finds the
  // film's next hand-over too far and does nothing; entering the segment looks again.
  if (frame - kHandOverLead > 1) script(frame - kHandOverLead, [this] { prepareHandOverIfNear(); });
}

void FilmClip::prepareHandOverIfNear() {
  if (goNext.empty()) return;
  auto* layer = layerMain();
  if (!layer) return;
  const int at = currentFrame();
  // 0 means none found yet. With hand-overs at 100 (half-way) and 240, frame 90 picks 100 when
  // goHalf is true and 240 otherwise.
  int next = 0;
  for (auto [frame, half] : handOvers_)
    if (frame >= at && (!half || goHalf) && (next == 0 || frame < next)) next = frame;
  if (next > 0 && next - at <= kHandOverLead) layer->drawAhead(goNext);
}

mg::Point FilmClip::ladybugAt() const {
  if (mg::Node* lb = child("lb")) return {lb->x, lb->y};
  return {540, 320};
}

void FilmClip::startStars(const StarBurstStyle& style) {
  auto& rt = mg::Runtime::instance();
  auto& lib = mg::Library::instance();
  if (!child("lb")) mg::debugLog("film " + className + ": no lb for the hearts, they start mid-screen");
  for (int i = 0; i < kHearts; ++i) {
    // The heart is centred on its node, so that it grows and turns about its middle; the node is
    // drawn once into a picture and then only moved, scaled, turned and faded.
    auto heart = mg::make<mg::Node>();
    heart->cacheAsBitmap = true;
    auto drawing = lib.createDrawing("heart_ico");
    drawing->x = -drawing->w / 2;
    drawing->y = -drawing->h / 2;
    heart->addChild(drawing);
    // Invisible until its own timeout fires; the last heart, i = 29, waits 1450 ms.
    heart->alpha = 0;
    addChild(heart);
    Star star;
    star.heart = heart.get();
    star.looping = std::make_shared<bool>(true);
    star.style = style;
    stars_.push_back(star);
    // The callbacks keep an index, not a reference, because a later push_back may move the
    // elements of stars_.
    size_t index = stars_.size() - 1;
    stars_[index].timeout = rt.setTimeout(i * kHeartGapMs, handle(), [this, index] { startStar(index, 0); });
  }
}

void FilmClip::startStar(size_t index, double delay) {
  if (index >= stars_.size()) return;
  Star& star = stars_[index];
  mg::Node* heart = star.heart.get();
  if (!heart || !*star.looping) return;
  auto& rt = mg::Runtime::instance();
  // Read again for each flight, so new flights follow a ladybug that has moved.
  mg::Point at = ladybugAt();
  const StarBurstStyle& s = star.style;
  // Maps the random value onto both sides of the ladybug: 0.75 with startSpread 40 gives 0.75 * 80
  // - 40 = 20 units to the right.
  heart->x = at.x + rt.random() * 2 * s.startSpread - s.startSpread;
  heart->y = at.y + rt.random() * 2 * s.startSpread - s.startSpread;
  heart->alpha = 1;
  heart->rotation = 0;
  heart->scaleX = heart->scaleY = 0.01;
  double toX = at.x + rt.random() * 2 * s.endSpread - s.endSpread;
  double toY = at.y + rt.random() * 2 * s.endSpread - s.endSpread;
  double turn = rt.random() * 180 - 90;
  double scale = s.randomEndScale ? 0.3 + rt.random() : 1.2;
  if (star.tween) star.tween->kill();
  // Held weakly so that the callback does not keep the flag alive; it also tests the film's handle
  // before it touches this.
  std::weak_ptr<bool> looping = star.looping;
  mg::WeakHandle self = handle();
  star.tween = rt.tweens().to(heart, kFlightSeconds,
                              {{mg::Prop::X, toX}, {mg::Prop::Y, toY}, {mg::Prop::Alpha, 0},
                               {mg::Prop::Rotation, turn}, {mg::Prop::ScaleX, scale}, {mg::Prop::ScaleY, scale}},
                              {.delay = delay, .ease = mg::ease::linear, .onComplete = [this, self, index, looping] {
                                 auto on = looping.lock();
                                 if (self.alive() && on && *on) startStar(index, 0);
                               }});
}

void FilmClip::endStars() {
  auto& rt = mg::Runtime::instance();
  // Lowering the flag stops hearts in flight from relaunching, and clearing the timeout stops
  // those still waiting. The entries stay, so captured indices keep naming the same heart.
  for (Star& star : stars_) {
    *star.looping = false;
    rt.clearTimeout(star.timeout);
  }
}

}  // namespace mossglen
