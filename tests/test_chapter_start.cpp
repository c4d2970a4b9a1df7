// The chapter scene through the whole game: Play builds it, it waits for its 72 sounds, starts at
// the saved location, cross-fades to the meadow loop, lays its bars against the real screen, and
// answers the Back and Menu keys.
#include <cmath>
#include <set>

#include "chapter1/frame/chapter_sounds.h"
#include "platform/sound_device.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

class ChapterStart : public ChapterFixture {};

TEST_F(ChapterStart, ANewSaveStartsAtStillOnceEverySoundIsLoadedAndTheMeadowLoopFadesIn) {
  launch();
  ok("tap main/start_screen/butt_play");
  // Until the last sound has loaded the chapter is built but hidden and shows no place.
  ASSERT_TRUE(tickUntil([&] { return chapter() != nullptr; }, 5000));
  auto* scene = dynamic_cast<Scene1Intro*>(chapter()->parent());
  ASSERT_TRUE(scene);
  while (layer()->currentFrame() == 1) {
    EXPECT_FALSE(scene->visible);
    ASSERT_LT(now(), 20000) << "the chapter never started";
    ticks(1);
  }
  const auto& reg = sounds().sounds();
  for (const auto& name : chapterSounds()) {
    ASSERT_TRUE(reg.count(name)) << name << " was not asked for";
    EXPECT_TRUE(reg.at(name)->loaded()) << name << " had not loaded when the chapter started";
  }
  EXPECT_EQ(chapterSounds().size(), 72u);
  EXPECT_EQ(std::set<std::string>(chapterSounds().begin(), chapterSounds().end()).size(), 72u);
  // The named sounds are the list: each constant names the file it plays.
  EXPECT_STREQ(name(Snd::pieva_loop_002), chapterSounds().front().c_str());
  EXPECT_STREQ(name(Snd::click_out), chapterSounds().back().c_str());
  EXPECT_EQ(playSound(&sounds(), Snd::lb_kiss), "lb_kiss");
  EXPECT_TRUE(sounds().isPlaying("lb_kiss"));
  EXPECT_EQ(playSound(nullptr, Snd::lb_kiss), std::nullopt);
  EXPECT_TRUE(scene->visible);
  EXPECT_EQ(get("label @layer"), "still");
  EXPECT_EQ(get("info goTo"), "still");
  EXPECT_EQ(layer()->shownClip()->className, "k1");
  EXPECT_EQ(get("label @chapter/layer_bg"), "still");
  EXPECT_EQ(get("touch"), "true");  // the sleeping ladybug waits for the first poke

  // The cross-fade: the meadow loop rises from silence over 3 s while the start-screen loop falls.
  auto vol = [&](const char* key) { return sounds().effectiveVolume(key).value_or(-1); };
  EXPECT_TRUE(sounds().isPlaying("pieva_loop_002"));
  EXPECT_LT(vol("pieva_loop_002"), 0.05);
  EXPECT_GT(vol("start_screen_loop"), 0.95);
  runFor(1500);
  EXPECT_GT(vol("pieva_loop_002"), 0.2);
  EXPECT_LT(vol("pieva_loop_002"), 0.9);
  EXPECT_GT(vol("start_screen_loop"), 0.1);
  EXPECT_LT(vol("start_screen_loop"), 0.8);
  runFor(1600);
  EXPECT_DOUBLE_EQ(vol("pieva_loop_002"), 1);
  EXPECT_FALSE(sounds().isPlaying("start_screen_loop"));
  EXPECT_TRUE(sounds().isPlaying("pieva_loop_002"));
}

TEST_F(ChapterStart, AResumedGameStartsAtItsSavedLabel) {
  launch({.goTo = "still5_from_r"});
  play();
  EXPECT_EQ(get("label @layer"), "still5_from_r");
  EXPECT_EQ(get("label @loc"), "from_r");
  EXPECT_EQ(layer()->shownClip()->name, "still5");
  EXPECT_EQ(get("label @chapter/layer_bg"), "still");
  EXPECT_EQ(get("visible @chapter/layer_bg"), "true");
}

TEST_F(ChapterStart, ASavedLabelTheChapterDoesNotHaveStartsTheOpeningAndSaysSo) {
  launch({.goTo = "still42_from_nowhere"});
  play();
  EXPECT_EQ(get("label @layer"), "still");
  EXPECT_NE(logged().find("still42_from_nowhere"), std::string::npos) << logged();
}

// The bars sit on the screen's top and bottom edges whatever the screen's shape.
TEST_F(ChapterStart, TheBarsSitOnTheEdgesOfTheRealScreen) {
  struct Case {
    int w, h;
    double top, bottom;  // top_menu y and lb_menu y in design units
  } cases[] = {
      {1080, 640, 0, 540},           // exactly 640 x S high, S = 1
      {2160, 1280, 0, 540},          // exactly 640 x S high, S = 2
      {1080, 800, -80, 620},         // taller: both bars move outward
      {768, 1024, -400, 940},        // portrait
      {1280, 720, 16.25, 523.75},    // wider: the canvas overhangs the screen, the bars move inward
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    launch({.width = c.w, .height = c.h});
    play();
    mg::Node* top = chapter()->child("top_menu");
    mg::Node* menu = chapter()->child("lb_menu");
    EXPECT_NEAR(top->y, c.top, 1e-9);
    EXPECT_NEAR(menu->y, c.bottom, 1e-9);
    EXPECT_EQ(menu->x, 0);
    // In screen pixels (the fit rounds the canvas' place to whole pixels).
    EXPECT_NEAR(top->localToGlobal({0, 0}).y, 0, 1);
    EXPECT_NEAR(menu->localToGlobal({0, 100}).y, c.h, 1);
  }
}

