// Files of the storage and install directories: whole-file reads (also off the frame loop) and
// durable, atomic writes.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace mg {

class Files {
 public:
  static Files& instance();
  void setStorageDir(std::string dir);
  void setInstallDir(std::string dir);
  const std::string& storageDir() const { return storage_; }
  const std::string& installDir() const { return install_; }
  std::string storagePath(const std::string& name) const { return storage_ + "/" + name; }
  std::string installPath(const std::string& name) const { return install_ + "/" + name; }

  static bool exists(const std::string& path);
  static std::optional<std::string> read(const std::string& path);
  // Reads on a worker thread; `done` runs on the main thread at a later tick (nullopt: failed).
  static void readAsync(const std::string& path, std::function<void(std::optional<std::string>)> done);
  // Writes a temporary file beside the target, flushes it, renames it over the target and
  // flushes the folder: a crash leaves the old or the new file, never a torn one.
  // Returns false (and leaves the old file as it was) when any step fails.
  static bool writeAtomic(const std::string& path, const std::string& data);
  // Moves a file aside under a new name; returns the new path or "" on failure.
  static std::string keepAside(const std::string& path, const std::string& suffix);

  // Test hook: makes writeAtomic fail after writing the temporary file.
  static void failNextWriteAfterTemp(bool on);
  // Tests: the next read of an existing file fails as a disk error would.
  static void failNextRead(bool on);

 private:
  std::string storage_ = ".";
  std::string install_ = ".";
};

}  // namespace mg
