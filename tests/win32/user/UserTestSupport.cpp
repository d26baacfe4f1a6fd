/*
 * Runs the fixture behind the window tests: it registers two window classes on a fresh desktop,
 * records the messages their windows receive and lets a test answer them. Both classes share one
 * static window procedure, which finds the running fixture through current_, logs the message,
 * offers it to the hook and falls back to DefWindowProcA. Tests then query that log by window and
 * message, or as a list of names. One fixture is current at a time, from its constructor to its
 * destructor.
 */
#include "UserTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "win32/user/Input.h"

namespace usertest {

UserTest* UserTest::current_ = nullptr;

std::string MessageName(UINT msg) {
  static const std::map<UINT, const char*> names = {{WM_CREATE, "WM_CREATE"},
                                                    {WM_DESTROY, "WM_DESTROY"},
                                                    {WM_MOVE, "WM_MOVE"},
                                                    {WM_SIZE, "WM_SIZE"},
                                                    {WM_ACTIVATE, "WM_ACTIVATE"},
                                                    {WM_SETFOCUS, "WM_SETFOCUS"},
                                                    {WM_KILLFOCUS, "WM_KILLFOCUS"},
                                                    {WM_ENABLE, "WM_ENABLE"},
                                                    {WM_SETTEXT, "WM_SETTEXT"},
                                                    {WM_GETTEXT, "WM_GETTEXT"},
                                                    {WM_PAINT, "WM_PAINT"},
                                                    {WM_CLOSE, "WM_CLOSE"},
                                                    {WM_ERASEBKGND, "WM_ERASEBKGND"},
                                                    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
                                                    {WM_CANCELMODE, "WM_CANCELMODE"},
                                                    {WM_SETCURSOR, "WM_SETCURSOR"},
                                                    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
                                                    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
                                                    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
                                                    {WM_NCCREATE, "WM_NCCREATE"},
                                                    {WM_NCDESTROY, "WM_NCDESTROY"},
                                                    {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
                                                    {WM_NCHITTEST, "WM_NCHITTEST"},
                                                    {WM_NCPAINT, "WM_NCPAINT"},
                                                    {WM_NCACTIVATE, "WM_NCACTIVATE"},
                                                    {WM_GETDLGCODE, "WM_GETDLGCODE"},
                                                    {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
                                                    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
                                                    {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
                                                    {WM_KEYDOWN, "WM_KEYDOWN"},
                                                    {WM_KEYUP, "WM_KEYUP"},
                                                    {WM_CHAR, "WM_CHAR"},
                                                    {WM_SYSCHAR, "WM_SYSCHAR"},
                                                    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
                                                    {WM_SYSKEYUP, "WM_SYSKEYUP"},
                                                    {WM_COMMAND, "WM_COMMAND"},
                                                    {WM_HSCROLL, "WM_HSCROLL"},
                                                    {WM_VSCROLL, "WM_VSCROLL"},
                                                    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
                                                    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
                                                    {WM_LBUTTONUP, "WM_LBUTTONUP"},
                                                    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
                                                    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
                                                    {WM_RBUTTONUP, "WM_RBUTTONUP"},
                                                    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
                                                    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
                                                    {WM_USER, "WM_USER"}};
  const auto it = names.find(msg);
  if (it != names.end()) return it->second;
  char buffer[16];
  // WM_TIMER, for one, is not in the table and comes out as 0x0113. The largest UINT needs 0x,
  // eight digits and the terminator, 11 characters, so the buffer cannot overflow.
  std::snprintf(buffer, sizeof buffer, "0x%04X", msg);
  return buffer;
}

LRESULT UserTest::RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  UserTest* t = current_;
  if (t) {
    // Logged before the hook runs, so a message is on record even if the hook throws or destroys
    // the window, and messages sent from inside the hook follow it in order.
    t->log_.push_back({hwnd, msg, wParam, lParam});
    if (t->hook) {
      // A returned 0 is an answer too: the test is whether the optional holds a value, not what
      // the value is.
      if (std::optional<LRESULT> r = t->hook(hwnd, msg, wParam, lParam)) return *r;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

UserTest::UserTest() {
  current_ = this;
  // Members are built before this body runs, so desk_ is already the current desktop and receives
  // both classes.
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &UserTest::RecordingProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.cbWndExtra = 16;
  wc.lpszClassName = "Recorder";
  RegisterClassExA(&wc);
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = "Clicks";
  RegisterClassExA(&wc);
}

UserTest::~UserTest() {
  // desk_ is destroyed after this body and may still send messages to windows left alive. By then
  // log_, declared after it, is already gone, and the hook may refer to locals of the finished
  // test, so the procedure must find no fixture and go straight to DefWindowProcA.
  hook = nullptr;
  current_ = nullptr;
}

HWND UserTest::Create(HWND parent, DWORD style, RECT r, DWORD exStyle, int id, const char* cls,
                      const char* text) {
  // r holds corners, not a size: {10, 10, 110, 110} gives a 100 by 100 window at (10, 10). For a
  // child window the menu argument carries the control id.
  return CreateWindowExA(exStyle, cls, text, style, r.left, r.top, r.right - r.left,
                         r.bottom - r.top, parent,
                         reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

std::vector<UINT> UserTest::Noise() {
  return {WM_NCHITTEST, WM_SETCURSOR,   WM_GETTEXT,   WM_MOUSEACTIVATE,
          WM_MOUSEMOVE, WM_NCMOUSEMOVE, WM_GETDLGCODE};
}

std::vector<std::string> UserTest::Names(HWND hwnd, const std::vector<UINT>& ignore) const {
  std::vector<std::string> out;
  for (const Received& r : log_) {
    if (hwnd && r.hwnd != hwnd) continue;
    if (std::find(ignore.begin(), ignore.end(), r.msg) != ignore.end()) continue;
    out.push_back(MessageName(r.msg));
  }
  return out;
}

// Copies the raw parameters only. A structure that lParam pointed to may be gone by now, so its
// fields have to be read in a hook while the message is being handled.
std::vector<Received> UserTest::Of(HWND hwnd, UINT msg) const {
  std::vector<Received> out;
  for (const Received& r : log_)
    if (r.hwnd == hwnd && r.msg == msg) out.push_back(r);
  return out;
}

void UserTest::RunUntilIdle() {
  EXPECT_EQ(win32::user::RunUntilIdle(), win32::user::RunResult::Idle);
}

}  // namespace usertest
