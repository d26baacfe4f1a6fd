// The accessibility provider: answers screen readers over the desktop's accessibility bus for the
// program's windows. It sits beside the hosts and reads the window layer through its public
// messages only (access/WindowReader.h); the bus connection is waited on by the host beside the
// display (Host::AddWaitSource), so every question is answered on the program's thread, between
// its messages, and no call blocks it.
#pragma once

#include <optional>

#include "win32/user/Host.h"

namespace win32::access {

// Whether to start, from ZEST_ACCESSIBILITY ("1": yes, "0": no, anything else: ask the desktop)
// and from what the desktop's bus says (null when it was not asked or could not answer): the
// org.a11y.Status properties IsEnabled and ScreenReaderEnabled.
enum class Want : unsigned char { No, Yes, AskDesktop };
Want WantFromEnvironment(const char* zestAccessibility);
bool DesktopWants(std::optional<bool> isEnabled, std::optional<bool> screenReaderEnabled);

// Starts the provider for the current desktop on `host` when the environment or the desktop asks
// for it and an accessibility bus can be reached; nothing is started (and no thread, connection
// or hook is left behind) otherwise. The provider ends with the desktop. Answers whether it
// started. With no session bus, or no accessibility bus on it, this costs one failed connection.
bool StartAccessibility(Host& host);

}  // namespace win32::access
