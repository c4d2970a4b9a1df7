/*
 * Runs the apple pull by frame cues: flies burst out, a test on each tick looks for one touching
 * the web spider, and two caught flies win the apple. A catch goes into the saved progress, which
 * the other clips here read on their own frames: the web spider picks the place to hang its fly,
 * and the hanging fly decides whether to leave frame 1. The idle flies must be hidden before the
 * hunt starts, and the hunt must end before the room rests again. Clips find one another through
 * the room.
 */
#include "chapter1/basket/obuolys_anim.h"

#include "chapter1/basket/krepsys_inside.h"
#include "chapter1/basket/voras_mc1.h"
#include "chapter1/frame/chapter_bars.h"
#include "chapter1/tools/into_bag.h"
#include "platform/library.h"

namespace mossglen {

namespace {
mg::Clip* clipOf(const mg::Node* owner, const char* name) {
  return owner ? owner->childAs<mg::Clip>(name) : nullptr;
}
// Null when the clip has no room above it or the room has no web spider; the hunt then catches
// nothing.
SpiderMc3* webSpiderOf(const mg::Node* n) {
  auto* room = KrepsysInside::of(n);
  return room ? room->childAs<SpiderMc3>("spider_mc3") : nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// The apple pull.

ObuolysAnim::ObuolysAnim() {
  auto idle = [this] { auto* r = KrepsysInside::of(this); return r ? r->idleFlies() : nullptr; };
  auto roomTo = [this](const char* label) {
    if (auto* r = KrepsysInside::of(this)) r->gotoAndStop(label);
  };
  auto laugh = [this](const char* fly, Attr caught, Snd s) {
    if (progress().done(caught)) return;
    if (auto* m = clipOf(this, fly)) m->gotoAndStop("laugh");
    sound(s, 1, kDup);
  };
  // clang-format off
  cue(1,   [this] { stop(); if (progress().done(Attr::obuolys)) gotoAndStop("obuolys_out"); });
  cue(47,  [this] { pose("r_fly_start"); });
  cue(72,  [this] { sound(Snd::lb_fly_out, 1, kDup); });
  cue(100, [this] { pose("r_fly"); });
  cue(120, [this] { pose("priekis_fly"); });
  // This sound is endless, so both ways out of the film must stop its key: frame 500 after a
  // failed pull, the label "obuolys" after a won one.
  cue(185, [this] { playSound(sounds(), Snd::fly_fly, kEndless, kDup, std::string("fly1fly")); });
  cue(186, [this] { pose("priekis_fly"); });
  cue(245, [this] { playSound(sounds(), Snd::lb_fly_out, 1, kDup, std::string("lb_fly_out_2")); });
  // The idle flies go first, or the room would show them beside this film's own flies.
  cue(251, [this, idle] { if (auto* m = idle()) m->musesHide(); startHunt(); });
  // The two catches may come from different pulls. Example: with fly 3 alone caught, the test
  // fails and the film runs on to 610; if the next pull catches fly 1 before frame 370, the test
  // jumps to "obuolys".
  cue(kWinTest, [this] {
    auto p = progress();
    if (p.done(Attr::muse1_pagauta) && p.done(Attr::muse3_pagauta)) { stopHunt(); gotoAndPlay("obuolys"); }
  });
  cue(390, [this] { sound(Snd::lb_fly_shot, 1, kDup); });
  cue(395, [this] { sound(Snd::apple_put, 1, kDup); });
  cue(412, [this] { stopSound("fly2Nervous"); });
  cue(429, [this] { stopSound("fly3Nervous"); });
  cue(430, [this] { sound(Snd::lb_fly_in, 1, kDup); });
  cue(448, [this] { stopSound("fly1Nervous"); });
  cue(455, [laugh] { laugh("muse1", Attr::muse1_pagauta, Snd::fly_laugh); });
  cue(460, [laugh] { laugh("muse2", Attr::muse2_pagauta, Snd::fly_laugh); });
  cue(463, [laugh] { laugh("muse3", Attr::muse3_pagauta, Snd::fly_laugh2); });
  // Without a win the hunt may still be running here. A catch after frame 370 is saved but comes
  // too late for this film's test, so it counts at frame 370 of the next pull.
  cue(500, [this, idle] { if (auto* m = idle()) m->musesPlay(); stopHunt(); stopSound("fly1fly"); });
  cue(550, [this] { pose("priekis_fly_end"); });
  cue(567, [this] { stopSound(mossglen::name(Snd::lb_fly_in)); });
  cue(610, [this, roomTo] { roomTo("still"); gotoAndStop(1); });
  cue("obuolys", [this] { stopSound("fly1fly"); });
  cue(685, [this] {
    progress().set(Attr::obuolys, 1);
    if (auto* menu = inventory()) menu->addItem("menu_apple");
    else missing("inventory for the apple");
    // Won: the apple the ladybug lifted flies into the bag before her eyes.
    if (mg::Node* apple = child("apple")) {
      flyIntoBag(*apple, "item_apple");
      apple->visible = false;
    }
  });
  cue(694, [this, roomTo] { roomTo("fly_in"); stop(); });
  // clang-format on
}

void ObuolysAnim::startHunt() {
  buzzFreeFlies(*this, 70, 150);
  hunting_ = true;
  listenOn(this, mg::ev::EnterFrame, this, &ObuolysAnim::vorasHunt);
}

void ObuolysAnim::stopHunt() {
  if (!hunting_) return;
  hunting_ = false;
  removeEventListener(mg::ev::EnterFrame, this, &ObuolysAnim::vorasHunt);
  // Drops all EnterFrame records of this clip, whatever their handler: a second listener of that
  // type added here would lose its record too.
  std::erase_if(listenersArr, [](const mg::ListenerRecord& r) { return r.type == mg::ev::EnterFrame; });
}

void ObuolysAnim::vorasHunt() {
  if (!hunting_) return;
  SpiderMc3* web = webSpiderOf(this);
  mg::Node* body = web ? web->body() : nullptr;
  if (!body) return;
  auto p = progress();
  // Fly 3 is tested first, then fly 1 on the same tick: both can be caught together.
  struct Hunted { const char* fly; Attr caught; const char* nervous; };
  bool caughtOne = false;
  for (const Hunted& h : {Hunted{"muse3", Attr::muse3_pagauta, "fly3Nervous"},
                          Hunted{"muse1", Attr::muse1_pagauta, "fly1Nervous"}}) {
    mg::Node* fly = child(h.fly);
    if (p.done(h.caught) || !fly || !fly->visible || !fly->hitTestObject(*body)) continue;
    p.set(h.caught, 1);
    fly->visible = false;
    web->holdFly(true);
    stopSound(h.nervous);
    sound(Snd::spider_catch);
    caughtOne = true;
  }
  // The hunt ends after the loop, not inside it, so that fly 1 is still tested on the tick that
  // caught fly 3. One hunt thus has at most one tick with catches.
  if (caughtOne) stopHunt();
}

// ---------------------------------------------------------------------------------------------
// The web spider.

SpiderMc3::SpiderMc3() {
  auto legsStep = [this] {
    auto* pose = clipOf(this, "spider");
    auto* legs = clipOf(pose, "kojos");
    for (const char* l : {"kl3", "kr3"})
      if (auto* leg = clipOf(legs, l)) leg->play();
  };
  auto startHanging = [this](const char* clip) {
    auto* room = KrepsysInside::of(this);
    if (auto* c = room ? room->part(clip) : nullptr) c->gotoAndPlay(2);
    holdFly(false);
  };
  // True while the hanging clip still rests on frame 1, that is, before startHanging has sent it
  // on to frame 2.
  auto hangs = [this](const char* clip) {
    auto* room = KrepsysInside::of(this);
    auto* c = room ? room->part(clip) : nullptr;
    return c && c->currentFrame() == 1;
  };
  auto pose = [this](const char* label) { spiderPoseOf(this, label); };
  // clang-format off
  cue(1,   [this] {
    // Until spider_scene2 is saved the clip waits here; the ground spider's frame 1400 then calls
    // play() on it.
    stop();
    auto p = progress();
    if (p.done(Attr::muse1_pagauta) && p.done(Attr::muse3_pagauta)) gotoAndStop("end");
    else if (p.done(Attr::spider_scene2)) play();
  });
  // A patrol begins here, and this is the one place that clears muse_pagauta.
  cue(2,   [this, pose] { pose("go_r"); muse_pagauta = false; sound(Snd::spider_run, kEndless); });
  cue(36,  [this, pose] { pose("still"); stopSound(mossglen::name(Snd::spider_run)); });
  cue(70,  [this, pose] { pose("go_r"); sound(Snd::spider_run, kEndless); });
  cue(80,  [pose] { pose("go_l"); });
  cue(95,  [pose] { pose("go_r"); });
  cue(105, [this, pose] { pose("jump_up"); stopSound(mossglen::name(Snd::spider_run)); });
  cue(125, [this] { sound(Snd::spider_jump_up); });
  cue(130, [pose] { pose("hang"); });
  // A fly caught earlier in this patrol has to be shown again once the pose has been set.
  cue(141, [this, pose] { pose("hang"); if (muse_pagauta) holdFly(true); });
  for (int f : {319, 345, 370, 395}) cue(f, legsStep);
  for (int f : {330, 355, 380, 405}) cue(f, [this] { sound(Snd::spider_climb); });
  // Example: fly 3 is caught and fly 1 is free. The first test fails, muse_pagauta2 rests on frame
  // 1, so it starts and the spider lets go; at 565 the missing fly 1 sends the patrol back to
  // frame 2. On the next pass muse_pagauta2 has left frame 1, so the last branch turns back
  // already here.
  cue(490, [this, hangs, startHanging] {
    auto p = progress();
    if (p.done(Attr::muse1_pagauta) && hangs("muse_pagauta1")) startHanging("muse_pagauta1");
    else if (p.done(Attr::muse3_pagauta) && hangs("muse_pagauta2")) startHanging("muse_pagauta2");
    else gotoAndPlay(2);
  });
  cue(565, [this] {
    auto p = progress();
    if (!p.done(Attr::muse1_pagauta) || !p.done(Attr::muse3_pagauta)) gotoAndPlay(2);
  });
  cue(566, [this, pose] { pose("hang"); sound(Snd::spider_put_fly); });
  cue(620, [pose] { pose("jump_down"); });
  cue(630, [this] { sound(Snd::spider_jump_down); });
  cue(645, [this, pose] { pose("still"); stop(); });
  // clang-format on
}

mg::Node* SpiderMc3::body() const {
  auto* pose = clipOf(this, "spider");
  return pose ? pose->child("kunas") : nullptr;
}

// Letting go changes just the picture: the held clip returns to frame 1, while muse_pagauta stays
// true until the next patrol.
void SpiderMc3::holdFly(bool holding) {
  muse_pagauta = holding ? true : muse_pagauta;
  if (auto* held = clipOf(clipOf(this, "spider"), "muse")) held->gotoAndStop(holding ? 2 : 1);
}

// ---------------------------------------------------------------------------------------------
// A fly hanging in the web (`muse_pagauta1`, `muse_pagauta2`): quiet, and now and then it
// struggles.

namespace {
// One class serves both places in the web, and the instance name picks the saved catch:
// muse_pagauta1 stands for fly 1, muse_pagauta2 for fly 3.
class MuseKaboC : public ChapterClip {
 public:
  static constexpr const char* kClassName = "muse_kabo_c";
  MuseKaboC() {
    // clang-format off
    cue(1,   [this] {
      stop();
      auto p = progress();
      if ((name == "muse_pagauta1" && p.done(Attr::muse1_pagauta)) ||
          (name == "muse_pagauta2" && p.done(Attr::muse3_pagauta)))
        gotoAndPlay("loop");
    });
    cue(2,   [this] { flyPose("stop"); sound(Snd::spider_put_fly); });
    cue(40,  [this] { flyPose("stop"); });
    // With a random number from 0 to 1, about one pass in five goes on to the struggle at frame
    // 80; the others return to the quiet loop.
    cue(79,  [this] { if (mg::Runtime::instance().random() > 0.2) gotoAndPlay("loop"); });
    cue(80,  [this] { flyPose("fly"); playSound(sounds(), Snd::fly_nervous, kEndless, kDup, struggleKey()); });
    cue(100, [this] { flyPose("stop"); stopSound(struggleKey()); });
    cue(190, [this] { gotoAndPlay("loop"); });
    // clang-format on
  }

 private:
  // The clip's name makes the key differ for each hanging fly, as in "fly1Nervousmuse_pagauta1",
  // so the two can struggle at the same time.
  std::string struggleKey() const { return "fly1Nervous" + name; }
  void flyPose(const char* label) {
    if (auto* m = clipOf(clipOf(this, "kabo"), "muse")) m->gotoAndStop(label);
  }
};
}  // namespace

void registerObuolysAnim() {
  auto& lib = mg::Library::instance();
  lib.registerClass<ObuolysAnim>(ObuolysAnim::kClassName);
  lib.registerClass<SpiderMc3>(SpiderMc3::kClassName);
  lib.registerClass<MuseKaboC>(MuseKaboC::kClassName);
}

}  // namespace mossglen
