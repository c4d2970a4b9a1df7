// Plays a script of tests/scripts through the real executable, headless, the way a player's taps
// reach the game. Each test gets a folder of its own (the scripts' screenshots land there) with an
// empty storage folder; a debug line that names a mistake fails the test as it would in the
// test's own process.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "debug_watch.h"
#include "support/temp_folder.h"

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.make("script");
    std::filesystem::create_directories(dir_ / "storage");
  }

  // An empty storage folder again, as on a new device.
  void freshStorage() {
    std::filesystem::remove_all(dir_ / "storage");
    std::filesystem::create_directories(dir_ / "storage");
  }

  // Runs the script in the test's folder; returns the exit status (out.txt and err.txt keep the
  // answers and the debug output).
  int runScript(const std::string& script, const std::string& device = "desktop") {
    std::string cmd = "cd '" + dir_.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                      std::string(MG_BINARY_DIR) + "/mossglen' --headless --device " + device + " --install '" +
                      MG_BINARY_DIR + "' --storage '" + (dir_ / "storage").string() + "' --script '" +
                      MG_SOURCE_DIR + "/tests/scripts/" + script + "' > out.txt 2> err.txt";
    int st = std::system(cmd.c_str());
    EXPECT_EQ(debugwatch::mistakeLines(file("err.txt")), "") << script;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  std::string file(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Nothing in the debug output that a sanitizer or a broken reference wrote.
  void expectClean() const {
    const std::string err = file("err.txt");
    for (const char* bad : {"unknown label", "unknown clip class", "unknown sound", "ERROR: AddressSanitizer"})
      EXPECT_EQ(err.find(bad), std::string::npos) << err;
  }

  mgtest::TempFolder dir_;
};
