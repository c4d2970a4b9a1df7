// The catapult's stones as the target places see them: with the gear fitted every stone clip hears
// the distant shot at each "start" and shows the stone only when the flags aim at its place; the
// stone's dandelion tests at their frames decide its path, and a stone clip torn down with its
// place is silent. The stone clips and the dandelions are placed into a shown place, as the
// places themselves place them.
#include <algorithm>
#include <set>

#include "chapter1/machines/stones.h"
#include "chapter1/tools/dandelions.h"
#include "platform/library.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

class Stones : public ChapterFixture {
 protected:
  // Starts the chapter in the crane's place with these attributes set first.
  void start(std::initializer_list<std::pair<const char*, const char*>> attrs) {
    launch({.goTo = "still6"});
    for (auto [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
  }
  mg::Clip* place(const char* cls, const char* instance, double x = 0, double y = 0) {
    mg::Clip* loc = layer()->shownClip();
    if (mg::Node* own = loc->child(instance)) mg::Globals::instance().removeDisplayObject(own);
    auto c = mg::Library::instance().createClip(cls);
    EXPECT_TRUE(c) << cls;
    if (!c) return nullptr;
    c->name = instance;
    c->x = x;
    c->y = y;
    loc->addChild(c);
    return c.get();
  }
  // A dandelion held at a height: its frame stays there for the whole test.
  void dandelion(const char* instance, int height) {
    auto* d = place("piene3_big", instance, 300, 560);
    ticks(1);
    d->gotoAndStop(height);
  }
  // A character the stone calls on, as a clip that only has the labels the stone jumps to.
  mg::Clip* stub(const char* instance, const char* label) {
    std::vector<std::string> errors;
    const std::string cls = std::string("stone_test_") + label;
    auto def = mg::Library::parse(cls, std::string("frames 3\nlabel ") + label + " 2\nstop 1\nstop 3\n", "test", errors);
    EXPECT_TRUE(errors.empty());
    mg::Library::instance().addDefinition(def);
    return place(cls.c_str(), instance);
  }

  struct Seen {
    std::set<std::string> labels;  // the labels of the frames the stone clip showed
    int shots = 0;                 // times the distant shot started
    int firstStart = -1;           // ticks from the placing to the first "start"
  };
  // Runs the stone clip for `ms`, noting every labelled frame it shows and every new shot.
  Seen watch(mg::Clip* stone, double ms) {
    Seen seen;
    std::set<std::string> before;
    double end = now() + ms;
    int tick = 0;
    while (now() < end) {
      ticks(1);
      ++tick;
      if (auto label = stone->currentLabel(); !label.empty()) {
        seen.labels.insert(label);
        if (label == "start" && seen.firstStart < 0) seen.firstStart = tick;
      }
      std::set<std::string> shots;
      for (const std::string& k : sounds().keysPlaying())
        if (k.rfind("katapultas_fire_away", 0) == 0) shots.insert(k);
      for (const std::string& k : shots)
        if (!before.count(k)) ++seen.shots;
      before = shots;
    }
    return seen;
  }
};

TEST_F(Stones, WithoutTheGearNoStoneClipHearsAShotOrShowsAStone) {
  start({});
  for (const char* cls : {"still8_akmuo", "still6_akmuo", "still5_akmuo"}) {
    auto* stone = place(cls, cls);
    Seen seen = watch(stone, 20000);
    EXPECT_EQ(seen.shots, 0) << cls;
    EXPECT_EQ(stone->currentFrame(), 1) << cls;
    EXPECT_TRUE(seen.labels.empty()) << cls;
  }
}

TEST_F(Stones, EveryStoneClipHearsTheShotAndOnlyTheAimedOneShowsTheStone) {
  struct Row {
    std::vector<std::pair<const char*, const char*>> flags;  // on top of a new game's hole 2
    const char* flies[3];  // the flight each of still8, still6, still5 shows ("" none)
  } rows[] = {
      {{}, {"", "s2p1", ""}},                                                    // a new game
      {{{"katapultas_box_flagp2", "1"}}, {"", "s2p2", ""}},
      {{{"katapultas_box_flag2", "0"}}, {"s1p1", "", ""}},                       // no direction flag
      {{{"katapultas_box_flag2", "0"}, {"katapultas_box_flagp2", "1"}}, {"s1p2", "", ""}},
      {{{"katapultas_box_flag3", "1"}}, {"", "", ""}},                           // weak at the stump: nowhere
      {{{"katapultas_box_flag3", "1"}, {"katapultas_box_flagp1", "1"}}, {"", "", ""}},
      {{{"katapultas_box_flag3", "1"}, {"katapultas_box_flagp2", "1"}}, {"", "", "s3p2"}},
  };
  const char* classes[3] = {"still8_akmuo", "still6_akmuo", "still5_akmuo"};
  const std::set<std::string> flights = {"s1p1", "s1p2", "s2p1", "s2p2", "s3p2"};
  for (const Row& r : rows) {
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(std::string(classes[i]) + " row " + std::to_string(&r - rows));
      start({{"gear", "1"}});
      for (auto [n, v] : r.flags) ok(std::string("set attr ") + n + " " + v);
      auto* stone = place(classes[i], classes[i]);
      // One whole cycle: a random first wait of up to 437 frames, the delay and the flight.
      Seen seen = watch(stone, 20000);
      EXPECT_GE(seen.shots, 1);
      std::set<std::string> flown;
      for (const auto& l : seen.labels)
        if (flights.count(l)) flown.insert(l);
      EXPECT_EQ(flown, *r.flies[i] ? std::set<std::string>{r.flies[i]} : std::set<std::string>{});
      TearDown();
    }
  }
}

TEST_F(Stones, TheFirstShotOfAVisitComesWithinTheWaitingStretch) {
  start({{"gear", "1"}});
  for (int visit = 0; visit < 4; ++visit) {
    auto* stone = place("still6_akmuo", "still6_akmuo");
    Seen seen = watch(stone, 16000);
    EXPECT_GE(seen.firstStart, 37);
    EXPECT_LE(seen.firstStart, 438);  // frames 115..515 up to 552, counted from the placing tick
  }
}

TEST_F(Stones, TheDandelionsHeightAtTheFrameOfTheTestDecidesTheStonesPath) {
  struct Row {
    const char* stone;
    std::vector<std::pair<const char*, const char*>> attrs;
    int st8_1, st8_2;        // the dandelions' heights (0: the place does not show it)
    const char* branch;      // the branch label the stone must show ("" none)
    const char* notBranch;   // a branch it must not show
    const char* called;      // the character's label the stone sends it to ("" none)
  } rows[] = {
      // crane's place, weak shot: the tall second dandelion knocks the stone back
      {"still6_akmuo", {}, 100, 450, "s2p1_2", "s2p1_3", ""},
      {"still6_akmuo", {}, 100, 290, "", "s2p1_2", ""},
      {"still6_akmuo", {}, 100, 0, "", "s2p1_2", ""},
      // crane's place, strong shot: the first dandelion at its 290 stop sends it down
      {"still6_akmuo", {{"katapultas_box_flagp2", "1"}}, 290, 100, "s2p2_2", "s2p2_3", ""},
      {"still6_akmuo", {{"katapultas_box_flagp2", "1"}}, 250, 100, "", "s2p2_2", ""},  // 250 is not above 250
      {"still6_akmuo", {{"katapultas_box_flagp2", "1"}}, 450, 100, "", "s2p2_2", ""},
      // crane's place with its crane: the beetle on the bananas at position 2 is struck
      {"still6_akmuo", {{"crane", "1"}}, 100, 100, "s2p1_3", "s2p1_2", ""},
      {"still6_akmuo", {{"crane", "1"}, {"katapultas_box_flagp2", "1"}}, 290, 100, "s2p2_3", "", ""},
      {"still6_akmuo", {{"crane", "1"}, {"katapultas_box_flagp2", "1"}}, 100, 100, "", "s2p2_3", ""},
      {"still6_akmuo", {{"crane", "1"}, {"tree_kablys", "1"}}, 100, 100, "", "s2p1_3", ""},
      {"still6_akmuo", {{"crane", "1"}, {"cargo_nr", "2"}}, 100, 100, "", "s2p1_3", ""},
      {"still6_akmuo", {{"crane", "1"}, {"still5_elniavabalis", "1"}}, 100, 100, "", "s2p1_3", ""},
      // karate beetle's place: tall first dandelion, then the second decides the landing
      {"still8_akmuo", {{"katapultas_box_flag2", "0"}}, 450, 290, "s1", "s2", "come"},
      {"still8_akmuo", {{"katapultas_box_flag2", "0"}}, 450, 250, "s2", "", ""},
      {"still8_akmuo", {{"katapultas_box_flag2", "0"}}, 450, 100, "s2", "", ""},
      {"still8_akmuo", {{"katapultas_box_flag2", "0"}}, 290, 100, "", "s1", ""},
      {"still8_akmuo", {{"katapultas_box_flag2", "0"}, {"katapultas_box_flagp2", "1"}}, 450, 290, "", "s1", ""},
      // the stump's place: the low dandelion knocks the stone back; past it, the beetle on the apple
      {"still5_akmuo", {{"katapultas_box_flag3", "1"}, {"katapultas_box_flagp2", "1"}}, 100, 0, "s3p2_2", "s3p2_3", ""},
      {"still5_akmuo", {{"katapultas_box_flag3", "1"}, {"katapultas_box_flagp2", "1"}}, 290, 0, "", "s3p2_3", ""},
      {"still5_akmuo",
       {{"katapultas_box_flag3", "1"}, {"katapultas_box_flagp2", "1"}, {"still5_elniavabalis", "1"}},
       250, 0, "s3p2_3", "s3p2_2", "s3p2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.stone) + " row " + std::to_string(&r - rows));
    // The crane is kept where a row asks for it; it is set up as the row's attributes say.
    bool withCrane = false;
    launch({.goTo = "still6"});
    ok("set attr gear 1");
    for (auto [n, v] : r.attrs) {
      if (std::string(n) == "crane") withCrane = true;
      else ok(std::string("set attr ") + n + " " + v);
    }
    play();
    mg::Clip* loc = layer()->shownClip();
    if (!withCrane)
      if (mg::Node* crane = loc->child("kranas")) mg::Globals::instance().removeDisplayObject(crane);
    for (const char* n : {"piene_st8_1", "piene_st8_2"})
      if (mg::Node* own = loc->child(n)) mg::Globals::instance().removeDisplayObject(own);
    if (r.st8_1) dandelion("piene_st8_1", r.st8_1);
    if (r.st8_2) dandelion("piene_st8_2", r.st8_2);
    mg::Clip* karate = stub("karate_bug_mc", "come");
    mg::Clip* beetle = stub("vabalas", "s3p2");
    auto* stone = place(r.stone, r.stone);
    Seen seen = watch(stone, 20000);
    if (*r.branch) {
      EXPECT_TRUE(seen.labels.count(r.branch));
    }
    if (*r.notBranch) {
      EXPECT_FALSE(seen.labels.count(r.notBranch));
    }
    const std::string want = r.called;
    EXPECT_EQ(karate->currentLabel() == "come", want == "come");
    EXPECT_EQ(beetle->currentLabel() == "s3p2", want == "s3p2");
    TearDown();
  }
}

TEST_F(Stones, AStoneClipTornDownDuringItsDelayNeitherMovesNorSounds) {
  start({{"gear", "1"}});
  auto* stone = place("still6_akmuo", "still6_akmuo");
  ASSERT_TRUE(tickUntil([&] { return stone->currentLabel() == "start"; }, 16000));
  // The 1300 ms delay is pending: the stone's place goes before it fires.
  std::weak_ptr<mg::Node> gone = stone->shared_from_this();
  mg::Globals::instance().removeDisplayObject(stone);
  runFor(200);
  for (const std::string& k : sounds().keysPlaying()) EXPECT_NE(k.rfind("move_fast_004", 0), 0u) << k;
  runFor(3000);
  for (const std::string& k : sounds().keysPlaying()) EXPECT_NE(k.rfind("move_fast_004", 0), 0u) << k;
  if (auto still = gone.lock()) {
    EXPECT_EQ(dynamic_cast<mg::Clip*>(still.get())->frameLabel(), "start");
  }
}

}  // namespace
}  // namespace mossglen
