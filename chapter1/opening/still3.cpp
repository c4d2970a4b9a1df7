/*
 * Plays one long timeline in which the cues set the ladybug's pose, start sounds and star bursts,
 * and send four butterflies off, with exit points between its segments. A butterfly is a clip of
 * its own: the film only starts it, and it returns to rest by itself.
 */
#include "chapter1/opening/still3.h"

#include "chapter1/frame/chapter_sounds.h"
#include "platform/library.h"

namespace mossglen {

namespace {
// A butterfly that rests until the film plays it, then flies its path once and rests again.
class DrugelisMove1 : public mg::Clip {
 public:
  static constexpr const char* kClassName = "drugelis_move1";
  static constexpr int kPathEnd = 142;
  DrugelisMove1() {
    // Frame 1 is both the start and the end of a flight: the jump back from `kPathEnd` lands here,
    // which folds the wings again.
    script(1, [this] { stop(); wings("stop"); });
    script(2, [this] { wings("fly"); });
    script(kPathEnd, [this] { gotoAndStop(1); });
  }

 private:
  void wings(const char* pose) {
    if (auto* d = childAs<mg::Clip>("drugelis")) d->gotoAndStop(pose);
  }
};
}  // namespace

Still3::Still3() {
  // The ladybug's flying poses for each segment are part of the art between the cues.
  cue(1,    [this] { pose("r_fly"); showSkip(false); });
  cue(55,   [this] { sound(Snd::lb_fly_by, 1, kDup); });
  cue(72,   [this] { fly("drugelis1"); });
  cue(80,   [this] { fly("drugelis2"); });
  cue(88,   [this] { fly("drugelis3"); });
  cue(97,   [this] { fly("drugelis4"); });
  halfExitAt(197);
  cue(245,  [this] { sound(Snd::lb_fly_by, 1, kDup); });
  cue(269,  [this] { fly("drugelis4"); });
  cue(273,  [this] { fly("drugelis3"); });
  cue(280,  [this] { fly("drugelis2"); });
  cue(284,  [this] { fly("drugelis1"); });
  exitAt(315);
  // Sets the pose afresh, so a segment entered at this label does not depend on the one before.
  cue("end", [this] { pose("r_fly"); });
  exitAt(450);
  cue("left", [this] { pose("l_fly"); });
  cue(505,  [this] { sound(Snd::lb_fly_in, 1, kDup); });
  cue(520,  [this] { pose("priekis_fly"); });
  cue(545,  [this] { fly("drugelis1"); });
  cue(572,  [this] { fly("drugelis2"); });
  cue(616,  [this] { fly("drugelis3"); });
  cue(646,  [this] { fly("drugelis4"); });
  exitAt(755);
  cue("end2", [this] { pose("l_fly"); });
  // The hearts' tables are made by the first burst itself (frame 780 has nothing left to do).
  cue(825,  [this] { sound(Snd::lb_fly_in, 1, kDup); });
  // Stars started here run until 906, and those of 1041 until 1068; keep both cues of a pair
  // within one segment.
  cue(849,  [this] { startStars(); sound(Snd::lb_jehu2, 1, kDup); });
  cue(862,  [this] { fly("drugelis4"); });
  cue(870,  [this] { fly("drugelis3"); });
  cue(882,  [this] { fly("drugelis2"); });
  cue(890,  [this] { fly("drugelis1"); });
  cue(906,  [this] { endStars(); });
  cue(1025, [this] { sound(Snd::lb_fly_by, 1, kDup); });
  cue(1041, [this] { startStars(); });
  cue(1044, [this] { fly("drugelis1"); });
  cue(1048, [this] { fly("drugelis2"); });
  cue(1055, [this] { fly("drugelis3"); });
  cue(1059, [this] { fly("drugelis4"); });
  cue(1068, [this] { endStars(); });
  exitAt(1229);
}

// Frame 1 hides the button, so it appears only once this has run.
void Still3::initSkipScene() {
  FilmClip::initSkipScene();
  showSkip(true);
}

// play() does not rewind a butterfly already in the air, so its cues must lie further apart than
// its path of 142 frames. The closest pair is `drugelis1` at 890 and 1044, 154 frames apart.
void Still3::fly(const char* butterfly) {
  if (auto* b = childAs<mg::Clip>(butterfly)) b->play();
  else missing(butterfly);
}

// The butterfly's class is local to this source, so it has to be registered here.
void registerMeadowFilm() {
  auto& lib = mg::Library::instance();
  lib.registerClass<Still3>(Still3::kClassName);
  lib.registerClass<DrugelisMove1>(DrugelisMove1::kClassName);
}

}  // namespace mossglen
