#include "chapter1/tools/hint_demo_plan.h"

#include <array>

namespace mossglen {

namespace {

// The row of places from left to right; the tree is above the crane, the basket beyond the lady.
int rowIndex(Place p) {
  switch (p) {
    case Place::Catapult: return 0;
    case Place::Karate: return 1;
    case Place::Crane: return 2;
    case Place::Stump: return 3;
    case Place::Lady: return 4;
    case Place::Basket: return 5;
    default: return -1;
  }
}

// The holes a flag can stand in: the tree cabinet's three, the catapult's three direction holes
// and its two power holes.
enum class Hole { Cab1, Cab2, Cab3, D1, D2, D3, P1, P2 };

bool onCatapult(Hole h) { return h >= Hole::D1; }

const char* holeSuffix(Hole h) {
  constexpr std::array<const char*, 8> s{"1", "2", "3", "1", "2", "3", "p1", "p2"};
  return s[static_cast<size_t>(h)];
}

DemoStep tap(std::string path, Moment m = Moment::Now) { return {DemoAct::Tap, std::move(path), "", m}; }

class Planner {
 public:
  explicit Planner(const DemoView& v) : v_(v) {}

  std::vector<DemoStep> plan(int point) {
    switch (point) {
      case 1:
        if (v_.place != Place::Opening) return {};
        if (v_.awake) return {{DemoAct::Point, "@loc/arr_r"}};
        return {tap("@loc/b1")};
      case 2:
        if (v_.place != Place::Intro) return {};
        return {tap("@loc/piene1/piene/b1", Moment::LadybugComing), tap("@loc/piene1/piene/b1")};
      case 3: return at(Place::Basket, {});
      case 4:
        if (v_.spider == DemoView::Spider::Rest) return at(Place::Basket, {tap("@loc/spider_butt1")});
        if (v_.spider == DemoView::Spider::Waits) return at(Place::Basket, {tap("@loc/muses_butt")});
        return at(Place::Basket, {});
      case 5: return at(Place::Basket, {tap("@loc/spider_butt2", Moment::SpiderRolls)});
      case 6: return at(Place::Basket, {tap("@loc/obuolys_butt")});
      case 7: return at(Place::Lady, fromBag("mc_apple", "@loc/piene_lb/piene/lb_ji"));
      case 8:
        if (v_.cargo == 4) return at(Place::Crane, {tap("@loc/kranas/cargo/gear_mc")});
        return craneTo(v_.crane == 1 ? Hole::Cab2 : Hole::Cab1, {});
      case 9: return at(Place::Catapult, closed(fromBag("mc_gear", "@loc/gears/gear2")));
      case 10: return at(Place::Karate, keySteps());
      case 11: {
        // The weak shot at the karate beetle: no direction flag beyond hole 1, no strong power.
        for (Hole h : {Hole::D2, Hole::D3, Hole::P2})
          if (has(h)) return takeFlag(h);
        if (v_.beetleAwake) return at(Place::Karate, {tap("@loc/muses/muse1", Moment::BeetleAwake)});
        return at(Place::Karate, {tap("@loc/piene_st8_1/piene/b1", Moment::StoneComes),
                                  tap("@loc/piene_st8_1/piene/b1"), tap("@loc/piene_st8_2/piene/b1"),
                                  tap("@loc/muses/muse1", Moment::BeetleAwake)});
      }
      case 12:
        if (v_.key == 0 && !v_.keyTaken) return at(Place::Karate, keySteps());
        return at(Place::Tree, fromBag("mc_key", "@loc/spintele/box/key_guide"));
      case 13: return at(Place::Stump, fromBag("mc_apple", "@loc/kelmas_guide"));
      case 14: {
        // The crane holds the bananas half-way up, then both flags aim the strong shot at it.
        const std::vector<Hole> aim{Hole::D2, Hole::P2};
        if (!(v_.crane == 2 && v_.cargo == 1)) return craneTo(v_.crane == 1 ? Hole::Cab2 : Hole::Cab1, aim);
        if (has(Hole::D3)) return takeFlag(Hole::D3);
        if (auto s = aimWith(aim); !s.empty()) return s;
        // The dandelion grown once glances the stone down onto the beetle.
        return at(Place::Crane, {tap("@loc/piene_st8_1/piene/b1", Moment::StoneComes)});
      }
      case 15: {
        // The crane must no longer hold the bananas; the strong shot at the stump; then the apple
        // while the beetle is up, and the lady's flower in the chase.
        const std::vector<Hole> aim{Hole::D3, Hole::P2};
        if (v_.place == Place::Chase) return {tap("@loc/piene_lb/piene/b1", Moment::ChaseComes)};
        if (v_.crane == 2 && v_.cargo == 1) return craneTo(Hole::Cab1, aim);
        if (auto s = aimWith(aim); !s.empty()) return s;
        return at(Place::Stump, {tap("@loc/piene_st8_1/piene/b1", Moment::StoneComes),
                                 tap("@loc/apple_stand/apple_butt", Moment::BeetleUp)});
      }
      default: return {};
    }
  }

 private:
  // The steps where they are done, or the way there: the panel closed first, then the arrow.
  std::vector<DemoStep> at(Place p, std::vector<DemoStep> steps) const {
    if (v_.place == p) return steps;
    std::string arrow = arrowTowards(v_.place, p);
    if (arrow.empty()) return {};
    std::vector<DemoStep> way;
    if (v_.panelOpen) way.push_back(tap(panel(v_.place) + "/butt_close"));
    way.push_back({DemoAct::Point, arrow});
    return way;
  }

