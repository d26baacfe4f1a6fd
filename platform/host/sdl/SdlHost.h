// The host that shows top-level windows on a real display through SDL2: one SDL window per
// top-level window, dirty rectangles copied to it, and SDL's events turned into input.
#pragma once

#include <memory>
#include <string>

#include "win32/user/Host.h"

struct SDL_Window;

namespace win32::sdl {

// The SDL video driver the host asks for: SDL_VIDEODRIVER when set, else x11 where DISPLAY is
// set (the default where both displays are named), else wayland where WAYLAND_DISPLAY is; null
// leaves the choice to SDL. Arguments are the variables' values, null when absent.
const char* VideoDriverToTry(const char* sdlVideoDriver, const char* display,
                             const char* waylandDisplay);

class SdlHost final : public Host {
 public:
  // Opens the display with VideoDriverToTry's driver. Null, with SDL's reason in `error`, when
  // that fails or another SDL host is alive: SDL's event queue belongs to the whole process, so
  // there is one SDL host at a time.
  static std::unique_ptr<SdlHost> Create(std::string* error = nullptr);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // A captioned window shows only its client area (the window manager draws the frame) at the
  // client area's screen position; other windows show the whole surface. Popups are borderless
  // override-redirect windows at their absolute position on X; on Wayland they are drawn into
  // their owner's window at their place relative to it. Sizes and positions go to SDL in its
  // units (PixelRatio).
  void TopLevelChanged(const TopLevelView& view) override;
  void TopLevelDestroyed(HWND hwnd) override;
  // Collects the rectangle; the pixels are copied once per turn of the loop, by WaitForEvents.
  void Present(HWND hwnd, const RECT& dirty) override;
  // Copies what was presented, waits for SDL events and delivers them all: mouse and keys
  // through the Input functions, typed text as WM_CHAR bytes in the program's code page (GetACP),
  // the window manager's close button as WM_CLOSE, focus changes as activation, a moved window as
  // SetWindowPos. SIGTERM and SIGINT (and SDL_QUIT) close the oldest unowned window, or post
  // WM_QUIT when there is none. Always true: a display can always send more.
  bool WaitForEvents(int timeoutMs) override;
  DWORD Now() override;
  SIZE ScreenSize() override;
  // 96 until told otherwise: the program's choice of density (host/DefaultHost.h) is made
  // above the host, from PixelRatio among others.
  int PixelsPerInch() override { return pixelsPerInch_; }
  void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
  // The display's clipboard through SDL (SdlClipboard.cpp).
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& utf8) override;

  // Pixels per SDL unit on this display: 1 on X11, the desktop's scale on Wayland (2 at 200 %).
  // Windows are drawn at their size in pixels, shown one to one.
  double PixelRatio() const;

  // Copies every collected rectangle to its window now.
  void Flush();
  // The SDL window showing `hwnd`, null if none (for tests).
  SDL_Window* WindowOf(HWND hwnd) const;

 private:
  struct State;
  explicit SdlHost(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
  int pixelsPerInch_ = 96;
};

}  // namespace win32::sdl
