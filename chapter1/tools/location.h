// The location clip pattern, written once: a location declares its plan (its name, resting pose,
// exits, entries, item frames) and Location builds the entry scripts of "still", the fly-outs,
// the fly-ins, the item frames and "hide" from it. A location's own file adds only its set-up.
#pragma once
#include <string>
#include <vector>

#include "chapter1/frame/location_clip.h"

namespace mossglen {

class BoruzeLevitate;
class ArrowButt;

// A fly-out: on `frame` ("to_r", "to_l", "to_t", "to_b") the ladybug takes `pose` and flies to
// lbGuide, then layer_main goes to `next` (a location label such as "still5_from_r").
struct LocationDeparture {
  const char* frame;
  const char* pose;
  const char* next;
};
// A fly-in: on `frame` ("from_r" ...) the ladybug takes `pose` and flies from lbGuide to its
// resting place; the location then rests on "still".
struct LocationArrival {
  const char* frame;
  const char* pose;
};
// An item frame ("to_apple", "to_key", "to_gear"): the ladybug flies to lbGuide, where the item
// is used, and the location then jumps to `film` ("bring_apple" ...).
struct LocationItem {
  const char* frame;
  const char* pose;
  const char* film;
  bool levitate;  // some locations hover on the way, others do not
};

struct LocationPlan {
  const char* name;      // the location's own name, its resume point ("still6")
  const char* restPose;  // the avatar's pose on "still"
  std::vector<LocationDeparture> exits;
  std::vector<LocationArrival> entries;
  std::vector<LocationItem> items;
};

class Location : public LocationClip {
 public:
  explicit Location(const LocationPlan& plan);
  const LocationPlan& plan() const { return plan_; }

  BoruzeLevitate* avatar() const;
  mg::Node* guide() const { return child("lbGuide"); }
  ArrowButt* arrow(const std::string& name) const;

  // Goes to "hide" after the ladybug settles for `seconds`, and starts the film child at `start`.
  void hideFor(mg::Clip* film, const std::string& start = "go1", double seconds = 0.5);
  // Leaves the player no way out: the arrows and the avatar's inventory button are hidden until
  // the next "still" (the lady's intro, which must run to its end once).
  void closeWaysOut();

  // The arrow of an exit frame: "to_r" -> "arr_r".
  static std::string arrowFor(const std::string& exitFrame);

  // Unregisters every handler recorded in listenersArr and empties it: a set-up that arms its
  // taps again on each "still" calls this first, so no tap runs an old handler beside the new.
  void releaseListeners();
  // Registers a click handler on `target` (if it is there) and records it.
  template <class T, class M>
  void armClick(mg::Node* target, T* owner, M member, bool handCursor = true) {
    if (!target) return missing("a tap target");
    target->buttonMode = handCursor;
    listenOn(target, mg::ev::Click, owner, member);
  }

 protected:
  // The location's own set-up on "still", after the pattern's steps.
  virtual void onStill() {}

 private:
  void still();
  void flyOut(const LocationDeparture& e);
  void flyIn(const LocationArrival& e);
  void toItem(const LocationItem& i);
  LocationPlan plan_;
};

}  // namespace mossglen
