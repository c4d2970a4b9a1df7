// The picnic basket through the real executable, with taps only: from the lady ladybug's place
// over the meadow into the basket, the lure, the catch, the scare, the apple pulls and out again.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "debug_watch.h"

namespace fs = std::filesystem;

namespace {

class BasketScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("mossglen-basket-script-" + std::to_string(::getpid()) + "-" +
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
                      std::string(MG_BINARY_DIR) + "/mossglen' --headless --device " + device + " --install '" +
                      MG_BINARY_DIR + "' --storage '" + (dir_ / "storage").string() + "' --script '" +
                      MG_SOURCE_DIR + "/tests/scripts/" + script + "' > out.txt 2> err.txt";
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

TEST_F(BasketScripts, TheLadybugFliesIntoTheBasketWinsTheAppleAndFliesBackToTheMeadow) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(runScript("basket.txt", device), 0) << file("err.txt");
    std::string err = file("err.txt");
    for (const char* bad : {"unknown", ": no "})
      EXPECT_EQ(err.find(bad), std::string::npos) << bad << " in\n" << err;
    fs::remove_all(dir_ / "storage");
    fs::create_directories(dir_ / "storage");
  }
}

TEST_F(BasketScripts, LeftInTheMiddleOfEachFilmTheRoomComesBackAtRestWithWhatWasWon) {
  EXPECT_EQ(runScript("basket_resume.txt"), 0) << file("err.txt");
}

}  // namespace
