#include "host/DefaultHost.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "host/headless/HeadlessHost.h"
#include "host/sdl/SdlHost.h"
#include "host/sdl/XResources.h"

namespace win32 {

namespace {

bool IsSet(const char* value) {
  return value && *value;
}

constexpr double kMinDensity = 24;
constexpr double kMaxDensity = 960;
constexpr int kMaxScale = 10;

// The whole text as a number, or NaN: "192", "144.0" and " 120 " are numbers, "2x" is not.
double NumberIn(const char* text) {
  if (!IsSet(text)) return std::nan("");
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n')) ++end;
  return end && *end == '\0' && end != text ? value : std::nan("");
}

bool IsDensity(double value) {
  return value >= kMinDensity && value <= kMaxDensity;
}

// A server that is up may still refuse a connection for a moment: one busy enough not to accept
// in time, or one still starting. A few tries with growing pauses (about 3 s in all) ride that
// out; a display that is gone fails the same way every time.
std::unique_ptr<sdl::SdlHost> OpenDisplayHost(std::string& error) {
  constexpr int kAttempts = 5;
  for (int attempt = 0;; ++attempt) {
    if (auto host = sdl::SdlHost::Create(&error)) return host;
    if (attempt + 1 == kAttempts) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(200 << attempt));
  }
}

}  // namespace

int ChooseScreenDensity(const char* zestDpi, const char* xftDpi, const char* gdkScale,
                        double pixelRatio) {
  for (const char* density : {zestDpi, xftDpi}) {
    const double value = NumberIn(density);
    if (IsDensity(value)) return static_cast<int>(std::lround(value));
  }
  // GDK_SCALE is a whole factor.
  const double scale = NumberIn(gdkScale);
  if (scale >= 1 && scale <= kMaxScale && scale == std::floor(scale))
    return static_cast<int>(scale) * 96;
  const double density = pixelRatio * 96;
  if (IsDensity(density)) return static_cast<int>(std::lround(density));
  return 96;
}

int HeadlessScreenDensity() {
  return ChooseScreenDensity(std::getenv("ZEST_DPI"), nullptr, std::getenv("GDK_SCALE"));
}

SIZE HeadlessScreenSize(int pixelsPerInch) {
  return {1024 * pixelsPerInch / 96, 768 * pixelsPerInch / 96};
}

HostKind ChooseHostKind(const char* zestHeadless, const char* display, const char* waylandDisplay) {
  if (zestHeadless && std::string_view(zestHeadless) == "1") return HostKind::Headless;
  return IsSet(display) || IsSet(waylandDisplay) ? HostKind::Display : HostKind::Headless;
}

std::unique_ptr<Host> MakeDefaultHost() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const HostKind kind = ChooseHostKind(std::getenv("ZEST_HEADLESS"), display, wayland);
  if (kind == HostKind::Display) {
    std::string error;
    if (auto host = OpenDisplayHost(error)) {
      host->SetPixelsPerInch(ChooseScreenDensity(std::getenv("ZEST_DPI"),
                                                 sdl::XftDpiResource().c_str(),
                                                 std::getenv("GDK_SCALE"), host->PixelRatio()));
      return host;
    }
    // A person who started the program on a display would otherwise see nothing at all and no
    // error: say so and stop, as toolkits do. Headless is there for who asks for it.
    std::fprintf(stderr,
                 "zest: cannot open the display \"%s\" (%s); set ZEST_HEADLESS=1 to run without "
                 "windows\n",
                 IsSet(display) ? display : wayland, error.c_str());
    std::exit(1);
  }
  const int density = HeadlessScreenDensity();
  return std::make_unique<headless::HeadlessHost>(HeadlessScreenSize(density), density);
}

}  // namespace win32
