// The slot documents' writes off the frame loop: a worker thread writes the newest text queued for
// each file through the one durable write, and a write that must be on storage before the app goes
// on (the background, the exit) is made at once on the calling thread, after the worker's.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace mossglen {

class SaveWriter {
 public:
  // What a write came to: ok, or why not (the durable write's and the check's reasons).
  using Outcome = std::function<void(bool ok, const std::string& why)>;
  explicit SaveWriter(Outcome outcome);
  // Writes what is still queued, then stops the worker.
  ~SaveWriter();
  SaveWriter(const SaveWriter&) = delete;
  SaveWriter& operator=(const SaveWriter&) = delete;

  // Queues the text for `path`, replacing a text queued for it earlier and not begun yet. The
  // outcome comes on the main thread at a later tick. In the browser (whose storage
  // write-backs are asynchronous already) it is written at once.
  void writeLater(const std::string& path, std::string text);
  // Writes now, on this thread, once a write of the worker in progress is done; a text queued for
  // the same path is dropped, this one being newer. Reports the outcome at once and returns it.
  bool writeNow(const std::string& path, const std::string& text);
  // Returns once nothing is queued or being written.
  void drain();

 private:
  struct State;
  void work();
  std::shared_ptr<State> state_;
  std::thread worker_;
};

}  // namespace mossglen
