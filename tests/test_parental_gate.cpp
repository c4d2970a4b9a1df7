// The parental gate before links that leave the game, through the real game: the one entry
// point (which the ending's closing text also calls), the gate alone on the panel during play,
// Back, and the setting.
#include "menus/parental_gate.h"
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;

class ParentalGateTest : public AppFixture {
 protected:
  ParentalGate& gate() const { return *panel().gate(); }
  static void hold(double ms) {
    ok("press main/settings_menu/gate/butt_gate");
    runFor(ms);
    ok("release");
  }
  static const std::vector<std::string>& opened() { return mg::Services::instance().openedUrls(); }
};

TEST_F(ParentalGateTest, DuringPlayTheGateShowsAloneOnThePanelAndThePanelGoesAfter) {
  startLoaded();
  game().playGame();
  runFor(1000);
  ASSERT_FALSE(game().gamePaused);
  ASSERT_FALSE(panel().visible);
  const std::string maker = AppSettings::instance().get("link_maker_site");
  // As the ending's closing text asks: from a node of the chapter.
  mark();
  openOutsideLink(game().currentSceneMc(), maker);
  EXPECT_TRUE(logged("parental gate"));
  EXPECT_TRUE(panel().visible);
  EXPECT_TRUE(gate().isOpen());
  EXPECT_FALSE(inner().visible);  // no page beneath: the gate alone
  runFor(500);
  ok("tap main/settings_menu/gate/butt_gate");
  hold(2900);
  EXPECT_TRUE(opened().empty());
  hold(3100);
  EXPECT_EQ(opened(), std::vector<std::string>{maker});
  EXPECT_FALSE(gate().isOpen());
  runFor(700);
  EXPECT_FALSE(panel().visible);
  EXPECT_FALSE(game().gamePaused);  // the game stays where it is

  openOutsideLink(game().currentSceneMc(), maker);
  runFor(500);
  ok("tap main/settings_menu/gate/butt_cancel");
  runFor(700);
  EXPECT_FALSE(panel().visible);
  EXPECT_EQ(opened().size(), 1u);

  // Back during play closes the gate first, as it closes a dialog; the next Back leaves play.
  openOutsideLink(game().currentSceneMc(), maker);
  runFor(500);
  ok("key back");
  EXPECT_FALSE(gate().isOpen());
  EXPECT_FALSE(game().gamePaused);
  runFor(700);
  EXPECT_FALSE(panel().visible);
  EXPECT_EQ(opened().size(), 1u);

  // A page shown later shows itself, not the hidden page of the gate's time.
  ok("key back");
  runFor(1000);
  ok("tap main/start_screen/butt_info");
  runFor(500);
  EXPECT_TRUE(inner().visible);
  EXPECT_FALSE(gate().isOpen());
}

TEST_F(ParentalGateTest, BackHidesThePanelWithTheGateAndTheNextPageOpensWithoutIt) {
  startLoaded();
  ok("tap main/start_screen/butt_info");
  runFor(500);
  ok("tap main/settings_menu/inner/btn3");
  ASSERT_TRUE(gate().isOpen());
  ok("press main/settings_menu/gate/butt_gate");
  runFor(1000);
  ok("key back");  // mid-hold
  runFor(3000);
  ok("release");
  EXPECT_FALSE(panel().visible);
  EXPECT_FALSE(gate().isOpen());
  EXPECT_TRUE(opened().empty());
  ok("tap main/start_screen/butt_chapter2");
  runFor(500);
  EXPECT_FALSE(gate().isOpen());
  EXPECT_EQ(inner().currentLabel(), "chapter2");
}

TEST_F(ParentalGateTest, WithoutAGateToShowNothingOpens) {
  startLoaded();
  mark();
  auto stray = mg::make<mg::Node>();  // a node outside the game
  openOutsideLink(stray.get(), "https://mossglen.example/");
  openOutsideLink(nullptr, "https://mossglen.example/");
  EXPECT_TRUE(logged("no parental gate for https://mossglen.example/"));
  EXPECT_TRUE(opened().empty());
}

TEST_F(ParentalGateTest, TheSettingSwitchesTheGateOffOnlyWhenItSaysOff) {
  struct Case {
    const char* value;
    bool gate;
    bool complaint;
  };
  const Case cases[] = {{"on", true, false}, {"off", false, false}, {"Off", true, true}, {"", true, true}};
  for (const auto& c : cases) {
    settings_ = {{"parental_gate", c.value}};
    startLoaded();
    ok("tap main/start_screen/butt_info");
    runFor(500);
    mark();
    ok("tap main/settings_menu/inner/btn1");
    EXPECT_EQ(gate().isOpen(), c.gate) << c.value;
    EXPECT_EQ(opened().size(), c.gate ? 0u : 1u) << c.value;
    EXPECT_EQ(logged("not on or off: the gate stays on"), c.complaint) << c.value;
  }
}

}  // namespace
}  // namespace mossglen
