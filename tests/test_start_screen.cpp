// The start screen and the dialog panel through taps on the real screen: Play, the carousel,
// the player settings, the pages and their links, the switches, the click ring and the fluff.
#include <deque>

#include <pugixml.hpp>

#include "menus/carousel.h"
#include "menus/settings_menu.h"
#include "menus/start_screen_clips.h"
#include "menus/start_screen_fluff.h"
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;
using apptest::writeFile;

constexpr const char* kNames = "main/start_screen/player_menu/txt_mc_container/txt_mc";

class StartScreenTest : public AppFixture {
 protected:
  mg::Node& nameClip(int slot) const { return *node(kNames + std::to_string(slot)); }
  int rings() const {
    int n = 0;
    for (auto& c : game().children()) n += c->className == ClickButtAnim2::kClassName;
    return n;
  }
  // Opens the player settings and clears the name field as a child would, key by key.
  void openSettingsAndClearName() {
    ok("tap main/start_screen/butt_player_settings");
    runFor(500);
    ok("tap main/settings_menu/inner/txt_name");
    auto* field = dynamic_cast<mg::Text*>(node("main/settings_menu/inner/txt_name"));
    ASSERT_TRUE(field);
    // Bounded, so that a field that ignores the key fails the test instead of hanging it.
    for (int i = 0; i < 64 && !field->text().empty(); ++i) ok("key backspace");
    ASSERT_EQ(field->text(), "");
  }
};

TEST(Carousel, EachSlotRestsOneWidthFromItsNeighboursAcrossTheEnds) {
  const double w = 340;
  struct Case {
    int nr;
    std::array<double, 4> x;
  };
  const Case cases[] = {
      {1, {0, w, 2 * w, -w}},       // slot 4 waits left of slot 1
      {2, {-w, 0, w, 2 * w}},
      {3, {-2 * w, -w, 0, w}},
      {4, {w, -2 * w, -w, 0}},      // slot 1 waits right of slot 4
  };
  for (const auto& c : cases) EXPECT_EQ(carouselPlaces(c.nr, w), c.x) << c.nr;
}

TEST(Fluff, FirstStepsFromFixedNumbersMatchTheWorkedValues) {
  std::deque<double> numbers;
  FluffRandom next = [&numbers] {
    double v = numbers.front();
    numbers.pop_front();
    return v;
  };
  // Start: heading 0.25 * 360 = 90, turn side -1 (0.7 is not below one half), wander side +1
  // flipped by the re-plan (0.2 is below one half) to -1.
  numbers = {0.25, 0.7, 0.2};
  FluffState st;
  fluffStart(st, next);
  EXPECT_EQ(st.h, 90);
  EXPECT_EQ(st.b, -1);
  EXPECT_EQ(st.s, -1);
  EXPECT_EQ(st.ticks, 0);
  EXPECT_TRUE(numbers.empty());

  // Inside the box: a wander turn of -(0.2 + 0.5 * 3.3) = -1.85 degrees, then one unit along 88.15.
  st.x = 540;
  st.y = 300;
  numbers = {0.5};
  fluffStep(st, kStartScreenFluffBox, next);
  EXPECT_NEAR(st.h, 88.15, 1e-12);
  EXPECT_NEAR(st.x, 540.0322829810258, 1e-9);
  EXPECT_NEAR(st.y, 300.99947876872704, 1e-9);
  EXPECT_EQ(st.ticks, 1);

  // Above the box, heading 0: home lies at 90 degrees, a fiftieth of it is 1.8 degrees towards
  // the particle's own side; no random number is used.
  struct Case {
    int b;
    double h, x, y;
  };
  const Case outside[] = {{1, 1.8, 540.9995065603657, 100.03141075907813},
                          {-1, 358.2, 540.9995065603657, 99.96858924092187}};
  for (const auto& c : outside) {
    FluffState o;
    o.x = 540;
    o.y = 100;
    o.h = 0;
    o.b = c.b;
    fluffStep(o, kStartScreenFluffBox, next);
    EXPECT_NEAR(o.h, c.h, 1e-12) << c.b;
    EXPECT_NEAR(o.x, c.x, 1e-9);
    EXPECT_NEAR(o.y, c.y, 1e-9);
  }

  // The 180th tick re-plans: 0.4 flips the wander side; the count starts again.
  st.ticks = kFluffReplanTicks - 1;
  st.s = 1;
  numbers = {0.5, 0.4};
  fluffStep(st, kStartScreenFluffBox, next);
  EXPECT_EQ(st.ticks, 0);
  EXPECT_EQ(st.s, -1);
  EXPECT_TRUE(numbers.empty());
}

