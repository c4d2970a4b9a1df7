/*
 * Tests paths and a driver name before the game runs and gives back either a finished message or
 * nullopt. startUpProblem chains the path checks as script, install, storage and stops at the
 * first message, so the storage folder is neither created nor probed while an earlier check fails.
 * windowDriverRefusal stands apart from that chain.
 */
#include "platform/startup_checks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/install_files.h"

namespace mg {

namespace fs = std::filesystem;

std::optional<std::string> scriptProblem(const std::string& file) {
  std::error_code ec;
  fs::file_status st = fs::status(file, ec);
  if (!fs::exists(st)) return "cannot read script " + file + ": there is no such file";
  if (fs::is_directory(st)) return "cannot read script " + file + ": it is a folder";
  // Stops pipes and devices before the open below: opening a named pipe for reading would wait for
  // a writer.
  if (!fs::is_regular_file(st)) return "cannot read script " + file + ": it is not a plain file";
  std::ifstream in(file);
  if (!in) return "cannot read script " + file + ": " + std::strerror(errno);
  return std::nullopt;
}

std::optional<std::string> installProblem(const std::string& dir) {
  // By the install's index, as the game reads it (a phone's package has no folders to look at).
  InstallIndex index = InstallIndex::of(dir);
  const bool hasDocument = index.has("defaultData.xml");
  const bool hasArt = !index.under("art/clips", ".clip").empty();
  if (hasDocument && hasArt) return std::nullopt;
  // Both present has already returned, so the last branch means both are missing.
  return "the game's files are not in " + dir + " (" +
         (hasDocument ? "no art/clips" : hasArt ? "no defaultData.xml" : "no defaultData.xml, no art/clips") +
         "); name the folder that holds them with --install";
}

std::optional<std::string> storageProblem(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // The folder's presence decides; ec only supplies the reason.
  if (!fs::is_directory(dir)) {
    std::string why = ec ? ec.message() : "it is not a folder";
    return "cannot keep saves in " + dir + ": " + why + "; name a folder that can be written with --storage";
  }
  // A file made, written and removed again: the surest test of what the saves will need.
  std::string probe = (fs::path(dir) / (".write-test-" + std::to_string(::getpid()))).string();
  // O_EXCL fails on an existing name, so the unlink below removes only a file made here.
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  int err = errno;
  bool written = fd >= 0 && ::write(fd, "x", 1) == 1;
  if (fd >= 0 && !written) err = errno;
  // close can report a write error late. It runs after a failed write too, but err then keeps the
  // earlier error.
  if (fd >= 0 && ::close(fd) != 0 && written) {
    written = false;
    err = errno;
  }
  if (fd >= 0) ::unlink(probe.c_str());
  if (!written)
    return "cannot keep saves in " + dir + ": " + std::strerror(err) + "; name a folder that can be written with --storage";
  return std::nullopt;
}

std::optional<std::string> startUpProblem(const LaunchOptions& o) {
  if (!o.scriptFile.empty())
    if (auto p = scriptProblem(o.scriptFile)) return p;
  if (auto p = installProblem(resolvedInstallDir(o))) return p;
  return storageProblem(resolvedStorageDir(o));
}

// An empty driver name is refused as well. display only fills the message: null and empty both
// read "(not set)".
std::optional<std::string> windowDriverRefusal(std::string_view driver, const char* display) {
  if (!driver.empty() && driver != "offscreen" && driver != "dummy") return std::nullopt;
  return std::string("cannot open a window on DISPLAY=") + (display && *display ? display : "(not set)") +
         "; use --headless";
}

}  // namespace mg
