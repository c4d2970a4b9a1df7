/*
 * Runs the basket room around its resting frame "still", where the buttons are armed according to
 * the saved progress. A tap either makes the ladybug speak or moves the room to another frame,
 * mostly "hide", and starts the film of one of its parts. The fly-in and pineapple films send the
 * room back when they end, and the fly-out film hands over to the next scene. Idle flies follow
 * looping paths beside this, and the caught flags in the progress decide which of them still
 * appear and buzz.
 */
#include "chapter1/basket/krepsys_inside.h"

#include <array>

#include "app/save_document.h"
#include "chapter1/basket/voras_mc1.h"
#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/tools/arrow_butt.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/lb_say.h"
#include "chapter1/tools/window_cue.h"
#include "platform/library.h"

namespace mossglen {

namespace {
// Both fly tables are indexed by the fly's number less one: fly 2 uses muse2_pagauta and
// "fly2Sound".
const std::array<Attr, 3> kFlyCaught{Attr::muse1_pagauta, Attr::muse2_pagauta, Attr::muse3_pagauta};
const std::array<const char*, 3> kFlySound{"fly1Sound", "fly2Sound", "fly3Sound"};
// The order must match the handler list in unarmAll(), which pairs the two by index.
const std::array<const char*, 6> kButtons{"obuolys_butt",  "obuoliai_butt", "spider_butt1",
                                          "spider_butt2",  "muses_butt",    "ananasas_butt"};
}  // namespace

// Hides the caught flies of a film and starts an endless nervous buzz for the free ones, the first
// at once. With secondMs 400 and only fly 1 caught, muse1 is hidden, "fly2Nervous" starts after
// 400 ms and fly 3 after thirdMs. These keys differ from those in kFlySound, so Muses::soundStop()
// leaves these buzzes running.
void buzzFreeFlies(ChapterClip& film, double secondMs, double thirdMs) {
  auto p = film.progress();
  const double delay[] = {0, secondMs, thirdMs};
  for (int n = 1; n <= 3; ++n) {
    if (p.done(kFlyCaught[n - 1])) {
      if (mg::Node* m = film.child("muse" + std::to_string(n))) m->visible = false;
      continue;
    }
    std::string key = "fly" + std::to_string(n) + "Nervous";
    // The key is copied because the loop's string is gone when a delayed start runs; the film is
    // held by reference and must still exist then.
    auto buzz = [&film, key] { playSound(film.sounds(), Snd::fly_nervous, kEndless, kDup, key); };
    if (delay[n - 1] <= 0) buzz();
    else film.later(delay[n - 1], buzz);
  }
}

// ---------------------------------------------------------------------------------------------
// The room.

KrepsysInside::KrepsysInside() {
  // Bound to the label, so the arming follows the "still" frame wherever it lies in the timeline.
  cue("still", [this] { still(); });
}

// Finds the nearest room above the node. The search starts at the parent, so a room passed in does
// not find itself; a null node or one outside a room gives null.
KrepsysInside* KrepsysInside::of(const mg::Node* n) {
  for (mg::Node* p = n ? n->parent() : nullptr; p; p = p->parent())
    if (auto* room = dynamic_cast<KrepsysInside*>(p)) return room;
  return nullptr;
}

BoruzeLevitate* KrepsysInside::avatar() const { return childAs<BoruzeLevitate>("lb"); }
Muses* KrepsysInside::idleFlies() const { return childAs<Muses>("muses"); }

void KrepsysInside::still() {
  stop();
  touch(true);
  if (auto in = info()) setAttr(in, "goTo", "krepsys_still");
  // The up arrow has no target: its tap jumps layer_main itself.
  if (auto* up = childAs<ArrowButt>("arr_t")) up->init("krepsys_fly_out", nullptr);
  else missing("arr_t");
  auto p = progress();
  p.set(Attr::found_apple, 1);
  pose("r_stop");
  // The handlers of an earlier visit go before the buttons are armed again, so that a button
  // that lived on never answers one tap twice.
  unarmAll();
  // One of the two apple buttons is shown: before the apple is done, the one that starts its film;
  // afterwards, the one that only makes the ladybug speak.
  if (!p.done(Attr::obuolys)) {
    arm("obuolys_butt", &KrepsysInside::obuolys_buttClick);
    hideButton("obuoliai_butt");
  } else {
    hideButton("obuolys_butt");
    arm("obuoliai_butt", &KrepsysInside::obuoliai_buttClick);
  }
  if (!p.done(Attr::spider_scene2)) {
    arm("spider_butt1", &KrepsysInside::spider_butt1Click);
    arm("spider_butt2", &KrepsysInside::spider_butt2Click);
    // While the scare works, rings pulse on the rolling spider's back.
    mg::NodeRef room(this);
    // The ring appears under the conditions in which a tap on spider_butt2 reaches the scare: the
    // room at "still", the button visible and the spider on a frame that scareWorks() accepts.
    // Keep this in step with spider_butt2Click().
    WindowCue::attach(*this, "scare_cue", "tap_now_ring", [room]() -> std::optional<mg::Point> {
      auto* r = room.as<KrepsysInside>();
      mg::Clip* spider = r ? r->part("spider_mc1") : nullptr;
      mg::Node* button = r ? r->child("spider_butt2") : nullptr;
      if (!spider || !button || !button->visible || r->currentLabel() != "still" ||
          !VorasMc1::scareWorks(spider->currentFrame()))
        return std::nullopt;
      return WindowCue::centreIn(*r, spider->find("spider/kunas"));
    });
  } else {
    hideButton("spider_butt1");
    hideButton("spider_butt2");
  }
  arm("muses_butt", &KrepsysInside::muses_buttClick);
  arm("ananasas_butt", &KrepsysInside::ananasas_buttClick);
}

// Shows the button again, as an earlier visit may have hidden it, and adds the listener. Call
// unarmAll() first when arming anew.
void KrepsysInside::arm(const char* button, void (KrepsysInside::*handler)()) {
  mg::Node* b = child(button);
  if (!b) return missing(button);
  b->visible = true;
  listenOn(b, mg::ev::Click, this, handler);
}

void KrepsysInside::hideButton(const char* button) {
  if (mg::Node* b = child(button)) b->visible = false;
}

void KrepsysInside::unarmAll() {
  // A listener is removed by its exact handler, so each entry must be the one that still() arms
  // for the button at the same index in kButtons.
  const std::array<void (KrepsysInside::*)(), 6> handlers{
      &KrepsysInside::obuolys_buttClick, &KrepsysInside::obuoliai_buttClick,
      &KrepsysInside::spider_butt1Click, &KrepsysInside::spider_butt2Click,
      &KrepsysInside::muses_buttClick,   &KrepsysInside::ananasas_buttClick};
  for (size_t i = 0; i < kButtons.size(); ++i)
    if (mg::Node* b = child(kButtons[i])) b->removeEventListener(mg::ev::Click, this, handlers[i]);
  // Drops the records as well, including those of buttons no longer among the children. Only the
  // type is tested, so every Click record in the list goes.
  std::erase_if(listenersArr, [](const mg::ListenerRecord& r) { return r.type == mg::ev::Click; });
}

void KrepsysInside::tapFx() const {
  if (auto* layer = layerMain()) layer->clickFx();
}

void KrepsysInside::saySpider() const {
  if (auto* lb = avatar()) lb->say("spider");
  else missing("avatar lb");
}

void KrepsysInside::obuolys_buttClick() {
  tapFx();
  // The flies are looked up when the five seconds are over, not at the tap, so their absence at
  // that time is harmless.
  later(5000, [this] {
    if (auto* m = idleFlies()) m->goToStart();
  });
  gotoAndStop("hide");
  gotoPlay(part("obuolys"), "startas");
}

void KrepsysInside::obuoliai_buttClick() {
  tapFx();
  saySpider();
}

void KrepsysInside::spider_butt1Click() {
  tapFx();
  mg::Clip* spider = part("spider_mc1");
  // The first spider film starts only from the spider's "still" frame; at other times the tap just
  // gets the spoken line.
  if (spider && spider->frameLabel() == "still") {
    gotoAndStop("hide");
    spider->play();
  } else {
    saySpider();
  }
}

void KrepsysInside::spider_butt2Click() {
  tapFx();
  mg::Clip* spider = part("spider_mc1");
  if (!spider) return saySpider();
  int f = spider->currentFrame();
  // The order of the tests matters: a spider at "still" starts "scene2" whatever scareWorks() says
  // of that frame. Once it has moved on, the scare clip plays if the frame allows it, and
  // otherwise the ladybug speaks.
  if (spider->frameLabel() == "still") {
    gotoAndStop("hide");
    spider->gotoAndPlay("scene2");
  } else if (VorasMc1::scareWorks(f)) {
    gotoAndStop("hide");
    if (mg::Clip* scare = part("spider_mc2")) scare->play();
  } else {
    saySpider();
  }
}

void KrepsysInside::muses_buttClick() {
  tapFx();
  mg::Clip* film = part("muses_mc1");
  // A film already past "still" is not restarted; the tap then shows its click effect and nothing
  // more.
  if (film && film->frameLabel() == "still") {
    gotoAndStop("hide");
    film->gotoAndPlay(2);
  }
}

void KrepsysInside::ananasas_buttClick() {
  tapFx();
  // Needs no progress check: the film on that frame can be watched again and again, and sends the
  // room back itself.
  gotoAndStop("ananasas");
}

// ---------------------------------------------------------------------------------------------
// The idle flies.

namespace {
// Keep leaves the sound as it is, so a fly can change its pose without restarting or cutting its
// buzz.
enum class Buzz { Keep, On, Off };
struct FlyCue {
  int frame;
  const char* pose;  // nullptr: the pose stays
  Buzz buzz;
};

// One fly's path clip (`muse1_anim` ...): its fly pose clip `muse` and its buzz follow the rows.
class MuseAnim : public ChapterClip {
 public:
  // Turns the rows into frame cues. For fly 1 the row {180, "fly", On} means that at frame 180 the
  // pose becomes "fly" and an endless buzz starts under "fly1Sound". n must be 1 to 3, as it
  // indexes kFlySound.
  MuseAnim(int n, std::vector<FlyCue> rows, int loopAt) {
    cue(1, [this] { pose("fly"); });
    for (const FlyCue& r : rows) {
      // The row is captured by value, because the vector is gone once the constructor returns.
      cue(r.frame, [this, n, r] {
        if (r.pose) pose(r.pose);
        std::string key = kFlySound[n - 1];
        if (r.buzz == Buzz::On) playSound(sounds(), Snd::fly_fly, kEndless, kDup, key);
        if (r.buzz == Buzz::Off) stopSound(key);
      });
    }
    // In the three tables the last row, one frame before loopAt, turns the buzz off, so an endless
    // sound is not carried into the next round.
    cue(loopAt, [this] { gotoAndPlay("loop"); });
  }
  // Hides the inherited pose(), so the cues above turn the fly and not a ladybug. Nothing happens
  // while the path clip has no `muse` child.
  void pose(const char* label) {
    if (auto* m = childAs<mg::Clip>("muse")) m->gotoAndStop(label);
  }
};

// clang-format off
class Muse1Anim : public MuseAnim {
 public:
  // The buzz runs over frames 2 to 26, 180 to 220, 275 to 325 and 366 to 409. Each On needs an Off
  // after it, since the sound does not end by itself.
  Muse1Anim() : MuseAnim(1, {
    // frame pose    buzz
    {2,    nullptr, Buzz::On},
    {26,   "stop",  Buzz::Off},
    {70,   "go",    Buzz::Keep},
    {120,  "stop",  Buzz::Keep},
    {160,  "go",    Buzz::Keep},
    {180,  "fly",   Buzz::On},
    {220,  "go",    Buzz::Off},
    {250,  "stop",  Buzz::Keep},
    {275,  "fly",   Buzz::On},
    {325,  "go",    Buzz::Off},
    {366,  "fly",   Buzz::On},
    {409,  nullptr, Buzz::Off},
  }, 410) {}
};
class Muse2Anim : public MuseAnim {
 public:
  // The Keep at frame 166 lets one buzz run on from 76 to 262.
  Muse2Anim() : MuseAnim(2, {
    {2,    nullptr, Buzz::On},
    {26,   "stop",  Buzz::Off},
    {76,   "fly",   Buzz::On},
    {166,  "fly",   Buzz::Keep},
    {262,  "stop",  Buzz::Off},
    {331,  "go",    Buzz::Keep},
    {350,  "stop",  Buzz::Keep},
    {405,  "go",    Buzz::Keep},
    {425,  "fly",   Buzz::On},
    {465,  "stop",  Buzz::Off},
    {540,  "fly",   Buzz::On},
    {579,  nullptr, Buzz::Off},
  }, 580) {}
};
class Muse3Anim : public MuseAnim {
 public:
  // The longest silence is from frame 25 to 210, while the fly walks and rests.
  Muse3Anim() : MuseAnim(3, {
    {2,    nullptr, Buzz::On},
    {25,   "stop",  Buzz::Off},
    {60,   "go",    Buzz::Keep},
    {90,   "stop",  Buzz::Keep},
    {125,  "go",    Buzz::Keep},
    {145,  "stop",  Buzz::Keep},
    {210,  "fly",   Buzz::On},
    {250,  "stop",  Buzz::Off},
    {305,  "fly",   Buzz::On},
    {345,  "go",    Buzz::Off},
    {364,  "stop",  Buzz::Keep},
    {415,  "fly",   Buzz::On},
    {444,  nullptr, Buzz::Off},
  }, 445) {}
};
// clang-format on

}  // namespace

Muses::Muses() {
  // All three are hidden first and the free ones then started, so a caught fly stays at "hide".
  // rot is the angle that goToStart() later turns them to.
  cue(1, [this] {
    rot = 180;
    musesHide();
    musesPlay();
  });
}

mg::Clip* Muses::fly(int n) const { return childAs<mg::Clip>("m" + std::to_string(n)); }

void Muses::musesHide() {
  for (int n = 1; n <= 3; ++n)
    if (auto* m = fly(n)) m->gotoAndStop("hide");
}

void Muses::musesPlay() {
  auto p = progress();
  for (int n = 1; n <= 3; ++n) {
    if (p.done(kFlyCaught[n - 1])) continue;
    if (auto* m = fly(n)) m->gotoAndPlay(1);
  }
}

void Muses::flipHorizontal(mg::Node* n) {
  if (n) n->scaleX = -n->scaleX;
}

// Sends the free flies rushing to their starting points. Their path clips are stopped first, so
// that the timeline does not move the flies against the tweens.
void Muses::goToStart() {
  soundStop();
  auto p = progress();
  auto& tweens = mg::Runtime::instance().tweens();
  for (int n = 1; n <= 3; ++n) {
    if (p.done(kFlyCaught[n - 1])) continue;
    mg::Clip* m = fly(n);
    if (!m) continue;
    m->stop();
    // A hidden fly clip (the apple pull hides them) has no fly to move: it stays hidden and silent.
    auto* f = m->childAs<mg::Clip>("muse");
    if (!f) continue;
    f->gotoAndStop("fly");
    // Flips only a fly that is not mirrored yet: a scaleX of 0.5 becomes -0.5, and a second call
    // leaves it so instead of turning it back.
    if (f->scaleX > 0) flipHorizontal(f);
    mg::Point to = startOf(n);
    rush_.push_back(tweens.to(f, 1, {{mg::Prop::X, to.x}, {mg::Prop::Y, to.y}, {mg::Prop::Rotation, rot}},
                              {.ease = mg::ease::backOut}));
    // Uses the same key as the path clip's own buzz, so soundStop() silences either.
    playSound(sounds(), Snd::fly_nervous, kEndless, kDup, std::string(kFlySound[n - 1]));
  }
  // Without this, a second call 600 ms after the first would lose its buzz after 400 ms, when the
  // first timeout fires.
  if (timeoutas) mg::Runtime::instance().clearTimeout(timeoutas);
  timeoutas = later(1000, [this] { soundStop(); });
}

void Muses::soundStop() {
  for (const char* key : kFlySound) stopSound(key);
}

// ---------------------------------------------------------------------------------------------
// The films of the room's own frames.

namespace {
// The avatar of the fly-in and fly-out films sits one level deeper than in a location: the film
// gives it the inventory, and makes it the one the inventory speaks through.
void giveInventory(ChapterClip& film) {
  // The two are linked in both directions or not at all, so neither points at a partner that does
  // not point back.
  auto* lb = film.childAs<BoruzeLevitate>("lb");
  auto* menu = film.inventory();
  if (!lb || !menu) return;
  lb->lb_menu_reff = menu;
  menu->lb_reff = lb;
}

// The pineapple film (`lb_ananasas_mc`, frame "ananasas"): the ladybug tries to lift the
// pineapple and gives up.
class LbAnanasasMc : public ChapterClip {
 public:
  static constexpr const char* kClassName = "lb_ananasas_mc";
  LbAnanasasMc() {
    cue(1,   [this] { pose("r_fly_start"); });
    cue(25,  [this] { sound(Snd::lb_fly_out, 1, kDup); });
    cue(90,  [this] { sound(Snd::lb_drag_hard); });
    cue(105, [this] { sound(Snd::lb_drag_hard); });
    cue(150, [this] { pose("priekis_fly"); });
    // The bubble belongs to the pose clip, so it is looked up only now, after the change of pose
    // at frame 150.
    cue(153, [this] {
      if (auto* p = poseClip())
        if (auto* say = p->childAs<LbSay>("say")) say->say("kg", 0, 1);
    });
    cue(198, [this] { sound(Snd::lb_fly_out, 1, kDup); });
    cue(238, [this] { pose("priekis_fly_end"); });
    // The namespace is spelled out because plain name would find the node's own field. This cuts
    // the sound begun at frame 198.
    cue(255, [this] { stopSound(mossglen::name(Snd::lb_fly_out)); });
    cue(278, [this] {
      stop();
      if (auto* room = KrepsysInside::of(this)) room->gotoAndStop(1);
    });
  }
};

// The fly-in film (`krepsys_lb_fly_in`, frame "fly_in"): the ladybug flies down into the room.
class KrepsysLbFlyIn : public ChapterClip {
 public:
  static constexpr const char* kClassName = "krepsys_lb_fly_in";
  KrepsysLbFlyIn() {
    cue(1,   [this] { pose("priekis_fly"); giveInventory(*this); sound(Snd::lb_fly_in, 1, kDup); });
    cue(59,  [this] { pose("r_fly"); });
    cue(91,  [this] { pose("r_fly_end"); });
    cue(108, [this] { stopSound(mossglen::name(Snd::lb_fly_in)); });
    cue(131, [this] {
      stop();
      // Landing on "still" runs the room's still(), which arms the buttons, so none of them
      // answers through this film before then.
      if (auto* room = KrepsysInside::of(this)) room->gotoAndStop("still");
    });
  }
};

// The fly-out film (`krepsys_lb_fly_out`, frame "fly_out"): the ladybug takes off and leaves.
class KrepsysLbFlyOut : public ChapterClip {
 public:
  static constexpr const char* kClassName = "krepsys_lb_fly_out";
  KrepsysLbFlyOut() {
    cue(1,   [this] { pose("r_fly_start"); giveInventory(*this); });
    cue(17,  [this] { sound(Snd::lb_fly_out, 1, kDup); });
    cue(99,  [this] { pose("priekis_fly"); });
    cue(120, [this] {
      stop();
      auto* layer = layerMain();
      if (!layer) return missing("layer_main");
      mg::NodePtr keep = weak_from_this().lock();  // the hand-over tears the room down
      // The whole room is passed for tearing down, not just this film, which sits inside it.
      layer->gotoScene("is_krepsio", KrepsysInside::of(this));
    });
    // Must name the same frame and scene as the cue above.
    handsOverTo(120, "is_krepsio");
  }
};

}  // namespace

// The fly paths and the three films are local to this file, so these names are the only way to
// create them from outside; they must match the names used in the art.
void registerKrepsysInside() {
  auto& lib = mg::Library::instance();
  lib.registerClass<KrepsysInside>(KrepsysInside::kClassName);
  lib.registerClass<Muses>(Muses::kClassName);
  lib.registerClass<Muse1Anim>("muse1_anim");
  lib.registerClass<Muse2Anim>("muse2_anim");
  lib.registerClass<Muse3Anim>("muse3_anim");
  lib.registerClass<LbAnanasasMc>(LbAnanasasMc::kClassName);
  lib.registerClass<KrepsysLbFlyIn>(KrepsysLbFlyIn::kClassName);
  lib.registerClass<KrepsysLbFlyOut>(KrepsysLbFlyOut::kClassName);
}

}  // namespace mossglen
