// The automation scripts in tests/scripts run through the real executable on a fresh storage
// folder; afterwards the files on disk are checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game_process.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using gameprocess::GameRun;
using gameprocess::readAll;

// Each test runs the game in a new folder whose storage starts empty, so whatever the slot and
// store checks find was written by that test's own runs.
class Scripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("scripts");
    fs::create_directories(dir_ / "storage");
  }

  // Input holds automation commands, one to a line; script runs leave it empty and name their
  // script in the arguments instead.
  GameRun game(const std::string& args, const std::string& input = "") {
    return gameprocess::runGame(dir_, args, input);
  }
  GameRun script(const std::string& name) {
    return game("--script " + std::string(MG_SOURCE_DIR) + "/tests/scripts/" + name);
  }
  fs::path storage() const { return dir_ / "storage"; }
  std::string slot(int n) const { return readAll(storage() / ("data" + std::to_string(n) + ".xml")); }
  // The checks look for a key, a type letter and a value separated by tabs, as in currentUserNr,
  // n, 2.
  std::string store() const { return readAll(storage() / "mossGlen.store"); }

  mgtest::TempFolder dir_;
};

// A final line break adds no empty entry, so "ok\nok\n" gives two lines and the count equals the
// number of answers. Empty lines in between are kept.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

TEST_F(Scripts, TheSecondBackEndsTheAppAndTheSlotsAreOnDisk) {
  GameRun r = script("shell_back_exits.txt");
  EXPECT_EQ(r.status, 0) << r.err;  // the line after the second Back would fail
  EXPECT_NE(slot(1).find("playerName=\"Player 1\""), std::string::npos);
  EXPECT_NE(slot(2).find("playerName=\"Player 2\""), std::string::npos);
  EXPECT_EQ(slot(2).find("<?xml"), std::string::npos);
  EXPECT_FALSE(fs::exists(storage() / "data3.xml"));
  EXPECT_NE(store().find("currentUserNr\tn\t2"), std::string::npos);
  // A sanitizer report goes to the error output, so it is looked for there as well as in the exit
  // status.
  EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;
}

TEST_F(Scripts, UnderAutomationTheEndingBackIsAnsweredOkEnded) {
  GameRun r = game("--automation", "wait 1s\nkey back\nkey back\nget slot\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Four commands but three answers: the second Back ends the app, so "get slot" is never
  // answered.
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{"ok", "ok", "ok ended"}));
}

TEST_F(Scripts, TheStartScreenTourRenamesRestartsTogglesAndExits) {
  GameRun r = script("start_screen_tour.txt");
  // Stops here on failure, since the files checked below are complete only if the script ran
  // through.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(slot(2).find("playerName=\"Mia\""), std::string::npos);
  std::string three = slot(3);
  EXPECT_NE(three.find("playerName=\"Player 3\""), std::string::npos);
  EXPECT_EQ(three.find("bug_awakened"), std::string::npos);  // restarted from the default document
  EXPECT_NE(three.find("tree_kablys=\"2\""), std::string::npos);
  EXPECT_NE(store().find("currentUserNr\tn\t3"), std::string::npos);
  EXPECT_NE(store().find("soundsVolume\tn\t1"), std::string::npos);
  EXPECT_NE(store().find("bgSoundsVolume\tn\t1"), std::string::npos);
  EXPECT_NE(r.err.find("open URL https://mossglen.example/"), std::string::npos);
}

// The shell's mends, each a script that plays the case through to its last line: fed to the
// automation, so that an app that ends too early (a script run would simply stop there with
// status 0) shows as missing answers.
TEST_F(Scripts, ShellMendsPlayToTheirLastLine) {
  struct Case {
    const char* script;
    const char* args;
  };
  const Case cases[] = {
      {"shell_quick_return_sounds.txt", "--device phone"},
      {"shell_switch_during_crossfade.txt", ""},
      {"shell_back_after_no.txt", ""},
      {"shell_back_just_after_play.txt", ""},
      {"shell_leave_just_after_play.txt", "--device phone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The cases share one fixture folder, so without this the slots and settings saved by one
    // script would carry over into the next.
    fs::remove_all(storage());
    std::string text = readAll(fs::path(MG_SOURCE_DIR) / "tests" / "scripts" / c.script);
    std::vector<std::string> commands;
    std::string input;
    for (const std::string& l : lines(text)) {
      auto first = l.find_first_not_of(" \t\r");
      // Blank lines and # comments are dropped, so that each line sent is a command with one
      // answer and answers[i] belongs to commands[i]. Counting \r as blank keeps files with
      // Windows line ends working.
      if (first == std::string::npos || l[first] == '#') continue;
      commands.push_back(l);
      input += l + "\n";
    }
    GameRun r = game(std::string(c.args) + " --automation", input);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> answers = lines(r.out);
    EXPECT_EQ(answers.size(), commands.size()) << r.out;
    // The count check above does not stop the test, so the loop runs to the shorter list: with too
    // few answers it still shows how far the script got without reading past the end.
    for (size_t i = 0; i < std::min(answers.size(), commands.size()); ++i) {
      // Only the start has to be "ok", since an answer may carry a value, as in "ok false". That
      // would also let "ok ended" pass, which is why the next check refuses it.
      EXPECT_EQ(answers[i].rfind("ok", 0), 0u) << commands[i] << " -> " << answers[i];
      EXPECT_EQ(answers[i].find("ended"), std::string::npos) << commands[i] << " -> " << answers[i];
    }
  }
}

TEST_F(Scripts, LinksOpenOnlyPastTheParentalGate) {
  GameRun r = script("parental_gate.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  // The stray tap, the short hold and the tap beneath opened nothing: two addresses in all.
  size_t opened = 0;
  // Each search resumes one character after the last match, so every occurrence is counted once,
  // and a repeated address counts again.
  for (size_t at = r.err.find("open URL "); at != std::string::npos; at = r.err.find("open URL ", at + 1)) ++opened;
  EXPECT_EQ(opened, 2u) << r.err;
}

TEST_F(Scripts, WithTheGateSwitchedOffALinkOpensAtOnce) {
  GameRun r = game("--setting parental_gate=off --automation",
                   "wait 1s\ntap main/start_screen/butt_info\nwait 500ms\nmark\ntap main/settings_menu/inner/btn4\n"
                   "expect logged open URL https://maker.mossglen.example/\nexpect visible main/settings_menu/gate == false\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // Seven commands give seven answers; the last one carries the value it read, false for the
  // gate's visibility.
  EXPECT_EQ(lines(r.out), (std::vector<std::string>{"ok", "ok", "ok", "ok", "ok", "ok", "ok false"})) << r.err;
  // Being hidden is not enough: the error output may not mention the gate at all. The setting's
  // own name has an underscore, so it would not match this text.
  EXPECT_EQ(r.err.find("parental gate"), std::string::npos);
}

}  // namespace
