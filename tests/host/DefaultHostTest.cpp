/*
 * Checks how the host kind and the screen density are chosen. Both functions receive the settings
 * as arguments, so the tables cover every combination they need without touching the process
 * environment. A null pointer stands for a variable that is not set.
 */
#include <gtest/gtest.h>

#include "host/DefaultHost.h"

namespace win32 {
namespace {

// The three strings keep null and "" apart, since both have to count as unset.
struct Case {
  const char* name;
  const char* zestHeadless;
  const char* display;
  const char* wayland;
  HostKind kind;
};

// clang-format off
const Case kCases[] = {
    {"X display", nullptr, ":0", nullptr, HostKind::Display},
    {"Wayland only", nullptr, nullptr, "wayland-0", HostKind::Display},
    {"no display", nullptr, nullptr, nullptr, HostKind::Headless},
    {"empty variables are unset", nullptr, "", "", HostKind::Headless},
    {"asked for headless", "1", ":0", "wayland-0", HostKind::Headless},
    {"ZEST_HEADLESS=0 asks nothing", "0", ":0", nullptr, HostKind::Display},
    {"ZEST_HEADLESS empty asks nothing", "", ":0", nullptr, HostKind::Display},
};
// clang-format on

TEST(DefaultHostTest, ChoosesByEnvironment) {
  for (const Case& c : kCases)
    EXPECT_EQ(ChooseHostKind(c.zestHeadless, c.display, c.wayland), c.kind) << c.name;
}

// The sources are tried in the order of the parameters, and one that is empty or unusable passes
// the choice on: "big" and "x" are skipped, so a GDK_SCALE of 2 gives 2 * 96 = 192.
TEST(DefaultHostTest, ScreenDensityComesFromTheOverrideThenTheDesktop) {
  struct DensityCase {
    const char* name;
    const char* zestDpi;
    const char* xftDpi;
    const char* gdkScale;
    // Consulted last: 1.5 gives 1.5 * 96 = 144, and 50 is rejected, leaving 96. A GDK_SCALE of "1"
    // already counts as an answer, so a ratio of 2 beside it still gives 96.
    double pixelRatio;
    int density;
  };
  // clang-format off
  const DensityCase cases[] = {
      {"nothing said", nullptr, nullptr, nullptr, 1, 96},
      {"desktop at 150 %", nullptr, "144", nullptr, 1, 144},
      {"fractional resource", nullptr, "143.6", nullptr, 1, 144},
      {"GDK_SCALE without a resource", nullptr, nullptr, "2", 1, 192},
      {"the resource before GDK_SCALE", nullptr, "120", "2", 1, 120},
      {"ZEST_DPI before both", "192", "144", "3", 1, 192},
      {"empty ZEST_DPI is unset", "", "144", nullptr, 1, 144},
      {"words are no density", "big", "x", "2", 1, 192},
      {"absurd densities are ignored", "100000", "-96", nullptr, 1, 96},
      {"GDK_SCALE is a whole factor", nullptr, nullptr, "1.5", 1, 96},
      {"GDK_SCALE of 0", nullptr, nullptr, "0", 1, 96},
      {"Wayland at 200 %", nullptr, nullptr, nullptr, 2, 192},
      {"Wayland at 150 %", nullptr, nullptr, nullptr, 1.5, 144},
      {"GDK_SCALE before the pixel ratio", nullptr, nullptr, "1", 2, 96},
      {"absurd ratio is ignored", nullptr, nullptr, nullptr, 50, 96},
  };
  // clang-format on
  for (const DensityCase& c : cases)
    EXPECT_EQ(ChooseScreenDensity(c.zestDpi, c.xftDpi, c.gdkScale, c.pixelRatio), c.density)
        << c.name;
}

}  // namespace
}  // namespace win32
