// Every way out of the game keeps the play in progress: `app exit` (the phone's exit and the
// window's close button send the same event) on both device profiles, and a SIGTERM or SIGINT
// to a headless run waiting for its next command.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "game_process.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using gameprocess::readAll;

class ExitPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("exit");
    fs::create_directories(dir_ / "storage");
  }
  std::string slot1() const { return readAll(dir_ / "storage" / "data1.xml"); }

  mgtest::TempFolder dir_;
};

TEST_F(ExitPaths, ExitDuringPlaySavesTheProgressOnBothProfiles) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    fs::remove_all(dir_ / "storage");
    auto r = gameprocess::runGame(dir_, std::string("--device ") + device + " --script " + MG_SOURCE_DIR +
                                             "/tests/scripts/shell_exit_saves_play.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    std::string doc = slot1();
    EXPECT_NE(doc.find("goTo=\"still5\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("bug_awakened=\"1\""), std::string::npos) << doc;
  }
}

// A headless automation run fed through a pipe that stays open, so that it blocks on its next
// command; the signal arrives once the answers to every command sent have come back.
TEST_F(ExitPaths, AStopSignalEndsAHeadlessRunAsTheExitDoes) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    fs::remove_all(dir_ / "storage");
    fs::create_directories(dir_ / "storage");
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    std::string exe = std::string(MG_BINARY_DIR) + "/mossglen";
    std::string storage = (dir_ / "storage").string();
    std::vector<std::string> args{exe, "--headless", "--automation", "--install", MG_BINARY_DIR, "--storage", storage};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    ::close(in[0]);
    ::close(out[1]);
    const std::string commands =
        "wait 25\ntap main/start_screen/butt_play\nwait 90\nset info goTo still5\nset attr bug_awakened 1\n";
    ASSERT_EQ(::write(in[1], commands.data(), commands.size()), ssize_t(commands.size()));
    FILE* answers = ::fdopen(out[0], "r");
    char line[4096];
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(std::fgets(line, sizeof line, answers)) << "answer " << i;
      EXPECT_EQ(std::string(line).rfind("ok", 0), 0u) << line;
    }
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(in[1]);
    std::fclose(answers);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_EQ(WEXITSTATUS(status), 128 + sig);
    std::string doc = slot1();
    EXPECT_NE(doc.find("goTo=\"still5\""), std::string::npos) << doc;
    EXPECT_NE(doc.find("bug_awakened=\"1\""), std::string::npos) << doc;
  }
}

// The window under Xvfb: SDL turns a SIGTERM into the quit event that its close button sends,
// so this is the close button's path. The game waits on an open pipe for its next command.
TEST_F(ExitPaths, ClosingTheWindowDuringPlaySavesTheProgress) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  // The window's clock is the machine's: under load the start screen and the chapter come later
  // in frames, so the run waits for them instead of counting frames.
  std::ofstream(dir_ / "in.txt") << "until visible main/start_screen/butt_play == true within 60s\n"
                                    "tap main/start_screen/butt_play\n"
                                    "until exists @chapter == true within 60s\nwait 30\n"
                                    "set info goTo still5\nset attr bug_awakened 1\n";
  // Leak checking is off for the window, as in the other window runs: a system library it
  // unloads before the exit leaves blocks the checker cannot name.
  std::string game = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                     std::string(MG_BINARY_DIR) + "/mossglen --install " + MG_BINARY_DIR + " --storage " +
                     (dir_ / "storage").string() + " --automation";
  std::string session =
      "mkfifo in.fifo; " + game + " < in.fifo > out.txt 2> err.txt & g=$!; exec 3> in.fifo; cat in.txt >&3; "
      "n=0; while [ $(wc -l < out.txt) -lt 6 ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done; "
      "kill -TERM $g; wait $g; echo $? > status.txt";
  std::string cmd = "cd '" + dir_.string() + "' && timeout 150 xvfb-run -a sh -c '" + session + "' 2> session.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(dir_ / "session.txt") << readAll(dir_ / "err.txt");
  std::string out = readAll(dir_ / "out.txt");
  EXPECT_EQ(out, "ok true\nok\nok true\nok\nok\nok\n") << readAll(dir_ / "err.txt");
  EXPECT_EQ(readAll(dir_ / "status.txt"), "0\n") << readAll(dir_ / "err.txt");
  std::string doc = slot1();
  EXPECT_NE(doc.find("goTo=\"still5\""), std::string::npos) << doc;
  EXPECT_NE(doc.find("bug_awakened=\"1\""), std::string::npos) << doc;
}

}  // namespace
