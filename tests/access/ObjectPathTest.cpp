/*
 * Checks that references to accessible objects and their path strings convert both ways. One test
 * sends each kind of reference through PathOf and back through ObjectAt and also pins two exact
 * spellings; the other feeds ObjectAt malformed paths and expects no object.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "access/ObjectPath.h"

namespace {

using win32::access::ObjectAt;
using win32::access::ObjectRef;
using win32::access::PathOf;

// Makes handles from plain numbers, with no window created behind them.
HWND Handle(std::uintptr_t value) {
  return reinterpret_cast<HWND>(value);
}

TEST(ObjectPath, EveryKindComesBackFromItsPath) {
  // The values reach for the limits: a 48-bit handle would be damaged if cut to 32 bits, and
  // 0x7fffffff is the largest child number a 32-bit LONG holds.
  const ObjectRef objects[] = {
      ObjectRef::Root(),
      ObjectRef::Window(Handle(0x10002)),
      ObjectRef::Child(Handle(0x10002), 1),
      ObjectRef::Child(Handle(0xffffffffffff), 500001),
      ObjectRef::Child(Handle(0x10002), 0x7fffffff),
      ObjectRef::Label(Handle(0xabc)),
  };
  for (const ObjectRef& object : objects) {
    const std::string path = PathOf(object);
    SCOPED_TRACE(path);
    EXPECT_TRUE(path.starts_with("/org/a11y/atspi/accessible/"));
    const auto back = ObjectAt(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, object);
  }
  EXPECT_EQ(PathOf(ObjectRef::Root()), "/org/a11y/atspi/accessible/root");
  // The handle is written in hexadecimal after the "w" and the child number in decimal, so 0x1f
  // and 12 give "w1f/12".
  EXPECT_EQ(PathOf(ObjectRef::Child(Handle(0x1f), 12)), "/org/a11y/atspi/accessible/w1f/12");
}

TEST(ObjectPath, PathsNamingNothingAreRefused) {
  // The longest handle here has 17 hexadecimal digits, one more than a 64-bit pointer can hold.
  const char* paths[] = {
      "",
      "/",
      "/org/a11y/atspi/accessible",
      "/org/a11y/atspi/accessible/",
      "/org/a11y/atspi/accessible/rooted",
      "/org/a11y/atspi/null",
      "/org/a11y/atspi/cache",
      "/org/a11y/atspi/accessible/w",      // no handle
      "/org/a11y/atspi/accessible/w0",     // the null handle
      "/org/a11y/atspi/accessible/wxyz",   // not hexadecimal
      "/org/a11y/atspi/accessible/w12/0",  // children count from 1
      "/org/a11y/atspi/accessible/w12/-3",
      "/org/a11y/atspi/accessible/w12/2x",
      "/org/a11y/atspi/accessible/w12/99999999999",  // beyond a LONG
      "/org/a11y/atspi/accessible/w12/1/2",          // no grandchildren
      "/org/a11y/atspi/accessible/w12/",
      "/org/a11y/atspi/accessible/w123456789abcdef01",  // beyond a pointer
      "/org/a11y/atspi/accessibleX/root",
  };
  for (const char* path : paths) EXPECT_FALSE(ObjectAt(path).has_value()) << path;
}

}  // namespace
