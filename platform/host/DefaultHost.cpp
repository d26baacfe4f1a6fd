#include "host/DefaultHost.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/headless/HeadlessHost.h"
#include "host/sdl/SdlHost.h"

namespace win32 {

namespace {

bool IsSet(const char* value) {
  return value && *value;
}

}  // namespace

HostKind ChooseHostKind(const char* zestHeadless, const char* display, const char* waylandDisplay) {
  if (zestHeadless && std::string_view(zestHeadless) == "1") return HostKind::Headless;
  return IsSet(display) || IsSet(waylandDisplay) ? HostKind::Display : HostKind::Headless;
}

std::unique_ptr<Host> MakeDefaultHost() {
  const HostKind kind = ChooseHostKind(std::getenv("ZEST_HEADLESS"), std::getenv("DISPLAY"),
                                       std::getenv("WAYLAND_DISPLAY"));
  if (kind == HostKind::Display) {
    std::string error;
    if (auto host = sdl::SdlHost::Create(&error)) return host;
    std::fprintf(stderr, "zest: cannot open the display (%s); running without windows\n",
                 error.c_str());
  }
  return std::make_unique<headless::HeadlessHost>();
}

}  // namespace win32
