// Automation commands given the wrong words say what they need, on the real game, instead of
// being taken for something else or doing nothing.
#include "test_app_support.h"

namespace mossglen {
namespace {

using apptest::AppFixture;

class AutomationMessagesTest : public AppFixture {};

TEST_F(AutomationMessagesTest, WrongWordsSayWhatTheCommandNeeds) {
  startLoaded();
  struct Case {
    const char* line;
    const char* answer;  // the answer begins with this
  };
  const Case cases[] = {
      {"move 1", "error move needs a path or x y, not one number"},
      {"press 250", "error press needs a path or x y, not one number"},
      {"move 1 2 3", "error move needs a path or x y"},
      {"set attr", "error set attr needs a name and a value"},
      {"set info playerName", "error set info needs a name and a value"},
      {"set", "error set needs attr or info, a name and a value"},
      {"set colour sky blue", "error set needs attr or info, a name and a value"},
      {"type Mia", "error type needs a focused text field"},
      {"expect logged", "error expect logged needs the text to look for"},
      {"mark now", "error mark takes no words after it"},
      {"quit now", "error quit takes no words after it"},
  };
  for (const Case& c : cases) {
    std::string a = run(c.line);
    EXPECT_EQ(a.rfind(c.answer, 0), 0u) << c.line << " -> " << a;
  }
  EXPECT_FALSE(mg::Automation::instance().ended());  // "quit now" did not end the run
  EXPECT_EQ(get("info playerName"), "Player 1");      // nor did any of them change the document

  // The same commands with the right words.
  ok("move 200 300");
  ok("mark");
  ok("set info playerName Mia");
  ok("tap main/start_screen/butt_player_settings");
  runFor(500);
  ok("tap main/settings_menu/inner/txt_name");
  ok("type Lu");
  EXPECT_EQ(get("text main/settings_menu/inner/txt_name"), "MiaLu");
  ok("quit");
  EXPECT_TRUE(mg::Automation::instance().ended());
}

}  // namespace
}  // namespace mossglen
