// The stag beetle, drawn once in parts and shared by every location it visits: the wrapper `ev`,
// the body `ev_body` with its five poses (each sets the wings and jaws), the legs `ev_kojos`
// (near side) and `ev_kojos2` (far side), the wings, jaws and a leg, and the eating jaws.
#pragma once
#include <string>

#include "platform/clip.h"

namespace mossglen {

// The wrapper: holds the body `ev`, which takes no taps itself.
class Ev : public mg::Clip {
 public:
  static constexpr const char* kClassName = "ev";
  Ev();
};

// The body: a stopped clip whose frames 1-5 are the poses "still", "start", "fly", "land" and
// "nervous"; entering one sets both wings and both jaws.
class EvBody : public mg::Clip {
 public:
  static constexpr const char* kClassName = "ev_body";
  static constexpr const char* kPoses[5] = {"still", "start", "fly", "land", "nervous"};
  EvBody();

 private:
  // The wings go to `wings` (played or stopped there), the jaws play from `jaws`.
  void setParts(const char* wings, bool wingsPlay, const char* jaws);
};

// A set of three legs: frame 1 ("still") stops it; on the walking frames the middle leg and the
// outer two restart their step in turn. `ev_kojos` walks on "forward"/"backward", `ev_kojos2`
// (the far side) on "forward2"/"backward2".
class EvKojos : public mg::Clip {
 public:
  static constexpr const char* kClassName = "ev_kojos";
  static constexpr const char* kFarClassName = "ev_kojos2";
  explicit EvKojos(bool farSide = false);

 private:
  void step(const char* leg1, const char* leg2 = nullptr);
};

class EvKojos2 : public EvKojos {
 public:
  EvKojos2() : EvKojos(true) {}
};

// One leg: at rest on "s1", one step on "s2", then rest again.
class EvKoja : public mg::Clip {
 public:
  static constexpr const char* kClassName = "ev_koja";
  EvKoja();
};

// A wing: folded on "still", unfolding on "start" (then beating on "fly"), folding on "land",
// twitching on "nervous" (which loops).
class EvSparnas : public mg::Clip {
 public:
  static constexpr const char* kClassName = "ev_sparnas";
  EvSparnas();
};

// A jaw: "s1" slow, "s2" fast; each loops.
class EvZnyples : public mg::Clip {
 public:
  static constexpr const char* kClassName = "ev_znyples";
  EvZnyples();
};

// The jaws eating: at frame 30, one time in two, another bite at once; otherwise a pause.
class EvZnyplesEat : public mg::Clip {
 public:
  static constexpr const char* kClassName = "ev_znyples_eat";
  static constexpr int kBiteEnd = 30;
  EvZnyplesEat();
};

// Registers the beetle's classes with the clip library.
void registerStagBeetle();

}  // namespace mossglen
