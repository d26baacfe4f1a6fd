// Walking the window tree: parents, siblings, visibility and where a window sits on its
// top-level surface and on the screen. Internal to the window layer.
#pragma once

#include <vector>

#include "base/Saturate.h"
#include "win32/user/DesktopState.h"

namespace win32::user {

// Positions and sizes are kept inside ±kCoordLimit so sums of them never overflow.
constexpr LONG kCoordLimit = zest::kCoordLimit;
LONG ClampCoord(long long v, LONG limit = kCoordLimit);

Window* ParentOf(const DesktopState& d, const Window& w);
Window& RootOf(const DesktopState& d, Window& w);
// The z-ordered list `w` is in: its parent's children, or the desktop's top-level windows.
std::vector<HWND>& SiblingList(DesktopState& d, const Window& w);
bool IsVisibleChain(const DesktopState& d, const Window& w);
// True when `ancestor` is `w` itself or above it in the parent chain.
bool IsSelfOrAncestor(const DesktopState& d, HWND ancestor, const Window& w);

// The window's top-left corner in its top-level window's surface, and on the screen.
POINT SurfaceOrigin(const DesktopState& d, const Window& w);
POINT ScreenOrigin(const DesktopState& d, const Window& w);

// Tells the host what a top-level window looks like now (no-op for child windows).
void NotifyHost(DesktopState& d, const Window& w);

// Unlinks a window and everything below it without sending anything: the last resort when a
// window procedure throws while the window is being created or destroyed.
void ForceRemoveSubtree(DesktopState& d, HWND hwnd);

}  // namespace win32::user
