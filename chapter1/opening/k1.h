// The opening film `k1`: the ladybug sleeps beside her dandelion until three pokes wake her; she
// gets up, walks, turns to the player and waits for the right arrow, then flies off (as the
// avatar `lb2`) and hands over to the flight film "still2".
#pragma once
#include <string>

#include "chapter1/frame/film_clip.h"

namespace mossglen {

class K1 : public FilmClip {
 public:
  static constexpr const char* kClassName = "k1";
  K1();

  // The poke on the sleeping ladybug: the film plays on, and the poke waits for the next rest.
  void b1click();
  // A tap on the awake ladybug: the help shows where to tap next.
  void btn1Click();
  // A tap on her while she still stirs from a poke: the ring and a stirring sign, nothing else.
  void heardWhileBusy(mg::Point stage) override;

 private:
  void noInputOfTheirOwn();
  void armPoke();
  void zzz(int frame);
  void armArrow();
  void armLadybug(bool on);
  void lb2Pose(const std::string& label);
  void lb2Flies();
};


}  // namespace mossglen