TEST_F(StartScreenTest, TwentyFluffParticlesDriftOnlyWhileTheStartScreenShows) {
  start();
  auto* layer = node("main/start_screen/pukeliai");
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->className, PukeliaiStartScreen::kClassName);
  EXPECT_FALSE(layer->mouseEnabled);
  EXPECT_FALSE(layer->mouseChildren);
  ASSERT_EQ(layer->numChildren(), 20);
  for (int i = 0; i < 20; ++i) {
    mg::Node* in = layer->find("p" + std::to_string(i) + "/pukelis_in");
    ASSERT_TRUE(in) << i;
    EXPECT_GE(in->scaleX, 0.1);
    EXPECT_LT(in->scaleX, 2.5);
    EXPECT_EQ(in->scaleY, in->scaleX);
  }
  mg::Node* in = layer->find("p0/pukelis_in");
  EXPECT_GE(in->x, 200);
  EXPECT_LT(in->x, 880);
  EXPECT_GE(in->y, 150);
  EXPECT_LT(in->y, 500);
  mg::Point a{in->x, in->y};
  tick();
  mg::Point b{in->x, in->y};
  EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 1, 1e-9);  // one design unit per tick
  game().startScreen()->visible = false;
  tick(10);
  EXPECT_EQ(in->x, b.x);
  EXPECT_EQ(in->y, b.y);
  game().startScreen()->visible = true;
  tick();
  EXPECT_NE(in->x, b.x);
  // Over a minute every particle stays near the home box.
  runFor(60000);
  for (int i = 0; i < 20; ++i) {
    mg::Node* p = layer->find("p" + std::to_string(i) + "/pukelis_in");
    EXPECT_GT(p->x, 0);
    EXPECT_LT(p->x, 1080);
    EXPECT_GT(p->y, -50);
    EXPECT_LT(p->y, 700);
  }
}

TEST_F(StartScreenTest, TwoTapsOnPlayWithinItsDelayStartOnePlayAfterTheSecond) {
  startLoaded();
  ok("tap main/start_screen/butt_play");
  runFor(400);
  ok("tap main/start_screen/butt_play");  // the click came with this tick's release
  tick(20);                                // 667 ms
  EXPECT_EQ(eventsNamed("Start playing"), 0);
  EXPECT_TRUE(game().gamePaused);
  tick();  // 700 ms after the second tap
  EXPECT_EQ(eventsNamed("Start playing"), 1);
  EXPECT_FALSE(game().gamePaused);
  runFor(2000);
  EXPECT_EQ(eventsNamed("Start playing"), 1);
}

TEST_F(StartScreenTest, QuickTapsOnTheRightArrowSlideTheNamesOneMoveAfterAnother) {
  writeFile(storage_ / "mossGlen.store", "currentUserNr\tn\t4\n");
  startLoaded();
  const double w = game().txt_w;
  EXPECT_EQ(w, 340);
  EXPECT_EQ(nameClip(4).x, 0);
  EXPECT_EQ(nameClip(1).x, w);  // slot 1 waits to the right of slot 4
  const double t0 = now();
  for (int i = 0; i < 3; ++i) ok("tap main/start_screen/butt_player_right");
  EXPECT_EQ(game().dir_arr.size(), 2u);  // two moves wait behind the first
  std::map<int, double> centredAt;       // when each slot's name came to rest in the middle
  while (now() < t0 + 1500) {
    tick();
    for (int k = 1; k <= 3; ++k)
      if (!centredAt.count(k) && nameClip(k).x == 0) centredAt[k] = now() - t0;
  }
  ASSERT_EQ(centredAt.size(), 3u);
  EXPECT_LT(centredAt[1], centredAt[2]);
  EXPECT_LT(centredAt[2], centredAt[3]);
  // 0.3 s each, in whole ticks: the next move starts with the tick after the last one ends.
  EXPECT_NEAR(centredAt[2] - centredAt[1], 300, 70);
  EXPECT_NEAR(centredAt[3] - centredAt[2], 300, 70);
  EXPECT_EQ(nameClip(3).x, 0);
  EXPECT_EQ(nameClip(2).x, -w);
  EXPECT_EQ(nameClip(4).x, w);
  EXPECT_EQ(root().currentUserNr(), 3);
  EXPECT_EQ(get("info playerName"), "Player 3");
  EXPECT_EQ(get("text " + std::string(kNames) + "3"), "Player 3");
}