  static std::string panel(Place p) { return p == Place::Tree ? "@loc/spintele" : "@loc/katapultas_box"; }

  // The steps with the place's panel closed first (the catapult's board lies over its gears).
  std::vector<DemoStep> closed(std::vector<DemoStep> steps) const {
    if (v_.panelOpen) steps.insert(steps.begin(), tap(panel(v_.place) + "/butt_close"));
    return steps;
  }

  // The steps with the place's panel opened first.
  std::vector<DemoStep> opened(Place p, std::vector<DemoStep> steps) const {
    if (v_.place == p && !v_.panelOpen) steps.insert(steps.begin(), tap(panel(p) + "/spintele_butt"));
    return steps;
  }

  std::vector<DemoStep> fromBag(const std::string& item, const std::string& target) const {
    std::vector<DemoStep> s;
    if (!v_.bagOpen) s.push_back(tap("@menu/lb_menu_butt"));
    s.push_back({DemoAct::Drag, "@menu/lb_menu_inner/" + item, target});
    return s;
  }

  std::vector<DemoStep> keySteps() const {
    return {tap("@loc/piene_st8_2/piene/b1"), tap("@loc/raktas_butt", Moment::KeyShows)};
  }

  bool has(Hole h) const {
    const auto& c = v_.catapult;
    switch (h) {
      case Hole::Cab1: return v_.cabinet[0];
      case Hole::Cab2: return v_.cabinet[1];
      case Hole::Cab3: return v_.cabinet[2];
      case Hole::D1: return c.d1;
      case Hole::D2: return c.d2;
      case Hole::D3: return c.d3;
      case Hole::P1: return c.p1;
      case Hole::P2: return c.p2;
    }
    return false;
  }

  static Place placeOf(Hole h) { return onCatapult(h) ? Place::Catapult : Place::Tree; }

  static std::string flagNode(Hole h) {
    if (!onCatapult(h)) return std::string("@loc/spintele/box/veliava") + holeSuffix(h);
    return std::string("@loc/katapultas_box/lenta/veliava") + holeSuffix(h);
  }
  static std::string guideNode(Hole h) {
    if (!onCatapult(h)) return std::string("@loc/spintele/box/flag_guide") + holeSuffix(h);
    return std::string("@loc/katapultas_box/lenta/flag_guide") + holeSuffix(h);
  }

  std::vector<DemoStep> takeFlag(Hole h) const {
    return at(placeOf(h), opened(placeOf(h), {tap(flagNode(h))}));
  }

  std::vector<DemoStep> putFlag(Hole h) const {
    return at(placeOf(h), opened(placeOf(h), fromBag("mc_flag1", guideNode(h))));
  }

  // A flag for the bag: from a hole that is not wanted, else the spare one behind the cabinet's
  // door, else a wanted catapult hole.
  std::vector<DemoStep> fetchFlag(const std::vector<Hole>& keep, bool fromCabinet) const {
    auto kept = [&](Hole h) {
      for (Hole k : keep)
        if (k == h) return true;
      return false;
    };
    if (fromCabinet)
      for (Hole h : {Hole::Cab1, Hole::Cab2, Hole::Cab3})
        if (has(h)) return takeFlag(h);
    for (Hole h : {Hole::D2, Hole::D1, Hole::D3, Hole::P1, Hole::P2})
      if (has(h) && !kept(h)) return takeFlag(h);
    if (v_.doorUnlocked && !v_.spareTaken) {
      std::vector<DemoStep> s;
      if (!v_.doorOpen) s.push_back({DemoAct::Drag, "@loc/spintele/box/dureles", "@loc/spintele/box/veliava3"});
      s.push_back(tap("@loc/spintele/box/medis_veliava2"));
      return at(Place::Tree, opened(Place::Tree, s));
    }
    for (Hole h : keep)
      if (has(h)) return takeFlag(h);
    return {};
  }

  // One move of the crane: the flag into `wanted`, taken first from another cabinet hole, from
  // the bag, or fetched; while the crane moves, or the flag ant has yet to read the flag, the
  // hand waits in the tree.
  std::vector<DemoStep> craneTo(Hole wanted, const std::vector<Hole>& keep) const {
    if (v_.craneMoving || has(wanted)) return at(Place::Tree, {});
    for (Hole h : {Hole::Cab1, Hole::Cab2, Hole::Cab3})
      if (has(h)) return takeFlag(h);
    if (v_.flags >= 1) return putFlag(wanted);
    return fetchFlag(keep, false);
  }

  // The catapult's wanted holes filled, from the bag or with flags fetched; empty when done.
  std::vector<DemoStep> aimWith(const std::vector<Hole>& aim) const {
    for (Hole h : aim) {
      if (has(h)) continue;
      if (v_.flags >= 1) return putFlag(h);
      return fetchFlag(aim, true);
    }
    return {};
  }

  const DemoView& v_;
};

}  // namespace

std::string arrowTowards(Place from, Place to) {
  if (from == to) return "";
  if (from == Place::Tree) return "@loc/arr_b";
  if (from == Place::Basket) return "@loc/arr_t";
  if (to == Place::Tree) return from == Place::Crane ? "@loc/arr_t" : arrowTowards(from, Place::Crane);
  if (to == Place::Basket) return from == Place::Lady ? "@loc/arr_r" : arrowTowards(from, Place::Lady);
  const int a = rowIndex(from), b = rowIndex(to);
  if (a < 0 || b < 0) return "";
  return b < a ? "@loc/arr_l" : "@loc/arr_r";
}

std::vector<DemoStep> hintDemoPlan(int point, const DemoView& view) { return Planner(view).plan(point); }

}  // namespace mossglen
