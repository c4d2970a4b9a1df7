// The flag panels as the player meets them: the tree cabinet in the tree's place and the
// catapult's panel in the catapult's place, opened from their pictures, flags taken with a tap and
// dropped in from the inventory, the cabinet's doors dragged, the spare flag's return, and the
// picture that shows a closed board.
#include "chapter1/frame/chapter_root.h"
#include "chapter1/machines/flag_panels.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;

class FlagPanels : public ChapterFixture {
 protected:
  void start(const char* place, std::initializer_list<std::pair<const char*, const char*>> attrs = {}) {
    launch({.goTo = place});
    for (auto [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
    runFor(500);
  }
  FlagPanelPopup* popup(const char* name) { return layer()->shownClip()->childAs<FlagPanelPopup>(name); }
  mg::Node* node(const std::string& path) { return layer()->shownClip()->find(path); }
  bool shown(const std::string& path) {
    mg::Node* n = node(path);
    return n && n->visible;
  }
  // The picture's version: one more at every paint (0: none painted).
  unsigned long pictureVersion(const char* thumb = "spintele_draw") {
    auto* t = layer()->shownClip()->childAs<FlagPanelThumb>(thumb);
    return t && t->picture() && t->picture()->picture ? t->picture()->picture->version + 1 : 0;
  }
  // A point of a node in the design units the automation's pointer takes.
  static std::string at(mg::Node* n, mg::Point local, double dx = 0, double dy = 0) {
    mg::Point p = controller()->globalToLocal(n->localToGlobal(local));
    return std::to_string(p.x + dx) + " " + std::to_string(p.y + dy);
  }
  std::string attr(const char* name) { return get(std::string("attr ") + name); }
  // Drags the inventory's first flag onto a guide of the open board.
  void dropFlagOn(const std::string& guide) {
    ok("tap @menu/lb_menu_butt");
    runFor(600);
    mg::Node* g = node(guide);
    ASSERT_TRUE(g) << guide;
    ok("press @menu/lb_menu_inner/mc_flag1");
    runFor(300);
    ok("move " + at(g, {0, 0}, 0, -10));
    ok("move " + at(g, {0, 0}));
    ok("release");
  }
};

TEST_F(FlagPanels, ANewGameShowsOneFlagInTheCatapultsHole2AndAnEmptyCabinetWithTheSpareFlag) {
  start("still9");
  EXPECT_FALSE(shown("katapultas_box/lenta"));  // the board shows only in its picture
  EXPECT_TRUE(shown("spintele_draw"));
  EXPECT_GT(pictureVersion(), 0u);
  const struct {
    const char* flag;
    bool shown;
  } catapult[] = {{"veliava1", false}, {"veliava2", true}, {"veliava3", false}, {"veliavap1", false}, {"veliavap2", false}};
  for (const auto& f : catapult) EXPECT_EQ(shown(std::string("katapultas_box/lenta/") + f.flag), f.shown) << f.flag;
  TearDown();
  start("still7");
  for (const char* f : {"veliava1", "veliava2", "veliava3"}) EXPECT_FALSE(shown(std::string("spintele/box/") + f)) << f;
  EXPECT_TRUE(shown("spintele/box/medis_veliava2"));
  EXPECT_EQ(node("spintele/box/dureles")->x, 237);
  EXPECT_FALSE(shown("spintele/box/dureles/raktas"));
}

TEST_F(FlagPanels, APanelOpensFromItsPictureStaysOpenAndClosesOnTheBackgroundAndTheLayersWaitMeanwhile) {
  start("still9");
  auto* box = popup("katapultas_box");
  ok("tap @loc/katapultas_box/spintele_butt");
  runFor(700);
  EXPECT_EQ(box->currentFrame(), 50);
  EXPECT_TRUE(shown("katapultas_box/bg"));
  EXPECT_FALSE(shown("spintele_draw"));
  EXPECT_FALSE(chapter()->layersDragEnabled2);
  ok("tap-at 540 600");  // the dimmed place under the board: closes
  runFor(700);
  EXPECT_EQ(box->currentFrame(), 1);
  EXPECT_FALSE(shown("katapultas_box/bg"));
  EXPECT_FALSE(shown("katapultas_box/lenta"));
  EXPECT_TRUE(shown("spintele_draw"));
  EXPECT_TRUE(chapter()->layersDragEnabled2);
  ok("tap @loc/katapultas_box/spintele_butt");
  runFor(3000);
  EXPECT_EQ(box->currentFrame(), 50);  // open until the background is tapped
  EXPECT_TRUE(box->boxVisible);
}

// Every way to close an open board: its close button, the dimmed place beside it and Back, which
// closes the board and stays in the chapter. What is on its way out takes no tap: the place's
// arrow answers right after the close, and a tap on the fading backdrop does not start it again.
TEST_F(FlagPanels, APanelClosesByItsCloseButtonTheBackgroundOrBackAndLetsTapsThroughAtOnce) {
  struct Place {
    const char* place;
    const char* popup;
    const char* arrow;
  } places[] = {{"still7", "spintele", "arr_b"}, {"still9", "katapultas_box", "arr_r"}};
  const char* closers[] = {"tap @loc/{}/butt_close", "tap-at 540 600", "key back"};
  for (const Place& p : places) {
    for (std::string closer : closers) {
      if (auto at = closer.find("{}"); at != std::string::npos) closer.replace(at, 2, p.popup);
      SCOPED_TRACE(std::string(p.place) + ": " + closer);
      start(p.place);
      const std::string path = std::string("@loc/") + p.popup;
      EXPECT_FALSE(shown(std::string(p.popup) + "/butt_close"));  // closed: no close button
      ok("tap " + path + "/spintele_butt");
      runFor(700);
      ASSERT_TRUE(popup(p.popup)->boxVisible);
      ASSERT_TRUE(shown(std::string(p.popup) + "/butt_close"));
      mg::Rect x = node(std::string(p.popup) + "/butt_close")->bounds(controller());
      EXPECT_GE(std::min(x.w, x.h), 90);  // a big target, wholly in the safe band
      EXPECT_GE(x.x, 0);
      EXPECT_LE(x.x + x.w, 1080);
      EXPECT_GE(x.y, 90);
      EXPECT_LE(x.y + x.h, 550);
      ok(closer);
      ticks(1);
      EXPECT_FALSE(popup(p.popup)->boxVisible);
      EXPECT_FALSE(shown(std::string(p.popup) + "/butt_close"));
      EXPECT_EQ(get("paused"), "false");
      ok("tap-at 540 600");  // on the backdrop while it fades: the close is not started again
      runFor(520);
      EXPECT_EQ(popup(p.popup)->currentFrame(), 1);
      TearDown();
    }
    // The place's arrow, tapped in the frame after the close, takes the ladybug away.
    start(p.place);
    ok(std::string("tap @loc/") + p.popup + "/spintele_butt");
    runFor(700);
    ok("key back");
    ticks(1);
    ok(std::string("tap @loc/") + p.arrow);
    EXPECT_EQ(get("label @loc"), std::string("to_") + (p.arrow + 4)) << "the arrow did not answer";
    TearDown();
  }
}

TEST_F(FlagPanels, AFlagDroppedInTheCabinetFadesInAndTheCabinetClosesItselfButTheCatapultsPanelStaysOpen) {
  struct Row {
    const char* place;
    const char* popup;
    const char* guide;
    const char* flag;
    const char* attr;
    bool closes;
  } rows[] = {
      {"still7", "spintele", "spintele/box/flag_guide2", "spintele/box/veliava2", "tree_box_flag2", true},
      {"still9", "katapultas_box", "katapultas_box/lenta/flag_guidep2", "katapultas_box/lenta/veliavap2",
       "katapultas_box_flagp2", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.place);
    start(r.place, {{"menu_flag", "1"}});
    ok(std::string("tap @loc/") + r.popup + "/spintele_butt");
    runFor(700);
    const unsigned long before = pictureVersion();
    dropFlagOn(r.guide);
    EXPECT_EQ(attr(r.attr), "1");
    EXPECT_EQ(attr("menu_flag"), "0");
    EXPECT_NE(pictureVersion(), before);  // the picture shows the flag standing already
    ticks(1);
    EXPECT_LT(node(r.flag)->alpha, 1);
    runFor(200);
    EXPECT_TRUE(popup(r.popup)->boxVisible);
    runFor(150);  // 300 ms after the drop
    EXPECT_EQ(node(r.flag)->alpha, 1);
    EXPECT_EQ(popup(r.popup)->boxVisible, !r.closes);
    runFor(700);
    EXPECT_EQ(popup(r.popup)->currentFrame(), r.closes ? 1 : 50);
    TearDown();
  }
}

TEST_F(FlagPanels, AFlagTappedGoesIntoTheInventoryAndThePictureChangesOnlyWhenThePanelCloses) {
  start("still9");
  ok("tap @loc/katapultas_box/spintele_butt");
  runFor(700);
  const unsigned long before = pictureVersion();
  ok("tap @loc/katapultas_box/lenta/veliava2");
  EXPECT_EQ(attr("katapultas_box_flag2"), "0");
  EXPECT_EQ(attr("menu_flag"), "1");
  EXPECT_TRUE(sounds().isPlaying("flag_take"));
  runFor(400);
  EXPECT_FALSE(shown("katapultas_box/lenta/veliava2"));
  EXPECT_EQ(pictureVersion(), before);
  ok("tap-at 900 400");  // the dimmed place beside the board
  EXPECT_NE(pictureVersion(), before);
  // A second tap where the flag stood takes nothing.
  ok("tap @loc/katapultas_box/spintele_butt");
  runFor(700);
  ok("tap-at " + at(node("katapultas_box/lenta/veliava2"), {45, 45}));
  EXPECT_EQ(attr("menu_flag"), "1");
}

TEST_F(FlagPanels, TheDoorsRattleWhileLockedAndSlideOnceUnlockedKnockingAtEachEnd) {
  struct Row {
    const char* key;
    double end;
  } rows[] = {{"0", 242}, {"1", 385}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    start("still7", {{"tree_box_key", r.key}});
    ok("tap @loc/spintele/spintele_butt");
    runFor(700);
    mg::Node* doors = node("spintele/box/dureles");
    EXPECT_EQ(shown("spintele/box/dureles/raktas"), std::string(r.key) == "1");
    ok("press " + at(doors, {75, 60}));
    ticks(1);
    EXPECT_TRUE(sounds().isPlaying("door_hit"));  // resting at an end: the first tick knocks
    runFor(800);
    EXPECT_FALSE(sounds().isPlaying("door_hit"));
    ok("move " + at(doors, {75, 60}, 40));
    ticks(1);
    EXPECT_NEAR(doors->x, std::min(r.end, 237 + 40 / 0.62), 0.5) << "the doors follow the finger within their range";
    ok("move " + at(doors, {75, 60}, 200, 30));
    ticks(1);
    EXPECT_EQ(doors->x, r.end);
    EXPECT_EQ(doors->y, 5);
    EXPECT_TRUE(sounds().isPlaying("door_hit"));
    // Released over the inventory bar, far from the cabinet: the doors still let go.
    ok("move 1000 620");
    ok("release");
    EXPECT_EQ(attr("tree_box_doors"), r.end == 242 ? "242" : "385");
    ok("move 300 300");
    ticks(1);
    EXPECT_EQ(doors->x, r.end);
    TearDown();
  }
}

TEST_F(FlagPanels, TheSpareFlagComesBackWhenFewerThanTwoFlagsAreFoundAnywhere) {
  struct Row {
    std::vector<std::pair<const char*, const char*>> attrs;
    const char* spare;  // medis_veliava2 after entering
  } rows[] = {
      {{{"medis_veliava2", "1"}, {"menu_flag", "1"}, {"katapultas_box_flag2", "0"}}, "0"},  // one flag lost
      {{{"medis_veliava2", "1"}, {"menu_flag", "1"}}, "1"},                                 // carried + hole 2
      {{{"medis_veliava2", "1"}, {"tree_box_flag3", "1"}}, "1"},                            // two in holes
      {{{"medis_veliava2", "1"}, {"katapultas_box_flag2", "0"}}, "0"},                      // none anywhere
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(&r - rows);
    launch({.goTo = "still7"});
    for (auto [n, v] : r.attrs) ok(std::string("set attr ") + n + " " + v);
    play();
    runFor(500);
    EXPECT_EQ(attr("medis_veliava2"), r.spare);
    EXPECT_EQ(shown("spintele/box/medis_veliava2"), std::string(r.spare) == "0");
    TearDown();
  }
}

TEST_F(FlagPanels, TheGearDroppedWithTheCatapultsPanelOpenClosesItAndTheLayersCanBeDraggedAgain) {
  start("still9", {{"menu_gear", "1"}});
  ok("tap @loc/katapultas_box/spintele_butt");
  runFor(700);
  ASSERT_FALSE(chapter()->layersDragEnabled2);
  ok("tap @menu/lb_menu_butt");
  runFor(600);
  mg::Node* gear2 = node("gears/gear2");
  ASSERT_TRUE(gear2);
  const mg::Rect r = gear2->bounds(gear2);
  ok("press @menu/lb_menu_inner/mc_gear");
  runFor(300);
  ok("move " + at(gear2, {r.x + r.w / 2, r.y + r.h / 2}, 0, -10));
  ok("move " + at(gear2, {r.x + r.w / 2, r.y + r.h / 2}));
  ok("release");
  EXPECT_EQ(layer()->shownClip()->currentLabel(), "to_gear");
  EXPECT_TRUE(chapter()->layersDragEnabled2);
  EXPECT_FALSE(popup("katapultas_box")->boxVisible);
  runFor(700);
  EXPECT_FALSE(shown("katapultas_box/bg"));
}

TEST_F(FlagPanels, APictureOfABoardShrunkToNothingKeepsWhatItShowed) {
  start("still9");
  auto* thumb = layer()->shownClip()->childAs<FlagPanelThumb>("spintele_draw");
  ASSERT_TRUE(thumb);
  const double scale = thumb->scale;
  EXPECT_NEAR(scale, 170.0 / 474, 0.01);
  // The popup's own scale does not enter the picture's.
  node("katapultas_box")->scaleY = 0;
  const unsigned long before = pictureVersion();
  thumb->redrawBox();
  EXPECT_NE(pictureVersion(), before);
  EXPECT_NEAR(thumb->scale, scale, 1e-9);
  // Placed in another place's picture, the picture is left as it was.
  thumb->scale = 0;
  mg::Globals::instance().removeDisplayObject(node("katapultas_box"));
  thumb->redrawBox();
  EXPECT_EQ(thumb->scale, 0);
}

}  // namespace
}  // namespace mossglen
