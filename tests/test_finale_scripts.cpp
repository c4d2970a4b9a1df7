// The finale's places through the real executable, with taps and drags only after each script's
// crafted start: the karate beetle's flies and key, and the whole chapter's walkthrough.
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

class FinaleScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("mossglen-finale-script-" + std::to_string(::getpid()) + "-" +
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
                      MG_BINARY_DIR + "' --storage '" + (dir_ / "storage").string() + "' --script '" + MG_SOURCE_DIR +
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
  void expectClean() {
    std::string err = file("err.txt");
    for (const char* bad : {"unknown label", "unknown clip class", "unknown sound", "ERROR: AddressSanitizer"})
      EXPECT_EQ(err.find(bad), std::string::npos) << err;
  }
  fs::path dir_;
};

TEST_F(FinaleScripts, TheKeyFliesChaseTheLadybugWhileTheKarateBeetleSleeps) {
  EXPECT_EQ(runScript("karate_beetle.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheStoneWakesTheKarateBeetleWhoFightsTheFliesAndTheKeyIsTaken) {
  EXPECT_EQ(runScript("karate_beetle_stone.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheAppleLaidOnTheStumpIsTakenBackWithATap) {
  EXPECT_EQ(runScript("stump_apple.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheStartledStagBeetleAttacksTheLadybugWhoTakesItsApple) {
  EXPECT_EQ(runScript("stump_beetle.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheStartledStagBeetleFliesBackToTheBananasTheCraneStillOffers) {
  EXPECT_EQ(runScript("stump_beetle_back.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheGearDroppedOnItsPlaceIsFittedAndTheCatapultThrows) {
  EXPECT_EQ(runScript("catapult_gear.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(FinaleScripts, TheEndingRunsToTheClosingTextWhoseButtonAsksTheParentalGate) {
  EXPECT_EQ(runScript("ending.txt"), 0) << file("err.txt");
  expectClean();
}

}  // namespace
