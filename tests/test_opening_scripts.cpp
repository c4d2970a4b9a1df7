// The opening through the real executable, with taps and drags only: a new game from the sleeping
// ladybug to the lady, the apple brought to the lady, the films resumed at their saved labels,
// and the start of the whole chapter's walkthrough.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "debug_watch.h"

namespace fs = std::filesystem;

namespace {

class OpeningScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("mossglen-opening-script-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "storage");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  int runScript(const std::string& script, const std::string& device = "desktop") {
    std::string cmd = "cd '" + dir_.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                      std::string(MG_BINARY_DIR) + "/mossglen' --headless --device " + device + " --install '" + MG_BINARY_DIR +
                      "' --storage '" + (dir_ / "storage").string() + "' --script '" + MG_SOURCE_DIR +
                      "/tests/scripts/" + script + "' > out.txt 2> err.txt";
    int st = std::system(cmd.c_str());
    // A debug line that names a mistake fails the test as it would in the test's own process.
    EXPECT_EQ(debugwatch::mistakeLines(file("err.txt")), "") << script;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::string file(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir_;
};

TEST_F(OpeningScripts, ANewPlayerWakesTheLadybugFliesToTheLadyAndMeetsHer) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(runScript("opening_new_game.txt", device), 0) << file("err.txt");
    EXPECT_EQ(file("err.txt").find("unknown"), std::string::npos) << file("err.txt");
    fs::remove_all(dir_ / "storage");
    fs::create_directories(dir_ / "storage");
  }
}

TEST_F(OpeningScripts, TheAppleBroughtToTheLadyMakesHerAskForAPineapple) {
  EXPECT_EQ(runScript("lady_apple.txt"), 0) << file("err.txt");
}

TEST_F(OpeningScripts, FilmsLeftHalfWayResumeAtTheirSavedLabelsAndGoOnAsTheTableSays) {
  EXPECT_EQ(runScript("opening_resume.txt"), 0) << file("err.txt");
}

TEST_F(OpeningScripts, TheChapterWalkthroughPlaysThroughTheOpening) {
  EXPECT_EQ(runScript("chapter_walkthrough.txt"), 0) << file("err.txt");
}

}  // namespace
