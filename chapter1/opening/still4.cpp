#include "chapter1/opening/still4.h"

#include "app/progress.h"
#include "chapter1/frame/film_clip.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/chapter_sounds.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/lb_say.h"
#include "chapter1/tools/dandelions.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "platform/ease.h"

namespace mossglen {

namespace {
// The dandelion tests: piene1 (stops 100, 290, 450) blocks the intro's path grown twice, or
// grown once at the peak of its springy grow to 290 (about 361, from a tap at intro frame 68);
// the lady's (stops 140, 400) blocks the beetle only raised.
constexpr int kPiene1Blocks = 330;
constexpr int kLadyBlocks = 350;

const LocationPlan& still4Plan() {
  static const LocationPlan p{
      .name = "still4",
      .restPose = "l_fly",
      .exits = {{"to_r", "r_fly", "i_krepsi"}, {"to_l", "l_fly", "still5_from_r"}},
      .entries = {{"from_r", "l_fly"}, {"from_l", "r_fly"}},
      .items = {{"to_apple", "r_fly", "bring_apple", false}},
  };
  return p;
}

Still4* location(const mg::Node* film) { return film ? dynamic_cast<Still4*>(film->parent()) : nullptr; }

Piene2Big* dandelion(const mg::Node* film, const char* name) {
  auto* loc = location(film);
  return loc ? loc->childAs<Piene2Big>(name) : nullptr;
}

int heightOf(const mg::Node* film, const char* name) {
  auto* d = dandelion(film, name);
  return d ? d->currentFrame() : 0;
}

// The lady's speech bubble, on her dandelion's head.
void ladySays(const mg::Node* film, const char* message) {
  auto* lady = dandelion(film, "piene_lb");
  if (auto* bubble = lady ? dynamic_cast<LbSay*>(lady->find("piene/say")) : nullptr) bubble->say(message);
}

// The lady shakes her head: a few quick swings of it from side to side, then still.
void swingHead(mg::NodeRef head, size_t step) {
  constexpr double kAngles[] = {12, -12, 10, -8, 0};
  if (!head || step >= std::size(kAngles)) return;
  mg::Runtime::instance().tweens().to(
      head.get(), 0.13, {{mg::Prop::Rotation, kAngles[step]}},
      {.ease = mg::ease::sineInOut, .onComplete = [head, step] { swingHead(head, step + 1); }});
}

void shakeHead(const mg::Node* film) {
  auto* lady = dandelion(film, "piene_lb");
  if (mg::Node* head = lady ? lady->find("piene/lb_ji/galva") : nullptr) swingHead(head, 0);
}

void playSibling(const mg::Node* film, const char* name) {
  auto* loc = location(film);
  if (auto* c = loc ? loc->childAs<mg::Clip>(name) : nullptr) c->gotoAndPlay(2);
}

// A film that lives inside still4: it takes no taps, so the dandelions under it stay tappable.
void noTaps(mg::Node* film) {
  film->mouseEnabled = false;
  film->mouseChildren = false;
}

// The intro: the ladybug flies past again and again; grown twice just before she comes by,
// piene1 stands in her way.
class Still4Intro : public FilmClip {
 public:
  static constexpr const char* kClassName = "still4_intro";
  Still4Intro() {
    cue(1,   [this] { noTaps(this); pose("r_fly"); });
    cue(57,  [this] { sound(Snd::lb_fly_by, 1, kDup); });
    cue(81,  [this] { if (heightOf(this, "piene1") > kPiene1Blocks) bump(); });
    cue(190, [this] { playSibling(this, "intro_mc2"); });
    cue(415, [this] { gotoAndPlay(1); });
    cue(470, [this] { pose("r_fly"); touch(false); sound(Snd::lb_fly_out, 1, kDup); });
    cue(565, [this] { pose("priekis_fly"); });
    cue(645, [this] { pose("l_fly"); });
    cue(660, [this] { sound(Snd::lb_fly_shot, 1, kDup); });
    cue(680, [this] { sound(Snd::lb_stabdo, 1, kDup); });
    cue(700, [this] { sound(Snd::lb_fly_in, 1, kDup); });
    cue(770, [this] { startStars(StarBurstStyle::intro()); sound(Snd::lb_inlove, 1, kDup); });
    cue(830, [this] { ladybugSays("heart"); });
    cue(895, [this] { ladySays(this, "apple"); });
    cue(925, [this] { endStars(); });
    cue(980, [this] {
      progress().set(Attr::intro, 1);
      progress().set(Attr::meet_lb, 1);
      if (auto* loc = location(this)) loc->gotoAndStop(1);
    });
  }

