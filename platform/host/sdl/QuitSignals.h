// SIGTERM and SIGINT as something to wait on. The handlers write to a pipe that the host polls
// together with the display, so that a signal is never lost between a check and a wait.
#pragma once

namespace win32::sdl {

// Installs the handlers, once per process. They stay for the rest of it: a signal that arrives
// after the program closed its last window, while it is ending anyway, must not end it past
// its normal exit (with 143); a later host still takes it as a request to close.
void CatchQuitSignals();
// The end of the pipe that becomes readable when a signal came; -1 before CatchQuitSignals.
int QuitSignalFd();
// Whether a signal came since the last call; forgets it.
bool TakeQuitSignal();

}  // namespace win32::sdl
