// Start-up with bad options: one clear message, a non-zero status, nothing written; --help and
// --version answer on standard output. And the window build's refusal of SDL's drivers that
// show nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>
#include <fstream>
#include <string>

#include "game_process.h"
#include "platform/app_main.h"
#include "platform/startup_checks.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using gameprocess::GameRun;

// Runs the real game as a child process and judges it by its exit status, its two output streams
// and what is left in its storage folder. Runs within one test share the folder "run" under dir_,
// so a test that needs a fresh start has to clear it between runs.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("startup");
  }
  // The script ends in quit, so a game that starts in spite of a bad option still ends and fails
  // on its status.
  GameRun game(const std::string& args) { return gameprocess::runGame(dir_ / "run", args, "wait 30\nquit\n"); }
  mgtest::TempFolder dir_;
};

TEST_F(StartUp, BadFoldersAndFilesEndWithOneMessageAndWriteNothing) {
  fs::path aFile = dir_ / "a-file";
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // first game runs.
  std::ofstream(aFile) << "not a folder";
  fs::path scriptFolder = dir_ / "scripts";
  fs::create_directories(scriptFolder);
  fs::path emptyInstall = dir_ / "empty-install";
  fs::create_directories(emptyInstall);
  struct Case {
    std::string args;
    std::string says;
  };
  // Each path fails whatever the user's rights, even for root: /dev/null is not a folder, and
  // /proc takes no new folders.
  const Case cases[] = {
      {"--storage " + aFile.string(), "cannot keep saves in"},
      {"--storage /dev/null/x", "cannot keep saves in /dev/null/x"},
      {"--storage /proc/mossglen-saves", "cannot keep saves in /proc/mossglen-saves"},
      {"--install " + emptyInstall.string(), "the game's files are not in " + emptyInstall.string()},
      {"--script " + scriptFolder.string(), "cannot read script " + scriptFolder.string() + ": it is a folder"},
      {"--script " + (dir_ / "none.txt").string(), "cannot read script " + (dir_ / "none.txt").string() + ": there is no such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Without this, a file left by an earlier case would fail the emptiness check of a later one.
    fs::remove_all(dir_ / "run");
    GameRun r = game(c.args);
    EXPECT_EQ(r.status, 1);
    // Position 0 means that nothing is printed before the message; what follows the expected words
    // is left open.
    EXPECT_EQ(r.err.find("mossglen: " + c.says), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
    // is_empty throws on a path that does not exist, so this also needs the run to have created
    // its storage folder.
    EXPECT_TRUE(fs::is_empty(dir_ / "run" / "storage")) << "nothing is written";
  }
  // The file named as the storage folder must be neither replaced nor truncated.
  std::ifstream in(aFile);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "not a folder");
}

TEST_F(StartUp, HelpVersionAndUnknownOptions) {
  GameRun help = game("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out, mg::launchUsage());
  // The comparison with launchUsage() would still pass if the usage text lost an option, so the
  // options are also spelled out here.
  for (const char* option : {"--headless", "--storage DIR", "--install DIR", "--device desktop|phone", "--size WxH",
                             "--fullscreen", "--seed N", "--now TIME", "--setting NAME=VALUE", "--script FILE",
                             "--automation", "--help", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_TRUE(fs::is_empty(dir_ / "run" / "storage"));

  GameRun version = game("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Mossglen 1.0 (chapter 1)\n");

  GameRun unknown = game("--colour blue");
  // An unknown option ends with 2, apart from the 1 of the unusable folders and files above.
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err.rfind("mossglen: unknown option --colour\nusage: mossglen", 0), 0u) << unknown.err;
  EXPECT_TRUE(unknown.out.empty());
}

TEST(StartUpSize, IsWidthByHeightInRangeAndNothingElse) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  // Both limits are tried from each side: 64 and 16384 pass, 63 and 16385 do not. The whole text
  // must match, so a leading space, a sign or a tail such as "abc" refuses it. The twenty nines
  // exceed 64 bits and must be refused, not wrapped into some other width.
  const Case cases[] = {
      {"1280x720", true, 1280, 720},  {"64x64", true, 64, 64},       {"16384x16384", true, 16384, 16384},
      {"1280x720abc", false, 0, 0},   {"1280x", false, 0, 0},        {"x720", false, 0, 0},
      {"1280*720", false, 0, 0},      {"63x720", false, 0, 0},       {"1280x16385", false, 0, 0},
      {" 1280x720", false, 0, 0},     {"1280x720x2", false, 0, 0},   {"-1280x720", false, 0, 0},
      {"99999999999999999999x720", false, 0, 0},
  };
  for (const Case& c : cases) {
    auto size = mg::parseScreenSize(c.text);
    ASSERT_EQ(size.has_value(), c.ok) << c.text;
    // The zeros in the refused rows are fillers and are not compared.
    if (size) {
      EXPECT_EQ(size->first, c.w);
      EXPECT_EQ(size->second, c.h);
    }
  }
  // The message gives the allowed range.
  std::vector<std::string> words{"mossglen", "--size", "1280x720abc"};
  // The pointers lead into the strings of words, which must stay alive and unchanged until the
  // parse is done. No null pointer follows the last one, so the count of 3 is the only bound.
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  mg::LaunchOptions o;
  std::string error;
  EXPECT_FALSE(mg::parseLaunchOptions(3, argv.data(), o, error));
  EXPECT_NE(error.find("from 64 to 16384"), std::string::npos) << error;
  EXPECT_NE(error.find("1280x720abc"), std::string::npos) << error;
}

// The driver's name decides, not the display: KMSDRM passes with an empty display, while offscreen
// is refused even with :99 set. An empty driver name is refused too, and a null display is printed
// as "(not set)".
TEST(WindowDriver, TheDriversThatShowNothingAreRefused) {
  EXPECT_FALSE(mg::windowDriverRefusal("x11", ":0"));
  EXPECT_FALSE(mg::windowDriverRefusal("wayland", nullptr));
  EXPECT_FALSE(mg::windowDriverRefusal("KMSDRM", ""));
  EXPECT_EQ(mg::windowDriverRefusal("offscreen", ":99"), "cannot open a window on DISPLAY=:99; use --headless");
  EXPECT_EQ(mg::windowDriverRefusal("dummy", ":0"), "cannot open a window on DISPLAY=:0; use --headless");
  EXPECT_EQ(mg::windowDriverRefusal("", nullptr), "cannot open a window on DISPLAY=(not set); use --headless");
}

// The window build on a display that does not answer: SDL falls back to its off-screen driver,
// and the game must stop with the message instead of running on with no window.
TEST_F(StartUp, AWindowOnADisplayThatDoesNotAnswerIsRefused) {
  fs::path storage = dir_ / "storage";
  fs::create_directories(storage);
  // Unsetting both variables leaves the driver choice to SDL and keeps it off a running Wayland
  // session. The install folder is a valid one, so that the display is the only thing wrong, and
  // timeout ends a game that keeps running.
  std::string cmd = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4321 SDL_AUDIODRIVER=dummy timeout 60 " +
                    std::string(MG_BINARY_DIR) + "/mossglen --install " + MG_BINARY_DIR + " --storage " +
                    storage.string() + " </dev/null 2>" + (dir_ / "err.txt").string();
  int st = std::system(cmd.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, hence the ASSERT before it.
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1) << "124 is the time limit: the game ran on without a window";
  std::string err = gameprocess::readAll(dir_ / "err.txt");
  // Searched for anywhere in the text, as other lines may stand around it. Status 1 alone would
  // not do, since a bad folder gives it as well.
  EXPECT_NE(err.find("mossglen: cannot open a window on DISPLAY=:4321; use --headless\n"), std::string::npos) << err;
  for (auto& entry : fs::directory_iterator(storage)) ADD_FAILURE() << entry.path().filename() << ": no file is written";
}

}  // namespace
