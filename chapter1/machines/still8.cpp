/*
 * Runs the karate beetle's location as a handover between a resting scene and film clips. At rest,
 * `onStill` reads the saved progress and arms the taps that fit it. A tap lets the flies and the
 * avatar settle, then after one shared delay starts a film at a label and sends the location to
 * "hide". The film poses and sounds by frame number, saves what was won and moves the location on,
 * so the next rest sees the new progress. The beetle keeps its own cycle, which the first fly's
 * film checks to see whether a fight breaks out.
 */
#include "chapter1/machines/still8.h"

#include "chapter1/frame/layer_main.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/into_bag.h"
#include "chapter1/frame/chapter_bars.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace mossglen {

namespace {
// clang-format off
const LocationPlan kPlan{
  .name = "still8",
  .restPose = "priekis_fly",
  .exits = {
    // frame   pose     next
    {"to_r",   "r_fly", "still6_from_l"},
    {"to_l",   "l_fly", "still9_from_r"},
  },
  .entries = {
    {"from_r", "l_fly"},
    {"from_l", "r_fly"},
  },
  .items = {},
};
// clang-format on

Still8* location(const mg::Node* n) {
  // The climb starts at the parent, so a clip at any depth below the location finds it; a null
  // node or one outside the location gives null.
  for (const mg::Node* p = n ? n->parent() : nullptr; p; p = p->parent())
    if (auto* loc = dynamic_cast<const Still8*>(p)) return const_cast<Still8*>(loc);
  return nullptr;
}

mg::Clip* sibling(const mg::Node* n, const char* name) {
  auto* loc = location(n);
  return loc ? loc->childAs<mg::Clip>(name) : nullptr;
}

void noTaps(mg::Node* n) {
  n->mouseEnabled = false;
  n->mouseChildren = false;
}

// The two key flies: a hover loop; they settle where the films take them over, hide and start again.
class Still8Muses : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still8_muses";
  Still8Muses() {
    cue(1,   [this] { musesHide(); musesPlay(); });
    cue(300, [this] { gotoAndPlay(1); });
  }
  // Stops the loop and eases both flies to the films' starting places.
  void goToStart(double seconds = 1) {
    // Stopped first, or the loop could reach frame 300 and start over while the flies are still
    // being eased.
    stop();
    auto& tw = mg::Runtime::instance().tweens();
    if (auto* m = child("muse1"))
      tw.to(m, seconds, {{mg::Prop::X, 36.9}, {mg::Prop::Y, 23.75}, {mg::Prop::Rotation, 0}}, {.ease = mg::ease::backOut});
    if (auto* m = child("muse2"))
      tw.to(m, seconds, {{mg::Prop::X, 553.95}, {mg::Prop::Y, 74}, {mg::Prop::Rotation, 180}}, {.ease = mg::ease::backOut});
  }
  void musesHide() { gotoAndStop("hide"); }
  void musesPlay() { gotoAndPlay(1); }
};

Still8Muses* muses(const mg::Node* n) { return dynamic_cast<Still8Muses*>(sibling(n, "muses")); }

// A fly's wings buzz on frames 1-9 round and round.
class Still8Muse : public mg::Clip {
 public:
  static constexpr const char* kClassName = "still8_muse";
  Still8Muse() {
    script(9, [this] { gotoAndPlay(1); });
  }
};

void flyLaughs(mg::Node* film, const char* fly) {
  if (auto* m = film->childAs<mg::Clip>(fly)) m->gotoAndPlay("laugh");
}

