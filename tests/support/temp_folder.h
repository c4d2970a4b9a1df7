// A fresh, empty folder for one test under the system's temporary folder: named after the kind,
// the process and the test (and a count within the test), so that tests running side by side
// never share one. It goes with its owner, unless the test failed: then it stays to be looked at.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace mgtest {

class TempFolder {
 public:
  TempFolder() = default;  // none until make()
  explicit TempFolder(const std::string& kind) { make(kind); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() { drop(); }

  // Makes a new, empty folder (the one made before goes).
  const std::filesystem::path& make(const std::string& kind) {
    drop();
    static int made = 0;
    std::string name = "mossglen-" + kind + "-" + std::to_string(::getpid());
    if (auto* test = ::testing::UnitTest::GetInstance()->current_test_info())
      name += std::string("-") + test->test_suite_name() + "-" + test->name();
    name += "-" + std::to_string(++made);
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    return path_;
  }

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }
  std::string string() const { return path_.string(); }
  void swap(TempFolder& other) noexcept { path_.swap(other.path_); }

 private:
  void drop() {
    if (path_.empty()) return;
    std::error_code ec;
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(path_, ec);
    path_.clear();
  }
  std::filesystem::path path_;
};

}  // namespace mgtest