 private:
  void bump() {
    gotoAndPlay("go2");
    if (auto* d = dandelion(this, "piene1")) d->bum();
    sound(Snd::piene_bum, 1, kDup);
  }
  void ladybugSays(const char* message) {
    auto* lb = childAs<mg::Clip>("lb");
    if (auto* bubble = lb ? lb->childAs<LbSay>("say") : nullptr) bubble->say(message);
    else missing("the ladybug's bubble");
  }
};

// The ladybug far away behind the meadow, flying back left to come round again.
class Still4Intro2 : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still4_intro2";
  Still4Intro2() {
    cue(1, [this] { stop(); noTaps(this); pose("l_fly"); });
  }
};

// The apple: the ladybug brings it, the lady asks for a pineapple, the ladybug flies off with the
// apple still hers and comes back in.
class Still4BringApple : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still4_bring_apple";
  Still4BringApple() {
    cue(1,   [this] { noTaps(this); pose("l_fly"); sound(Snd::lb_fly_in, 1, kDup); });
    cue(50,  [this] { sound(Snd::ok); });
    cue(77,  [this] { progress().set(Attr::still4_ji_obuolys, 1); ladySays(this, "pineapple"); });
    // No, thank you: she shakes her head before she hands the apple back.
    cue(80,  [this] { shakeHead(this); });
    cue(108, [this] { pose("priekis_fly"); });
    cue(182, [this] { flyOut_ = sound(Snd::lb_fly_out, 1, kDup).value_or(""); });
    cue(216, [this] { if (!flyOut_.empty()) stopSound(flyOut_); });
    cue(217, [this] { stop(); if (auto* loc = location(this)) loc->gotoAndStop("from_r"); });
  }

 private:
  std::string flyOut_;  // the key "lb_fly_out" plays under
};

// The chase: the stag beetle comes after the ladybug; the lady's dandelion raised at frame 116
// stops it and the ending begins; otherwise both fly off and the location rests again.
class Still4Elniavabalis : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still4_elniavabalis";
  Still4Elniavabalis() {
    cue(1,   [this] { noTaps(this); pose("r_fly"); sound(Snd::lb_fly_in, 1, kDup); });
    cue(30,  [this] { pose("l_fly"); });
    cue(57,  [this] { beetlePose("fly"); sound(Snd::ev_start_2); });
    cue(116, [this] { if (heightOf(this, "piene_lb") > kLadyBlocks) stopped(); });
    cue(155, [this] { pose("galas_fly"); playSibling(this, "ev_mc2"); });
    cue(230, [this] { if (auto* loc = location(this)) loc->gotoAndStop(1); });
    cue(261, [this] { pose("l_fly"); touch(false); sound(Snd::lb_fly_in, 1, kDup); });
    cue(278, [this] { pose("priekis_fly"); });
    cue(293, [this] { playSibling(this, "ev_mc2"); });
    cue(318, [this] { sound(Snd::ok); });
    cue(453, [this] { if (auto* layer = layerMain()) layer->gotoScene("i_krepsi_end", location(this)); });
    handsOverTo(453, "i_krepsi_end");
  }

 private:
  void stopped() {
    gotoAndPlay("go2");
    // The lady's own animation on her dandelion.
    auto* lady = dandelion(this, "piene_lb");
    if (auto* inner = lady ? lady->childAs<mg::Clip>("piene") : nullptr) inner->play();
  }
  void beetlePose(const char* pose) {
    if (auto* body = dynamic_cast<mg::Clip*>(find("ev/ev"))) body->gotoAndStop(pose);
    else missing("ev/ev");
  }
};

