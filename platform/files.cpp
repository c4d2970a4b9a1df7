#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <vector>

#include "platform/debug_log.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace mg {

namespace {
std::atomic<bool> gFailAfterTemp{false};
// Atomic because read() also runs on the worker threads of readAsync.
std::atomic<bool> gFailRead{false};

// write() may take fewer bytes than offered: of 10 bytes it may take 4, and the next round offers
// the other 6. On false, errno still tells the caller why.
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

// Makes missing parent folders too. Nothing is thrown on failure, and the path is set either way.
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
  // Asked of the open descriptor, not the path, so the check and the reading concern the same
  // file. A folder can be opened for reading as well and is turned away here.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // Tests and clears the switch in one step, so only one of several concurrent reads fails. A
  // missing file returns earlier and does not use it up.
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
    // End of file. An empty file thus gives an empty string, not nullopt.
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

void Files::readAsync(const std::string& path, std::function<void(std::optional<std::string>)> done) {
  // Read on a worker; the completion is delivered at the next tick, which waits for it, so that
  // runs stay deterministic while the reading itself happens off the frame loop.
#ifdef __EMSCRIPTEN__
  // In the browser the files are in the page's memory: a read is a copy, and a thread for it would
  // need a web worker of its own, which starts only once the page has returned to the browser
  // (never, inside a command of the virtual clock). It is read at the same next tick instead.
  Runtime::instance().post([path, done = std::move(done)] { done(read(path)); });
#else
  auto fut = std::make_shared<std::future<std::optional<std::string>>>(
      std::async(std::launch::async, [path] { return read(path); }));
  Runtime::instance().post([fut, done = std::move(done)] { done(fut->get()); });
#endif
}

void Files::failNextWriteAfterTemp(bool on) { gFailAfterTemp = on; }
void Files::failNextRead(bool on) { gFailRead = on; }

namespace {
constexpr const char* kTempMark = ".tmp-";
constexpr size_t kTempRandom = 6;  // the XXXXXX of mkstemp

// True for names writeAtomic makes: in "save.dat.tmp-Ab12Cd" the mark is at 8, and 8 + 5 + 6 is
// the length, 19. Something must stand before the mark.
bool isTemporaryName(const std::string& name) {
  auto at = name.rfind(kTempMark);
  return at != std::string::npos && at > 0 && name.size() == at + std::strlen(kTempMark) + kTempRandom;
}
}  // namespace

namespace {
Files::StorageKeeper gKeeper;
}  // namespace

void Files::setStorageKeeper(StorageKeeper keeper) { gKeeper = std::move(keeper); }

bool Files::writeAtomic(const std::string& path, const std::string& data, std::string* failure) {
  auto fail = [failure](const std::string& why) {
    if (failure) *failure = why;
    else debugLog(why);
    return false;
  };
  if (gKeeper.refusal) {
    std::string why = gKeeper.refusal(path, data.size());
    if (!why.empty()) return fail("cannot write " + path + ": " + why + "; the old file is kept");
  }
  fs::path target(path);
  std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  std::string pattern = path + kTempMark + std::string(kTempRandom, 'X');
  std::vector<char> tmpName(pattern.begin(), pattern.end());
  tmpName.push_back('\0');
  int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
  std::string tmp(tmpName.data());
  if (fd < 0) {
    return fail("cannot write " + path + ": cannot create a temporary file beside it (" + pattern + "): " +
                std::strerror(errno) + "; the old file is kept");
  }
  bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {  // a full disk may show only here
    ok = false;
    err = errno;
  }
  if (ok && gFailAfterTemp.exchange(false)) {
    ok = false;
    err = EIO;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail("cannot write " + path + ": writing its temporary " + tmp + " failed: " + std::strerror(err) +
                "; the old file is kept");
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    std::string why = "cannot replace " + path + " with " + tmp + ": " + std::strerror(errno) + "; the old file is kept";
    ::unlink(tmp.c_str());
    return fail(why);
  }
  if (!syncDir(dir)) {
    return fail("cannot flush the folder of " + path + ": " + std::strerror(errno) + "; the new file may not last a crash");
  }
  if (gKeeper.changed) gKeeper.changed(path);
  return true;
}

// Returns "" or the reason for the failure. The old contents are gone as soon as the file is
// opened, so a later failure leaves a partial file.
std::string Files::writePlain(const std::string& path, const std::string& data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  bool ok = writeAll(fd, data);
  int err = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  return ok ? "" : std::strerror(err);
}

void Files::removeStaleTemporaries(const std::string& dir) {
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    std::error_code fileEc;
    if (isTemporaryName(name) && it->is_regular_file(fileEc) && fs::remove(it->path(), fileEc)) {
      debugLog("removed " + name + ", left by a write that was cut short");
      if (gKeeper.changed) gKeeper.changed(it->path().string());
    }
  }
}

int Files::lockFolder(const std::string& dir, std::string& error) {
  // The lock is on the folder itself: a lock file could be deleted while a game runs, and the
  // next game would lock a new file of the same name and share the slots.
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot lock the storage folder " + dir + ": " + std::strerror(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    ::close(fd);
    error = err == EWOULDBLOCK
                ? "the storage folder " + dir + " is in use by another Mossglen; close that one first"
                : "cannot lock the storage folder " + dir + ": " + std::strerror(err);
    return -1;
  }
  return fd;
}

void Files::unlockFolder(int fd) {
  if (fd >= 0) ::close(fd);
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
  if (gKeeper.changed) gKeeper.changed(to);
  return to;
}

}  // namespace mg
