// The one place where a program's host is chosen.
#pragma once

#include <cstdint>
#include <memory>

#include "win32/user/Host.h"

namespace win32 {

enum class HostKind : std::uint8_t { Headless, Display };

// Headless when ZEST_HEADLESS is "1" or neither DISPLAY nor WAYLAND_DISPLAY is set (null or
// empty), a real display otherwise. Arguments are the variables' values.
HostKind ChooseHostKind(const char* zestHeadless, const char* display, const char* waylandDisplay);

// The screen density a host reports, in pixels per inch: ZEST_DPI when it holds a density,
// else the desktop's Xft.dpi resource, else GDK_SCALE x 96, else the display's pixel ratio x 96
// (Wayland's scale: 2 at 200 %, 1.5 at 150 % where the compositor scales by fractions), else 96.
// Arguments are the values as found, null when absent; a value that is not a sensible number
// counts as absent.
int ChooseScreenDensity(const char* zestDpi, const char* xftDpi, const char* gdkScale,
                        double pixelRatio = 1);

// The host ChooseHostKind picks for this process's environment. When the display named cannot
// be opened (after a few tries, for a server too busy to answer at once) the program says why on
// stderr and exits with status 1: it runs headless only when asked to or when no display is named.
// Either host reports ChooseScreenDensity's answer for this process.
std::unique_ptr<Host> MakeDefaultHost();

// ChooseScreenDensity for a process without a display: ZEST_DPI, else GDK_SCALE.
int HeadlessScreenDensity();
// The screen a headless host pretends to have: 1024 x 768 at 96 DPI, as many inches at others.
SIZE HeadlessScreenSize(int pixelsPerInch);

}  // namespace win32
