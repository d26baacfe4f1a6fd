#include "win32/user/InputQueue.h"

#include <cstdlib>

#include "win32/user/Focus.h"
#include "win32/user/MouseTracking.h"
#include "win32/user/WindowPos.h"
#include "win32/user/WindowTree.h"

namespace win32::user {

namespace {

// WM_MOUSEACTIVATE answers.
constexpr LRESULT kActivateAndEat = 2, kNoActivateAndEat = 4, kNoActivate = 3;

constexpr bool IsDown(BYTE k) {
  return (k & 0x80) != 0;
}

int ButtonKey(MouseButton b) {
  switch (b) {
    case MouseButton::Right:
      return VK_RBUTTON;
    case MouseButton::Middle:
      return VK_MBUTTON;
    default:
      return VK_LBUTTON;
  }
}

// The side-neutral key a left/right key also counts as, or 0.
int GenericKey(int vk) {
  switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
      return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
      return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
      return VK_MENU;
    default:
      return 0;
  }
}

WPARAM MouseKeyFlags(const std::array<BYTE, 256>& keys) {
  WPARAM f = 0;
  if (IsDown(keys[VK_LBUTTON])) f |= MK_LBUTTON;
  if (IsDown(keys[VK_RBUTTON])) f |= MK_RBUTTON;
  if (IsDown(keys[VK_MBUTTON])) f |= MK_MBUTTON;
  if (IsDown(keys[VK_SHIFT])) f |= MK_SHIFT;
  if (IsDown(keys[VK_CONTROL])) f |= MK_CONTROL;
  return f;
}

LPARAM PointParam(LONG x, LONG y) {
  return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

UINT ButtonMessage(MouseButton b, bool down, bool client) {
  if (!client) {
    if (b != MouseButton::Left) return 0;  // only the left button has non-client messages here
    return down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP;
  }
  switch (b) {
    case MouseButton::Right:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case MouseButton::Middle:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default:
      return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

struct MouseTarget {
  HWND hwnd = nullptr;
  LRESULT hit = HTNOWHERE;
};

// The window a mouse event at `screen` belongs to: the capture window, or the window under the
// point as WM_NCHITTEST decides (HTTRANSPARENT passes it to the parent). A disabled top-level
// window takes nothing.
MouseTarget FindMouseTarget(DesktopState& d, POINT screen) {
  if (d.windows.Find(d.capture)) return {d.capture, HTCLIENT};
  HWND h = WindowAt(d, screen);
  Window* w = d.windows.Find(h);
  if (!w || (RootOf(d, *w).style & WS_DISABLED)) return {};
  for (;;) {
    const LRESULT hit = SendMessageA(h, WM_NCHITTEST, 0, PointParam(screen.x, screen.y));
    w = d.windows.Find(h);
    if (!w) return {};
    if (hit != HTTRANSPARENT) return {h, hit};
    h = w->parent;
    if (!h) return {};
  }
}

HWND KeyboardTarget(const DesktopState& d) {
  if (d.windows.Find(d.focus)) return d.focus;
  return d.windows.Find(d.active) ? d.active : nullptr;
}

struct Cooked {
  MSG msg{};
  LRESULT hit = HTNOWHERE;
  bool captured = false;
};

// What message an event becomes now; false if it reaches no window.
bool Cook(DesktopState& d, const RawInput& e, Cooked& out) {
  std::array<BYTE, 256> after = d.keys;
  ApplyKeyChange(after, e);
  MSG& m = out.msg;
  m.time = e.time;
  m.pt = e.pt;
  switch (e.kind) {
    case RawInput::Kind::MouseMove:
    case RawInput::Kind::MouseDown:
    case RawInput::Kind::MouseUp: {
      const MouseTarget t = FindMouseTarget(d, e.pt);
      if (!t.hwnd || t.hit == HTNOWHERE || t.hit == HTERROR) return false;
      out.hit = t.hit;
      out.captured = t.hwnd == d.capture;
      const bool client = t.hit == HTCLIENT;
      m.hwnd = t.hwnd;
      m.message = e.kind == RawInput::Kind::MouseMove
                      ? (client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                      : ButtonMessage(e.button, e.kind == RawInput::Kind::MouseDown, client);
      if (!m.message) return false;
      if (client) {
        POINT p = e.pt;
        ScreenToClient(t.hwnd, &p);
        m.wParam = MouseKeyFlags(after);
        m.lParam = PointParam(p.x, p.y);
      } else {
        m.wParam = static_cast<WPARAM>(t.hit);
        m.lParam = PointParam(e.pt.x, e.pt.y);
      }
      return true;
    }
    case RawInput::Kind::Wheel:
      m.hwnd = KeyboardTarget(d);
      m.message = WM_MOUSEWHEEL;
      m.wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(after)), static_cast<WORD>(e.delta));
      m.lParam = PointParam(e.pt.x, e.pt.y);
      return m.hwnd != nullptr;
    case RawInput::Kind::KeyDown:
    case RawInput::Kind::KeyUp: {
      m.hwnd = KeyboardTarget(d);
      const bool down = e.kind == RawInput::Kind::KeyDown;
      const int generic = GenericKey(e.vk);
      const int vk = generic ? generic : e.vk;
      const bool alt = IsDown(after[VK_MENU]) || (!down && vk == VK_MENU);
      const bool system = (alt && !IsDown(after[VK_CONTROL])) || vk == VK_F10;
      m.message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
      m.wParam = static_cast<WPARAM>(vk);
      LPARAM lp = 1;  // repeat count
      if (alt) lp |= LPARAM{1} << 29;
      if (IsDown(d.keys[static_cast<std::size_t>(e.vk)])) lp |= LPARAM{1} << 30;
      if (!down) lp |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
      m.lParam = lp;
      m.pt = d.cursor;
      return m.hwnd != nullptr;
    }
    case RawInput::Kind::Char:
      m.hwnd = KeyboardTarget(d);
      m.message = WM_CHAR;
      m.wParam = e.ch;
      m.lParam = 1;
      m.pt = d.cursor;
      return m.hwnd != nullptr;
    case RawInput::Kind::Close:
      m.hwnd = d.windows.Find(e.hwnd) ? e.hwnd : nullptr;
      m.message = WM_CLOSE;
      m.pt = d.cursor;
      return m.hwnd != nullptr;
    case RawInput::Kind::MouseOutside:
      return false;  // only mouse tracking hears of it
  }
  return false;
}

// A press within the double-click time and rectangle of the previous press of the same button
// on the same window becomes a double click, for windows whose class asks for them (non-client
// presses always qualify). A double click starts the count again.
void DetectDoubleClick(DesktopState& d, MSG& m, bool client) {
  const bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN ||
                     m.message == WM_MBUTTONDOWN || m.message == WM_NCLBUTTONDOWN;
  if (!press) return;
  const Window* w = d.windows.Find(m.hwnd);
  const bool wants = !client || (w && (w->cls->info.style & CS_DBLCLKS));
  const ClickRecord& last = d.lastClick;
  const bool near = std::abs(m.pt.x - last.pt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                    std::abs(m.pt.y - last.pt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  if (wants && last.valid && last.hwnd == m.hwnd && last.message == m.message && near &&
      m.time - last.time <= GetDoubleClickTime()) {
    m.message += 2;  // ...BUTTONDOWN → ...BUTTONDBLCLK
    d.lastClick = ClickRecord{};
    return;
  }
  d.lastClick = ClickRecord{true, m.hwnd, m.message, m.time, m.pt};
}

// Side effects of taking a mouse message: the cursor shape, activation by click and double
// clicks. False if the click is eaten (WM_MOUSEACTIVATE said so) or its window went away.
bool TakeMouseMessage(DesktopState& d, Cooked& c) {
  MSG& m = c.msg;
  const bool press = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN ||
                     m.message == WM_MBUTTONDOWN || m.message == WM_NCLBUTTONDOWN;
  if (!c.captured && (press || m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE)) {
    SendMessageA(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd),
                 MAKELPARAM(static_cast<WORD>(c.hit), static_cast<WORD>(m.message)));
    if (!d.windows.Find(m.hwnd)) return false;
  }
  if (press && !c.captured) {
    Window* w = d.windows.Find(m.hwnd);
    if (!w) return false;
    const HWND top = RootOf(d, *w).handle;
    if (top != d.active) {
      const LRESULT answer =
          SendMessageA(m.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                       MAKELPARAM(static_cast<WORD>(c.hit), static_cast<WORD>(m.message)));
      if (answer != kNoActivate && answer != kNoActivateAndEat && d.windows.Find(top))
        ActivateTopLevel(d, top, WA_CLICKACTIVE);
      if (answer == kActivateAndEat || answer == kNoActivateAndEat) return false;
      if (!d.windows.Find(m.hwnd)) return false;
    }
  }
  DetectDoubleClick(d, m, c.hit == HTCLIENT);
  return true;
}

}  // namespace

bool PassesFilter(const MSG& m, HWND filter, UINT first, UINT last) {
  if (filter == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd) return false;
  } else if (filter && m.hwnd != filter) {
    return false;
  }
  return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

void ApplyKeyChange(std::array<BYTE, 256>& keys, const RawInput& e) {
  auto press = [&keys](int vk) {
    BYTE& k = keys[static_cast<std::size_t>(vk)];
    if (!IsDown(k)) k ^= 0x01;  // the toggle flips on each press (Caps Lock and friends)
    k |= 0x80;
  };
  auto release = [&keys](int vk) { keys[static_cast<std::size_t>(vk)] &= 0x7F; };
  const int vk = e.vk & 0xFF;
  switch (e.kind) {
    case RawInput::Kind::KeyDown:
      press(vk);
      if (const int g = GenericKey(vk)) press(g);
      break;
    case RawInput::Kind::KeyUp: {
      release(vk);
      // The side-neutral key stays down while the other side's key is.
      if (const int g = GenericKey(vk)) {
        const int left = g == VK_SHIFT ? VK_LSHIFT : g == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        if (!IsDown(keys[static_cast<std::size_t>(left)]) &&
            !IsDown(keys[static_cast<std::size_t>(left + 1)]))
          release(g);
      }
      break;
    }
    case RawInput::Kind::MouseDown:
      press(ButtonKey(e.button));
      break;
    case RawInput::Kind::MouseUp:
      release(ButtonKey(e.button));
      break;
    default:
      break;
  }
}

bool ReadInput(DesktopState& d, HWND filter, UINT first, UINT last, bool remove, MSG& out) {
  for (std::size_t i = 0; i < d.input.size();) {
    Cooked c;
    const RawInput e = d.input[i];
    const bool reaches = Cook(d, e, c);
    if (reaches && !PassesFilter(c.msg, filter, first, last)) {
      ++i;
      continue;
    }
    if (!remove) {
      if (!reaches) {
        ++i;
        continue;
      }
      out = c.msg;
      return true;
    }
    // Taken out of the queue before anything is sent, so a procedure that reads messages
    // while we ask it about this one never sees it again.
    d.input.erase(d.input.begin() + static_cast<std::ptrdiff_t>(i));
    ApplyKeyChange(d.keys, e);
    const bool mouse = e.kind == RawInput::Kind::MouseMove || e.kind == RawInput::Kind::MouseDown ||
                       e.kind == RawInput::Kind::MouseUp;
    if (mouse || e.kind == RawInput::Kind::MouseOutside)
      MouseMovedForTracking(d, e.pt, e.kind == RawInput::Kind::MouseOutside);
    if (!reaches) continue;
    if (mouse && !TakeMouseMessage(d, c)) continue;
    if (e.kind == RawInput::Kind::KeyDown)
      d.keyText = PendingKeyText{true, c.msg.hwnd, c.msg.wParam, c.msg.lParam, e.text};
    out = c.msg;
    return true;
  }
  return false;
}

}  // namespace win32::user
