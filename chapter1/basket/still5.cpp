/*
 * Lets the ladybug lay an apple on the stump and take it back, with a beetle that may guard it.
 * The bringing film saves still5_apple and returns the location to "still", where onStill shows
 * the apple and arms its tap. A tap is refused while the beetle is near; otherwise the location
 * hides and the apple stand plays the take after a delay. The stand's vabalas flag, set at the
 * tap, decides whether that take ends with the apple in the bag or with the beetle's attack, which
 * leads to another scene.
 */
#include "chapter1/basket/still5.h"

#include "chapter1/frame/chapter_bars.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/frame/machine_state.h"
#include "chapter1/tools/boruze_levitate.h"
#include "chapter1/tools/window_cue.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
// Both are in milliseconds; stopLevitate gets the take delay divided by 1000, that is 0.5.
constexpr double kTakeDelayMs = 500, kNervousMs = 800;

// clang-format off
const LocationPlan kPlan{
  .name = "still5",
  .restPose = "priekis_fly",
  .exits = {
    // frame   pose     next
    {"to_r",   "r_fly", "still4_from_l"},
    {"to_l",   "l_fly", "still6_from_r"},
  },
  .entries = {
    {"from_r", "l_fly"},
    {"from_l", "r_fly"},
  },
  .items = {
    // frame       pose     film           hover
    {"to_apple",   "r_fly", "bring_apple", false},
  },
};
// clang-format on

Still5* location(const mg::Node* n) { return n ? dynamic_cast<Still5*>(n->parent()) : nullptr; }

// Both flags are needed: mouseEnabled covers the node itself, mouseChildren the nodes inside it.
void noTaps(mg::Node* n) {
  n->mouseEnabled = false;
  n->mouseChildren = false;
}

// The ladybug brings the apple and lays it on the stump.
class Still5BringApple : public ChapterClip {
 public:
  static constexpr const char* kClassName = "still5_bring_apple";
  Still5BringApple() {
    cue(1,   [this] { noTaps(this); pose("r_fly"); sound(Snd::lb_fly_in, 1, kDup); });
    // The saved mark and the bag change together, so the apple is in one place at a time. The mark
    // must be set before frame 325, since onStill reads it to show the stand.
    cue(209, [this] {
      pose("priekis_fly");
      progress().set(Attr::still5_apple, 1);
      if (auto* menu = inventory()) menu->removeItem("menu_apple");
      sound(Snd::apple_put);
      sound(Snd::lb_fly_out, 1, kDup);
    });
    cue(243, [this] { sound(Snd::ok); });
    cue(325, [this] {
      stop();
      if (auto* loc = location(this)) loc->gotoAndStop("still");
    });
  }
};
}  // namespace

Still5::Still5() : Location(kPlan) {}

bool Still5::craneOffersBananas() const {
  return progress().integer(Attr::tree_kablys) == 2 && machines::cargoOf(progress().integer(Attr::cargo_nr)) == 1;
}

void Still5::onStill() {
  // The location can come to rest many times; old listeners go first so that one tap does not run
  // the handler twice.
  releaseListeners();
  auto* stand = childAs<Still5AppleStand>("apple_stand");
  if (!stand) return missing("apple_stand");
  if (progress().done(Attr::still5_apple)) {
    stand->visible = true;
    stand->gotoAndStop(1);
    // Clears what an earlier take may have left, or a peaceful take could turn into a fight.
    stand->vabalas = false;
    armClick(stand->child("apple_butt"), this, &Still5::apple_buttClick);
    // While the startled beetle is away, rings pulse on its apple: now it can be taken.
    mg::NodeRef here(this);
    // The function is asked again while the cue lives, so it holds a NodeRef and looks the nodes
    // up anew. With the beetle saved as present, frame 677 gives no ring, 678 to 750 give one, and
    // 751 gives none.
    WindowCue::attach(*this, "take_cue", "tap_now_ring", [here]() -> std::optional<mg::Point> {
      auto* loc = here.as<Still5>();
      auto* beetle = loc ? loc->childAs<Still5ElniavabalisMc>("vabalas") : nullptr;
      mg::Node* apple = loc ? loc->find("apple_stand/apple_butt") : nullptr;
      if (!beetle || !apple || loc->currentLabel() != "still" || !loc->progress().done(Attr::still5_elniavabalis) ||
          !Still5ElniavabalisMc::away(beetle->currentFrame()))
        return std::nullopt;
      return WindowCue::centreIn(*loc, apple);
    });
  } else {
    stand->visible = false;
  }
}

