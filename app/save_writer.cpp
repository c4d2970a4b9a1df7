#include "app/save_writer.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "app/save_document.h"
#include "platform/runtime.h"

namespace mossglen {

namespace {
// In the browser the storage folder is in the page's memory (the page writes it back to
// IndexedDB on its own, off the frame), and a worker's file calls would wait for the main thread,
// which a command on the virtual clock keeps busy: written at once, there is nothing to wait for.
#if defined(__EMSCRIPTEN__)
constexpr bool kThreaded = false;
#else
constexpr bool kThreaded = true;
#endif
}  // namespace

struct SaveWriter::State {
  Outcome outcome;
  std::mutex m;
  std::condition_variable changed;
  std::map<std::string, std::string> queued;  // path -> the newest text not begun
  bool writing = false;
  bool stopping = false;
  std::uint64_t begun = 0;     // writes begun (under m)
  std::uint64_t reported = 0;  // the latest write whose outcome was reported (main thread)

  // An outcome older than one reported already says nothing about storage now.
  void report(std::uint64_t write, bool ok, const std::string& why) {
    if (write <= reported) return;
    reported = write;
    if (outcome) outcome(ok, why);
  }
};

SaveWriter::SaveWriter(Outcome outcome) : state_(std::make_shared<State>()) {
  state_->outcome = std::move(outcome);
  if (kThreaded) worker_ = std::thread([this] { work(); });
}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->stopping = true;
  }
  state_->changed.notify_all();
  if (worker_.joinable()) worker_.join();
}

void SaveWriter::writeLater(const std::string& path, std::string text) {
  if (!kThreaded) {
    writeNow(path, text);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->queued[path] = std::move(text);
  }
  state_->changed.notify_all();
}

bool SaveWriter::writeNow(const std::string& path, const std::string& text) {
  std::uint64_t write = 0;
  {
    std::unique_lock<std::mutex> lock(state_->m);
    state_->queued.erase(path);
    state_->changed.wait(lock, [&] { return !state_->writing; });
    // Held through the write, so that the worker begins no older text of this file meanwhile.
    state_->writing = true;
    write = ++state_->begun;
  }
  std::string why;
  bool ok = writeSaveText(path, text, &why);
  {
    std::lock_guard<std::mutex> lock(state_->m);
    state_->writing = false;
  }
  state_->changed.notify_all();
  state_->report(write, ok, why);
  return ok;
}

void SaveWriter::drain() {
  std::unique_lock<std::mutex> lock(state_->m);
  state_->changed.wait(lock, [&] { return state_->queued.empty() && !state_->writing; });
}

void SaveWriter::work() {
  std::weak_ptr<State> weak = state_;
  State& s = *state_;
  std::unique_lock<std::mutex> lock(s.m);
  while (true) {
    s.changed.wait(lock, [&] { return (!s.queued.empty() && !s.writing) || (s.stopping && !s.writing); });
    if (s.queued.empty()) break;  // stopping, and everything is written
    auto next = s.queued.begin();
    std::string path = next->first, text = std::move(next->second);
    s.queued.erase(next);
    s.writing = true;
    const std::uint64_t write = ++s.begun;
    lock.unlock();
    std::string why;
    bool ok = writeSaveText(path, text, &why);
    // The outcome is the main thread's: the debug output and the notice live there.
    mg::Runtime::instance().post([weak, write, ok, why] {
      if (auto state = weak.lock()) state->report(write, ok, why);
    });
    lock.lock();
    s.writing = false;
    s.changed.notify_all();
  }
}

}  // namespace mossglen
