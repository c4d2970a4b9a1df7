// The stump in the whole game: what its rest shows and arms from the progress record, the beetle's
// nervous pause against a stone's flight, the crane test with a missing load, and the apple tap
// that closes touch for the take.
#include "chapter1/basket/still5.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

class Stump : public ChapterFixture {
 protected:
  void startAt(std::initializer_list<std::pair<const char*, const char*>> attrs) {
    launch(Launch{.goTo = "still5"});
    for (auto& [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
    ASSERT_TRUE(loc());
    ASSERT_TRUE(tickUntil([&] { return get("touch") == "true"; }, 3000));
  }
  Still5* loc() { return layer() ? dynamic_cast<Still5*>(layer()->shownClip()) : nullptr; }
  Still5ElniavabalisMc* beetle() { return loc() ? loc()->childAs<Still5ElniavabalisMc>("vabalas") : nullptr; }
};

struct StumpRow {
  const char* apple;
  const char* beetle;
  bool standShown, appleArmed, beetleShown;
};

TEST_F(Stump, TheRestShowsTheAppleAndTheBeetleAsTheRecordSays) {
  const StumpRow rows[] = {
      // apple beetle  stand  armed  beetle
      {"",     "",     false, false, false},
      {"1",    "",     true,  true,  false},
      {"1",    "1",    true,  true,  true},
      {"1",    "0",    true,  true,  false},
      {"0",    "1",    false, false, true},
  };
  for (const StumpRow& row : rows) {
    SCOPED_TRACE(std::string(row.apple) + "/" + row.beetle);
    startAt({{"still5_apple", *row.apple ? row.apple : "\"\""}, {"still5_elniavabalis", *row.beetle ? row.beetle : "\"\""}});
    mg::Node* stand = loc()->child("apple_stand");
    EXPECT_EQ(stand->visible, row.standShown);
    mg::Node* butt = stand->child("apple_butt");
    EXPECT_EQ(butt && butt->hasEventListener(mg::ev::Click, loc(), &Still5::apple_buttClick), row.appleArmed);
    EXPECT_EQ(beetle()->visible, row.beetleShown);
    if (row.beetleShown) {
      runFor(500);
      EXPECT_TRUE(beetle()->isPlaying());
      EXPECT_TRUE(sounds().isPlaying("ev_eat"));
    }
    TearDown();
  }
}

TEST_F(Stump, ThePauseOnATapDoesNotRewindAStoneFlightThatBeganDuringIt) {
  startAt({{"still5_apple", "1"}, {"still5_elniavabalis", "1"}, {"tree_kablys", "3"}});
  beetle()->gotoAndPlay(590);
  beetle()->evClick();
  EXPECT_TRUE(beetle()->evNervous);
  EXPECT_EQ(beetle()->posed()->currentLabel(), "nervous");
  runFor(300);
  beetle()->gotoAndPlay("s3p2");  // what the stone does when it strikes the beetle
  runFor(700);
  EXPECT_FALSE(beetle()->evNervous);
  EXPECT_GT(beetle()->currentFrame(), 605);  // the flight goes on, not back to frame 590
  EXPECT_FALSE(beetle()->child("ev")->mouseEnabled);
  // Landed again (the hook is high: no bananas), it eats and takes taps.
  ASSERT_TRUE(tickUntil([&] { return beetle()->currentFrame() < 600; }, 15000));
  EXPECT_TRUE(beetle()->child("ev")->mouseEnabled);
  EXPECT_EQ(get("attr still5_elniavabalis"), "1");
}

struct CraneRow {
  const char* kablys;
  const char* cargo;  // "" = missing
  bool offers;
};

TEST_F(Stump, TheCraneOffersTheBananasOnlyAtPositionTwoWithTheFirstLoad) {
  const CraneRow rows[] = {
      {"2", "",  true},   // a missing load is the bananas
      {"2", "1", true},
      {"2", "3", false},
      {"3", "1", false},
      {"1", "",  false},
  };
  for (const CraneRow& row : rows) {
    SCOPED_TRACE(std::string(row.kablys) + "/" + row.cargo);
    startAt({{"tree_kablys", row.kablys}});
    if (*row.cargo) ok(std::string("set attr cargo_nr ") + row.cargo);
    EXPECT_EQ(loc()->craneOffersBananas(), row.offers);
    TearDown();
  }
}

TEST_F(Stump, TheApplesTakeWithTheBeetleAwayEndsInTheAttackAndKeepsTheApple) {
  startAt({{"still5_apple", "1"}, {"still5_elniavabalis", "1"}, {"tree_kablys", "3"}});
  beetle()->gotoAndPlay("s3p2");
  ASSERT_TRUE(tickUntil([&] { return beetle()->currentFrame() >= 700; }, 10000));
  ok("tap @loc/apple_stand/apple_butt");
  EXPECT_EQ(get("touch"), "false");
  EXPECT_FALSE(beetle()->isPlaying());  // frozen where it was, until the take calls it in
  ASSERT_TRUE(tickUntil([&] { return layer()->currentLabel() == "still4_ev"; }, 20000));
  EXPECT_EQ(get("attr still5_apple"), "1");
  EXPECT_NE(get("attr menu_apple"), "1");
}

}  // namespace
}  // namespace mossglen