TEST_F(StartScreenTest, TheLeftArrowSlidesTheRowTheOtherWay) {
  startLoaded();
  const double w = game().txt_w;
  ok("tap main/start_screen/butt_player_left");
  EXPECT_EQ(root().currentUserNr(), 4);
  EXPECT_LT(nameClip(4).x, 0);  // came in from the left
  EXPECT_GT(nameClip(4).x, -w);
  runFor(400);
  EXPECT_EQ(nameClip(4).x, 0);
  EXPECT_EQ(nameClip(1).x, w);
  EXPECT_EQ(get("text " + std::string(kNames) + "4"), "Player 4");
}

TEST_F(StartScreenTest, OkWithAnEmptyFieldKeepsTheStoredNameAndSavesNothing) {
  startLoaded();
  const std::string before = slotText(1);
  openSettingsAndClearName();
  EXPECT_EQ(get("text main/settings_menu/inner/txt_title"), "Player 1 Settings");
  ok("tap main/settings_menu/inner/butt_ok");
  EXPECT_EQ(get("info playerName"), "Player 1");
  EXPECT_EQ(slotText(1), before);
  runFor(700);
  EXPECT_FALSE(panel().visible);

  // A slot whose stored name is empty gets "Player " + its number, and is saved.
  ok("set info playerName \"\"");
  openSettingsAndClearName();
  ok("tap main/settings_menu/inner/butt_ok");
  EXPECT_EQ(get("info playerName"), "Player 1");
  EXPECT_NE(slotText(1).find("playerName=\"Player 1\""), std::string::npos);
}