// Example: with the beetle saved as present, a tap at its frame 300 is refused and one at frame
// 700 starts the take. Without that mark the frame does not matter. A missing beetle clip counts
// as frame 1, hence as near.
void Still5::apple_buttClick() {
  auto* beetle = childAs<Still5ElniavabalisMc>("vabalas");
  const bool beetleHere = progress().done(Attr::still5_elniavabalis);
  const int f = beetle ? beetle->currentFrame() : 1;
  if (beetleHere && !Still5ElniavabalisMc::away(f)) {
    // The beetle guards its apple: the ladybug is only frightened.
    if (auto* lb = avatar()) lb->say("ev");
  } else {
    // One take per tap: no arrow and no second tap may start a flight over the take.
    releaseListeners();
    touch(false);
    if (auto* lb = avatar()) lb->stopLevitate(kTakeDelayMs / 1000);
    gotoStopLater(kTakeDelayMs, this, "hide");
    gotoPlayLater(kTakeDelayMs, childAs<mg::Clip>("apple_stand"), "go1");
    // The beetle is frozen in its away frames, since playing on it would land and return to
    // "still" during the take. It stays so until the stand's frame 110 sends it to "fight". If the
    // crane offers the bananas, the flag stays false and the take is peaceful.
    if (!craneOffersBananas() && beetleHere && beetle) {
      beetle->stop();
      if (auto* stand = childAs<Still5AppleStand>("apple_stand")) stand->vabalas = true;
    }
  }
  if (auto* layer = layerMain()) layer->clickFx();
}

Still5AppleStand::Still5AppleStand() {
  cue(1,   [this] { stop(); vabalas = false; });
  cue(2,   [this] { pose("priekis_fly"); sound(Snd::lb_fly_out, 1, kDup); });
  // The beetle's attack starts 40 frames before the stand itself jumps to its own "fight" at 150.
  cue(110, [this] {
    if (!vabalas) return;
    if (auto* beetle = location(this) ? location(this)->childAs<mg::Clip>("vabalas") : nullptr) beetle->gotoAndPlay("fight");
  });
  cue(150, [this] { if (vabalas) gotoAndPlay("fight"); });
  // The peaceful take undoes frame 209 of the bringing film: the apple is back in the bag, and the
  // next onStill hides the stand.
  cue(235, [this] {
    if (auto* menu = inventory()) menu->addItem("menu_apple");
    progress().set(Attr::still5_apple, 0);
  });
  cue(265, [this] {
    stop();
    if (auto* loc = location(this)) loc->gotoAndStop("from_r");
  });
  cue(291, [this] { pose("priekis_fly"); sound(Snd::lb_fly_out, 1, kDup); });
  cue(350, [this] { pose("l_fly"); });
  cue(384, [this] { pose("r_fly"); });
  cue(405, [this] { sound(Snd::lb_fly_shot, 1, kDup); });
  cue(421, [this] { stop(); });
}

