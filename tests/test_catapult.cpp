// The catapult location in the whole game: the idle cycle without the gear (the gears turn, the
// arm never moves), the firing cycle once the gear is fitted, and how long the aimer cranks the
// direction and the power for each setting of the panel's flags.
#include "chapter1/machines/still9.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

class Catapult : public ChapterFixture {
 protected:
  void startAt(std::initializer_list<std::pair<const char*, const char*>> attrs) {
    launch(Launch{.goTo = "still9"});
    for (auto& [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
    ASSERT_TRUE(loc());
    ASSERT_TRUE(tickUntil([&] { return get("touch") == "true"; }, 3000));
  }
  Still9* loc() { return layer() ? dynamic_cast<Still9*>(layer()->shownClip()) : nullptr; }
  mg::Clip* clip(const char* path) { return loc() ? dynamic_cast<mg::Clip*>(loc()->find(path)) : nullptr; }
};

TEST_F(Catapult, WithoutTheGearTheForemanTurnsTheGearsAndTheArmNeverMoves) {
  startAt({});
  EXPECT_FALSE(loc()->find("gears/gear2")->visible);
  bool gearsTurned = false, wheelHeard = false;
  int lastForeman = 0;
  for (int i = 0; i < 30 * 20; ++i) {
    ticks(1);
    gearsTurned = gearsTurned || clip("gears")->isPlaying();
    wheelHeard = wheelHeard || sounds().isPlaying("gear_wheel") || logged().find("gear_wheel") != std::string::npos;
    ASSERT_EQ(clip("lapas")->currentFrame(), 1) << "the arm moved at tick " << i;
    ASSERT_LE(clip("ant2_mc")->currentFrame(), 231);
    lastForeman = std::max(lastForeman, clip("ant2_mc")->currentFrame());
  }
  EXPECT_TRUE(gearsTurned);
  EXPECT_GE(lastForeman, 200);
  EXPECT_FALSE(clip("ant3_mc")->isPlaying());
  EXPECT_FALSE(clip("ant4_mc")->isPlaying());
}

TEST_F(Catapult, WithTheGearTheCrewWindsLoadsAimsAndFiresOverAndOver) {
  startAt({{"gear", "1"}});
  EXPECT_TRUE(loc()->find("gears/gear2")->visible);
  int throws = 0;
  bool loaded = false, fired = false;
  for (int i = 0; i < 30 * 60 && throws < 2; ++i) {
    ticks(1);
    const int arm = clip("lapas")->currentFrame();
    if (arm == 241) loaded = true;
    if (arm >= clip("lapas")->labelFrame("fire") && !fired) {
      EXPECT_TRUE(loaded) << "a throw without a stone";
      fired = true;
    }
    if (fired && arm == 1) {
      ++throws;
      fired = loaded = false;
    }
  }
  EXPECT_EQ(throws, 2);
}

struct AimRow {
  const char* flags;  // the direction and power holes holding a flag
  std::initializer_list<std::pair<const char*, const char*>> attrs;
  int directionFrames, powerFrames;
};

TEST_F(Catapult, TheAimerCranksAsLongAsThePanelsFlagsSay) {
  const AimRow rows[] = {
      {"hole 2, no power (a new game)", {},                                                                               80,  40},
      {"hole 3 and p2",     {{"katapultas_box_flag2", "0"}, {"katapultas_box_flag3", "1"}, {"katapultas_box_flagp2", "1"}}, 120, 80},
      {"no direction flag", {{"katapultas_box_flag2", "0"}},                                                               40,  40},
      {"hole 1 and p1",     {{"katapultas_box_flag2", "0"}, {"katapultas_box_flag1", "1"}, {"katapultas_box_flagp1", "1"}}, 40,  40},
  };
  for (const AimRow& row : rows) {
    SCOPED_TRACE(row.flags);
    launch(Launch{.goTo = "still9"});
    ok("set attr gear 1");
    for (auto& [name, value] : row.attrs) ok(std::string("set attr ") + name + " " + value);
    play();
    mg::Clip* aimer = nullptr;
    ASSERT_TRUE(tickUntil([&] { aimer = clip("ant4_mc"); return aimer && aimer->currentFrame() >= 2; }, 60000));
    // The last frame of each crank before the walk on: the direction crank starts at 35, the power
    // crank at 185.
    int lastDirection = 0, lastPower = 0;
    ASSERT_TRUE(tickUntil([&] {
      const int f = aimer->currentFrame();
      if (f >= 35 && f < 156) lastDirection = std::max(lastDirection, f);
      if (f >= 185 && f < 266) lastPower = std::max(lastPower, f);
      return f >= 295;
    }, 60000));
    EXPECT_NEAR(lastDirection + 1 - 35, row.directionFrames, 1);
    EXPECT_NEAR(lastPower + 1 - 185, row.powerFrames, 1);
    TearDown();
  }
}

}  // namespace
}  // namespace mossglen
