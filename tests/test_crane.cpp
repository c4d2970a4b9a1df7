// The crane's place: the crane and its load as the save document has them on arrival, the load
// that follows a move down to position 1, the gear taken from the hook with its film, and the
// stag beetle on the bananas: its nervous pause when tapped and its flights when a stone strikes.
#include "chapter1/machines/crane.h"
#include "chapter1/machines/stones.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

class Crane : public ChapterFixture {
 protected:
  void start(std::vector<std::pair<const char*, const char*>> attrs, const char* place = "still6") {
    launch({.goTo = place});
    for (auto [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
    runFor(300);
  }
  KablysMc* crane() { return layer()->shownClip()->childAs<KablysMc>("kranas"); }
  mg::Clip* cargo() { return crane()->cargo(); }
  Still6Elniavabalis* beetle() { return cargo()->childAs<Still6Elniavabalis>("vabalas"); }
  mg::Clip* beetlePose() { return dynamic_cast<mg::Clip*>(beetle()->find("ev/ev")); }
  std::string attr(const char* name) { return get(std::string("attr ") + name); }
};

TEST_F(Crane, OnArrivalTheCraneAndItsLoadAreWhereTheSaveDocumentHasThem) {
  struct Row {
    const char* kablys;
    const char* cargo;    // "" = missing
    const char* beetleGone;
    int craneFrame, cargoFrame;
    const char* cargoWritten;
    bool beetleShown, gearTakesTaps;
  } rows[] = {
      {"2", "", "", 55, 1, "1", true, false},  // a new game
      {"1", "4", "", 200, 4, "4", false, true},
      {"3", "0", "", 1, 1, "1", true, false},
      {"3", "2", "", 1, 2, "2", false, false},
      {"7", "5", "", 1, 5, "5", false, false},  // a position out of range hangs high
      {"2", "1", "1", 55, 1, "1", false, false},  // the beetle has gone to the stump
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(&r - rows);
    std::vector<std::pair<const char*, const char*>> attrs = {{"tree_kablys", r.kablys}};
    if (*r.cargo) attrs.push_back({"cargo_nr", r.cargo});
    if (*r.beetleGone) attrs.push_back({"still5_elniavabalis", r.beetleGone});
    start(attrs);
    EXPECT_EQ(crane()->currentFrame(), r.craneFrame);
    EXPECT_EQ(cargo()->currentFrame(), r.cargoFrame);
    EXPECT_EQ(attr("cargo_nr"), r.cargoWritten);
    auto* b = cargo()->childAs<mg::Clip>("vabalas");
    EXPECT_EQ(b && b->currentLabel() != "hide", r.beetleShown);
    mg::Node* gear = cargo()->child("gear_mc");
    EXPECT_EQ(gear && gear->visibleInTree() && gear->mouseEnabled, r.gearTakesTaps);
    TearDown();
  }
}

TEST_F(Crane, AMoveDownToPosition1HangsTheNextLoadAsItArrivesUnlessThePlaceIsLeftFirst) {
  struct Row {
    const char* cargo;
    const char* gearTaken;
    int next;
  } rows[] = {{"1", "0", 2}, {"3", "0", 4}, {"3", "1", 1}, {"4", "0", 1}, {"5", "1", 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(&r - rows);
    start({{"cargo_nr", r.cargo}, {"tree_cargo", r.gearTaken}});
    crane()->goTo(1, 3);
    runFor(2900);
    EXPECT_EQ(attr("cargo_nr"), r.cargo);
    EXPECT_GT(crane()->currentFrame(), 150);
    runFor(200);
    EXPECT_EQ(crane()->currentFrame(), 200);
    EXPECT_EQ(cargo()->currentFrame(), r.next);
    EXPECT_EQ(attr("cargo_nr"), std::to_string(r.next));
    TearDown();
  }
  // Torn down with its place during the move, the crane changes no load.
  start({{"cargo_nr", "2"}});
  crane()->goTo(1, 4);
  runFor(500);
  std::weak_ptr<mg::Node> crane = this->crane()->shared_from_this();
  ok("tap @loc/arr_r");
  ASSERT_TRUE(tickUntil([&] { return crane.expired() || crane.lock()->tornDown(); }, 3400));
  runFor(4000);
  EXPECT_EQ(attr("cargo_nr"), "2");
}

TEST_F(Crane, TheGearTakenFromTheHookIsInTheInventoryAndTheHookIsEmpty) {
  for (const char* kablys : {"1", "2", "3"}) {
    SCOPED_TRACE(kablys);
    start({{"tree_kablys", kablys}, {"cargo_nr", "4"}});
    ok("tap @loc/kranas/cargo/gear_mc");
    // Touch is off at once: no arrow can start a flight over the film.
    EXPECT_EQ(get("touch"), "false");
    ok("tap @loc/kranas/cargo/gear_mc");  // one tap only
    ASSERT_TRUE(tickUntil([&] { return layer()->shownClip()->currentLabel() == "gear_out"; }, 1000));
    auto* film = layer()->shownClip()->childAs<mg::Clip>("gear_film");
    ASSERT_TRUE(film);
    ticks(2);
    EXPECT_EQ(film->currentLabel(), std::string(kablys) == "3" ? "top" : "");
    ASSERT_TRUE(tickUntil([&] { return attr("tree_cargo") == "1"; }, 6000));
    // The gear leaves the hook and enters the inventory in the same tick.
    EXPECT_EQ(attr("cargo_nr"), "5");
    EXPECT_EQ(attr("menu_gear"), "1");
    EXPECT_EQ(cargo()->currentLabel(), "none");
    ASSERT_TRUE(tickUntil([&] { return layer()->shownClip()->currentLabel() == "still"; }, 8000));
    EXPECT_EQ(attr("menu_gear"), "1");
    EXPECT_EQ(get("touch"), "true");
    TearDown();
  }
}

TEST_F(Crane, TheBeetleTappedWhileEatingFreezesForAMomentAndTheLadybugSaysSo) {
  start({});
  runFor(1000);
  const int frame = beetle()->currentFrame();
  ASSERT_LT(frame, 863);
  ok("tap @loc/kranas/cargo/vabalas/ev");
  EXPECT_TRUE(beetle()->evNervous);
  EXPECT_EQ(beetlePose()->currentLabel(), "nervous");
  EXPECT_TRUE(sounds().isPlaying("ev_click"));
  const int frozen = beetle()->currentFrame();
  ok("tap @loc/kranas/cargo/vabalas/ev");  // a second tap meanwhile: only the ring
  runFor(700);
  EXPECT_EQ(beetle()->currentFrame(), frozen);
  EXPECT_EQ(get("label @loc/lb/lb/say/say_inner"), "ev");
  runFor(300);
  EXPECT_FALSE(beetle()->evNervous);
  EXPECT_GT(beetle()->currentFrame(), frozen);
  EXPECT_NE(beetlePose()->currentLabel(), "nervous");
  // Startled by a stone, the beetle takes no nervous pause.
  beetle()->gotoAndPlay("s2p1");
  ticks(5);
  // Its far legs walk from "forward2", a label they have.
  EXPECT_EQ(dynamic_cast<mg::Clip*>(beetle()->find("ev/ev/legs2"))->currentLabel(), "forward2");
  ticks(25);
  ok("tap @loc/kranas/cargo/vabalas/ev");
  EXPECT_FALSE(beetle()->evNervous);
}

TEST_F(Crane, StruckByAStrongStoneTheBeetleFliesToTheAppleOnTheStumpOrComesBack) {
  for (const char* apple : {"1", "0"}) {
    SCOPED_TRACE(apple);
    start({{"still5_apple", apple}});
    beetle()->gotoAndPlay("s2p2");
    ASSERT_TRUE(tickUntil([&] { return beetle()->currentFrame() >= 1226 || beetle()->currentLabel() == "hide"; }, 3000));
    EXPECT_EQ(attr("still5_elniavabalis"), std::string(apple) == "1" ? "1" : "");
    EXPECT_EQ(beetle()->currentLabel() == "hide", std::string(apple) == "1");
    runFor(8000);
    EXPECT_EQ(beetle()->currentLabel() == "hide", std::string(apple) == "1");
    if (std::string(apple) == "0") {
      EXPECT_LT(beetle()->currentFrame(), 863);  // eating again
    }
    TearDown();
  }
}

}  // namespace
}  // namespace mossglen
