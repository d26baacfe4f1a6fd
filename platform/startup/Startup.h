// Starting the platform: a desktop on a host, and the built-in window classes registered.
//
// A program linked with the platform (target zest_platform) does not need this: its first call
// into the window layer starts the platform on the default host, as a program written for the
// platform we mirror expects. Tests and tools call StartPlatform themselves to choose the host.
// This unit sits above the window layer and the hosts, so that neither includes the other.
#pragma once

#include <memory>

#include "win32/user/Host.h"

namespace win32 {

// Starts the platform on `host` (the default host when null) unless a desktop is current; answers
// whether it started one. Explicit or on first use, the platform starts at most once this way;
// the desktop lives until StopPlatform or the end of the program. At the end of the program
// (main returns, or exit is called) it ends quietly: no window procedure runs any more and nothing
// paints, then its windows, GDI objects and host are released (Startup.cpp has the sequence).
bool StartPlatform(std::unique_ptr<Host> host = nullptr);

// Destroys the desktop StartPlatform made (its windows get their usual messages).
void StopPlatform();

}  // namespace win32
