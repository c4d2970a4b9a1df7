// The machines played through the real executable with taps and drags only, each from its own
// crafted start: the stones that strike the stag beetle on the bananas, the flag in the tree cabinet
// that sends the crane, the gear taken from the hook, the key that opens the cabinet.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class MachineScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("mossglen-machine-script-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "storage");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  int runScript(const std::string& script, const std::string& device = "desktop") {
    fs::remove_all(dir_ / "storage");
    fs::create_directories(dir_ / "storage");
    std::string cmd = "cd '" + dir_.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                      std::string(MG_BINARY_DIR) + "/mossglen' --headless --device " + device + " --install '" +
                      MG_BINARY_DIR + "' --storage '" + (dir_ / "storage").string() + "' --script '" +
                      MG_SOURCE_DIR + "/tests/scripts/" + script + "' > out.txt 2> err.txt";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::string file(const std::string& name) {
    std::ifstream in(dir_ / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void expectClean() {
    const std::string err = file("err.txt");
    for (const char* bad : {"unknown label", "unknown clip class", "unknown sound", "ERROR: AddressSanitizer"})
      EXPECT_EQ(err.find(bad), std::string::npos) << err;
  }
  fs::path dir_;
};

TEST_F(MachineScripts, TheWeakStoneStrikesTheBeetleOnTheBananasWhileTheDandelionsStayLow) {
  EXPECT_EQ(runScript("crane_stone_weak.txt"), 0) << file("err.txt");
  expectClean();
}

TEST_F(MachineScripts, TheStrongStoneGlancedOffTheFirstDandelionSendsTheBeetleToTheAppleOnTheStump) {
  EXPECT_EQ(runScript("crane_stone_strong.txt"), 0) << file("err.txt");
  expectClean();
}

// With the mouse and with a finger: the flag, the key and the cabinet's door are dragged.
TEST_F(MachineScripts, AFlagInTheCabinetSendsTheCraneDownAndTheGearIsTakenFromItsHook) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(runScript("tree_flag_crane.txt", device), 0) << file("err.txt");
    expectClean();
  }
}

TEST_F(MachineScripts, TheKeyOpensTheCabinetAndTheSpareFlagIsTaken) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(runScript("tree_key.txt", device), 0) << file("err.txt");
    expectClean();
  }
}

}  // namespace