// The beetle flying off behind the meadow: rests on frame 1, flies once when played.
class Still4ElniavabalisBg : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still4_elniavabalis_bg";
  Still4ElniavabalisBg() {
    cue(1, [this] { stop(); noTaps(this); });
    cue(2, [this] {
      if (auto* body = dynamic_cast<mg::Clip*>(find("ev/ev"))) body->gotoAndStop("fly");
    });
  }
};

// Shown on the frames whose story the player must not interrupt: touch goes off.
class Still4Mask : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still4_mask";
  Still4Mask() {
    cue(1, [this] { visible = false; touch(false); });
  }
};

// A butterfly fluttering on the spot, now and then (one time in twenty) off on a long flight.
class DrugelisSkraido : public mg::Clip {
 public:
  static constexpr const char* kClassName = "drugelis_skraido";
  static constexpr double kStayNear = 0.95;
  DrugelisSkraido() {
    script("start", [this] { gotoAndPlay(random() < 0.5 ? "go1" : "go2"); });
    script(20, [this] { if (random() < kStayNear) gotoAndPlay("start"); });
    script(120, [this] { gotoAndPlay("start"); });
    script(149, [this] { if (random() < kStayNear) gotoAndPlay("start"); });
    script(301, [this] { gotoAndPlay("start"); });
  }

 private:
  static double random() { return mg::Runtime::instance().random(); }
};
}  // namespace

Still4::Still4() : Location(still4Plan()) {
  cue("intro", [this] {
    touch(true);
    progress().set(Attr::bug_awakened, 1);
    // The intro must run to its end once: no way out until the lady has been met.
    closeWaysOut();
    if (auto* film = childAs<mg::Clip>("intro_mc1")) film->gotoAndPlay(1);
  });
  cue("bring_apple", [this] {
    if (auto* film = childAs<mg::Clip>("apple_mc")) film->gotoAndPlay(1);
  });
  cue("ev", [this] {
    touch(true);
    closeWaysOut();
    // In the chase every tap on the lady's blossom raises it: she does not chat now.
    if (mg::Node* b2 = find("piene_lb/piene/b2")) b2->visible = false;
    if (auto* film = childAs<mg::Clip>("ev_mc1")) film->gotoAndPlay(1);
  });
}

void Still4::onStill() {
  progress().set(Attr::bug_awakened, 1);
  if (auto* p = childAs<Piene2Big>("piene1")) p->arrowFix = true;
  // The lady answers taps once she has been met; during the first intro she waits.
  auto* layer = layerMain();
  bool introRunning = layer && layer->currentLabel() == "still4_intro" && !progress().done(Attr::intro);
  if (auto* lady = childAs<Piene2Big>("piene_lb"))
    if (mg::Node* b2 = lady->find("piene/b2")) b2->visible = !introRunning;
}

void registerStill4() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Still4>(Still4::kClassName);
  lib.registerClass<Still4Intro>(Still4Intro::kClassName);
  lib.registerClass<Still4Intro2>(Still4Intro2::kClassName);
  lib.registerClass<Still4BringApple>(Still4BringApple::kClassName);
  lib.registerClass<Still4Elniavabalis>(Still4Elniavabalis::kClassName);
  lib.registerClass<Still4ElniavabalisBg>(Still4ElniavabalisBg::kClassName);
  lib.registerClass<Still4Mask>(Still4Mask::kClassName);
  lib.registerClass<DrugelisSkraido>(DrugelisSkraido::kClassName);
}

}  // namespace mossglen