// The ladybug goes for the key: chased back by the flies ("go1"), or takes it ("go2").
class Still8Muses2 : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still8_muses2";
  // Two films share this timeline: the chase ends at frame 220 and the taking of the key at 320.
  // Frame 1 is the parking place between takes, and the jump back to it at 220 keeps the chase
  // from running on into the second film.
  Still8Muses2() {
    cue(1,   [this] { stop(); noTaps(this); });
    cue(2,   [this] { pose("priekis_fly"); sound(Snd::lb_fly_out, 1, kDup); });
    // Each buzz keeps its own key, so frame 90 can silence the first fly while the second buzzes
    // on until frame 93. An empty key means that no sound was started, and the stop is skipped.
    cue(18,  [this] { buzz1_ = playSound(sounds(), Snd::fly_nervous, 0, kDup, "muse1").value_or(""); });
    cue(69,  [this] { buzz2_ = playSound(sounds(), Snd::fly_nervous, 0, kDup, "muse2").value_or(""); });
    cue(90,  [this] { if (!buzz1_.empty()) stopSound(buzz1_); });
    cue(93,  [this] { if (!buzz2_.empty()) stopSound(buzz2_); });
    cue(170, [this] { flyLaughs(this, "muse1"); sound(Snd::fly_laugh, 1, kDup); });
    cue(173, [this] { flyLaughs(this, "muse2"); sound(Snd::fly_laugh2, 1, kDup); });
    cue(220, [this] {
      if (auto* m = muses(this)) m->musesPlay();
      if (auto* loc = location(this)) loc->gotoAndStop(1);
      gotoAndStop(1);
    });
    cue(250, [this] { pose("priekis_fly"); flyOut_ = sound(Snd::lb_fly_out, 1, kDup).value_or(""); });
    // Picked up, the key flies into the bag, where it will be from frame 320 on.
    cue(300, [this] {
      if (mg::Node* key = child("key")) {
        flyIntoBag(*key, "item_key");
        // The film's own key vanishes here, or it would stay in view for the frames left until
        // 320.
        key->visible = false;
      }
    });
    cue(319, [this] { if (!flyOut_.empty()) stopSound(flyOut_); });
    cue(320, [this] {
      stop();
      // The key is saved before the location moves on: a jump first could lose it.
      if (auto* menu = inventory()) menu->addItem("menu_key");
      // `still8_raktas` is the flag `onStill` reads to tell that the key is taken. `found_key`
      // cannot serve for that, since a tap on the guarded key sets it too.
      progress().set(Attr::still8_raktas, 1);
      progress().set(Attr::found_key, 1);
      if (auto* loc = location(this)) loc->gotoAndStop("from_r");
    });
  }

 private:
  std::string buzz1_, buzz2_, flyOut_;
};

// The ladybug goes at a fly: the first one may bring on the karate beetle's fight.
class Still8Muses3 : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still8_muses3";
  bool fight = false;  // the karate beetle took up the fight in this take
  Still8Muses3() {
    cue(1,   [this] { stop(); noTaps(this); });
    cue(2,   [this] { pose("priekis_fly"); stopSound(Snd::fly_nervous); sound(Snd::lb_fly_out, 1, kDup); });
    cue(10,  [this] {
      // The clip is used for take after take, so the last result is cleared first; a stale true
      // would send frame 20 to "fly_out" with no beetle fighting.
      fight = false;
      auto* beetle = dynamic_cast<KarateBugMc*>(sibling(this, "karate_bug_mc"));
      mg::Clip* bug = beetle ? beetle->bug() : nullptr;
      // Both bounds are exclusive: with 25 and 420 the beetle joins in on frames 26 to 419. Asleep
      // on frame 1, or already leaving at 420, it is passed over.
      if (bug && bug->currentFrame() > KarateBugJumpin::kAwakeAfter && bug->currentFrame() < KarateBugJumpin::kLeavesAt) {
        bug->gotoAndPlay("fight");
        fight = true;
      }
    });
    cue(13,  [this] { sound(Snd::fly_nervous, 0); });
    // Only a fight leaves the film here; otherwise it runs on to frame 100, where the flies' loop
    // and the location's rest are restored.
    cue(20,  [this] { if (fight) gotoAndPlay("fly_out"); });
    cue(34,  [this] { stopSound(Snd::fly_nervous); });
    cue(100, [this] { backToRest(); });
    cue(150, [this] { pose("priekis_fly"); sound(Snd::fly_karate_out); stopSound(Snd::fly_nervous); });
    cue(171, [this] {
      // Saved before frame 205 sends the location back to rest, so that `onStill` finds the flies
      // gone and does not arm them again.
      progress().set(Attr::still8_muses_out, 1);
      // The flies are gone for good, and so is their buzz.
      stopSound(Snd::fly_fly_2);
    });
    // Unlike `backToRest`, this ending does not restart the flies' loop, as they have been driven
    // out.
    cue(205, [this] {
      if (auto* loc = location(this)) loc->gotoAndStop(1);
      gotoAndStop(1);
    });
    cue(230, [this] { pose("r_fly"); stopSound(Snd::fly_nervous); sound(Snd::lb_fly_out, 1, kDup); });
    cue(245, [this] { sound(Snd::fly_nervous, 0); });
    cue(265, [this] { stopSound(Snd::fly_nervous); });
    cue(286, [this] { sound(Snd::fly_nervous, 0); });
    cue(305, [this] { stopSound(Snd::fly_nervous); });
    cue(337, [this] { pose("l_fly"); sound(Snd::fly_nervous, 0); sound(Snd::lb_fly_out, 1, kDup); });
    cue(371, [this] { stopSound(Snd::fly_nervous); });
    cue(410, [this] {
      if (auto* m = muses(this)) m->musesPlay();
      if (auto* loc = location(this)) loc->gotoAndStop("from_l");
      gotoAndStop(1);
    });
  }

 private:
  void backToRest() {
    if (auto* m = muses(this)) m->musesPlay();
    if (auto* loc = location(this)) loc->gotoAndStop(1);
    gotoAndStop(1);
  }
};

