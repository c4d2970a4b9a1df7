// A few runs of the real executable: the automation's answer lines and the script runner.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game_process.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using gameprocess::GameRun;

// Runs the executable in a folder of its own, removed afterwards.
GameRun runGame(const std::string& args, const std::string& input) {
  mgtest::TempFolder dir("exe");
  return gameprocess::runGame(dir, args, input);
}

TEST(Executable, AutomationAnswersOneLinePerCommandAndNothingElse) {
  // The unknown command sits in the middle on purpose: it must cost one error line and leave the
  // run going, so quit still answers and the status stays 0.
  GameRun r = runGame("--automation", "wait 30\nget frame main\nfly to the moon\nquit\n");
  EXPECT_EQ(r.status, 0);
  std::vector<std::string> lines;
  std::string line;
  // Only text ended by a newline counts as a line; an unfinished tail would not reach the count
  // below.
  for (char c : r.out) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // Fatal, because the checks below index the vector.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  EXPECT_EQ(lines[0], "ok");
  EXPECT_EQ(lines[1].rfind("ok ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("error ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "ok");
}

TEST(Executable, ScriptStopsAtTheFirstErrorWithStatusOne) {
  // runGame makes a new folder at each call, so the script needs one that outlasts both runs.
  mgtest::TempFolder dir("script");
  fs::path script = dir / "script.txt";
  // The unnamed stream closes at the end of this statement, so the whole script is on disk before
  // the game starts.
  std::ofstream(script) << "# a comment\nwait 3\nexpect frame main == 999\nwait 1\n";
  GameRun bad = runGame("--script " + script.string(), "");
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(bad.out.empty()) << bad.out;
  // Opening the same path again truncates it, so nothing of the failing script remains.
  std::ofstream(script) << "wait 3\nexpect exists main == true\n";
  GameRun good = runGame("--script " + script.string(), "");
  EXPECT_EQ(good.status, 0);
}

TEST(Executable, BadOptionsAreRefused) {
  for (const char* args : {"--size 12", "--device tablet", "--now yesterday", "--now 2000000000-01-01", "--now 1969-12-31",
                           "--now 2026-02-31T10:00:00Z", "--now 2026-12-23Tgarbage", "--seed 12abc", "--bogus"}) {
    GameRun r = runGame(args, "");
    // Status 2 keeps a refused option apart from the 1 of a failed script.
    EXPECT_EQ(r.status, 2) << args;
  }
}

TEST(Executable, AScreenshotThatIsNotOnDiskAnswersAnError) {
  // A full disk: the PNG's bytes are refused at the write or the close.
  ASSERT_TRUE(fs::exists("/dev/full"));
  mgtest::TempFolder dir("shot");
  fs::path shot = dir / "shot.png";
  // Both failures come before the good path, which shows that a failed screenshot does not stop
  // later ones.
  GameRun r = runGame("--automation", "wait 30\nscreenshot /dev/full\nscreenshot /no/such/folder/a.png\nscreenshot " +
                                          shot.string() + "\nquit\n");
  EXPECT_EQ(r.status, 0);
  std::istringstream lines(r.out);
  std::string wait, full, missing, good;
  // Answers come in command order, so the wait's line is read first to step past it.
  std::getline(lines, wait);
  std::getline(lines, full);
  std::getline(lines, missing);
  std::getline(lines, good);
  EXPECT_EQ(full.rfind("error cannot write /dev/full: No space left on device", 0), 0u) << full;
  EXPECT_EQ(missing.rfind("error cannot write /no/such/folder/a.png", 0), 0u) << missing;
  EXPECT_EQ(good, "ok " + shot.string());
  std::string png = gameprocess::readAll(shot);
  // These eight bytes are the PNG signature; a shorter file just compares unequal.
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_GT(png.size(), 1000u);
}

}  // namespace
