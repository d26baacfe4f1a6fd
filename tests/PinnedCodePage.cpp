// Linked into every test program whose code reads the program's code page: the suites expect
// 1252, whatever locale the machine runs them in (often C.UTF-8, which would give 65001). Tests
// of another page choose it with ScopedProgramCodePage.
#include "win32/text/ProgramCodePage.h"

namespace {

[[maybe_unused]] const bool pinned = (win32::text::PinProgramCodePage(1252), true);

}  // namespace