// The beetle's figure: one stopped frame per pose; on its first frame a leg twitches.
class KarateBug : public mg::Clip {
 public:
  static constexpr const char* kClassName = "karate_bug";
  KarateBug() {
    script(1, [this] {
      stop();
      if (auto* leg = childAs<mg::Clip>("leg1_l")) leg->gotoAndPlay("s2");
    });
  }
};

// The sleep marks show on each round only while the beetle sleeps.
class Still8SleepAnim : public mg::Clip {
 public:
  static constexpr const char* kClassName = "still8_sleep_anim";
  Still8SleepAnim() {
    script(1, [this] {
      noTaps(this);
      // The test runs on frame 1 alone, so marks already showing when the beetle wakes last until
      // the round starts again. Without a beetle they stay hidden.
      auto* beetle = parent() ? parent()->childAs<mg::Clip>("karate_bug_mc") : nullptr;
      visible = beetle && beetle->currentFrame() == 1;
    });
  }
};
}  // namespace

// The outer clip only switches state: "sleep" rewinds the inner act to its first frame, "come"
// lets it play. The act itself ends the waking by sending this clip back to "sleep".
KarateBugMc::KarateBugMc() {
  cue("sleep", [this] {
    stop();
    if (auto* b = bug()) b->gotoAndStop(1);
    sound(Snd::snoring_003, 0);
  });
  cue("come", [this] {
    stop();
    if (auto* b = bug()) b->play();
    stopSound(Snd::snoring_003);
  });
}

KarateBugJumpin::KarateBugJumpin() {
  cue(1,   [this] { noTaps(this); });
  cue(2,   [this] { kbPose("jump"); sound(Snd::karate_bug, 0); sound(Snd::spider_jump_up, 1, kDup); });
  cue(10,  [this] { sound(Snd::spider_jump_up, 1, kDup); });
  cue(20,  [this] { sound(Snd::spider_jump_up, 1, kDup); });
  cue(30,  [this] { kbPose("still"); });
  cue(37,  [this] { kbPose("p1"); });
  cue(44,  [this] { kbPose("p2"); });
  cue(51,  [this] { kbPose("still"); });
  cue(59,  [this] { kbPose("p1"); });
  cue(67,  [this] { kbPose("still"); });
  cue(74,  [this] { kbPose("p1"); });
  cue(80,  [this] { kbPose("p3"); });
  cue(105, [this] { kbPose("still"); });
  // This frame must agree with `kLeavesAt`, by which the flies' film judges that the beetle no
  // longer takes up a fight.
  cue(420, [this] { kbPose("jump"); });
  cue(425, [this] { sound(Snd::karate_bug_jump, 1, kDup); });
  cue(430, [this] { kbPose("still"); });
  cue(440, [this] { stopSound(Snd::karate_bug); });
  // The parent's "sleep" cue puts this clip back on frame 1, which keeps the act from running on
  // into the fight at frame 505.
  cue(504, [this] { if (auto* mc = dynamic_cast<mg::Clip*>(parent())) mc->gotoAndStop("sleep"); });
  cue(505, [this] { kbPose("jump"); sound(Snd::karate_bug_fight, 1, kDup); });
  cue(513, [this] { kbPose("p3"); });
  // After the leap the standing stretch begins anew, so the beetle stays awake for its whole
  // length again before leaving at 420.
  cue(530, [this] { gotoAndPlay("stand"); });
}

void KarateBugJumpin::kbPose(const char* label) {
  if (auto* kb = childAs<mg::Clip>("kb")) kb->gotoAndStop(label);
  else missing("kb");
}

Still8::Still8() : Location(kPlan) {}

