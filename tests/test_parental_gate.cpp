// The parental gate before links that leave the game: its question (a sum in words, four
// answers, the right one at a changing place), and through the real game the one entry point
// (which the ending's closing text also calls), the gate alone on the panel during play, Back,
// and the setting.
#include <random>
#include <set>
#include <sstream>

#include "menus/gate_question.h"
#include "menus/parental_gate.h"
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;

// The two numbers a question names in words ("What is seven times eight?"), or -1s.
std::pair<int, int> factorsOf(const std::string& question) {
  std::istringstream in(question);
  std::string word;
  std::vector<int> numbers;
  while (in >> word) {
    while (!word.empty() && !std::isalpha(static_cast<unsigned char>(word.back()))) word.pop_back();
    for (int n = 0; n <= 20; ++n)
      if (word == numberWord(n)) numbers.push_back(n);
  }
  if (numbers.size() != 2) return {-1, -1};
  return {numbers[0], numbers[1]};
}

TEST(GateQuestion, EachQuestionIsASumInWordsWithFourDistinctAnswersAndTheRightOneAtItsPlace) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> uniform(0, 1);
  auto random = [&] { return uniform(rng); };
  std::set<int> places;
  std::set<std::string> texts;
  for (int i = 0; i < 400; ++i) {
    GateQuestion q = makeGateQuestion(random);
    SCOPED_TRACE(q.text);
    // In words only: nothing a child who knows digits could match against the buttons.
    EXPECT_EQ(q.text.find_first_of("0123456789"), std::string::npos);
    auto [a, b] = factorsOf(q.text);
    EXPECT_EQ(q.answer, a * b);
    ASSERT_GE(q.answerPlace, 0);
    ASSERT_LT(q.answerPlace, GateQuestion::kChoices);
    EXPECT_EQ(q.choices[q.answerPlace], q.answer);
    std::set<int> distinct(q.choices.begin(), q.choices.end());
    EXPECT_EQ(distinct.size(), q.choices.size());
    for (int c : q.choices) {
      EXPECT_GT(c, 0);
      EXPECT_LE(std::abs(c - q.answer), 10);  // near it: the size gives nothing away
    }
    places.insert(q.answerPlace);
    texts.insert(q.text);
  }
  EXPECT_EQ(places.size(), 4u);
  EXPECT_GT(texts.size(), 30u);
  // A random source stuck on one value still gives four different numbers.
  GateQuestion stuck = makeGateQuestion([] { return 0.0; });
  EXPECT_EQ(std::set<int>(stuck.choices.begin(), stuck.choices.end()).size(), 4u);
  EXPECT_EQ(numberWord(7), "seven");
  EXPECT_EQ(numberWord(20), "twenty");
}


class ParentalGateTest : public AppFixture {
 protected:
  ParentalGate& gate() const { return *panel().gate(); }
  static void answer(const char* button = "butt_answer") {
    ok(std::string("tap main/settings_menu/gate/") + button);
    runFor(300);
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
  answer("butt_wrong2");  // a wrong number: nothing opens and the gate closes
  EXPECT_TRUE(opened().empty());
  EXPECT_FALSE(gate().isOpen());
  runFor(700);
  EXPECT_FALSE(panel().visible);
  openOutsideLink(game().currentSceneMc(), maker);
  runFor(500);
  answer();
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

// Opened again and again, the gate asks a fresh sum each time; the button `butt_answer` carries
// the number the words ask for, at a place that changes, and the others carry other numbers.
TEST_F(ParentalGateTest, EveryOpeningAsksAFreshQuestionWithTheAnswerAtAChangingPlace) {
  startLoaded();
  ok("tap main/start_screen/butt_info");
  runFor(500);
  std::set<std::string> questions;
  std::set<std::string> answerX;
  for (int i = 0; i < 12; ++i) {
    ok("tap main/settings_menu/inner/btn1");
    ASSERT_TRUE(gate().isOpen());
    const std::string question = get("text main/settings_menu/gate/txt_gate");
    SCOPED_TRACE(question);
    auto [a, b] = factorsOf(question);
    EXPECT_EQ(get("text main/settings_menu/gate/butt_answer/txt"), std::to_string(a * b));
    for (const char* wrong : {"butt_wrong1", "butt_wrong2", "butt_wrong3"})
      EXPECT_NE(get(std::string("text main/settings_menu/gate/") + wrong + "/txt"), std::to_string(a * b)) << wrong;
    questions.insert(question);
    answerX.insert(get("x main/settings_menu/gate/butt_answer"));
    ok("tap main/settings_menu/gate/butt_cancel");
    runFor(300);
  }
  EXPECT_GT(questions.size(), 6u);
  EXPECT_GT(answerX.size(), 1u);
  EXPECT_TRUE(opened().empty());
}

TEST_F(ParentalGateTest, BackHidesThePanelWithTheGateAndTheNextPageOpensWithoutIt) {
  startLoaded();
  ok("tap main/start_screen/butt_info");
  runFor(500);
  ok("tap main/settings_menu/inner/btn3");
  ASSERT_TRUE(gate().isOpen());
  ok("key back");
  runFor(3000);
  ok("tap-at 540 320");  // where the answers were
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
