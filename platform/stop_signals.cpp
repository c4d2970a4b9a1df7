#include "platform/stop_signals.h"

#include <csignal>

namespace mg {

namespace {
volatile std::sig_atomic_t caught = 0;

extern "C" void onStopSignal(int sig) { caught = sig; }
}  // namespace

void installStopSignals() {
  struct sigaction sa {};
  sa.sa_handler = onStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked read of the commands returns
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

int stopSignal() { return caught; }

void clearStopSignal() { caught = 0; }

}  // namespace mg
