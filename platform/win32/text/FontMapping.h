// The project's own fontconfig rules: Windows family names mapped to the free faces the setup
// installs. Built into the library so that nothing is read from the source tree at run time.
#pragma once

#include <string_view>

namespace win32::text {

// The configuration document (fontconfig XML).
std::string_view FontMappingConfig();

// The face every family falls back to when neither it nor its mapping is installed.
constexpr std::string_view kFallbackFamily = "DejaVu Sans";

}  // namespace win32::text