TEST_F(ChapterStart, TheMenuKeyTogglesTheInventoryOnlyOnceTheChapterHasStarted) {
  launch();
  ok("key menu");  // nothing registered yet: no effect, no failure
  ok("set attr menu_apple 1");  // an empty bar stays closed
  play();
  auto* menu = chapter()->lbMenu();
  EXPECT_FALSE(menu->menuVisible);
  ok("key menu");
  EXPECT_TRUE(menu->menuVisible);
  runFor(500);
  EXPECT_NEAR(menu->child("lb_menu_inner")->y, 0, 1e-6);
  ok("key menu");
  EXPECT_FALSE(menu->menuVisible);
  runFor(500);
  EXPECT_NEAR(menu->child("lb_menu_inner")->y, 100, 1e-6);
}

// Back during play first closes what is open and stays in play; with nothing open it leaves.
TEST_F(ChapterStart, BackClosesTheOpenDialogsBeforeLeavingTheChapter) {
  struct Case {
    const char* name;
    bool inventory, hints;
  } cases[] = {{"inventory", true, false}, {"hints dialog", false, true}, {"both", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launch();
    ok("set attr menu_apple 1");  // an empty bar stays closed
    play();
    auto* scene = dynamic_cast<Scene1Intro*>(chapter()->parent());
    auto* menu = chapter()->lbMenu();
    auto* hb = chapter()->topMenu()->hb();
    ASSERT_TRUE(hb);
    EXPECT_FALSE(scene->openedDialogs());
    if (c.inventory) ok("key menu");
    if (c.hints) {
      hb->dialogVisible = true;
      hb->visible = true;
    }
    EXPECT_TRUE(scene->openedDialogs());
    ok("key back");
    EXPECT_FALSE(menu->menuVisible);
    EXPECT_FALSE(hb->dialogVisible);
    EXPECT_FALSE(scene->openedDialogs());
    EXPECT_EQ(get("paused"), "false");
    ok("key back");
    EXPECT_EQ(get("paused"), "true");
    EXPECT_EQ(get("visible main/start_screen"), "true");
  }
}

TEST_F(ChapterStart, TheBackButtonReturnsToTheStartScreenAndSaves) {
  launch({.goTo = "still6_from_t"});
  play();
  runFor(500);  // past the start screen's own hiding after Play
  ok("set info goTo still6");  // as the location itself records when it comes to rest
  ok("tap @top/butt_back");
  EXPECT_EQ(get("paused"), "true");
  EXPECT_EQ(get("visible main/start_screen"), "true");
  EXPECT_EQ(chapter(), nullptr);
  EXPECT_EQ(slotAttr(1, "info", "goTo"), "still6");
  // Play again resumes there.
  runFor(1000);
  play();
  EXPECT_EQ(get("label @layer"), "still6");
}

TEST_F(ChapterStart, PressingTheBackButtonHasTheStartScreenRasterisedBeforeTheClickShowsIt) {
  launch({.goTo = "still6_from_t"});
  play();
  runFor(500);
  // As the window asks its renderer: the subtree and where it will be drawn.
  std::vector<std::pair<const mg::Node*, mg::Matrix>> asked;
  mg::Runtime::instance().hooks().prepareDrawings = [&](const mg::Node& n, const mg::Matrix& m) {
    asked.push_back({&n, m});
  };
  runFor(500);
  EXPECT_TRUE(asked.empty());  // nothing while the chapter plays
  ok("press @top/butt_back");
  mg::Node* ss = mg::Automation::instance().resolve("main/start_screen");
  ASSERT_NE(ss, nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, ss);
  mg::Matrix at = ss->stageMatrix();
  EXPECT_DOUBLE_EQ(asked[0].second.a, at.a);
  EXPECT_DOUBLE_EQ(asked[0].second.tx, at.tx);
  EXPECT_EQ(get("paused"), "false");  // the press alone leaves the chapter playing
  ok("release");
  EXPECT_EQ(get("paused"), "true");
  EXPECT_EQ(asked.size(), 1u);
}

// The Play tap decodes the chapter's sounds during its 700 ms wait; the chapter's own loads then
// decode nothing, and neither does entering it again.
TEST_F(ChapterStart, ThePlayTapDecodesTheChaptersSoundsAheadAndAnEntryAgainDecodesNone) {
  launch({.goTo = "still6_from_t"});
  auto& device = mg::SoundDevice::instance();
  device.dropDecoded();
  long before = device.decodesStarted();
  ok("tap main/start_screen/butt_play");
  EXPECT_EQ(chapter(), nullptr);  // still the wait
  EXPECT_EQ(device.decodesStarted(), before + long(chapterSounds().size()));
  long ahead = device.decodesStarted();
  ASSERT_TRUE(tickUntil([&] { return layer() && layer()->currentFrame() > 1; }, 10000));
  EXPECT_EQ(device.decodesStarted(), ahead);
  EXPECT_EQ(get("label @layer"), "still6_from_t");
  runFor(500);
  ok("tap @top/butt_back");
  EXPECT_EQ(chapter(), nullptr);
  runFor(1000);
  play();
  EXPECT_EQ(device.decodesStarted(), ahead);
  for (const auto& name : chapterSounds()) EXPECT_TRUE(sounds().sounds().at(name)->loaded()) << name;
}

}  // namespace
}  // namespace mossglen
