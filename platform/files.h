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
  // Returns false (and leaves the old file as it was) when any step fails, with a debug line that
  // says which, or with that line in `failure` instead (for writes off the main thread).
  // Every write has a temporary of its own ("<file>.tmp-XXXXXX"), so that writers of one file
  // never empty each other's temporary and no folder can block the name.
  static bool writeAtomic(const std::string& path, const std::string& data, std::string* failure = nullptr);
  // The temporaries that writes cut short (a crash, a kill) left in a folder: removed.
  // Only for the process that holds the folder's lock.
  static void removeStaleTemporaries(const std::string& dir);

  // Takes the folder for this process with a lock on the folder itself (nothing in it can be
  // removed to free it), held until the returned descriptor is closed (or the process ends); -1
  // and a message when another process holds it or the lock cannot be taken.
  static int lockFolder(const std::string& dir, std::string& error);
  static void unlockFolder(int fd);
  // Writes a file in place (screenshots, pictures: files the game never reads back), checking
  // every write and the close; "" when all of it is on disk, else the reason.
  static std::string writePlain(const std::string& path, const std::string& data);
  // Moves a file aside under a new name; returns the new path or "" on failure.
  static std::string keepAside(const std::string& path, const std::string& suffix);

  // Where the storage folder is kept beyond this process's files (the browser's IndexedDB):
  // `refusal` answers why a write of so many bytes cannot be kept ("" when it can), before the
  // write starts, so that a full store is a failed write like a full disk; `changed` runs after
  // every write, rename or removal that succeeded, to carry the change out. Empty on the desktop.
  struct StorageKeeper {
    std::function<std::string(const std::string& path, size_t bytes)> refusal;
    std::function<void(const std::string& path)> changed;
  };
  static void setStorageKeeper(StorageKeeper keeper);

  // Test hook: makes writeAtomic fail after writing the temporary file.
  static void failNextWriteAfterTemp(bool on);
  // Tests: the next read of an existing file fails as a disk error would.
  static void failNextRead(bool on);

 private:
  std::string storage_ = ".";
  std::string install_ = ".";
};

}  // namespace mg
