/*
 * Runs a film from cues set in the constructor, each tied to a frame or a label. The playhead
 * halts at frames 1, 54 and 124 until a click on `b1` restarts it, and at 358 until the arrow
 * does. Rest cues open touch and arm listeners; the cue after a poke shuts touch, and the click
 * handler drops its own listener. The last cue asks the main layer for the scene "still2".
 */
#include "chapter1/opening/k1.h"

#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/chapter_sounds.h"
#include "chapter1/tools/arrow_butt.h"
#include "chapter1/tools/boruze_levitate.h"
#include "platform/debug_log.h"

namespace mossglen {


K1::K1() {
  // Each rest (1, 54, 124) opens touch and arms the poke; each poke (2, 55, 125) closes touch,
  // so a tap while she stirs reaches nothing.
  cue(1,    [this] { stop(); touch(true); noInputOfTheirOwn(); pose("galas_lie"); armPoke(); sound(Snd::snoring_003, kEndless); });
  cue(2,    [this] { touch(false); zzz(2); sound(Snd::stretch_piene_001_1, 1, kDup); });
  cue(20,   [this] { stopSound(Snd::snoring_003); });
  cue(38,   [this] { pose("galas_lie1"); });
  cue(54,   [this] { stop(); touch(true); armPoke(); zzz(1); sound(Snd::snoring_003, kEndless); });
  cue(55,   [this] { touch(false); zzz(2); sound(Snd::stretch_piene_001_1, 1, kDup); });
  cue(75,   [this] { stopSound(Snd::snoring_003); });
  cue(124,  [this] { stop(); touch(true); armPoke(); zzz(1); sound(Snd::snoring_003, kEndless); });
  cue(125,  [this] { touch(false); zzz(2); sound(Snd::stretch_piene_002_1); });
  cue(176,  [this] { stopSound(Snd::snoring_003); });
  cue(205,  [this] { pose("galas_lift"); sound(Snd::move_fast_005, 1, kDup); });
  cue(225,  [this] { pose("r_stop"); sound(Snd::move_fast_005, 1, kDup); });
  // Each endless sound has its own stop cue further on: this one ends at 242, the next run at 281,
  // the flying loop of 643 at 758. Move start and stop together, or the sound outlasts its
  // movement.
  cue(229,  [this] { pose("r_go"); sound(Snd::ladybird_run_005, kEndless); });
  cue(242,  [this] { pose("r_stop"); stopSound(Snd::ladybird_run_005); });
  cue(264,  [this] { sound(Snd::move_fast_005, 1, kDup); });
  cue(268,  [this] { pose("r_go"); sound(Snd::ladybird_run_005, kEndless); });
  cue(281,  [this] { pose("r_stop"); stopSound(Snd::ladybird_run_005); });
  cue(335,  [this] { pose("priekis_stop"); });
  cue(336,  [this] { sound(Snd::move_fast_005, 1, kDup); });
  cue(358,  [this] { stop(); touch(true); armArrow(); armLadybug(true); });
  // The arrow's jump leaves the film stopped on this label, so the cue has to call play() itself.
  cue("to_r", [this] { armLadybug(false); touch(false); play(); });
  cue(360,  [this] { pose("priekis_fly_start"); });
  cue(361,  [this] { sound(Snd::lb_start_and_lift_002); });
  cue(371,  [this] { sound(Snd::move_fast_005); });
  cue(643,  [this] { lb2Flies(); sound(Snd::lb_fly_loop, kEndless); });
  cue(757,  [this] { sound(Snd::rikosetas_005); });
  cue(758,  [this] { stopSound(Snd::lb_fly_loop); });
  cue(825,  [this] { gotoAndPlay("kk4"); });
  cue(940,  [this] { lb2Pose("priekis_fly"); });
  cue(1081, [this] { sound(Snd::lb_fly_by, 1, kDup); });
  cue(1130, [this] { stop(); if (auto* layer = layerMain()) layer->gotoScene("still2", this); });
  // Frame and scene name must stay the same as in the cue above.
  handsOverTo(1130, "still2");
}

// `mouseChildren` stays untouched here: `b1`, `lb_butt` and `arr_r` are children of the film and
// must still get their clicks.
void K1::noInputOfTheirOwn() {
  // The film and the dandelion take no taps themselves; their buttons do.
  mouseEnabled = false;
  if (mg::Node* piene = child("piene")) piene->mouseEnabled = false;
}

void K1::armPoke() {
  if (mg::Node* b1 = child("b1")) listenOn(b1, mg::ev::Click, this, &K1::b1click);
  else missing("b1");
}

// Dropping the listener first makes one rest worth one poke. A click at frame 1 plays on through 2
// and 20 to 54, where the cue stops the film and arms `b1` again.
void K1::b1click() {
  if (mg::Node* b1 = child("b1")) b1->removeEventListener(mg::ev::Click, this, &K1::b1click);
  play();
  if (auto* layer = layerMain()) layer->clickFx();
}

void K1::heardWhileBusy(mg::Point stage) {
  // The gate is shut while she sleeps only as a poke plays out (the rests open it), and the poke
  // area is there only while she sleeps: inside it, this is a tap on the stirring ladybug.
  mg::Node* b1 = child("b1");
  if (!b1 || !b1->bounds().contains(stage)) return;
  if (auto* layer = layerMain()) layer->clickFx();
  // Only the sign restarts; the film's playhead is left alone, so this tap does not count as a
  // poke.
  if (auto* sign = childAs<mg::Clip>("stir_sign")) sign->gotoAndPlay(2);
  mg::debugLog("k1: still stirring");
}

void K1::zzz(int frame) {
  if (auto* marks = childAs<mg::Clip>("lb_zzz")) marks->gotoAndStop(frame);
}

// The film passes itself as target because "to_r" is its own label; without a target the arrow
// would move the main layer.
void K1::armArrow() {
  if (auto* arrow = childAs<ArrowButt>("arr_r")) arrow->init("to_r", this);
  else missing("arr_r");
}

void K1::armLadybug(bool on) {
  mg::Node* butt = child("lb_butt");
  if (!butt) return missing("lb_butt");
  if (on) listenOn(butt, mg::ev::Click, this, &K1::btn1Click);
  else butt->removeEventListener(mg::ev::Click, this, &K1::btn1Click);
}

// The listener stays on, so each further tap restarts the help from "go" until "to_r" disarms it.
void K1::btn1Click() {
  if (auto* help = childAs<mg::Clip>("help_mc")) help->gotoAndPlay("go");
  if (auto* layer = layerMain()) layer->clickFx();
  sound(Snd::lb_click, 1, kDup);
}

void K1::lb2Pose(const std::string& label) {
  auto* lb2 = childAs<BoruzeLevitate>("lb2");
  if (!lb2) return missing("lb2");
  if (auto* poses = lb2->lb()) poses->gotoAndStop(label);
}

// A missing `lb2` is already reported by the pose call, so the second lookup stays silent.
void K1::lb2Flies() {
  lb2Pose("priekis_fly");
  if (auto* lb2 = childAs<BoruzeLevitate>("lb2")) lb2->levitate();
}

}  // namespace mossglen
