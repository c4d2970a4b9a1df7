// Shared by the fuzz targets: a scratch folder in memory (/dev/shm when there is one, so that
// the flushes of atomic writes cost nothing), quiet debug lines, and the rule for a finding.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/runtime.h"

namespace fuzzing {

inline std::string scratchDir(const char* target) {
  namespace fs = std::filesystem;
  fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path dir = base / ("mossglen-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir.string();
}

inline void quiet() { mg::DebugLog::instance().setEcho(false); }

// Removes everything in the folder (files kept aside, temporaries), keeping the folder.
inline void emptyDir(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

// A property of the loaders that must always hold: abort (a finding) with the reason.
#define FUZZ_REQUIRE(cond, why)                                  \
  do {                                                           \
    if (!(cond)) {                                               \
      std::fprintf(stderr, "fuzz finding: %s (%s)\n", why, #cond); \
      std::abort();                                              \
    }                                                            \
  } while (0)

}  // namespace fuzzing
