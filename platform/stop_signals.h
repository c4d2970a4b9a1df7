// SIGTERM and SIGINT end a headless run as closing the window ends the desktop game: the app's
// exit event first (the game saves play in progress), then the end. The window needs none of
// this: SDL turns both signals into its quit event.
#pragma once

namespace mg {

// Catches SIGTERM and SIGINT from now on. A blocking read of standard input returns when one
// arrives (the handlers do not restart it).
void installStopSignals();
// The signal that asked the run to stop, or 0.
int stopSignal();
// Forgets a caught signal (tests).
void clearStopSignal();

}  // namespace mg