Still5ElniavabalisMc::Still5ElniavabalisMc() {
  // Start of the eating loop and the common way back after a flight: it resets the pause flag and
  // makes the beetle tappable again, which the startled part had switched off.
  cue("still", [this] {
    if (!progress().done(Attr::still5_elniavabalis)) {
      visible = false;
      stop();
    } else {
      visible = true;
      pose("still");
      legs("still", "still");
      play();
    }
    evNervous = false;
    mouseEnabled = false;
    mouseChildren = true;
    if (auto* s = child("ses")) s->mouseEnabled = false;
    takesTaps(true);
    if (mg::Node* ev = child("ev")) listenOn(ev, mg::ev::Click, this, &Still5ElniavabalisMc::evClick);
  });
  // Eating.
  cue(2,   [this] { sound(Snd::ev_eat, kEndless); });
  cue(110, [this] { legs("forward", "forward2"); });
  cue(135, [this] { legs("still", "still"); });
  cue(289, [this] { legs("forward", "backward2"); });
  cue(319, [this] { legs("still", "still"); });
  cue(567, [this] { legs("backward", "backward2"); });
  cue(597, [this] { gotoAndPlay("still"); });
  // Startled by a stone.
  cue(605, [this] { pose("start"); takesTaps(false); stopSound(Snd::ev_eat); sound(Snd::ev_start_2); });
  cue(609, [this] { legs("forward", "forward2"); });
  cue(627, [this] { legs("still", "still"); });
  // This comes one frame before kAwayFrom, so a beetle that goes back to the crane never counts as
  // away. With its mark cleared first, the "still" script hides it.
  cue(677, [this] {
    auto* loc = location(this);
    if (loc && loc->craneOffersBananas()) {
      // Back to the bananas: the stump has no beetle any more.
      progress().set(Attr::still5_elniavabalis, 0);
      gotoAndStop("still");
    }
  });
  // Endless like the eating sound, so the landing at 820 has to stop it.
  cue(735, [this] { sound(Snd::ev_fly_in, kEndless); });
  cue(820, [this] { pose("land"); stopSound(Snd::ev_fly_in); });
  cue(836, [this] { gotoAndPlay("still"); });
  // The attack on the ladybug who takes the apple.
  cue(875, [this] { pose("fly"); takesTaps(false); stopSound(Snd::ev_eat); sound(Snd::ev_fly_in, kEndless); });
  cue(960, [this] { stopSound(Snd::ev_fly_in); });
  cue(961, [this] { sound(Snd::ev_start_2); });
  cue(1056, [this] {
    stop();
    if (auto* layer = layerMain()) layer->gotoScene("still4_ev", location(this));
  });
  // Names the frame and scene of the cue above once more; the two must be changed together.
  handsOverTo(1056, "still4_ev");
}

mg::Clip* Still5ElniavabalisMc::posed() const { return dynamic_cast<mg::Clip*>(find("ev/ev")); }

void Still5ElniavabalisMc::pose(const char* label) {
  if (auto* p = posed()) p->gotoAndStop(label);
  else missing("ev/ev");
}

// A pose without leg clips is passed over silently, whereas pose() reports a missing pose clip.
void Still5ElniavabalisMc::legs(const char* near, const char* far) {
  if (auto* p = posed()) {
    if (auto* l = p->childAs<mg::Clip>("legs1")) l->gotoAndPlay(near);
    if (auto* l = p->childAs<mg::Clip>("legs2")) l->gotoAndPlay(far);
  }
}

// With mouseChildren off the click lands on `ev` itself, the node that evClick listens on.
void Still5ElniavabalisMc::takesTaps(bool on) {
  if (mg::Node* ev = child("ev")) {
    ev->mouseEnabled = on;
    ev->mouseChildren = false;
    ev->buttonMode = on;
    // The whole beetle takes the tap, its drawn body's box.
    ev->hitArea = mg::Rect{0, 0, 330, 200};
  }
}

// Pauses a beetle that is eating (frames below 595) and is not paused already. Both frame numbers
// are kept because the "nervous" pose moves the pose clip. Example: tapped at frame 300 with the
// pose clip on 4, it stops; 800 ms later it is still on 300, so it plays on and the pose clip
// returns to 4.
void Still5ElniavabalisMc::evClick() {
  if (currentFrame() < 595 && !evNervous) {
    evNervous = true;
    auto* p = posed();
    ev_currentFrame = p ? p->currentFrame() : 1;
    d_currentFrame = currentFrame();
    stop();
    pose("nervous");
    mg::Runtime::instance().clearTimeout(evTimout);
    evTimout = later(kNervousMs, [this] { finishNervous(); });
    if (auto* loc = location(this))
      if (auto* lb = loc->avatar()) lb->say("ev", 0.8);
    sound(Snd::ev_click);
  }
  if (auto* layer = layerMain()) layer->clickFx();
}

void Still5ElniavabalisMc::finishNervous() {
  // Only a beetle still standing where it paused goes on: a stone's flight is not rewound.
  if (currentFrame() == d_currentFrame) {
    play();
    if (auto* p = posed()) p->gotoAndStop(ev_currentFrame);
  }
  // Cleared even when a stone has moved the beetle on, or later taps would be ignored.
  evNervous = false;
}

void registerStill5() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Still5>(Still5::kClassName);
  lib.registerClass<Still5AppleStand>(Still5AppleStand::kClassName);
  lib.registerClass<Still5ElniavabalisMc>(Still5ElniavabalisMc::kClassName);
  lib.registerClass<Still5BringApple>(Still5BringApple::kClassName);
}

}  // namespace mossglen
