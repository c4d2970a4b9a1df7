// Installs the watch of debug lines for the whole test program (see debug_watch.h).
#include "debug_watch.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/debug_log.h"

namespace debugwatch {

namespace {

// A count rather than a flag, so that expectations can nest: with two alive, the end of one leaves
// 1 and lines stay excused.
std::atomic<int> expected{0};
std::atomic<bool> inTest{false};

class Watch : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    expected = 0;
    inTest = true;
  }
  void OnTestEnd(const ::testing::TestInfo&) override { inTest = false; }
};

// Its initialiser installs both hooks, so no test has to call anything. The listener list takes
// ownership of the Watch.
const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Watch);
  mg::DebugLog::instance().watcher = [](std::string_view line) {
    // Outside a running test there is none to fail, so the line is ignored.
    if (!inTest || expected > 0) return;
    std::string found = mistakeLines(line);
    if (!found.empty()) ADD_FAILURE() << "a debug line names a mistake: " << line;
  };
  return true;
}();

}  // namespace

ExpectMistakeLines::ExpectMistakeLines() { ++expected; }
ExpectMistakeLines::~ExpectMistakeLines() { --expected; }

}  // namespace debugwatch
