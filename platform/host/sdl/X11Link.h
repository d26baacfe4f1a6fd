// What the SDL host does with the X display itself, past SDL: X errors reported instead of
// ending the process, and waiting on the display connection without SDL's wake-up requests.
//
// SDL wakes its own event wait by sending a message, over a second connection to the display,
// to its newest window; a window destroyed on the main connection at the same moment makes that
// request fail (BadWindow, X_SendEvent), and the error only surfaces when SDL closes the second
// connection, through Xlib's default handler, which ends the process. So the host waits on the
// connection itself and never lets SDL send one.
#pragma once

struct SDL_Window;

namespace win32::sdl::x11 {

// Installs, once per process, a handler for X errors that reports the first one on stderr, with
// its request, and carries on; Xlib's default handler ends the process. Called before SDL opens
// the display, so that SDL's own handler passes errors on to this one.
void InstallErrorHandler();
// X errors the handler has seen since the process started.
int ErrorsSeen();

// The X display connection `window` is on, null when it is not on X (another SDL driver).
struct Connection {
  void* display = nullptr;  // Display*
  int fd = -1;
};
Connection ConnectionOf(SDL_Window* window);

// Sends what Xlib has buffered and tells whether events have already been read off the
// connection (so waiting on its file descriptor would miss them).
bool EventsAlreadyRead(const Connection& connection);

}  // namespace win32::sdl::x11
