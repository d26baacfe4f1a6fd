// The SDL host on SDL's offscreen driver: real SDL windows and window buffers, no display. Events
// are pushed into SDL's queue as a display would deliver them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/sdl/SdlHost.h"
#include "win32/Win32.h"
#include "win32/text/ProgramCodePage.h"
#include "win32/user/Desktop.h"
#include "win32/user/Input.h"

namespace win32::sdl {
namespace {

constexpr COLORREF kBackground = RGB(10, 200, 30), kMarker = RGB(0, 0, 255);
constexpr RECT kMarkerRect{5, 7, 8, 10};  // client coordinates

struct Recorded {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* log = reinterpret_cast<std::vector<Recorded>*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_CLOSE:
      if (log) log->push_back({hwnd, msg, wParam, lParam});
      if (msg == WM_CLOSE) return 0;  // kept open: the test looks at the request only
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      HBRUSH marker = CreateSolidBrush(kMarker);
      FillRect(dc, &kMarkerRect, marker);
      DeleteObject(marker);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The environment variable outranks the host's own choice of driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string error;
    auto host = SdlHost::Create(&error);
    if (!host) GTEST_SKIP() << "SDL's offscreen driver is not available: " << error;
    host_ = host.get();
    desktop_ = std::make_unique<user::Desktop>(std::move(host));
    background_ = CreateSolidBrush(kBackground);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = background_;
    wc.lpszClassName = "SdlHostTestWindow";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }

  void TearDown() override {
    desktop_.reset();
    if (background_) DeleteObject(background_);
  }

  HWND Make(DWORD style, const RECT& r, const char* title = "main", HWND owner = nullptr) {
    HWND hwnd =
        CreateWindowExA(0, "SdlHostTestWindow", title, style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, owner, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&log_));
    return hwnd;
  }

  HWND MakeMain() {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW, RECT{100, 50, 300, 200});
    ShowWindow(hwnd, SW_SHOW);
    Settle();
    return hwnd;
  }

  // Runs the window layer until idle, then lets the host copy what was presented.
  void Settle() {
    user::RunUntilIdle();
    host_->WaitForEvents(0);
  }

  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

  SDL_Event WindowEvent(HWND hwnd, Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(host_->WindowOf(hwnd));
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
  }

  SDL_Event Button(HWND hwnd, Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(host_->WindowOf(hwnd));
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
  }

  SDL_Event Key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
  }

  // The SDL window's buffer as 0x00BBGGRR colours, row by row.
  std::vector<COLORREF> WindowPixels(HWND hwnd, int* width, int* height) {
    SDL_Surface* s = SDL_GetWindowSurface(host_->WindowOf(hwnd));
    if (!s) return {};
    std::vector<std::uint32_t> xrgb(static_cast<std::size_t>(s->w) * s->h);
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_XRGB8888,
                      xrgb.data(), s->w * 4);
    *width = s->w;
    *height = s->h;
    std::vector<COLORREF> out;
    for (std::uint32_t p : xrgb) out.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return out;
  }

  std::vector<Recorded> Take(UINT msg) {
    std::vector<Recorded> out;
    for (const Recorded& r : log_)
      if (r.msg == msg) out.push_back(r);
    return out;
  }

  SdlHost* host_ = nullptr;
  std::unique_ptr<user::Desktop> desktop_;
  HBRUSH background_ = nullptr;
  std::vector<Recorded> log_;
};

// The SDL window covers exactly the client area, where it is on the screen, and shows the client
// pixels only: nothing of the frame the window layer painted around them.
TEST_F(SdlHostTest, CaptionedWindowShowsItsClientArea) {
  HWND hwnd = MakeMain();
  SDL_Window* window = host_->WindowOf(hwnd);
  ASSERT_NE(window, nullptr);
  RECT client;
  GetClientRect(hwnd, &client);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(x, origin.x);
  EXPECT_EQ(y, origin.y);
  EXPECT_EQ(w, client.right);
  EXPECT_EQ(h, client.bottom);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "main");
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);

  int width = 0, height = 0;
  const std::vector<COLORREF> pixels = WindowPixels(hwnd, &width, &height);
  ASSERT_EQ(width, client.right);
  ASSERT_EQ(height, client.bottom);
  HDC dc = GetDC(hwnd);
  int mismatches = 0;
  for (int py = 0; py < height; ++py)
    for (int px = 0; px < width; ++px)
      mismatches += pixels[py * width + px] != GetPixel(dc, px, py);
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(pixels[0], kBackground);
  EXPECT_EQ(pixels[kMarkerRect.top * width + kMarkerRect.left], kMarker);
  EXPECT_EQ(pixels[kMarkerRect.top * width + kMarkerRect.left - 1], kBackground);
}

