// The well-done of the chapter: when play reaches a milestone of the hint ladder, a child sees and
// hears that it worked: a burst of sparkles and hearts where it happened, a chime, and the
// ladybug's happy hop; the debug output says "Milestone reached: NAME". It looks at the progress
// record on every tick through the chapter root's milestone watch, so no puzzle has to call it.
#pragma once
#include <string>

#include "app/progress.h"
#include "chapter1/frame/chapter_clip.h"

namespace mossglen {

// Where a milestone's burst goes: the centre of a node of the place or film that layer_main
// shows when the milestone is reached (a path under it); "" or a node that is not shown: the
// ladybug.
struct WellDoneSpot {
  Attr milestone;
  const char* path;
};
const WellDoneSpot* wellDoneSpot(Attr milestone);

// The ladybug's happy hop on her pose clip: it shows "priekis_happy" and, when the hop is over,
// goes back to the pose it had, unless something posed her meanwhile. A take-off, a landing or
// sleep is left to play out (false).
bool cheer(mg::Clip* pose);

class WellDone : public ChapterClip {
 public:
  static constexpr const char* kClassName = "well_done";
  static constexpr double kBurstSeconds = 40.0 / 30;
  WellDone();

  // The burst, the chime, the hop and the debug line of one milestone.
  void celebrate(Attr milestone);
  // The spot of the milestone's burst in layer_main's coordinates, as things stand now.
  mg::Point spotOf(Attr milestone) const;

 private:
  void look();
  pugi::xml_node watched_;  // the record the watch knows; another one is taken as loaded
};

}  // namespace mossglen
