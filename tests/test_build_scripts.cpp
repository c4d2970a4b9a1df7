// The two commands of the README, run for real in a copy of the tree whose tools are stand-ins:
// cmake, ctest and the game record what they were asked, so that the build's and the tests'
// parallelism and what ./run.sh says before it starts the game can be read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game_process.h"
#include "tool_run.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class BuildScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.make("build-scripts");
    for (const char* dir : {"tools", "bin", "build/release", "build/test", "build/no-services"})
      fs::create_directories(tree_ / dir);
    for (const char* script : {"run.sh", "test.sh"}) fs::copy_file(fs::path(MG_SOURCE_DIR) / script, tree_ / script);
    // Each stand-in writes one line: its name and its arguments.
    const std::string record = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> " + (tree_ / "calls.txt").string() + "\n";
    for (const char* tool : {"tools/install-deps.sh", "tools/fuzz", "tools/soak", "tools/web", "bin/cmake",
                             "bin/ctest", "build/release/mossglen"})
      write(tool, record);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(tree_ / name) << text;
    fs::permissions(tree_ / name, fs::perms::owner_all);
  }
  // Runs the script with the stand-ins first on PATH, no display, and these variables.
  ToolRun run(const std::string& env, const std::string& line) {
    fs::remove(tree_ / "calls.txt");
    return runTool("cd " + tree_.string() + " && env -u DISPLAY -u WAYLAND_DISPLAY -u CMAKE_BUILD_PARALLEL_LEVEL " + env +
                   " PATH=" + (tree_ / "bin").string() + ":$PATH " + line + " 2>&1");
  }
  std::string calls() { return gameprocess::readAll(tree_ / "calls.txt"); }

  mgtest::TempFolder tree_;
};

TEST_F(BuildScripts, BothCommandsBuildAndTestWithTheParallelismTheMachineAllows) {
  std::string cores = runTool("nproc").out;
  while (!cores.empty() && cores.back() == '\n') cores.pop_back();
  struct Case {
    const char* env;
    std::string jobs;
  } cases[] = {{"", cores}, {"CMAKE_BUILD_PARALLEL_LEVEL=3", "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    ToolRun test = run(c.env, "./test.sh");
    EXPECT_EQ(test.code, 0) << test.out;
    std::string log = calls();
    EXPECT_NE(log.find("cmake --build build/test -j" + c.jobs + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("cmake --build build/no-services -j" + c.jobs + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("ctest --output-on-failure -j" + c.jobs + " --timeout 300\n"), std::string::npos) << log;
    // The browser version is built and tested too (tools/web takes the same parallelism).
    EXPECT_NE(log.find("web build\nweb test\n"), std::string::npos) << log;
    ToolRun game = run(c.env, "./run.sh --storage /nowhere");
    EXPECT_EQ(game.code, 0) << game.out;
    EXPECT_NE(calls().find("cmake --build build/release -j" + c.jobs + " --target mossglen\n"), std::string::npos)
        << calls();
  }
}

// Without a display the game is started headless and says so; asked only for its version or its
// usage it starts nothing, and says nothing about a display.
TEST_F(BuildScripts, RunSaysHeadlessOnlyWhenItStartsTheGame) {
  struct Case {
    const char* args;
    bool notice;
    const char* started;
  } cases[] = {
      {"--storage /tmp/x", true, "mossglen --headless --storage /tmp/x\n"},
      {"--version", false, "mossglen --version\n"},
      {"--help", false, "mossglen --help\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ToolRun r = run("", std::string("./run.sh ") + c.args);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("no display") != std::string::npos, c.notice) << r.out;
    EXPECT_NE(calls().find(c.started), std::string::npos) << calls();
  }
}

}  // namespace
