/*
 * Scripts the ground spider as one long clip of scenes, the two ladybug films that play against
 * it, and the leg and eye clips of its body. The saved progress picks where the spider rests when
 * it comes to frame 1. The fly film reads the spider's current frame and, inside a given range,
 * sends it to "catch"; afterwards it rolls the fly in a loop. The scare film breaks that loop and
 * sends it to "spider_fly", whose last cue wakes the web spider. The films and the spider run on
 * their own playheads and meet through the room.
 */
#include "chapter1/basket/voras_mc1.h"

#include <cmath>

#include "chapter1/basket/krepsys_inside.h"
#include "platform/library.h"

namespace mossglen {

namespace {
mg::Clip* clipOf(const mg::Node* owner, const char* name) {
  return owner ? owner->childAs<mg::Clip>(name) : nullptr;
}
// Without a label the clip stops on the frame it has reached; with one it jumps there first. A
// missing clip is ignored.
void stopAt(const mg::Node* owner, const char* name, const char* label = nullptr) {
  if (auto* c = clipOf(owner, name)) {
    if (label) c->gotoAndStop(label);
    else c->stop();
  }
}
void playAt(const mg::Node* owner, const char* name, const char* label) {
  if (auto* c = clipOf(owner, name)) c->gotoAndPlay(label);
}
// Names of the left and right leg clips, used where all eight must stop at once.
const char* const kLegs[] = {"kl1", "kl2", "kl3", "kl4", "kr1", "kr2", "kr3", "kr4"};
}  // namespace

// Shared by the ground spider, the scare film and the web spider, which all keep their pose clip
// under the name "spider".
void spiderPoseOf(mg::Node* owner, const char* label) {
  if (auto* s = clipOf(owner, "spider")) s->gotoAndStop(label);
}

// ---------------------------------------------------------------------------------------------
// The ground spider.

VorasMc1::VorasMc1() {
  // The later scene is tested first, because muse2_pagauta stays saved after the climb and would
  // otherwise send the spider back to rolling its fly. With neither mark the clip waits on frame
  // 1.
  cue(1, [this] {
    stop();
    auto p = progress();
    if (p.done(Attr::spider_scene2)) gotoAndStop("spider_scene2");
    else if (p.done(Attr::muse2_pagauta)) gotoAndPlay("muse_loop");
  });
  auto room = [this] { return KrepsysInside::of(this); };
  // The room rests again while this clip plays on, so the player can start a film during the
  // spider's last frames. That overlap is what makes the catch possible.
  auto roomStill = [room] {
    if (auto* r = room()) r->gotoAndStop("still");
  };
  // clang-format off
  // The first scene: the ladybug walks up and flies over the spider, which jumps, runs to a new
  // place and rears up; the room rests again while the spider lingers.
  cue(2,    [this] { pose("r_go"); sound(Snd::ladybird_run_005, kEndless); });
  // The run sounds are endless, so each start in these scenes needs a later stop by the sound's
  // name.
  cue(35,   [this] { stopSound(mossglen::name(Snd::ladybird_run_005)); });
  cue(36,   [this] { pose("r_fly_start"); });
  cue(60,   [this] { sound(Snd::lb_fly_out, 1, kDup); });
  cue(90,   [this] { spiderPose("jump_up"); });
  cue(106,  [this] { sound(Snd::spider_jump_up); });
  cue(113,  [this] { spiderPose("jump_down"); });
  cue(122,  [this] { sound(Snd::spider_jump_down); });
  cue(131,  [this] { spiderPose("go_l"); sound(Snd::spider_run, kEndless); });
  cue(135,  [this] { pose("priekis_fly"); });
  cue(145,  [this] { spiderPose("scary"); stopSound(mossglen::name(Snd::spider_run)); sound(Snd::spider_scary); });
  cue(185,  [this] { spiderPose("still"); });
  cue(215,  [this] { pose("priekis_fly_end"); });
  cue(274,  roomStill);
  // The counter must be zero before the loop, or a second showing of this scene would linger for
  // fewer passes.
  cue(275,  [this] { st2 = 0; });
  // The pose depends on st2, so it is chosen anew at each pass; the counter has already been
  // raised by then.
  cue(kLoopStart, [this] { spiderPose(catchWaits(st2) ? "wait" : "still"); });
  // st2 counts the jumps back, so the section plays once more than kLoopPasses. With a limit of 2,
  // for example, st2 goes 0, 1, 2 and the third pass runs on to frame 291.
  cue(kLoopEnd, [this] {
    if (st2 < kLoopPasses) { ++st2; gotoAndPlay("still2"); }
  });
  cue(291,  [this] { spiderPose("go_r"); sound(Snd::spider_run, kEndless); });
  cue(326,  [this] { spiderPose("jump_up"); stopSound(mossglen::name(Snd::spider_run)); });
  cue(345,  [this] { sound(Snd::spider_jump_up); });
  cue(351,  [this] { spiderPose("jump_down"); });
  cue(355,  [this] { sound(Snd::spider_jump_down); });
  // Going back to frame 1 runs its script again, which chooses the resting place from the
  // progress.
  cue(379,  [this] { gotoAndStop(1); });

  // The second scene: another approach that changes nothing.
  cue(440,  [this] { pose("r_fly_start"); });
  cue(466,  [this] { sound(Snd::lb_fly_out, 1, kDup); });
  cue(480,  [this] { pose("r_fly"); });
  cue(530,  [this] { spiderPose("jump_up"); });
  cue(551,  [this] { sound(Snd::spider_jump_up); });
  cue(558,  [this] { spiderPose("jump_down"); });
  cue(566,  [this] { sound(Snd::spider_jump_down); });
  cue(573,  [this] { spiderPose("go_r"); sound(Snd::spider_run, kEndless); });
  // The second flight sound has its own key, so frame 701 can stop it without naming the one begun
  // at 466.
  cue(583,  [this] { playSound(sounds(), Snd::lb_fly_out, 1, kDup, std::string("lb_fly_out_2")); });
  cue(586,  [this] { pose("r_fly"); });
  cue(595,  [this] { spiderPose("scary"); stopSound(mossglen::name(Snd::spider_run)); sound(Snd::spider_scary); });
  cue(612,  [this] { pose("priekis_fly"); });
  cue(635,  [this] { spiderPose("go_l"); sound(Snd::spider_run, kEndless); });
  cue(670,  [this] { spiderPose("still"); stopSound(mossglen::name(Snd::spider_run)); });
  cue(685,  [this] { pose("priekis_fly_end"); });
  cue(701,  [this] { stopSound("lb_fly_out_2"); });
  // As at 274, the room rests before the spider has finished: it still jumps once more and reaches
  // frame 1 at 801.
  cue(745,  roomStill);
  cue(746,  [this] { spiderPose("jump_up"); });
  cue(766,  [this] { sound(Snd::spider_jump_up); });
  cue(772,  [this] { spiderPose("jump_down"); });
  cue(776,  [this] { sound(Snd::spider_jump_down); });
  cue(801,  [this] { gotoAndStop(1); });

  // The catch, and the play with the caught fly.
  cue(845,  [this] { progress().set(Attr::muse2_pagauta, 1); spiderPose("jump_up"); });
  cue(866,  [this] { sound(Snd::spider_jump_up); });
  cue(875,  [this] { spiderPose("jump_down"); sound(Snd::spider_catch); });
  cue(888,  [this] { sound(Snd::spider_jump_down); });
  cue(900,  [this] { spiderPose("go_r"); sound(Snd::spider_run, kEndless); });
  cue(915,  [this] { spiderPose("go_l"); });
  cue(925,  [this] { spiderPose("go_r"); });
  cue(935,  [this] { spiderPose("roll"); stopSound(mossglen::name(Snd::spider_run)); });
  // The fly in the roll is still at first; it struggles from 1080 to 1107, with the endless buzz
  // under "fly1Nervous" for just that time.
  cue(945,  [this] { rolledFly("stop"); sound(Snd::spider_roll); });
  cue(995,  [this] { spiderPose("go_r"); sound(Snd::spider_run, kEndless); });
  cue(1025, [this] { spiderPose("still"); stopSound(mossglen::name(Snd::spider_run)); });
  cue(1080, [this] { rolledFly("fly"); playSound(sounds(), Snd::fly_nervous, kEndless, kDup, std::string("fly1Nervous")); });
  cue(1100, [this] { spiderPose("go_l"); sound(Snd::spider_run, kEndless); });
  cue(1107, [this] { rolledFly("stop"); stopSound("fly1Nervous"); });
  cue(1120, [this] { spiderPose("roll"); stopSound(mossglen::name(Snd::spider_run)); sound(Snd::spider_roll); });
  cue(1230, [this] { spiderPose("go_r"); sound(Snd::spider_run, kEndless); });
  // The spider rolls its fly in this loop until the scare film takes it out at its frames 131 and
  // 153.
  cue(1260, [this] { gotoAndPlay("muse_loop"); stopSound(mossglen::name(Snd::spider_run)); });

  // The climb into the web.
  cue(1290, [this] {
    // The scare film can break into the rolling at any point, so sounds whose own stop cue was
    // skipped are ended here by name.
    spiderPose("hang");
    if (auto* web = clipOf(clipOf(this, "tinklas"), "tinklas")) web->gotoAndStop(2);
    // Saved at the start of the climb, so leaving the room during it does not bring the rolling
    // scene back: frame 1 then goes to "spider_scene2".
    progress().set(Attr::spider_scene2, 1);
    for (const char* s : {"fly1Nervous", mossglen::name(Snd::spider_run), mossglen::name(Snd::spider_scary)}) stopSound(s);
    sound(Snd::spider_fly_out);
  });
  cue(1345, [this] {
    if (auto* web = clipOf(clipOf(this, "tinklas"), "tinklas")) web->gotoAndStop(2);
  });
  // Hands over to the web spider, which waits on its frame 1 as long as spider_scene2 was not
  // saved when it got there.
  cue(1400, [this, room] {
    if (auto* r = room())
      if (auto* webSpider = r->part("spider_mc3")) webSpider->play();
    stop();
  });
  // clang-format on
}

void VorasMc1::spiderPose(const char* label) { spiderPoseOf(this, label); }

void VorasMc1::rolledFly(const char* label) { stopAt(clipOf(this, "muse_roll"), "muse", label); }

// ---------------------------------------------------------------------------------------------
// The fly film: the ladybug chases the flies; a lingering spider catches the second one.

namespace {
class MusesMc1 : public ChapterClip {
 public:
  static constexpr const char* kClassName = "muses_mc1";
  // Set by the catch test and read at frame 190 of the same film; frame 2 clears it for the next
  // showing.
  bool muse2_catch = false;

