// The paint cycle's inner workings: visible regions, invalidation across the tree, erasing and
// painting now, and presenting dirty pixels to the host. Internal to the window layer.
#pragma once

#include "win32/user/DesktopState.h"

namespace win32::user {

enum class DCArea : std::uint8_t { Client, Window, NonClient };

// The part of a window's area its DC may touch, in surface coordinates of its top-level window:
// clipped by every ancestor's client area, minus the siblings above it that clip it
// (WS_CLIPSIBLINGS), minus its own visible children when `clipChildren`. Empty when hidden.
Region VisibleRegion(const DesktopState& d, const Window& w, DCArea area, bool clipChildren);

// RedrawWindow for one window and, as the flags and WS_CLIPCHILDREN say, its descendants.
// `area` is in client coordinates; null means the whole window.
void RedrawTree(DesktopState& d, Window& w, const RECT* area, UINT flags);

// Repaint what a child leaves uncovered when it moves, shrinks, hides or dies: `area` in the
// parent's client coordinates, invalidated with erase for the parent and every child under it.
void ExposeInParent(DesktopState& d, HWND parent, const RECT& area);

bool NeedsPaint(const DesktopState& d, const Window& w);
// The first window (parents before children, front windows first) that needs WM_PAINT; with a
// filter, only that window. Null if none.
HWND FindWindowToPaint(const DesktopState& d, HWND filter);

// Sends the pending WM_NCPAINT and WM_ERASEBKGND (RDW_ERASENOW), then, with `paint`, WM_PAINT
// (RDW_UPDATENOW); for the window and, with `children`, its descendants, parents first.
void ProcessPaintNow(DesktopState& d, HWND hwnd, bool paint, bool children);

// Delivers WM_PAINT; a DC from BeginPaint that the procedure forgot (or threw past) is released.
void DeliverPaint(DesktopState& d, HWND hwnd);

// A DC on the window's part of its top-level surface, recorded for ReleaseDC/EndPaint.
HDC IssueDC(DesktopState& d, Window& w, DCArea area, const Region& clip, DCKind kind);
// Deletes a DC made by IssueDC and marks what it could have touched for presenting. False if
// the DC is not one of them.
bool RetireDC(DesktopState& d, HDC dc);

void MarkDirty(DesktopState& d, HWND topLevel, const RECT& surfaceRect);
// Host::Present for everything marked since the last call.
void PresentDirty(DesktopState& d);

}  // namespace win32::user
