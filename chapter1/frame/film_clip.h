// Film clips of layer_main: long animations that hand over to the next location label.
// layer_main sets the hand-over fields on the label that shows the film; a film's own class marks
// its exit frames, and may offer a skip button and bursts of hearts round its ladybug `lb`.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "chapter1/frame/chapter_clip.h"
#include "platform/tween.h"

namespace mossglen {

// How a heart burst looks: the common burst, or the intro film's wider, varied one.
struct StarBurstStyle {
  double startSpread = 40;      // hearts start within this many units of the ladybug
  double endSpread = 150;       // and end within this many
  bool randomEndScale = false;  // end at 0.3 + random (the intro) instead of 1.2
  static StarBurstStyle intro() { return {50, 150, true}; }
};

class FilmClip : public ChapterClip {
 public:
  std::string goNext;   // the location label to go to when the film (or its segment) ends
  bool goHalf = false;  // end at the film's half-way exit frame instead of playing on

  // Arms the skip control: touch opens so that the skip button can be pressed, and a click on
  // `butt_skip_scene` skips the rest of the film.
  virtual void initSkipScene();
  // The skip button's click: hands over to goNext (if set) and stops the film.
  void skipScene();
  bool skipArmed() const { return skipArmed_; }
  // Shows or hides `butt_skip_scene`, if the film has one.
  void showSkip(bool on);

  // The exit frame's script: hands over to goNext (if set) and stops.
  void exitFrame();
  // The half-way exit frame's script: the same when goHalf is true; otherwise the film plays on.
  void halfExitFrame();
  // Has goNext's place rasterised ahead when the film's next hand-over (a half-way one only when
  // goHalf) comes within kHandOverLead frames of where it is now.
  void prepareHandOverIfNear();

  // 30 hearts spring one after another (every 50 ms) from the ladybug `lb`, each over and over
  // in flights of 1.2 s, until endStars.
  void startStars(const StarBurstStyle& style = {});
  // No heart starts again; hearts in flight finish their fade.
  void endStars();
  struct Star {
    mg::NodeRef heart;
    mg::TweenPtr tween;
    mg::TimerId timeout = 0;
    std::shared_ptr<bool> looping;
    StarBurstStyle style;
  };
  const std::vector<Star>& stars() const { return stars_; }

 protected:
  // Marks a frame (number or label) as an exit frame or the half-way exit frame.
  void exitAt(int frame) {
    handsOverAt(frame);
    script(frame, [this] { exitFrame(); });
  }
  void exitAt(const std::string& label) { script(label, [this] { exitFrame(); }); }
  void halfExitAt(int frame) {
    handsOverAt(frame, true);
    script(frame, [this] { halfExitFrame(); });
  }
  void halfExitAt(const std::string& label) { script(label, [this] { halfExitFrame(); }); }
  // A frame at which the film hands over to goNext by itself (the exit frames say so already).
  void handsOverAt(int frame, bool half = false);

 private:
  void handOver();
  void startStar(size_t index, double delay);
  mg::Point ladybugAt() const;
  bool skipArmed_ = false;
  std::vector<std::pair<int, bool>> handOvers_;  // frame, half-way
  std::vector<Star> stars_;
};

}  // namespace mossglen
