#include "platform/debug_log.h"

#include <cstdio>

namespace mg {

DebugLog& DebugLog::instance() {
  static DebugLog log;
  return log;
}

void DebugLog::write(std::string_view line) {
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  // Bounded so that a long run without marks cannot grow without end.
  if (sinceMark_.size() > (1u << 22)) sinceMark_.erase(0, sinceMark_.size() / 2);
  sinceMark_.append(line);
  sinceMark_.push_back('\n');
  if (watcher) watcher(line);
}

void debugLog(std::string_view line) { DebugLog::instance().write(line); }

}  // namespace mg
