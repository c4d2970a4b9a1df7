#include "platform/install_files.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <sstream>

#include "platform/files.h"
#include "platform/media_hooks.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace mg {

std::optional<std::string> readInstallFile(const std::string& path) {
  if (auto& hook = mediaHooks().readInstallFile) return hook(path);
  return Files::read(path);  // no media layer: the install is a plain folder
}

void readInstallFileAsync(const std::string& path, std::function<void(std::optional<std::string>)> done) {
  // As Files::readAsync: read on a worker, delivered at the next tick, which waits for it.
  auto fut = std::make_shared<std::future<std::optional<std::string>>>(
      std::async(std::launch::async, [path] { return readInstallFile(path); }));
  Runtime::instance().post([fut, done = std::move(done)] { done(fut->get()); });
}

namespace {

// Every plain file under dir, by its path relative to dir, for a folder without an index.
std::vector<std::string> scanFolder(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_regular_file(fileEc)) out.push_back(fs::relative(it->path(), dir, fileEc).generic_string());
  }
  return out;
}

}  // namespace

InstallIndex InstallIndex::of(const std::string& dir) {
  if (auto text = readInstallFile(dir + "/" + kInstallIndex)) return parse(*text);
  InstallIndex index;
  index.files_ = scanFolder(dir);
  index.sort();
  return index;
}

InstallIndex InstallIndex::parse(const std::string& text) {
  InstallIndex index;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '#') continue;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) index.files_.push_back(line);
  }
  index.sort();
  return index;
}

void InstallIndex::sort() {
  // In the order of their folders first (as paths compare), so that a name found twice is told
  // in the same order wherever the list came from.
  std::sort(files_.begin(), files_.end(), [](const std::string& a, const std::string& b) { return fs::path(a) < fs::path(b); });
  files_.erase(std::unique(files_.begin(), files_.end()), files_.end());
}

bool InstallIndex::has(const std::string& path) const {
  return std::find(files_.begin(), files_.end(), path) != files_.end();
}

std::vector<std::string> InstallIndex::under(const std::string& folder, const std::string& ext) const {
  std::vector<std::string> out;
  std::string prefix = folder + "/";
  for (auto& f : files_)
    if (f.size() > prefix.size() + ext.size() && f.compare(0, prefix.size(), prefix) == 0 &&
        f.compare(f.size() - ext.size(), ext.size(), ext) == 0)
      out.push_back(f);
  return out;
}

}  // namespace mg
