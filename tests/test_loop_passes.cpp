// `get longest-frame`: the longest wall-clock pass of the main loop since the last mark, headless
// (each tick a pass, its waits included) and in the real window under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/debug_log.h"
#include "platform/automation.h"
#include "platform/loop_passes.h"
#include "platform/number_text.h"
#include "platform/runtime.h"
#include "support/temp_folder.h"

using namespace mg;
namespace fs = std::filesystem;

namespace {

// The answer's number; fails the test when the answer is not "ok" and a plain decimal.
double answerMs(const std::string& answer) {
  EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;
  auto v = parseDecimal(answer.size() > 3 ? answer.substr(3) : "");
  EXPECT_TRUE(v.has_value()) << answer;
  return v.value_or(-1);
}

struct HeadlessPasses : ::testing::Test {
  Automation& au = Automation::instance();
  void SetUp() override {
    Runtime::instance().reset();
    au.reset();
    DebugLog::instance().setEcho(false);
  }
  // A tick that takes at least ms of wall clock, as one waiting for a decode would.
  void slowTickIn(int ticks, int ms) {
    Runtime::instance().setTimeout(Runtime::instance().frameMs() * ticks - 1,
                                   [ms] { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
  }
};

TEST_F(HeadlessPasses, TheLongestTickSinceTheStartAndThenSinceTheMark) {
  EXPECT_EQ(au.execute("get longest-frame"), "ok 0.000");  // no pass yet
  slowTickIn(3, 120);
  EXPECT_EQ(au.execute("wait 5"), "ok");
  EXPECT_GE(answerMs(au.execute("get longest-frame")), 120);
  // A mark forgets the passes before it; the next slow one counts again.
  EXPECT_EQ(au.execute("mark"), "ok");
  EXPECT_EQ(au.execute("get longest-frame"), "ok 0.000");
  slowTickIn(2, 60);
  EXPECT_EQ(au.execute("wait 3"), "ok");
  double after = answerMs(au.execute("get longest-frame"));
  EXPECT_GE(after, 60);
  // A reset of the runtime is a new start.
  Runtime::instance().reset();
  EXPECT_EQ(au.execute("get longest-frame"), "ok 0.000");
}

TEST(LoopPasses, APassBegunTwiceOrEndedTwiceIsOnePass) {
  LoopPasses p;
  p.end();  // none running: nothing
  EXPECT_EQ(p.longestMs(), 0);
  p.begin();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  p.begin();  // already running: the pass keeps its start
  p.end();
  p.end();
  EXPECT_GE(p.longestMs(), 30);
  EXPECT_FALSE(p.running());
  p.mark();
  EXPECT_EQ(p.longestMs(), 0);
}

TEST(LoopPasses, TheWindowAnswersItsLongestPassUnderXvfb) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  mgtest::TempFolder dir("passes");
  fs::create_directories(dir / "storage");
  std::ofstream(dir / "in.txt") << "wait 1s\nget longest-frame\nmark\nget longest-frame\nquit\n";
  // Leak checking is off for the window: a system library it unloads before the exit leaves blocks
  // the checker cannot name.
  std::string cmd = "cd '" + dir.string() + "' && timeout 120 xvfb-run -a env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "
                    "ASAN_OPTIONS=detect_leaks=0 '" + std::string(MG_BINARY_DIR) + "/mossglen' --install '" +
                    MG_BINARY_DIR + "' --storage storage --automation < in.txt > out.txt 2> err.txt";
  int st = std::system(cmd.c_str());
  std::ifstream out(dir / "out.txt");
  std::stringstream ss;
  ss << out.rdbuf();
  ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << ss.str();
  std::string line, answers[4];
  for (int i = 0; i < 4 && std::getline(ss, line); ++i) answers[i] = line;
  EXPECT_EQ(answers[0], "ok");
  // A second of frames drawn, the start-up's and the rasterising included: some passes took time.
  EXPECT_GT(answerMs(answers[1]), 0);
  EXPECT_EQ(answers[2], "ok");
  // After the mark only the mark's own short pass has ended.
  EXPECT_GE(answerMs(answers[3]), 0);
}

}  // namespace
