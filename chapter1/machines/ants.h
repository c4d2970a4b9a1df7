// The ants of the machines: the ant figure `ant` (six legs and a body with its poses) that every
// ant clip holds, the gear-turning ant `ant_1` at a winding wheel, and the flag ant `ant2_medis`
// of the tree, which walks under the tree cabinet, reads its holes at two points of its walk and
// sends the crane to the position of the flag it finds.
#pragma once
#include <string>

#include "chapter1/frame/chapter_clip.h"

namespace mossglen {

// The figure: frame 1 rests, "go" walks (the left legs from "s1", the right from "s2"), "still"
// stands. A plain play from "still" runs on once and rests again on frame 1.
class Ant : public ChapterClip {
 public:
  static constexpr const char* kClassName = "ant";
  Ant();

 private:
  void legs(const char* left, const char* right, bool walk);
};

// The flag the figure waves: it rests on its last frame and hands the body back to "still".
class AntGalvaFlag : public ChapterClip {
 public:
  static constexpr const char* kClassName = "ant_galva_flag";
  AntGalvaFlag();
};

// A looping ant at a winding wheel: once started it loops until stopped, forward or backward.
class Ant1 : public ChapterClip {
 public:
  static constexpr const char* kClassName = "ant_1";
  Ant1();
  void playForward();
  void playBackward();
  void stopMotion();
  bool runningBackward() const { return backward_; }

 private:
  void stepBack();
  bool notFirstTime_ = false;
  bool backward_ = false;
};

class Ant2Medis : public ChapterClip {
 public:
  static constexpr const char* kClassName = "ant2_medis";
  Ant2Medis();
  std::string antSound1;  // the key its running sound plays under
  // Reads the cabinet's holes and, when the flag asks for another position, sends the crane there.
  void antCommand();
  void playGearSound();
  void stopGearSound();

 private:
  void figure(const char* label);
  void run();
  void stopRun();
  std::string gearSound_;
};

// An ant walking on the ground now and then: a short idle that repeats with probability p, then a
// walk out and back with its running sound.
class MedisSkruzdeVaiksto : public ChapterClip {
 public:
  static constexpr const char* kClassName = "medis_skruzde_vaiksto";
  MedisSkruzdeVaiksto() : MedisSkruzdeVaiksto(0.8) {}
  std::string antSound1;

 protected:
  explicit MedisSkruzdeVaiksto(double stayIdle);

 private:
  void walk();
  void walked();
  double p_;
};

class MedisSkruzdeVaiksto2 : public MedisSkruzdeVaiksto {
 public:
  static constexpr const char* kClassName = "medis_skruzde_vaiksto2";
  MedisSkruzdeVaiksto2() : MedisSkruzdeVaiksto(0.95) {}
};

void registerAnts();

}  // namespace mossglen
