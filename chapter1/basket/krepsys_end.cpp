/*
 * Plays the closing films as lists of frame cues: as a film's timeline reaches a frame, its cue
 * sets poses, speech, hearts and sounds. The basket scene and the first two films end in leave(),
 * which stops the film and asks layer_main for the next scene, so they chain from "is_krepsio_end"
 * on one side and through "end_movie2" to "end_movie3" on the other. The last film hands over to
 * nothing; it reopens touch and stops. The closing text stands apart from the chain and wires its
 * single button when its first frame runs.
 */
#include "chapter1/basket/krepsys_end.h"

#include "app/app_settings.h"
#include "chapter1/frame/layer_main.h"
#include "chapter1/tools/lb_say.h"
#include "menus/parental_gate.h"
#include "platform/library.h"

namespace mossglen {

namespace {
constexpr bool kNoOwnSound = true;

// Both flags are needed: the first covers the node itself, the second everything below it.
void noTaps(mg::Node* n) {
  n->mouseEnabled = false;
  n->mouseChildren = false;
}

// A pose clip's speech bubble, said without its own sound: the film plays the matching one.
void sayQuietly(mg::Node* film, const char* message) {
  // The bubble is looked up at each call and may be absent from the pose now shown; the line is
  // then skipped without a report, unlike in says().
  auto* bubble = dynamic_cast<LbSay*>(film->find("lb/say"));
  if (bubble) bubble->say(message, 0, 1.8, kNoOwnSound);
}

// The caller chooses what goes away: the basket scene passes its parent, the room, while the end
// films pass themselves. Without a layer_main the film just rests on its last frame.
void leave(FilmClip* film, const char* next, mg::Node* toTearDown) {
  film->stop();
  if (auto* layer = film->layerMain()) layer->gotoScene(next, toTearDown);
}
}  // namespace

KrepsysInsideEnd::KrepsysInsideEnd() {
  // clang-format off
  cue(1,   [this] { noTaps(this); pose("priekis_fly"); lady("priekis_stop"); sound(Snd::lb_fly_in, 1, kDup); });
  cue(123, [this] { sound(Snd::spider_jump_down, 1, kDup); });
  cue(140, [this] { lady("r_stop"); });
  cue(143, [this] { sound(Snd::move_fast_005, 1, kDup); });
  cue(149, [this] { sound(Snd::lb_fly_out, 1, kDup); });
  cue(155, [this] { lady("r_go"); });
  cue(180, [this] { lady("r_stop"); });
  cue(205, [this] { says("lb", "pineapple2"); });
  cue(245, [this] { says("lb_ji", "heart_ji"); });
  cue(290, [this] { says("lb", "heart"); });
  cue(310, [this] { pose("priekis_fly_end"); });
  cue(370, [this] { pose("l_go"); });
  cue(390, [this] { pose("l_stop"); });
  cue(391, [this] { sound(Snd::lb_kiss, 1, kDup); });
  cue(400, [this] { startStars(); sound(Snd::lb_inlove, 1, kDup); });
  cue(442, [this] { pose("l_fly"); sound(Snd::lb_fly_out, 1, kDup); sound(Snd::lb_jehu, 1, kDup); });
  cue(455, [this] { lady("priekis_stop"); });
  cue(473, [this] { sound(Snd::lb_jehu2, 1, kDup); });
  // The room and this scene go together.
  cue(545, [this] { leave(this, "is_krepsio_end", parent()); });
  // Repeats the frame and target of the cue above, so the two must be changed together.
  handsOverTo(545, "is_krepsio_end");
  // clang-format on
}

// Poses the second ladybug, as pose() does the hero. The heads and feelers are set after the jump,
// on the bodies of the new pose, so change her pose through this method and not by a direct
// gotoAndStop.
void KrepsysInsideEnd::lady(const char* label) {
  auto* ji = childAs<mg::Clip>("lb_ji");
  if (!ji) return missing("lb_ji");
  ji->gotoAndStop(label);
  // Her head on every body of the pose: the lady's face, without the hero's feelers.
  for (auto& body : ji->children()) {
    if (auto* head = body->childAs<mg::Clip>("galva")) head->gotoAndStop(2);
    for (const char* feeler : {"antL", "antR"})
      if (mg::Node* f = body->child(feeler)) f->visible = false;
  }
}

// The speaker is the first part of the path: "lb_ji" looks up "lb_ji/say". The bubble plays with
// its default sound here, so these cues start none of their own.
void KrepsysInsideEnd::says(const char* who, const char* message) {
  if (auto* bubble = dynamic_cast<LbSay*>(find(std::string(who) + "/say"))) bubble->say(message);
  else missing(std::string(who) + "/say");
}

EndMc::EndMc() {
  // clang-format off
  cue(1,   [this] { noTaps(this); pose("r_fly"); startStars(); sound(Snd::lb_fly_out, 1, kDup); });
  cue(69,  [this] { pose("galas_fly"); });
  // Ends the hearts begun at frame 1, well before the film leaves at 314.
  cue(87,  [this] { endStars(); });
  cue(125, [this] { pose("priekis_fly"); });
  cue(143, [this] { sayQuietly(this, "what"); sound(Snd::lb_click, 1, kDup); });
  cue(180, [this] { pose("l_fly"); sound(Snd::lb_fly_out, 1, kDup); });
  cue(258, [this] { pose("r_fly"); });
  cue(314, [this] { leave(this, "end_movie2", this); });
  handsOverTo(314, "end_movie2");
  // clang-format on
}

EndMc2::EndMc2() {
  // clang-format off
  cue(1,   [this] { noTaps(this); pose("r_fly"); sound(Snd::lb_fly_out, 1, kDup); });
  cue(63,  [this] { sayQuietly(this, "hey"); sound(Snd::lb_hey, 1, kDup); });
  cue(101, [this] { sound(Snd::lb_fly_out, 1, kDup); });
  cue(165, [this] { leave(this, "end_movie3", this); });
  handsOverTo(165, "end_movie3");
  // clang-format on
}

EndMc3::EndMc3() {
  auto car = [this](bool rolls) {
    if (auto* c = childAs<mg::Clip>("car")) rolls ? c->play() : c->stop();
  };
  // clang-format off
  cue(1,   [=, this] { mouseEnabled = false; pose("r_fly"); car(false); });
  cue(28,  [this] { sound(Snd::lb_fly_in, 1, kDup); });
  cue(45,  [this] { pose("r_fly"); });
  cue(89,  [this] { pose("galas_fly"); });
  cue(120, [this] { sound(Snd::car_doors_close, 1, kDup); });
  cue(145, [=, this] { car(true); sound(Snd::car_out, 1, kDup); });
  cue(300, [=] { car(false); });
  cue(415, [this] { pose("priekis_fly"); sound(Snd::lb_fly_out, 1, kDup); sound(Snd::lb_hey, 1, kDup); });
  cue(kTouchBack, [this] { touch(true); });
  cue(915, [this] { stop(); });
  // clang-format on
}

EndText::EndText() {
  // The button is looked up when frame 1 runs, since the constructor only registers the cue and
  // has no children to search yet.
  cue(1, [this] {
    if (mg::Node* b = child("btn1")) {
      b->buttonMode = true;
      listenOn(b, mg::ev::Click, this, &EndText::btn1Click);
    } else {
      missing("btn1");
    }
  });
}

// The address is read from the settings at the tap, so a value set after this clip was built still
// counts.
void EndText::btn1Click() { openOutsideLink(this, AppSettings::instance().get("link_maker_site")); }

void registerKrepsysEnd() {
  auto& lib = mg::Library::instance();
  lib.registerClass<KrepsysInsideEnd>(KrepsysInsideEnd::kClassName);
  lib.registerClass<EndMc>(EndMc::kClassName);
  lib.registerClass<EndMc2>(EndMc2::kClassName);
  lib.registerClass<EndMc3>(EndMc3::kClassName);
  lib.registerClass<EndText>(EndText::kClassName);
}

}  // namespace mossglen
