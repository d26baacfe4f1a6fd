// The window layer's own records: classes, windows and their scroll bars. Internal to the layer;
// programs see only handles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win32/WinUser.h"
#include "win32/user/Region.h"

namespace win32::gdi {
struct Surface;
}

namespace win32::user {

struct WindowClass {
  std::string name;
  WNDCLASSEXA info{};  // lpszClassName and lpszMenuName point nowhere: use `name`
  ATOM atom = 0;
  int windowCount = 0;
};

// What is left to do for a window's background: nothing, WM_ERASEBKGND to send, or the window
// declined to erase (returned 0), which BeginPaint reports as fErase.
enum class ErasePending : std::uint8_t { None, Send, Declined };

struct ScrollBarState {
  int min = 0;
  int max = 100;  // the documented default range of a window's scroll bar
  UINT page = 0;
  int pos = 0;
  int trackPos = 0;
  bool disabled = false;  // SIF_DISABLENOSCROLL made it inert
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;       // set for child windows only
  HWND owner = nullptr;        // top-level windows only
  std::vector<HWND> children;  // z-order, topmost first (creation order unless moved)
  LONG_PTR id = 0;
  // GetDlgItem's last answer, good while the desktop's tree version is the one stored: an owner
  // asks for the same control once for every row a list box measures.
  struct DialogItemCache {
    std::uint64_t version = 0;
    int id = 0;
    HWND child = nullptr;
  };
  mutable DialogItemCache dialogItem;
  LONG_PTR userData = 0;
  HINSTANCE instance = nullptr;
  std::vector<unsigned char> extraBytes;
  std::string text;
  // The built-in class the window's behaviour comes from (RealGetWindowClass), empty for others.
  const char* realClass = nullptr;
  HFONT font = nullptr;
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;

  RECT rect{};    // window rectangle: parent client coordinates, screen for top-level windows
  RECT client{};  // client rectangle relative to the window's top-left corner

  // The last size and position reported through WM_SIZE / WM_MOVE.
  bool reported = false;
  SIZE reportedSize{};
  POINT reportedPos{};

  Region update;  // client coordinates
  ErasePending erase = ErasePending::None;
  bool framePending = false;
  bool internalPaint = false;
  bool ncActive = false;  // caption drawn as active

  ScrollBarState scroll[2];  // SB_HORZ, SB_VERT
  bool scrollInfoSet[2] = {false, false};

  std::shared_ptr<gdi::Surface> surface;  // top-level windows: the whole window, frame included

  bool destroying = false;
  bool destroyed = false;

  bool IsTopLevel() const { return parent == nullptr; }
  // The icon a caption and a task bar show: the window's own (WM_SETICON), else its class's.
  HICON ShownIcon() const {
    if (smallIcon || bigIcon) return smallIcon ? smallIcon : bigIcon;
    if (!cls) return nullptr;
    return cls->info.hIconSm ? cls->info.hIconSm : cls->info.hIcon;
  }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }
  RECT ClientArea() const { return {0, 0, client.right - client.left, client.bottom - client.top}; }
};

}  // namespace win32::user
