// The files of the install folder: read through one reader, and listed by the install's index
// instead of folder scans. A phone reads them from its package (an APK's assets), which can be
// neither listed as folders nor opened as plain files: the media layer's reader (SDL's file
// layer) reads them there too, and the build's copy step writes the index (install.index).
// The storage folder is not read through here: its writes are durable POSIX ones (files.h).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mg {

// The index's name in the install folder.
inline constexpr const char* kInstallIndex = "install.index";

// The bytes of one file of the install, by its path (the install folder + "/" + its path in it),
// or nullopt when it cannot be read. Safe on any thread.
std::optional<std::string> readInstallFile(const std::string& path);
// Reads on a worker thread; `done` runs on the main thread at a later tick (nullopt: failed).
void readInstallFileAsync(const std::string& path, std::function<void(std::optional<std::string>)> done);

// The files of one install, by their paths in it ("art/clips/lb.clip"), in name order.
class InstallIndex {
 public:
  // The index of the install at dir, read through the reader. A folder without one (a checkout
  // or a test's own folder, which exist only on the desktop) is listed by a scan of its folders.
  static InstallIndex of(const std::string& dir);
  // The index's text: one path a line; empty lines and lines that begin with "#" are skipped.
  static InstallIndex parse(const std::string& text);

  bool has(const std::string& path) const;
  // The files under folder (subfolders too) whose names end in ext, in name order.
  std::vector<std::string> under(const std::string& folder, const std::string& ext) const;
  const std::vector<std::string>& files() const { return files_; }

 private:
  void sort();
  std::vector<std::string> files_;
};

}  // namespace mg
