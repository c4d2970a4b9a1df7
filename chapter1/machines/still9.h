// The catapult location, the row's left end: the catapult with its arm, gear train and lever, and
// its crew of ants. Once the ladybug has fitted the missing gear the crew winds, loads, aims (by
// the panel's flags) and fires in an endless cycle; without it the foreman only turns the gears.
#pragma once

#include "chapter1/tools/location.h"

namespace mossglen {

class Still9 : public Location {
 public:
  static constexpr const char* kClassName = "still9";
  Still9();

 protected:
  void onStill() override;
};

// A crew ant's clip: its figure `ant` and its running sound.
class CrewAnt : public ChapterClip {
 public:
  std::string antSound1;  // the key the running sound plays under

 protected:
  void figure(const char* label);  // "go" walks on the spot, "still" stands
  void body(const char* label);    // "still", "flag", "nesa"
  void run();
  void stopRun();
  // A clip of the location: the arm lapas, the gears, the gear train's ant1, the lever, the crew.
  mg::Clip* part(const char* name) const;
  // Plays an endless duplicate of the sound; the key it plays under.
  std::string loop(Snd s);
};

// The foreman: the idle cycle (1-231) without the gear, the firing cycle from "is_gear".
class AntMc2 : public CrewAnt {
 public:
  static constexpr const char* kClassName = "ant_mc2";
  AntMc2();

 private:
  std::string gearWheel_;
};

// The loader: lays a stone into the wound arm, then rests on frame 1.
class Ant3Mc : public CrewAnt {
 public:
  static constexpr const char* kClassName = "ant3_mc";
  Ant3Mc();
};

// The aimer: cranks the direction for 40, 80 or 120 frames and the power for 40 or 80.
class Ant4Mc : public CrewAnt {
 public:
  static constexpr const char* kClassName = "ant4_mc";
  Ant4Mc();

 private:
  void hideHandle();
  std::string gearWheel_;
};

// The arm: winds (2-240), is loaded (241), throws from "fire" to 368.
class Katapultas : public CrewAnt {
 public:
  static constexpr const char* kClassName = "katapultas";
  Katapultas();

 private:
  std::string gear_, wheel_;
};

void registerStill9();

}  // namespace mossglen
