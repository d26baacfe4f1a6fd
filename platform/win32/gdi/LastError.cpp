// The last-error value lives in the lowest library of the Win32-shaped layer, so that every
// part above it can set it. It is per thread, like the documented one, and so the one piece of
// the layer's state that no Desktop owns.
#include "win32/WinError.h"

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError() {
  return lastError;
}

void SetLastError(DWORD code) {
  lastError = code;
}
