#include "win32/user/Desktop.h"

#include <utility>

#include "win32/gdi/GdiObjects.h"
#include "win32/user/DesktopState.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

Desktop*& CurrentDesktop() {
  static Desktop* current = nullptr;
  return current;
}

DesktopStarter& Starter() {
  static DesktopStarter starter = nullptr;
  return starter;
}

bool& ThemedLook() {
  static bool themed = false;
  return themed;
}

}  // namespace

Desktop::Desktop(std::unique_ptr<Host> host, GdiHandles gdi)
    : state_(std::make_unique<DesktopState>(std::move(host))), previous_(CurrentDesktop()) {
  if (gdi == GdiHandles::Fresh) gdi::ResetObjects();
  gdi::SetScreenPixelsPerInch(state_->host ? state_->host->PixelsPerInch() : 96);
  CurrentDesktop() = this;
}

Desktop::~Desktop() {
  // Windows still alive get their WM_DESTROY / WM_NCDESTROY, so procedures free what they hold.
  // A procedure that throws now cannot be answered: its window is removed without messages.
  while (!state_->topLevels.empty()) {
    const HWND hwnd = state_->topLevels.front();
    try {
      if (CurrentDesktop() == this) DestroyWindow(hwnd);
    } catch (...) {
    }
    ForceRemoveSubtree(*state_, hwnd);
  }
  if (CurrentDesktop() != this) return;
  CurrentDesktop() = previous_;
  Host* previousHost = previous_ ? previous_->state_->host.get() : nullptr;
  gdi::SetScreenPixelsPerInch(previousHost ? previousHost->PixelsPerInch() : 96);
}

Desktop* Desktop::Current() {
  return CurrentDesktop();
}

Host& Desktop::GetHost() {
  return *state_->host;
}

DesktopState* CurrentState() {
  Desktop* desktop = CurrentDesktop();
  if (!desktop && Starter()) {
    // Taken first: the starter's own window calls find the desktop it made, or none.
    const DesktopStarter start = std::exchange(Starter(), nullptr);
    start();
    desktop = CurrentDesktop();
  }
  return desktop ? &desktop->State() : nullptr;
}

void SetDesktopStarter(DesktopStarter starter) {
  Starter() = starter;
}

void SetVisualStyles(bool themed) {
  ThemedLook() = themed;
}
bool VisualStylesEnabled() {
  return ThemedLook();
}

}  // namespace win32::user
