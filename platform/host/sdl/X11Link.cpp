// Kept apart from the rest of the host: Xlib's names (Window, None, Status, Bool ...) would
// collide with the window layer's.
#include "host/sdl/X11Link.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace win32::sdl::x11 {

namespace {

std::atomic<int> errorsSeen{0};

#if defined(SDL_VIDEO_DRIVER_X11)

// Xlib calls this for every failed request, on whichever connection: SDL has two. Only what
// needs no request of its own may be done here, and the names come from Xlib's local database.
int ReportError(Display* display, XErrorEvent* error) {
  if (errorsSeen.fetch_add(1) != 0) return 0;
  char what[160] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  const std::string major = std::to_string(error->request_code);
  char request[80] = "";
  XGetErrorDatabaseText(display, "XRequest", major.c_str(), "an extension's request", request,
                        sizeof request);
  std::fprintf(stderr,
               "zest: X error ignored: %s, in %s (major %d, minor %d) on resource 0x%lx; "
               "further X errors are not reported\n",
               what, request, error->request_code, error->minor_code, error->resourceid);
  return 0;
}

#endif

}  // namespace

void InstallErrorHandler() {
#if defined(SDL_VIDEO_DRIVER_X11)
  static const bool installed = [] {
    XSetErrorHandler(ReportError);
    return true;
  }();
  (void)installed;
#endif
}

int ErrorsSeen() {
  return errorsSeen.load();
}

Connection ConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
      info.info.x11.display)
    return {info.info.x11.display, ConnectionNumber(info.info.x11.display)};
#else
  (void)window;
#endif
  return {};
}

bool EventsAlreadyRead(const Connection& connection) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (connection.display)
    return XEventsQueued(static_cast<Display*>(connection.display), QueuedAfterFlush) > 0;
#else
  (void)connection;
#endif
  return false;
}

}  // namespace win32::sdl::x11
