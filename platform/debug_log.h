// The system's debug lines: standard error plus an in-memory log that automation reads.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace mg {

// Writes one debug line (e.g. "skip", "file not exist") to standard error and the log.
void debugLog(std::string_view line);

class DebugLog {
 public:
  static DebugLog& instance();
  void write(std::string_view line);
  // Everything written since the last mark().
  const std::string& sinceMark() const { return sinceMark_; }
  void mark() { sinceMark_.clear(); }
  void setEcho(bool echo) { echo_ = echo; }
  // Sees every line as it is written (tests use it to fail on lines that name a mistake).
  std::function<void(std::string_view line)> watcher;

 private:
  std::string sinceMark_;
  bool echo_ = true;
};

}  // namespace mg
