#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/debug_log.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace mg {

namespace {
bool gFailAfterTemp = false;
std::atomic<bool> gFailRead{false};

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Flushes a folder's entries (a rename is durable only then). A file system that cannot flush
// folders (EINVAL) counts as done.
bool syncDir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  errno = err;  // for the caller's message
  return rc == 0 || err == EINVAL;
}
}  // namespace

Files& Files::instance() {
  static Files f;
  return f;
}

void Files::setStorageDir(std::string dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  storage_ = std::move(dir);
}
void Files::setInstallDir(std::string dir) { install_ = std::move(dir); }

bool Files::exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::optional<std::string> Files::read(const std::string& path) {
  // Plain reads, so that a failing read is an error and not a shorter text taken for the whole.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  if (gFailRead.exchange(false)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {  // said by the caller: this may run on a worker thread
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

void Files::readAsync(const std::string& path, std::function<void(std::optional<std::string>)> done) {
  // Read on a worker; the completion is delivered at the next tick, which waits for it, so that
  // runs stay deterministic while the reading itself happens off the frame loop.
  auto fut = std::make_shared<std::future<std::optional<std::string>>>(
      std::async(std::launch::async, [path] { return read(path); }));
  Runtime::instance().post([fut, done = std::move(done)] { done(fut->get()); });
}

void Files::failNextWriteAfterTemp(bool on) { gFailAfterTemp = on; }
void Files::failNextRead(bool on) { gFailRead = on; }

bool Files::writeAtomic(const std::string& path, const std::string& data) {
  fs::path target(path);
  std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    debugLog("cannot write " + path + ": " + std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && gFailAfterTemp) {
    gFailAfterTemp = false;
    ok = false;
    errno = EIO;
  }
  if (!ok) {
    debugLog("cannot write " + path + ": " + std::strerror(errno) + "; the old file is kept");
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    debugLog("cannot replace " + path + ": " + std::strerror(errno) + "; the old file is kept");
    ::unlink(tmp.c_str());
    return false;
  }
  if (!syncDir(dir)) {
    debugLog("cannot flush the folder of " + path + ": " + std::strerror(errno) + "; the new file may not last a crash");
    return false;
  }
  return true;
}

std::string Files::keepAside(const std::string& path, const std::string& suffix) {
  std::string to = path + suffix;
  std::error_code ec;
  fs::rename(path, to, ec);
  if (ec) {
    debugLog("cannot keep " + path + " aside: " + ec.message());
    return "";
  }
  if (!syncDir(fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : "."))
    debugLog("cannot flush the folder of " + to + ": " + std::strerror(errno));
  return to;
}

}  // namespace mg
