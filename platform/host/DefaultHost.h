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

// The host ChooseHostKind picks for this process's environment. When the display cannot be
// opened the program still runs, headless, after saying why on stderr.
std::unique_ptr<Host> MakeDefaultHost();

}  // namespace win32
