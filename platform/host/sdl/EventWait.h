// Waiting for the display: on X on the connection itself, elsewhere (Wayland) through SDL's own
// wait. Either way, other file descriptors (the quit signals' pipe) end the wait as well.
#pragma once

#include <functional>
#include <span>

#include <poll.h>

#include "host/sdl/X11Link.h"

namespace win32::sdl {

// Waits until the display or one of `fds` has something, or `timeoutMs` passed (negative: no
// limit). It may return early; the caller looks at what came and waits again.
//
// On X (`x11.display` set) the host waits on the connection: SDL's own wait has SDL send a
// wake-up message to its newest window over a second connection, which fails (and, without our
// error handler, ends the process) when that window is destroyed on the main connection before
// the server gets to the message. That is a close request's usual fate: the newest windows are
// hidden drop-down lists, destroyed with the form the request closes.
// Without X, SDL's wait, in slices short enough for `fds` to be seen soon.
// `poll` is what polls: the host's, which adds the descriptors of the window layer's wait
// sources (the accessibility bus) and gives those sources their turn.
using PollFunction = std::function<int(pollfd* fds, int count, int timeoutMs)>;
void WaitForDisplay(const x11::Connection& x11, std::span<const int> fds, int timeoutMs,
                    const PollFunction& poll);

}  // namespace win32::sdl
