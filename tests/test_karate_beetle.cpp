// The karate beetle location in the whole game: what its rest arms from the progress record, the
// stone that wakes the beetle (it jumps karate_bug_mc to "come", as the stone clip does), the
// fight that drives the flies off only while the beetle stands awake, and the key taken once.
#include "chapter1/machines/still8.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

class KarateBeetle : public ChapterFixture {
 protected:
  void startAt(std::initializer_list<std::pair<const char*, const char*>> attrs = {}) {
    launch(Launch{.goTo = "still8"});
    for (auto& [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
    ASSERT_TRUE(loc());
    ASSERT_TRUE(tickUntil([&] { return touchOn(); }, 3000));
  }
  Still8* loc() { return layer() ? dynamic_cast<Still8*>(layer()->shownClip()) : nullptr; }
  mg::Clip* clip(const char* path) { return loc() ? dynamic_cast<mg::Clip*>(loc()->find(path)) : nullptr; }
  bool touchOn() { return get("touch") == "true"; }
  std::string attr(const char* name) { return get(std::string("attr ") + name); }
  // What the stone does when it lands beside the beetle.
  void stoneLands() { clip("karate_bug_mc")->gotoAndStop("come"); }
  bool runToBug(int frame) {
    return tickUntil([&] { return clip("karate_bug_mc/bug") && clip("karate_bug_mc/bug")->currentFrame() >= frame; }, 30000);
  }
  // Waits for the location's rest after a film (touch back on).
  bool backAtRest(double ms = 20000) {
    return tickUntil([&] { return loc() && loc()->currentLabel() == "still" && touchOn(); }, ms);
  }
};

TEST_F(KarateBeetle, TheStoneWakesTheBeetleWhoseFightDrivesTheFliesOffForGoodAndTheKeyIsTaken) {
  startAt();
  EXPECT_EQ(clip("karate_bug_mc")->currentLabel(), "sleep");
  EXPECT_TRUE(sounds().isPlaying("snoring_003"));
  EXPECT_TRUE(sounds().isPlaying("fly_fly_2"));
  EXPECT_TRUE(loc()->find("still8_sleep_anim")->visible);

  stoneLands();
  EXPECT_FALSE(sounds().isPlaying("snoring_003"));
  ASSERT_TRUE(runToBug(3));
  EXPECT_TRUE(sounds().isPlaying("karate_bug"));
  ASSERT_TRUE(runToBug(KarateBugJumpin::kAwakeAfter + 80));

  ok("tap @loc/muses/muse1");
  EXPECT_FALSE(touchOn());
  ASSERT_TRUE(tickUntil([&] { return clip("muses3")->currentFrame() >= 20; }, 3000));
  EXPECT_TRUE(static_cast<bool>(loc()->find("muses3")));
  EXPECT_GE(clip("karate_bug_mc/bug")->currentFrame(), 505);  // it leapt at the fly
  ASSERT_TRUE(backAtRest());
  EXPECT_EQ(attr("still8_muses_out"), "1");
  EXPECT_FALSE(sounds().isPlaying("fly_fly_2"));
  EXPECT_FALSE(loc()->find("muses")->visible);
  EXPECT_FALSE(loc()->find("muses3")->visible);
  EXPECT_TRUE(loc()->find("muses2")->visible);
  // Only the second handler is armed on the key now: the first one's timers would undo the take.
  EXPECT_FALSE(loc()->child("raktas_butt")->hasEventListener(mg::ev::Click, loc(), &Still8::raktas_buttClick));

  // The key lies behind the dandelion's head at rest: grown, it shows.
  ok("tap @loc/raktas_butt");
  runFor(1000);
  EXPECT_NE(loc()->currentLabel(), "hide");
  ok("tap @loc/piene_st8_2/piene/b1");
  runFor(1500);
  ok("tap @loc/raktas_butt");
  ASSERT_TRUE(tickUntil([&] { return loc() && loc()->currentLabel() == "from_r"; }, 8000));
  EXPECT_EQ(attr("still8_raktas"), "1");
  EXPECT_EQ(attr("menu_key"), "1");
  EXPECT_EQ(attr("found_key"), "1");  // also when the key was never tapped while guarded
  ASSERT_TRUE(backAtRest());
  EXPECT_FALSE(loc()->find("muses2")->visible);
  EXPECT_FALSE(loc()->child("raktas_butt")->hasListeners(mg::ev::Click));
  EXPECT_EQ(get("info goTo"), "still8");
}

struct FlyRow {
  const char* when;
  int bugFrame;  // 0: the beetle asleep
  bool fights;
};

TEST_F(KarateBeetle, TheFirstFlyBringsOnTheFightOnlyWhileTheBeetleStandsAwake) {
  const FlyRow rows[] = {
      {"asleep",             0,   false},
      {"during its entrance", 20,  false},
      {"just awake",         30,  true},
      {"standing",           300, true},
      {"leaving",            425, false},
  };
  for (const FlyRow& row : rows) {
    SCOPED_TRACE(row.when);
    startAt();
    if (row.bugFrame) {
      stoneLands();
      // The take looks at the beetle 10 frames after the fly's film starts, half a second on.
      ASSERT_TRUE(runToBug(row.bugFrame - 25));
    }
    ok("tap @loc/muses/muse1");
    ASSERT_TRUE(backAtRest());
    EXPECT_EQ(attr("still8_muses_out") == "1", row.fights);
    EXPECT_EQ(loc()->find("muses")->visible, !row.fights);
    EXPECT_EQ(get("info goTo"), "still8");
    TearDown();
  }
}

TEST_F(KarateBeetle, TheSecondFlyAlwaysChasesTheLadybugOutToTheLeftAndBackIn) {
  startAt();
  stoneLands();
  ASSERT_TRUE(runToBug(150));
  ok("tap @loc/muses/muse2");
  ASSERT_TRUE(tickUntil([&] { return loc() && loc()->currentLabel() == "from_l"; }, 20000));
  ASSERT_TRUE(backAtRest());
  EXPECT_NE(attr("still8_muses_out"), "1");
}

struct RestRow {
  const char* musesOut;
  const char* raktas;
  bool fliesShown, keyShown, guardedTap, freeTap, buzz;
};

TEST_F(KarateBeetle, TheRestRebuildsFliesKeyAndTapsFromTheProgressRecord) {
  const RestRow rows[] = {
      // muses_out raktas  flies  key    guarded free   buzz
      {"",         "",     true,  true,  true,   false, true},
      {"1",        "",     false, true,  false,  true,  false},
      {"1",        "1",    false, false, false,  false, false},
  };
  for (const RestRow& row : rows) {
    SCOPED_TRACE(std::string(row.musesOut) + "/" + row.raktas);
    launch(Launch{.goTo = "still8"});
    if (*row.musesOut) ok(std::string("set attr still8_muses_out ") + row.musesOut);
    if (*row.raktas) ok(std::string("set attr still8_raktas ") + row.raktas);
    play();
    ASSERT_TRUE(tickUntil([&] { return touchOn(); }, 3000));
    mg::Node* key = loc()->child("raktas_butt");
    EXPECT_EQ(loc()->find("muses")->visible, row.fliesShown);
    EXPECT_EQ(loc()->find("muses2")->visible, row.keyShown);
    EXPECT_EQ(key->hasEventListener(mg::ev::Click, loc(), &Still8::raktas_buttClick), row.guardedTap);
    EXPECT_EQ(key->hasEventListener(mg::ev::Click, loc(), &Still8::raktas_buttClick2), row.freeTap);
    EXPECT_EQ(sounds().isPlaying("fly_fly_2"), row.buzz);
    if (row.fliesShown) {
      ASSERT_TRUE(clip("muses/muse1/muse_butt"));
      EXPECT_EQ(clip("muses/muse1/muse_butt")->currentFrame(), 2);  // the flies take taps
    }
    TearDown();
  }
}

}  // namespace
}  // namespace mossglen
