// The program's manifest (resource RT_MANIFEST 1) and the settings the window layer reads from it.
#pragma once

#include <string_view>

namespace win32::res {

// The manifest's text; empty when the program has none.
std::string_view ProgramManifest();

// The text of the manifest's activeCodePage element ("UTF-8", "Legacy", a locale name...),
// trimmed; empty when there is no such element. The element may carry a namespace prefix.
std::string_view ManifestActiveCodePage(std::string_view manifest);

}  // namespace win32::res
