#include <gtest/gtest.h>

#include "host/DefaultHost.h"

namespace win32 {
namespace {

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

}  // namespace
}  // namespace win32
