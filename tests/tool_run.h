// Runs a shell command line the way a developer would type it and keeps what it printed on
// standard output (add 2>&1 to the line for standard error too) and its exit status.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

struct ToolRun {
  int code = -1;  // the exit status, -1 when the command did not exit by itself
  std::string out;
};

inline ToolRun runTool(const std::string& cmd) {
  ToolRun r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (size_t n = std::fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  int st = ::pclose(p);
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}