TEST_F(StartScreenTest, OkRenamesTheSlotAndShowsTheNameAsPlainText) {
  startLoaded();
  openSettingsAndClearName();
  ok("type <b>Mia</b>");
  ok("tap main/settings_menu/inner/butt_ok");
  EXPECT_EQ(get("info playerName"), "<b>Mia</b>");
  pugi::xml_document saved;  // escaped on disk, the same text when read back
  ASSERT_TRUE(saved.load_string(slotText(1).c_str())) << slotText(1);
  EXPECT_STREQ(saved.select_node("//info").node().attribute("playerName").value(), "<b>Mia</b>");
  auto* shown = dynamic_cast<mg::Text*>(node(std::string(kNames) + "1/txt"));
  ASSERT_EQ(shown->runs().size(), 1u);
  EXPECT_EQ(shown->runs()[0].text, "<b>Mia</b>");
  EXPECT_TRUE(shown->runs()[0].bold);
  // The field holds at most 24 characters.
  runFor(700);
  openSettingsAndClearName();
  ok("type abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(get("text main/settings_menu/inner/txt_name"), "abcdefghijklmnopqrstuvwx");
}

TEST_F(StartScreenTest, OkWithTheBoxTickedStartsTheSlotAgain) {
  struct Case {
    const char* typed;
    const char* name;
  };
  const Case cases[] = {{"Mia", "Mia"}, {"", "Player 1"}};
  for (const auto& c : cases) {
    startLoaded();
    ok("set attr bug_awakened 1");
    game().pauseGame();  // saved
    ASSERT_NE(slotText(1).find("bug_awakened"), std::string::npos);
    openSettingsAndClearName();
    if (*c.typed) ok(std::string("type ") + c.typed);
    ok("tap main/settings_menu/inner/butt_beginning");
    EXPECT_EQ(get("frame main/settings_menu/inner/checkbox_beginning"), "2");
    ok("tap main/settings_menu/inner/butt_ok");
    tick();
    EXPECT_EQ(get("info playerName"), c.name);
    EXPECT_EQ(get("attr bug_awakened"), "");
    EXPECT_EQ(slotText(1).find("bug_awakened"), std::string::npos);  // the file is the default document now
    EXPECT_NE(slotText(1).find(std::string("playerName=\"") + c.name + "\""), std::string::npos);
  }
}

TEST_F(StartScreenTest, OpeningThePlayerSettingsTwiceStillRunsOkOnce) {
  startLoaded();
  ok("tap main/start_screen/butt_player_settings");
  runFor(400);
  game().onClickPlayerSettings();  // opened again over itself
  runFor(2500);                    // the click rings so far have gone
  ASSERT_EQ(rings(), 0);
  ok("tap main/settings_menu/inner/butt_ok");
  EXPECT_EQ(rings(), 1);  // one onClickPlayerOK, one click ring
  // Cancel unregisters the three handlers.
  runFor(2500);
  ok("tap main/start_screen/butt_player_settings");
  runFor(500);
  ok("tap main/settings_menu/inner/butt_cancel");
  mg::Node* okButton = node("main/settings_menu/inner/butt_ok");
  EXPECT_FALSE(okButton->hasEventListener(mg::ev::Click, &game(), &GameController::onClickPlayerOK));
}

TEST_F(StartScreenTest, InformationAndChapterTwoOpenTheirLinksAndCloseAgain) {
  startLoaded();
  const auto& s = AppSettings::instance();
  ok("tap main/start_screen/butt_info");
  runFor(500);
  EXPECT_EQ(inner().currentLabel(), "info");
  EXPECT_EQ(get("text main/settings_menu/inner/butt_close"), "Close");
  mark();
  // Each link asks a grown-up first (the parental gate): the right answer opens it.
  auto passGate = [] {
    ok("tap main/settings_menu/gate/butt_answer");
    runFor(300);
  };
  for (int i = 1; i <= 4; ++i) {
    ok("tap main/settings_menu/inner/btn" + std::to_string(i));
    passGate();
  }
  EXPECT_TRUE(logged("open URL " + s.get("link_contact_mail")));
  ok("key back");  // hides the page; its close handler stays registered
  runFor(700);
  EXPECT_FALSE(panel().visible);
  EXPECT_TRUE(node("main/settings_menu/inner/butt_close")
                  ->hasEventListener(mg::ev::Click, &game(), &GameController::onClickInfoClose));
  ok("tap main/start_screen/butt_chapter2");
  runFor(500);
  EXPECT_EQ(inner().currentLabel(), "chapter2");
  ok("tap main/settings_menu/inner/btn1");
  passGate();
  EXPECT_EQ(mg::Services::instance().openedUrls(),
            (std::vector<std::string>{s.get("link_product_site"), s.get("link_contact_mail"),
                                      s.get("link_other_product"), s.get("link_maker_site"),
                                      s.get("link_maker_site")}));
  ok("tap main/settings_menu/inner/butt_close");
  EXPECT_FALSE(node("main/settings_menu/inner/butt_close")
                   ->hasEventListener(mg::ev::Click, &game(), &GameController::onClickInfoClose));
  runFor(700);
  EXPECT_FALSE(panel().visible);
}

TEST_F(StartScreenTest, TheExitConfirmationEndsTheAppOnlyOnYes) {
  startLoaded();
  ok("key back");
  runFor(500);
  EXPECT_EQ(get("text main/settings_menu/inner/butt_yes"), "Yes exit");
  EXPECT_TRUE(dynamic_cast<mg::Text*>(node("main/settings_menu/inner/butt_yes/txt"))->runs()[0].bold);
  EXPECT_EQ(get("text main/settings_menu/inner/butt_no"), "No");
  ok("tap main/settings_menu/inner/butt_no");
  runFor(700);
  EXPECT_FALSE(panel().visible);
  EXPECT_FALSE(mg::Runtime::instance().exitRequested());
  ok("key back");
  runFor(500);
  EXPECT_EQ(run("tap main/settings_menu/inner/butt_yes"), "ok ended");
  EXPECT_TRUE(mg::Runtime::instance().exitRequested());
}

TEST_F(StartScreenTest, ThePanelFadesInAndOutOnItsTimes) {
  startLoaded();
  game().onClickInfo();
  const double by = panel().by;
  EXPECT_EQ(by, 110);
  EXPECT_TRUE(panel().visible);
  EXPECT_TRUE(panel().dimming()->visible);
  EXPECT_EQ(panel().backdrop()->alpha, 0);
  EXPECT_EQ(inner().y, by + 30);
  EXPECT_EQ(inner().alpha, 0);
  runFor(150);
  EXPECT_GT(panel().backdrop()->alpha, 0.5);
  EXPECT_EQ(inner().alpha, 0);  // the page waits 0.2 s
  runFor(300);
  EXPECT_EQ(panel().backdrop()->alpha, 1);
  EXPECT_GT(inner().alpha, 0);
  runFor(100);
  EXPECT_EQ(inner().alpha, 1);
  EXPECT_EQ(inner().y, by);

  panel().hide();
  runFor(250);
  EXPECT_EQ(inner().alpha, 0);  // the page goes first, in 0.2 s
  EXPECT_EQ(inner().y, by + 30);
  EXPECT_EQ(panel().backdrop()->alpha, 1);  // the backdrop waits 0.3 s
  EXPECT_TRUE(panel().visible);
  runFor(400);  // about 0.6 s after hide()
  EXPECT_FALSE(panel().visible);
  EXPECT_EQ(panel().backdrop()->alpha, 0);
}

TEST_F(StartScreenTest, TheSwitchesToggleTheStoreTheIconsAndTheSound) {
  startLoaded();
  runFor(1200);
  ok("tap main/start_screen/butt_music");
  EXPECT_EQ(get("store bgSoundsVolume"), "0");
  EXPECT_EQ(get("frame main/start_screen/icon_music"), "2");
  EXPECT_EQ(get("playing start_screen_loop"), "false");
  ok("tap main/start_screen/butt_music");
  EXPECT_EQ(get("store bgSoundsVolume"), "1");
  EXPECT_EQ(get("frame main/start_screen/icon_music"), "1");
  EXPECT_EQ(get("playing start_screen_loop"), "true");

  runFor(1000);
  ok("tap main/start_screen/butt_sound");
  EXPECT_EQ(get("store soundsVolume"), "0");
  EXPECT_EQ(get("frame main/start_screen/icon_sound"), "2");
  EXPECT_EQ(get("volume arrow_butt"), "0");  // the switch's own click already follows it
  ok("tap main/start_screen/butt_sound");
  EXPECT_EQ(get("store soundsVolume"), "1");
  EXPECT_EQ(get("frame main/start_screen/icon_sound"), "1");
}

TEST_F(StartScreenTest, ATapLeavesAClickRingAtTheFingerForTwoSeconds) {
  startLoaded();
  runFor(300);
  ok("tap main/start_screen/butt_info");
  ASSERT_EQ(rings(), 1);
  mg::Clip* ring = nullptr;
  for (auto& c : game().children())
    if (c->className == ClickButtAnim2::kClassName) ring = dynamic_cast<mg::Clip*>(c.get());
  EXPECT_EQ(game().children().back().get(), ring);  // on top of everything
  mg::Rect button = node("main/start_screen/butt_info")->bounds(&game());
  EXPECT_NEAR(ring->x, button.x + button.w / 2, 1);
  EXPECT_NEAR(ring->y, button.y + button.h / 2, 1);
  EXPECT_EQ(ring->scaleX, 2);
  EXPECT_EQ(ring->scaleY, 2);
  EXPECT_FALSE(ring->mouseEnabled);
  EXPECT_FALSE(ring->mouseChildren);
  EXPECT_EQ(get("playing arrow_butt"), "true");
  mg::NodeRef ref(ring);
  runFor(1900);
  EXPECT_EQ(ring->currentFrame(), ClickButtAnim2::kLastFrame);
  EXPECT_FALSE(ring->isPlaying());
  runFor(200);
  EXPECT_FALSE(ref);
  EXPECT_EQ(rings(), 0);
}

TEST_F(StartScreenTest, WhiteButtonsShowTheirPressedLookWhileHeld) {
  startLoaded();
  game().showExitForm();
  runFor(500);
  auto* no = dynamic_cast<mg::Clip*>(node("main/settings_menu/inner/butt_no"));
  ASSERT_TRUE(no);
  EXPECT_EQ(dynamic_cast<mg::Text*>(no->child("txt"))->color, 16777215u);
  EXPECT_FALSE(no->mouseChildren);
  ok("press main/settings_menu/inner/butt_no");
  EXPECT_EQ(no->currentLabel(), "press");
  ok("move 10 10");  // the finger slides off
  EXPECT_EQ(no->currentFrame(), 1);
  ok("release");
  EXPECT_TRUE(panel().visible);  // no click: the release was elsewhere
}

TEST_F(StartScreenTest, WhileADocumentLoadsPlayAndPlayerSettingsIgnoreTaps) {
  startLoaded();
  mg::Files::instance().setInstallDir((storage_ / "no-install").string());
  game().nextSlot();  // slot 2 has no file and there is no default: it never loads
  tick(2);
  ok("tap main/start_screen/butt_play");
  ok("tap main/start_screen/butt_player_settings");
  runFor(1000);
  EXPECT_FALSE(panel().visible);
  EXPECT_TRUE(game().gamePaused);
  ok("tap main/start_screen/butt_info");  // the other buttons keep working
  EXPECT_TRUE(panel().visible);
}

}  // namespace
}  // namespace mossglen