  MusesMc1() {
    auto idle = [this] { auto* r = KrepsysInside::of(this); return r ? r->idleFlies() : nullptr; };
    auto spider = [this] { auto* r = KrepsysInside::of(this); return r ? r->part("spider_mc1") : nullptr; };
    // clang-format off
    cue("still", [this] { stop(); });
    cue(2,   [this] { muse2_catch = false; pose("r_fly_start"); });
    cue(25,  [this] { sound(Snd::lb_fly_out, 1, kDup); });
    // The loose flight buzz belongs to the time before the apple is won; frame 279 stops its key
    // in either case.
    cue(88,  [this] {
      if (!progress().done(Attr::obuolys)) playSound(sounds(), Snd::fly_fly, kEndless, kDup, std::string("fly1Fly"));
    });
    // The idle flies rush to their start first, and 20 frames later they are hidden and this
    // film's own flies replace them.
    cue(105, [idle] { if (auto* m = idle()) m->goToStart(); });
    cue(116, [this] { pose("l_fly"); });
    cue(125, [this, idle] { if (auto* m = idle()) m->musesHide(); takeOver(); });
    cue(148, [this] { sound(Snd::lb_fly_out, 1, kDup); });
    cue(VorasMc1::kCatchTestFrame, [this, spider] {
      mg::Clip* s = spider();
      // Frame 0 stands for a missing spider. kCatchFirst must therefore stay above 0, or the
      // branch below would use a null pointer.
      int f = s ? s->currentFrame() : 0;
      if (f >= VorasMc1::kCatchFirst && f <= VorasMc1::kCatchLast) {
        // Moves the spider to its catch scene. The film keeps a flag of its own, while
        // muse2_pagauta is saved by the spider's script.
        s->gotoAndPlay("catch");
        muse2_catch = true;
      }
    });
    cue(172, [this] { pose("priekis_fly"); });
    // Fly 2 stays in view from the test up to this frame, while the spider is already in its catch
    // scene, and then goes along with its buzz.
    cue(190, [this] {
      if (!muse2_catch) return;
      stopAt(this, "muse2", "hide");
      stopSound("fly2Nervous");
    });
    cue(220, [this] { pose("priekis_fly_end"); });
    cue(236, [this] { stopSound(mossglen::name(Snd::lb_fly_out)); });
    // Stops all four keys, started or not, one frame before the room rests, so no endless buzz is
    // left behind.
    cue(279, [this] { for (const char* s : {"fly1Nervous", "fly2Nervous", "fly3Nervous", "fly1Fly"}) stopSound(s); });
    cue(280, [this, idle] {
      if (auto* r = KrepsysInside::of(this)) r->gotoAndStop("still");
      if (auto* m = idle()) m->musesPlay();
    });
    // clang-format on
  }

