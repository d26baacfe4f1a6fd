// The SDL host's own handling of X errors, on a real X server: a failed request is reported once,
// with what failed, and the program goes on (Xlib's default handler would end it). Needs a
// display: tests/host/x11_test.sh runs it under Xvfb.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "host/sdl/X11Link.h"

namespace win32::sdl::x11 {
namespace {

// A request that fails on the server: an event sent to a window that does not exist.
void SendToNoWindow(Display* display) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.format = 8;
  XSendEvent(display, 0x7fffff, False, NoEventMask, &event);
  XSync(display, False);  // the error comes back now, to the handler
}

TEST(X11ErrorsTest, AFailedRequestIsReportedOnceAndTheProgramGoesOn) {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) GTEST_SKIP() << "no X display";
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr) << "cannot open the display " << name;
  InstallErrorHandler();
  const int before = ErrorsSeen();
  ASSERT_EQ(before, 0) << "an X error before the test";
  testing::internal::CaptureStderr();
  SendToNoWindow(display);
  SendToNoWindow(display);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ErrorsSeen(), 2);
  EXPECT_NE(said.find("BadWindow"), std::string::npos) << said;
  EXPECT_NE(said.find("X_SendEvent"), std::string::npos) << said;
  EXPECT_NE(said.find("0x7fffff"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line for both errors: " << said;
  XCloseDisplay(display);
}

}  // namespace
}  // namespace win32::sdl::x11