// Progress gives three cases: the flies on guard, with the key and both flies armed; the flies
// gone but the key still there, with the key alone armed; and both gone, with nothing armed.
void Still8::onStill() {
  // The handlers of the last rest go first: a key tap must run one handler, never two.
  releaseListeners();
  mg::Node* key = child("raktas_butt");
  auto* flies = childAs<Still8Muses>("muses");
  if (!progress().done(Attr::still8_muses_out)) {
    armClick(key, this, &Still8::raktas_buttClick);
    for (const char* name : {"muse1", "muse2"}) {
      mg::Node* fly = flies ? flies->child(name) : nullptr;
      if (!fly) {
        missing(std::string("muses/") + name);
        continue;
      }
      if (auto* b = fly->childAs<mg::Clip>("muse_butt")) b->gotoAndStop(2);
      // The name is compared as a `std::string` because comparing two `const char*` values would
      // compare addresses, not text.
      armClick(fly, this, name == std::string("muse1") ? &Still8::muse1Click : &Still8::muse2Click);
    }
    sound(Snd::fly_fly_2, 0);
  } else {
    stopSound(Snd::fly_fly_2);
    for (const char* name : {"muses3", "muses"})
      if (auto* n = child(name)) n->visible = false;
    // `muses2` stays visible while the key is still to be fetched, since its "go2" film shows the
    // fetching.
    if (!progress().done(Attr::still8_raktas)) {
      armClick(key, this, &Still8::raktas_buttClick2);
    } else if (auto* n = child("muses2")) {
      n->visible = false;
      if (key) key->visible = false;
    }
  }
}

// Tapping the guarded key counts as finding it, though the "go1" film brings nothing into the
// inventory. The one-second easing of flies and avatar matches the 1000 ms timers, so the resting
// flies hide just as the film takes over from their places.
void Still8::raktas_buttClick() {
  progress().set(Attr::found_key, 1);
  if (auto* m = childAs<Still8Muses>("muses")) m->goToStart(1);
  if (auto* lb = avatar()) lb->stopLevitate(1);
  auto* flies = childAs<mg::Clip>("muses");
  // The flies are held by a `NodeRef` and checked again when the timer fires, because a plain
  // pointer could dangle if the clip were torn down during the wait.
  later(1000, [flies = mg::NodeRef(flies)] {
    if (auto* m = dynamic_cast<mg::Clip*>(flies.get())) m->gotoAndStop("hide");
  });
  gotoPlayLater(1000, childAs<mg::Clip>("muses2"), "go1");
  gotoStopLater(1000, this, "hide");
  if (auto* layer = layerMain()) layer->clickFx();
  touch(false);
}

// With no flies left to ease, only the avatar has to settle, so half a second is enough before
// "go2" starts.
void Still8::raktas_buttClick2() {
  if (auto* lb = avatar()) lb->stopLevitate(0.5);
  gotoPlayLater(500, childAs<mg::Clip>("muses2"), "go2");
  gotoStopLater(500, this, "hide");
  if (auto* layer = layerMain()) layer->clickFx();
  touch(false);
}

void Still8::muse1Click() { museClick("go1"); }
void Still8::muse2Click() { museClick("go2"); }

// Serves both flies, which differ only in the label where `muses3` starts. The 0.5 s easing and
// the 500 ms timers must be changed together, or the film would cut in on flies still moving or
// leave them waiting.
void Still8::museClick(const char* filmStart) {
  if (auto* m = childAs<Still8Muses>("muses")) m->goToStart(0.5);
  if (auto* lb = avatar()) lb->stopLevitate(0.5);
  auto* flies = childAs<mg::Clip>("muses");
  later(500, [flies = mg::NodeRef(flies)] {
    if (auto* m = dynamic_cast<mg::Clip*>(flies.get())) m->gotoAndStop("hide");
  });
  gotoPlayLater(500, childAs<mg::Clip>("muses3"), filmStart);
  gotoStopLater(500, this, "hide");
  if (auto* layer = layerMain()) layer->clickFx();
  touch(false);
  // The buzz covers the wait before the film; the cues at frames 2 and 230 of `muses3` silence it
  // as the two takes open.
  sound(Snd::fly_nervous, 0);
}

// The clips in the unnamed namespace cannot be named from other sources, so this registration is
// what makes them available to the library by class name.
void registerStill8() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Still8>(Still8::kClassName);
  lib.registerClass<Still8Muses>(Still8Muses::kClassName);
  lib.registerClass<Still8Muse>(Still8Muse::kClassName);
  lib.registerClass<Still8Muses2>(Still8Muses2::kClassName);
  lib.registerClass<Still8Muses3>(Still8Muses3::kClassName);
  lib.registerClass<KarateBugMc>(KarateBugMc::kClassName);
  lib.registerClass<KarateBugJumpin>(KarateBugJumpin::kClassName);
  lib.registerClass<KarateBug>(KarateBug::kClassName);
  lib.registerClass<Still8SleepAnim>(Still8SleepAnim::kClassName);
}

}  // namespace mossglen
