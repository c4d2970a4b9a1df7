// The catapult's stones as the three places that can see one arrive: `still8_akmuo` (the karate
// beetle's place), `still6_akmuo` (the crane's) and `still5_akmuo` (the stump's). Each is a child
// of its location, placed under its own class name, and runs its own endless cycle: a wait, the
// distant shot, and, when the panel's flags aim here, the stone's flight. On its way the stone tests
// the dandelions `piene_st8_1` and `piene_st8_2` (siblings) by their height at one frame and is
// deflected by one that stands in its way; it strikes the stag beetle, or lands by the karate beetle.
#pragma once
#include <optional>
#include <string>

#include "chapter1/frame/chapter_clip.h"
#include "chapter1/machines/machine_rules.h"

namespace mossglen {

class StoneClip : public ChapterClip {
 public:
  // Jumps to the label and plays: the end of the wait between the shot and the stone's arrival.
  void gotoPlay(const std::string& label);
  // The height (shown frame) of a sibling dandelion; 0 when the location does not show it.
  int dandelionHeight(const char* name) const;
  // The flight on its way here while its coming is shown (the sign `stone_cue` of the place):
  // from 1.5 s before the shot until the stone flies in, when the panel's flags aim here.
  std::optional<std::string> comingFlight() const;

 protected:
  explicit StoneClip(machines::Stone which);
  // `bum` of a sibling dandelion: it sways with its sound as the stone glances off it.
  void strike(const char* dandelion) const;
  mg::Clip* sibling(const char* name) const;
  // The shot's flags as the save document holds them now.
  machines::PanelFlags flags() const;

 private:
  void atStart();
  machines::Stone which_;
};

class Still8Akmuo : public StoneClip {
 public:
  static constexpr const char* kClassName = "still8_akmuo";
  Still8Akmuo();
};

class Still6Akmuo : public StoneClip {
 public:
  static constexpr const char* kClassName = "still6_akmuo";
  Still6Akmuo();
  // The crane at position 2 with the bananas on its hook and the beetle still on them.
  bool beetleInReach() const;

 private:
  void strikeBeetle(const char* label);
};

class Still5Akmuo : public StoneClip {
 public:
  static constexpr const char* kClassName = "still5_akmuo";
  Still5Akmuo();
};

void registerStones();

}  // namespace mossglen
