// The base of every location and film clip of the chapter: what a clip reaches (the chapter root,
// layer_main, the inventory, the sounds, the progress record), reached null-safe. A missing piece
// is one debug line and no effect, never a crash.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/progress.h"
#include "chapter1/frame/chapter_sounds.h"
#include "platform/clip.h"
#include "platform/runtime.h"

namespace mossglen {

// The arguments of sound() as they read at a call: sound(Snd::x, kEndless, kDup).
inline constexpr int kEndless = 0;  // loops: play on until stopped
inline constexpr bool kDup = true;  // a duplicate may play over the sound already playing

class ChapterRoot;
class LayerMain;
class InventoryBar;
class SoundManager;

class ChapterClip : public mg::Clip {
 public:
  // The chapter root above this clip, found by walking up (so it works at any depth).
  ChapterRoot* chapterRoot() const;
  // layer_main, always through the chapter root: films nest their avatars deeper.
  LayerMain* layerMain() const;
  InventoryBar* inventory() const;
  SoundManager* sounds() const;
  // The chapter's progress record (empty when the clip is not inside a chapter).
  Progress progress() const;
  pugi::xml_node info() const;

  // The touch gate of the chapter root.
  void touch(bool on) const;
  // Plays a sound through the sound manager; the key it plays under, if it plays.
  std::optional<std::string> sound(Snd s, int loops = 1, bool duplicates = false) const;
  void stopSound(const std::string& key) const;
  // Stops a sound that plays under its own name (not a duplicate).
  void stopSound(Snd s) const { stopSound(std::string(mossglen::name(s))); }

  // The pose clip of this clip's ladybug: `lb/lb` for a location's avatar, `lb` for a film's.
  mg::Clip* poseClip() const;
  // Sends the ladybug to a pose label and stops it there.
  void pose(const std::string& label) const;

  // The jumps that timers do later: jump the clip to the label and play, or stop.
  static void gotoPlay(mg::Clip* clip, const std::string& label);
  static void gotoStop(mg::Clip* clip, const std::string& label);
  // Runs fn after ms unless this clip is torn down first; the timer's id.
  mg::TimerId later(double ms, std::function<void()> fn);
  // The same jumps, later.
  mg::TimerId gotoPlayLater(double ms, mg::Clip* clip, const std::string& label);
  mg::TimerId gotoStopLater(double ms, mg::Clip* clip, const std::string& label);

  // A press while the chapter's touch gate is shut, at the stage point: the shown clip may show
  // that it heard it (a child who sees nothing happen taps elsewhere); by default it shows nothing.
  virtual void heardWhileBusy(mg::Point) {}

 protected:
  // One row of a cue table: the entry script of a frame or a label.
  void cue(int frame, std::function<void()> fn) { script(frame, std::move(fn)); }
  void cue(const std::string& label, std::function<void()> fn) { script(label, std::move(fn)); }
  // A debug line naming this clip.
  void missing(const std::string& what) const;
  // Frames before a hand-over at which the next place starts being rasterised: enough for the
  // workers to make a whole place, well within the frames a raster made ahead is kept unused.
  static constexpr int kHandOverLead = 60;
  // This clip's script sends layer_main to `label` at `frame`: from kHandOverLead frames before,
  // what the label shows is rasterised ahead, so that its first frame does not wait for it.
  void handsOverTo(int frame, std::string label);
};

}  // namespace mossglen
