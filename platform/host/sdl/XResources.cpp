#include "host/sdl/XResources.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace win32::sdl {

// A connection of our own, closed at once: SDL's is not reachable before a window exists, and
// the database is read once, at start-up.
std::string XftDpiResource() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  std::string value;
  if (const char* resources = XResourceManagerString(display)) {
    XrmInitialize();
    if (XrmDatabase database = XrmGetStringDatabase(resources)) {
      char* type = nullptr;
      XrmValue found{};
      if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &found) && found.addr)
        value.assign(found.addr, found.size > 0 ? found.size - 1 : 0);
      XrmDestroyDatabase(database);
    }
  }
  XCloseDisplay(display);
  return value;
}

}  // namespace win32::sdl