// Later paints reach the window buffer, and only at their own place.
TEST_F(SdlHostTest, RepaintedPixelsArePresented) {
  HWND hwnd = MakeMain();
  HDC dc = GetDC(hwnd);
  const RECT stripe{20, 30, 60, 32};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &stripe, red);
  DeleteObject(red);
  ReleaseDC(hwnd, dc);
  Settle();
  int width = 0, height = 0;
  const std::vector<COLORREF> pixels = WindowPixels(hwnd, &width, &height);
  ASSERT_GT(width, 60);
  EXPECT_EQ(pixels[30 * width + 20], RGB(255, 0, 0));
  EXPECT_EQ(pixels[31 * width + 59], RGB(255, 0, 0));
  EXPECT_EQ(pixels[32 * width + 20], kBackground);
  EXPECT_EQ(pixels[kMarkerRect.top * width + kMarkerRect.left], kMarker);
}

TEST_F(SdlHostTest, TitleVisibilityAndSizeFollowTheWindow) {
  HWND hwnd = MakeMain();
  SDL_Window* window = host_->WindowOf(hwnd);
  SetWindowTextA(hwnd, "renamed");
  EXPECT_STREQ(SDL_GetWindowTitle(window), "renamed");
  SetWindowPos(hwnd, nullptr, 0, 0, 260, 180, SWP_NOMOVE | SWP_NOZORDER);
  Settle();
  RECT client;
  GetClientRect(hwnd, &client);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(w, client.right);
  EXPECT_EQ(h, client.bottom);
  ShowWindow(hwnd, SW_HIDE);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
  DestroyWindow(hwnd);
  EXPECT_EQ(host_->WindowOf(hwnd), nullptr);
}

// A popup is borderless and shows its whole surface at its own screen position.
TEST_F(SdlHostTest, PopupIsBorderlessAndWhole) {
  HWND main = MakeMain();
  HWND popup = Make(WS_POPUP | WS_BORDER, RECT{150, 120, 230, 170}, "", main);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  Settle();
  SDL_Window* window = host_->WindowOf(popup);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_POPUP_MENU);
  EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS);
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, 120);
  EXPECT_EQ(w, 80);
  EXPECT_EQ(h, 50);
  int width = 0, height = 0;
  const std::vector<COLORREF> pixels = WindowPixels(popup, &width, &height);
  ASSERT_EQ(width, 80);
  // The 1-pixel border, then the client area with its marker one pixel further in.
  EXPECT_NE(pixels[0], kBackground);
  EXPECT_EQ(pixels[(kMarkerRect.top + 1) * width + kMarkerRect.left + 1], kMarker);
}

TEST_F(SdlHostTest, MouseButtonsArriveAtClientPoints) {
  HWND hwnd = MakeMain();
  Push(Button(hwnd, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 12, 9));
  Push(Button(hwnd, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 14, 9));
  Push(Button(hwnd, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4));
  Push(Button(hwnd, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 3, 4));  // no such message: dropped
  Settle();
  const auto down = Take(WM_LBUTTONDOWN), up = Take(WM_LBUTTONUP), right = Take(WM_RBUTTONDOWN);
  ASSERT_EQ(down.size(), 1u);
  ASSERT_EQ(up.size(), 1u);
  ASSERT_EQ(right.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 12);
  EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 9);
  EXPECT_EQ(GET_X_LPARAM(up[0].lParam), 14);
  EXPECT_EQ(GET_X_LPARAM(right[0].lParam), 3);
  EXPECT_EQ(GET_Y_LPARAM(right[0].lParam), 4);
}

// Half notches add up; one notch is WHEEL_DELTA, towards the user negative.
TEST_F(SdlHostTest, WheelNotchesBecomeWheelDeltas) {
  HWND hwnd = MakeMain();
  SetFocus(hwnd);
  for (float notches : {0.5f, 0.5f, -1.0f}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = SDL_GetWindowID(host_->WindowOf(hwnd));
    e.wheel.preciseY = notches;
    e.wheel.y = static_cast<Sint32>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = 10;
    e.wheel.mouseY = 10;
    Push(e);
  }
  Settle();
  const auto wheel = Take(WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 2u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), WHEEL_DELTA);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[1].wParam), -WHEEL_DELTA);
}

// Keys go to the focus window; printable text comes from text input in code page 1252, Enter's
// character from the key itself.
TEST_F(SdlHostTest, KeysAndTextReachTheFocusWindow) {
  HWND hwnd = MakeMain();
  SetFocus(hwnd);
  Push(Key(SDL_KEYDOWN, SDLK_DOWN, SDL_SCANCODE_DOWN));
  Push(Key(SDL_KEYUP, SDLK_DOWN, SDL_SCANCODE_DOWN));
  Push(Key(SDL_KEYDOWN, SDLK_e, SDL_SCANCODE_E));
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA9", sizeof text.text.text);
  Push(text);
  Push(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
  Settle();
  const auto downs = Take(WM_KEYDOWN), ups = Take(WM_KEYUP), chars = Take(WM_CHAR);
  ASSERT_EQ(downs.size(), 3u);
  EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_DOWN));
  EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>('E'));
  EXPECT_EQ(downs[2].wParam, static_cast<WPARAM>(VK_RETURN));
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>(VK_DOWN));
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, 0xE9u);
  EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('\r'));
}

