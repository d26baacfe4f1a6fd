#include "startup/Startup.h"

#include "host/DefaultHost.h"
#include "win32/controls/Controls.h"
#include "win32/user/Desktop.h"

namespace win32 {

namespace {

std::unique_ptr<user::Desktop>& StartedDesktop() {
  static std::unique_ptr<user::Desktop> desktop;
  return desktop;
}

// GDI handles a program made before its first window call stay valid.
void Start(std::unique_ptr<Host> host) {
  user::SetDesktopStarter(nullptr);
  StartedDesktop() = std::make_unique<user::Desktop>(host ? std::move(host) : MakeDefaultHost(),
                                                     user::GdiHandles::Keep);
  controls::RegisterControlClasses();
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