 private:
  // Frame 125: this film's flies take over from the idle ones; the caught ones stay away.
  void takeOver() {
    // Flies 2 and 3 join together, 70 ms after the first.
    buzzFreeFlies(*this, 70, 70);
  }
};

// The scare film: the ladybug flies at the spider from behind while it rolls the fly.
class VorasMc2 : public ChapterClip {
 public:
  static constexpr const char* kClassName = "voras_mc2";
  VorasMc2() {
    auto spider = [this] { auto* r = KrepsysInside::of(this); return r ? r->part("spider_mc1") : nullptr; };
    // clang-format off
    cue(1,   [this] { stop(); });
    cue(2,   [this] { pose("r_fly_start"); });
    cue(25,  [this] { sound(Snd::lb_fly_out, 1, kDup); });
    // The spider is stopped wherever its loop happens to be. Its run sound must be stopped from
    // here, because a halted clip does not reach its own stop cue.
    cue(131, [this, spider] {
      pose("galas_fly");
      if (mg::Clip* s = spider()) { s->stop(); spiderPoseOf(s, "scary"); }
      stopSound(mossglen::name(Snd::spider_run));
      sound(Snd::spider_scary);
    });
    cue(151, [this] { sound(Snd::lb_drag_hard, 1, kDup); });
    // The spider stays frozen in the "scary" pose for 22 frames before the climb begins.
    cue(153, [spider] { if (mg::Clip* s = spider()) s->gotoAndPlay("spider_fly"); });
    cue(191, [this] { pose("r_fly"); sound(Snd::lb_fly_out, 1, kDup); });
    cue(276, [this] { pose("priekis_fly_end"); });
    cue(292, [this] { stopSound(mossglen::name(Snd::lb_fly_out)); });
    cue(335, [this] {
      gotoAndStop(1);
      if (auto* r = KrepsysInside::of(this)) r->gotoAndStop("still");
    });
    // clang-format on
  }
};

// The leg clips: which of the eight stepping legs move in each pose.
class SpiderKojos : public ChapterClip {
 public:
  enum class Kind { Stop, Go, Scary, Roll, Hang };
  // The kind is fixed when the clip is made, and frame 1 applies it to the legs. Legs that a case
  // does not name are left as they are.
  explicit SpiderKojos(Kind k) {
    cue(1, [this, k] {
      switch (k) {
        case Kind::Stop:
          for (const char* l : kLegs) stopAt(this, l);
          break;
        // Three pairs start at different labels, so they do not step in time with one another; the
        // first pair gets no order here.
        case Kind::Go:
          for (const char* l : {"kl2", "kr2"}) playAt(this, l, "s1");
          for (const char* l : {"kl3", "kr3"}) playAt(this, l, "s2");
          for (const char* l : {"kl4", "kr4"}) playAt(this, l, "s3");
          break;
        case Kind::Scary:
          for (const char* l : {"kl1", "kl2", "kl3", "kr1", "kr2", "kr3"}) stopAt(this, l);
          playAt(this, "kr4", "s1");
          break;
        case Kind::Roll:
          for (const char* l : {"kl1", "kl2", "kl3", "kr1", "kr2", "kr3"}) stopAt(this, l);
          break;
        // The third pair is held at "s1" for the climb, in which the web spider's cues from frame
        // 319 on play just these two legs.
        case Kind::Hang:
          for (const char* l : {"kl3", "kr3"}) stopAt(this, l, "s1");
          break;
      }
    });
    if (k == Kind::Roll) {
      // The roll is one push: then the spider stands again.
      cue(55, [this] {
        stop();
        if (auto* pose = dynamic_cast<mg::Clip*>(parent())) pose->gotoAndStop("still");
      });
    }
  }
};
// registerClass is given a type, not a value, so each kind needs a type of its own that can be
// made without arguments.
template <SpiderKojos::Kind K>
class SpiderKojosOf : public SpiderKojos {
 public:
  SpiderKojosOf() : SpiderKojos(K) {}
};

// The eyes blink in a loop, each spider at its own moment.
class SpiderAkysMirksi : public mg::Clip {
 public:
  static constexpr const char* kClassName = "spider_akys_mirksi";
  SpiderAkysMirksi() {
    script(1, [this] {
      // A random number from 0 to 1 gives a frame from 0 to 290: 0.5 gives 145. In a clip of 200
      // frames, 0.9 gives 261, which is cut to 200. A new frame is drawn whenever the loop comes
      // round to frame 1.
      int f = static_cast<int>(std::lround(mg::Runtime::instance().random() * 290));
      // Frame 1 itself: play on from here (a jump to it would run this script again).
      if (f <= 1) play();
      else gotoAndPlay(std::min(f, totalFrames()));
    });
  }
};

}  // namespace

// The film, leg and eye classes are local to this source, so registration under these names is how
// they become available to the library.
void registerVorasMc1() {
  auto& lib = mg::Library::instance();
  using K = SpiderKojos::Kind;
  lib.registerClass<VorasMc1>(VorasMc1::kClassName);
  lib.registerClass<MusesMc1>(MusesMc1::kClassName);
  lib.registerClass<VorasMc2>(VorasMc2::kClassName);
  lib.registerClass<SpiderKojosOf<K::Stop>>("spider_kojos_stop");
  // The waiting legs: stopped like the standing ones; their clip taps the front foot itself.
  lib.registerClass<SpiderKojosOf<K::Stop>>("spider_kojos_wait");
  lib.registerClass<SpiderKojosOf<K::Go>>("spider_kojos_go");
  lib.registerClass<SpiderKojosOf<K::Scary>>("spider_kojos_scary");
  lib.registerClass<SpiderKojosOf<K::Roll>>("spider_kojos_roll");
  lib.registerClass<SpiderKojosOf<K::Hang>>("spider_kojos_hang");
  lib.registerClass<SpiderAkysMirksi>(SpiderAkysMirksi::kClassName);
}

}  // namespace mossglen
