// Runs the real executable headless, in a working folder of the test's own, and reads files back.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "debug_watch.h"
#include "tool_run.h"

namespace gameprocess {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct GameRun {
  int status = -1;  // the exit status, -1 when the process did not exit by itself
  std::string out, err;
};

// `mossglen --headless` with the built install folder, storage in work/storage, these extra
// arguments and this standard input; work/in.txt and work/err.txt are left for a look afterwards.
inline GameRun runGame(const fs::path& work, const std::string& args, const std::string& input = "") {
  fs::create_directories(work / "storage");
  std::ofstream(work / "in.txt") << input;
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(MG_BINARY_DIR) +
                    "/mossglen --headless --install " + MG_BINARY_DIR + " --storage " +
                    (work / "storage").string() + " " + args + " < " + (work / "in.txt").string() + " 2>" +
                    (work / "err.txt").string();
  ToolRun run = runTool(cmd);
  GameRun r;
  r.status = run.code;
  r.out = std::move(run.out);
  r.err = readAll(work / "err.txt");
  // The game's own debug lines that name a mistake fail the test as they would in this process.
  std::string mistakes = debugwatch::mistakeLines(r.err);
  EXPECT_EQ(mistakes, "") << "the game run with " << args << " wrote debug lines that name a mistake";
  return r;
}

}  // namespace gameprocess
