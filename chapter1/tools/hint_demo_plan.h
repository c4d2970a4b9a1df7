// What the hint hand shows at a hint point: a pure table from the point and what the place on the
// screen shows to the hand's next steps (tap this, drag that from the bag to there, point at the
// arrow that leads to the place of the next step). The hint hand plays the steps; the idle nudge
// wiggles the first one's target. Paths are automation paths (`@loc/...`, `@menu/...`).
#pragma once
#include <string>
#include <vector>

#include "chapter1/frame/machine_state.h"

namespace mossglen {

enum class DemoAct { Tap, Drag, Point };

// When a step may be done: at once, or at the moment a timed tap must hit.
enum class Moment {
  Now,
  LadybugComing,  // the intro: the ladybug is on her way to the dandelion on the right
  SpiderRolls,    // the basket: the spider runs left rolling its fly (the scare window)
  StoneComes,     // a catapult stone is on its way to this place
  KeyShows,       // the key's dandelion stands tall enough to show the key
  BeetleAwake,    // the karate beetle stands awake
  BeetleUp,       // the startled stag beetle circles above the stump
  ChaseComes,     // the stag beetle chases the ladybug towards the lady
};

struct DemoStep {
  DemoAct act = DemoAct::Tap;
  std::string path;  // what is tapped or pointed at, or where a drag starts
  std::string to;    // where a drag ends
  Moment moment = Moment::Now;
  bool operator==(const DemoStep&) const = default;
};

// The places of the chapter as the plan knows them.
enum class Place { None, Opening, Intro, Lady, Chase, Basket, Stump, Crane, Tree, Karate, Catapult };

// What the screen shows, as far as the plan needs it.
struct DemoView {
  Place place = Place::None;
  bool awake = false;      // the opening: the ladybug stands and the right arrow is armed
  bool panelOpen = false;  // the flag panel of the place (the tree cabinet, the catapult's board)
  bool bagOpen = false;
  int apple = 0, gear = 0, flags = 0, key = 0;  // held in the bag
  bool cabinet[3] = {false, false, false};      // flags in the tree cabinet's holes 1..3
  machines::PanelFlags catapult;                // flags on the catapult's board
  int crane = 2;             // the crane's position (tree_kablys): 1 low, 2 half-way, 3 high
  int cargo = 1;             // the load on its hook (cargo_nr)
  bool craneMoving = false;  // the crane is on its way (seen in the tree and at the crane)
  bool doorUnlocked = false, doorOpen = false, spareTaken = false;
  bool keyTaken = false;     // the key is out of the grass (still8_raktas)
  bool beetleAwake = false;  // the karate beetle has been woken and stands
  bool beetleAtStump = false;
  enum class Spider { Rest, Waits, Busy } spider = Spider::Rest;
};

// The hand's steps for the point (1..15) in this view; empty when there is nothing to show now
// (a film plays, or the place waits for something that comes by itself).
std::vector<DemoStep> hintDemoPlan(int point, const DemoView& view);

// The arrow of `from` that leads towards `to` along the row, up to the tree or out of the basket
// ("@loc/arr_l" ...); empty when there is none or from == to.
std::string arrowTowards(Place from, Place to);

}  // namespace mossglen