// Typed text arrives as WM_CHAR bytes in the program's code page: under 1252 a character the page
// lacks is '?'; under UTF-8 every character arrives, one message per byte, lead byte first.
TEST_F(SdlHostTest, TypedTextArrivesInTheProgramsCodePage) {
  HWND hwnd = MakeMain();
  SetFocus(hwnd);
  constexpr char kTyped[] = "\xC3\xA9\xD0\xB6\xD8\xA7\xE4\xB8\xAD";  // e-acute, zhe, alef, zhong
  auto typed = [&] {
    log_.clear();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, kTyped, sizeof text.text.text);
    Push(text);
    SDL_Event editing{};  // a composition in progress delivers nothing
    editing.type = SDL_TEXTEDITING;
    SDL_strlcpy(editing.edit.text, "\xE4\xB8", sizeof editing.edit.text);
    Push(editing);
    Settle();
    std::string bytes;
    for (const Recorded& r : Take(WM_CHAR)) bytes.push_back(static_cast<char>(r.wParam));
    return bytes;
  };
  EXPECT_EQ(typed(), "\xE9???");
  const text::ScopedProgramCodePage utf8(CP_UTF8);
  EXPECT_EQ(typed(), kTyped);
}

// The window manager's close button asks that window; a signal asks the oldest unowned one.
TEST_F(SdlHostTest, CloseRequestsBecomeWmClose) {
  HWND main = MakeMain();
  HWND second = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{400, 50, 500, 150}, "second");
  Settle();
  Push(WindowEvent(second, SDL_WINDOWEVENT_CLOSE));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Settle();
  const auto closes = Take(WM_CLOSE);
  ASSERT_EQ(closes.size(), 2u);
  EXPECT_EQ(closes[0].hwnd, second);
  EXPECT_EQ(closes[1].hwnd, main);
}

// SIGTERM and SIGINT are the host's: the process lives on and the main window is asked to close,
// also when the signal comes while the host is not waiting.
TEST_F(SdlHostTest, TermAndIntSignalsAskTheMainWindowToClose) {
  HWND main = MakeMain();
  for (const int signal : {SIGTERM, SIGINT}) {
    log_.clear();
    ASSERT_EQ(std::raise(signal), 0);
    Settle();
    const auto closes = Take(WM_CLOSE);
    ASSERT_EQ(closes.size(), 1u) << "signal " << signal;
    EXPECT_EQ(closes[0].hwnd, main);
  }
}

TEST_F(SdlHostTest, SignalWithoutWindowsPostsQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_EQ(user::RunUntilIdle(), user::RunResult::Quit);
}

TEST_F(SdlHostTest, FocusChangesActivateAndDeactivate) {
  HWND main = MakeMain();
  HWND popup = Make(WS_POPUP | WS_BORDER, RECT{150, 120, 230, 170}, "", main);
  ShowWindow(popup, SW_SHOWNOACTIVATE);
  Settle();
  ASSERT_EQ(GetActiveWindow(), main);
  // The keyboard passing to our own popup for a moment is no deactivation.
  Push(WindowEvent(main, SDL_WINDOWEVENT_FOCUS_LOST));
  Push(WindowEvent(popup, SDL_WINDOWEVENT_FOCUS_GAINED));
  Settle();
  EXPECT_EQ(GetActiveWindow(), main);
  Push(WindowEvent(popup, SDL_WINDOWEVENT_FOCUS_LOST));
  Settle();
  EXPECT_EQ(GetActiveWindow(), nullptr);
  Push(WindowEvent(main, SDL_WINDOWEVENT_FOCUS_GAINED));
  Settle();
  EXPECT_EQ(GetActiveWindow(), main);
}

// Where a window manager puts or sizes a window, the window layer's rectangle follows.
TEST_F(SdlHostTest, WindowManagerMovesAndSizesAreFollowed) {
  HWND hwnd = MakeMain();
  Push(WindowEvent(hwnd, SDL_WINDOWEVENT_MOVED, 300, 220));
  Settle();
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  EXPECT_EQ(origin.x, 300);
  EXPECT_EQ(origin.y, 220);
  Push(WindowEvent(hwnd, SDL_WINDOWEVENT_SIZE_CHANGED, 150, 90));
  Settle();
  RECT client;
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 150);
  EXPECT_EQ(client.bottom, 90);
  origin = POINT{0, 0};
  ClientToScreen(hwnd, &origin);
  EXPECT_EQ(origin.x, 300);
}

}  // namespace
}  // namespace win32::sdl
