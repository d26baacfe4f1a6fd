#include "win32/user/Desktop.h"

#include <utility>

#include "win32/gdi/GdiObjects.h"
#include "win32/user/DesktopState.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace detail {
Desktop* currentDesktop = nullptr;
}  // namespace detail

namespace {

Desktop*& CurrentDesktop() {
  return detail::currentDesktop;
}

DesktopStarter& Starter() {
  static DesktopStarter starter = nullptr;
  return starter;
}

}  // namespace

Desktop::Desktop(std::unique_ptr<Host> host, GdiHandles handles)
    : state_(std::make_unique<DesktopState>(
          std::move(host), handles == GdiHandles::Fresh ? gdi::GdiContext::Objects::Fresh
                                                        : gdi::GdiContext::Objects::AdoptDetached)),
      previous_(CurrentDesktop()) {
  state_->gdi.SetPixelsPerInch(state_->host ? state_->host->PixelsPerInch() : 96);
  CurrentDesktop() = this;
}

Desktop::~Desktop() {
  // The layers above go first, newest first: what they hold (forms, hooks) may still need the
  // windows and the desktop.
  while (!locals_.empty()) {
    // Out of the list first, so that what its destruction calls does not find it half gone.
    std::unique_ptr<Local> local = std::move(locals_.back().second);
    locals_.pop_back();
    local.reset();
  }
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
  if (CurrentDesktop() == this) CurrentDesktop() = previous_;
}

void Desktop::EndProgram() {
  state_->ended = true;
  state_->posted.clear();
  state_->input.clear();
  state_->dirty.clear();
}

Desktop* Desktop::Current() {
  return CurrentDesktop();
}

Desktop* Desktop::CurrentOrStarted() {
  return CurrentState() ? CurrentDesktop() : nullptr;
}

Desktop::Local* Desktop::FindLocal(std::type_index type) const {
  for (const auto& [key, local] : locals_)
    if (key == type) return local.get();
  return nullptr;
}

Host& Desktop::GetHost() {
  return *state_->host;
}

DesktopState* detail::StartedState() {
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
  if (DesktopState* state = CurrentState()) state->themed = themed;
}
bool VisualStylesEnabled() {
  Desktop* desktop = CurrentDesktop();
  return desktop && desktop->State().themed;
}

}  // namespace win32::user
