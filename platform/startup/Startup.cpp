#include "startup/Startup.h"

#include <cstdlib>

#include "access/Accessibility.h"
#include "host/DefaultHost.h"
#include "win32/controls/Controls.h"
#include "win32/user/Desktop.h"

namespace win32 {

namespace {

std::unique_ptr<user::Desktop>& StartedDesktop() {
  static std::unique_ptr<user::Desktop> desktop;
  return desktop;
}

// The end of a program that started the platform, in this order:
//  1. main returns or exit is called: the C library runs this first among what it registered
//     after the platform started (the desktop's own static slot was made before it);
//  2. the desktop is marked ended: from here on no window procedure runs and nothing paints,
//     as on the platform we mirror, where no procedure is called once the program's thread has
//     gone; so nothing reaches the font and text caches, which may already be gone;
//  3. the layers above release what they keep per program (forms, hooks), quietly;
//  4. the windows still open are removed without messages, then the GDI objects and the host
//     (its real windows and the display connection);
//  5. the C library destroys the remaining statics and the process ends with the program's
//     status, which nothing here changes.
void EndStartedProgram() {
  std::unique_ptr<user::Desktop> desktop = std::move(StartedDesktop());
  if (!desktop) return;
  desktop->EndProgram();
  desktop.reset();
}

// GDI handles a program made before its first window call stay valid.
void Start(std::unique_ptr<Host> host) {
  user::SetDesktopStarter(nullptr);
  StartedDesktop() = std::make_unique<user::Desktop>(host ? std::move(host) : MakeDefaultHost(),
                                                     user::GdiHandles::Keep);
  static const bool endRegistered = std::atexit(EndStartedProgram) == 0;
  (void)endRegistered;
  controls::RegisterControlClasses();
  // Nothing starts (and nothing costs) unless the desktop or the environment asks for it.
  access::StartAccessibility(StartedDesktop()->GetHost());
}

void StartOnFirstUse() {
  Start(nullptr);
}

// Linked whole into every program that links the platform, so this runs before main.
const bool kStarterSet = [] {
  user::SetDesktopStarter(&StartOnFirstUse);
  return true;
}();

}  // namespace

bool StartPlatform(std::unique_ptr<Host> host) {
  if (user::Desktop::Current()) return false;
  Start(std::move(host));
  return true;
}

void StopPlatform() {
  StartedDesktop().reset();
}

}  // namespace win32
