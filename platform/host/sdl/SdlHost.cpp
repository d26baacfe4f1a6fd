#include "host/sdl/SdlHost.h"

#include <SDL.h>

#include <poll.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "host/sdl/CodePageText.h"
#include "host/sdl/IconPixels.h"
#include "host/sdl/KeyMap.h"
#include "host/sdl/QuitSignals.h"
#include "host/sdl/X11Link.h"
#include "win32/gdi/GdiObjects.h"
#include "win32/text/CodePages.h"
#include "win32/user/Input.h"
#include "win32/user/Region.h"

namespace win32::sdl {

using user::BoundingRect;
using user::IntersectRects;
using user::IsEmptyRect;
using user::OffsetRectBy;

namespace {

// SDL's event queue and signal handling are the process's: one host may own them at a time.
bool& HostAlive() {
  static bool alive = false;
  return alive;
}

bool HasEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// Hints only fill in what the user left unset: SDL lets its environment variables win.
void SetHints() {
  // Without a driver named, SDL tries Wayland first and complains where there is none.
  if (HasEnv("DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  else if (HasEnv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  // The plain framebuffer halves the first present under Xvfb; the pixels are the same.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL_QUIT then means a signal only; closing windows is the program's decision (WM_CLOSE).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SIGTERM and SIGINT are the host's own (host/sdl/QuitSignals.h): SDL's handlers would turn
  // them into SDL_QUIT only while it runs, and leave the default action after it has quit.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

LONG Width(const RECT& r) {
  return r.right - r.left;
}
LONG Height(const RECT& r) {
  return r.bottom - r.top;
}

RECT FullRect(const RECT& r) {
  return {0, 0, Width(r), Height(r)};
}

std::optional<user::MouseButton> ButtonOf(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return user::MouseButton::Left;
    case SDL_BUTTON_RIGHT:
      return user::MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
      return user::MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

// Where a window's SDL window sits and which part of its surface it shows.
struct Placement {
  RECT part;     // window coordinates
  POINT screen;  // the part's top-left corner on the screen
};

// The window manager draws a captioned window's frame, so only the client area is ours to show.
Placement PlacementOf(const TopLevelView& view) {
  const RECT& w = view.windowRect;
  if (view.captioned)
    return {OffsetRectBy(view.clientRect, -w.left, -w.top),
            {view.clientRect.left, view.clientRect.top}};
  return {FullRect(w), {w.left, w.top}};
}

// SDL refuses empty windows; an empty area shows as one pixel.
int AtLeastOne(LONG v) {
  return v > 0 ? static_cast<int>(v) : 1;
}

struct ShownWindow {
  SDL_Window* window = nullptr;
  std::uint64_t order = 0;  // creation order
  TopLevelView view;
  Placement placement{};
  SIZE size{};  // the SDL window's size as last set
  bool shown = false;
  HICON icon = nullptr;
  user::Region pending;  // window coordinates
};

// What the focus events of one batch amount to.
enum class FocusChange : std::uint8_t { None, Gained, Lost };

}  // namespace

struct SdlHost::State {
  std::map<HWND, ShownWindow> windows;
  std::map<Uint32, HWND> byId;
  std::uint64_t created = 0;
  FocusChange focus = FocusChange::None;
  HWND focusWindow = nullptr;
  std::map<HWND, POINT> moved;  // screen position of the shown part, as the window manager put it
  std::map<HWND, SIZE> resized;
  double wheelRemainder = 0;
  bool reportedCreateError = false;
  bool reportedFlushError = false;
  x11::Connection x11;  // once a window exists on X

  ShownWindow* Find(HWND hwnd) {
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : &it->second;
  }
  ShownWindow* FindById(Uint32 id) {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : Find(it->second);
  }

  void Create(const TopLevelView& view);
  void Update(ShownWindow& shown, const TopLevelView& view);
  void SetIcon(ShownWindow& shown, HICON icon);
  void SetVisible(ShownWindow& shown, bool visible);
  void Flush(ShownWindow& shown);

  bool DeliverQueued();
  void Wait(int timeoutMs, const std::function<int(pollfd*, int, int)>& poll);
  void Handle(const SDL_Event& e);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleQuit();
  void ApplyFocus();
  void ApplyGeometry();
  static POINT ScreenPoint(const ShownWindow& shown, int x, int y) {
    return {shown.placement.screen.x + x, shown.placement.screen.y + y};
  }
  static POINT WheelPoint(const ShownWindow& shown, const SDL_MouseWheelEvent& wheel) {
#if SDL_VERSION_ATLEAST(2, 26, 0)
    return ScreenPoint(shown, wheel.mouseX, wheel.mouseY);
#else
    (void)wheel;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return ScreenPoint(shown, x, y);
#endif
  }
};

void SdlHost::State::Create(const TopLevelView& view) {
  const Placement p = PlacementOf(view);
  Uint32 flags = SDL_WINDOW_HIDDEN;
  if (view.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS;
  const int w = AtLeastOne(Width(p.part)), h = AtLeastOne(Height(p.part));
  // The title is the program's 8-bit text; SDL and the window manager take UTF-8.
  SDL_Window* window =
      SDL_CreateWindow(text::AnsiToUtf8(view.title).c_str(), p.screen.x, p.screen.y, w, h, flags);
  if (!window) {
    if (!reportedCreateError)
      std::fprintf(stderr, "zest: cannot create a window for \"%s\": %s\n", view.title.c_str(),
                   SDL_GetError());
    reportedCreateError = true;
    return;
  }
  ShownWindow& shown = windows[view.hwnd];
  shown.window = window;
  shown.order = created++;
  shown.view = view;
  shown.placement = p;
  shown.size = {w, h};
  byId[SDL_GetWindowID(window)] = view.hwnd;
  if (!x11.display) x11 = x11::ConnectionOf(window);
  // An owned window (a message box) stays above its owner.
  if (ShownWindow* owner = view.owner && !view.popup ? Find(view.owner) : nullptr)
    SDL_SetWindowModalFor(window, owner->window);
  SetIcon(shown, view.icon);
  SetVisible(shown, view.visible);
}

void SdlHost::State::Update(ShownWindow& shown, const TopLevelView& view) {
  const Placement p = PlacementOf(view);
  if (view.title != shown.view.title)
    SDL_SetWindowTitle(shown.window, text::AnsiToUtf8(view.title).c_str());
  if (p.screen.x != shown.placement.screen.x || p.screen.y != shown.placement.screen.y)
    SDL_SetWindowPosition(shown.window, p.screen.x, p.screen.y);
  const SIZE size{AtLeastOne(Width(p.part)), AtLeastOne(Height(p.part))};
  if (size.cx != shown.size.cx || size.cy != shown.size.cy) {
    SDL_SetWindowSize(shown.window, size.cx, size.cy);
    shown.size = size;
  }
  const bool partMoved =
      p.part.left != shown.placement.part.left || p.part.top != shown.placement.part.top;
  const bool resized = Width(p.part) != Width(shown.placement.part) ||
                       Height(p.part) != Height(shown.placement.part);
  shown.view = view;
  shown.placement = p;
  // A new size means a new window buffer; a new frame means other pixels under the same place.
  if (partMoved || resized) shown.pending.Add(p.part);
  SetIcon(shown, view.icon);
  SetVisible(shown, view.visible);
}

void SdlHost::State::SetIcon(ShownWindow& shown, HICON icon) {
  if (icon == shown.icon) return;
  shown.icon = icon;
  IconPixels pixels = IconToArgb(icon);
  if (pixels.Empty()) return;  // SDL has no way back to "no icon"
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.argb.data(), pixels.width, pixels.height, 32,
                                         pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(shown.window, surface);  // SDL keeps a copy
  SDL_FreeSurface(surface);
}

void SdlHost::State::SetVisible(ShownWindow& shown, bool visible) {
  if (visible == shown.shown) return;
  shown.shown = visible;
  ShownWindow* owner = shown.view.owner ? Find(shown.view.owner) : nullptr;
  if (!visible) {
    const bool hadFocus = (SDL_GetWindowFlags(shown.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    SDL_HideWindow(shown.window);
    // X would leave the keyboard with no window at all.
    if (hadFocus && owner && owner->shown) SDL_SetWindowInputFocus(owner->window);
    return;
  }
  SDL_ShowWindow(shown.window);
  shown.pending.Add(shown.placement.part);
  // With no window manager SDL focuses every window it shows; a drop-down list must leave the
  // keyboard with its owner.
  if (shown.view.popup && owner && owner->shown) SDL_SetWindowInputFocus(owner->window);
}

void SdlHost::State::Flush(ShownWindow& shown) {
  if (shown.pending.IsEmpty() || !shown.shown || !shown.view.surface) {
    if (!shown.shown) shown.pending.Clear();
    return;
  }
  SDL_Surface* target = SDL_GetWindowSurface(shown.window);
  if (!target) {
    if (!reportedFlushError)
      std::fprintf(stderr, "zest: cannot draw into \"%s\": %s\n", shown.view.title.c_str(),
                   SDL_GetError());
    reportedFlushError = true;
    shown.pending.Clear();
    return;
  }
  const gdi::Surface& source = *shown.view.surface;
  const RECT part = shown.placement.part;
  // What exists in both the surface and the window buffer, in window coordinates.
  const RECT usable =
      IntersectRects(IntersectRects(part, source.Bounds()),
                     OffsetRectBy(RECT{0, 0, target->w, target->h}, part.left, part.top));
  std::vector<SDL_Rect> rects;
  const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
  for (const RECT& dirty : shown.pending.Rects()) {
    const RECT r = IntersectRects(dirty, usable);
    if (IsEmptyRect(r)) continue;
    const SDL_Rect to{r.left - part.left, r.top - part.top, Width(r), Height(r)};
    auto* dst = static_cast<Uint8*>(target->pixels) +
                static_cast<std::ptrdiff_t>(to.y) * target->pitch +
                static_cast<std::ptrdiff_t>(to.x) * target->format->BytesPerPixel;
    SDL_ConvertPixels(to.w, to.h, SDL_PIXELFORMAT_XRGB8888, source.Row(r.top) + r.left,
                      source.width * 4, target->format->format, dst, target->pitch);
    rects.push_back(to);
  }
  if (locked) SDL_UnlockSurface(target);
  shown.pending.Clear();
  if (!rects.empty())
    SDL_UpdateWindowSurfaceRects(shown.window, rects.data(), static_cast<int>(rects.size()));
}

// Delivers what SDL has queued and what it reads off the display now, and a signal that came.
bool SdlHost::State::DeliverQueued() {
  bool any = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    Handle(e);
    any = true;
  }
  if (TakeQuitSignal()) {
    HandleQuit();
    any = true;
  }
  return any;
}

// Waits until the display or a signal has something, or `timeoutMs` passed (negative: no
// limit). On X the host waits on the connection itself: SDL's own wait has SDL send a wake-up
// message to its newest window over a second connection, which fails (and, without our error
// handler, ends the process) when that window is destroyed on the main connection before the
// server gets to the message. That is a close request's usual fate: the newest windows are
// hidden drop-down lists, destroyed with the form the request closes.
void SdlHost::State::Wait(int timeoutMs, const std::function<int(pollfd*, int, int)>& poll) {
  const int signalFd = QuitSignalFd();
  if (x11.display) {
    if (x11::EventsAlreadyRead(x11)) return;
    // In slices: an event that SDL or Xlib took off the connection behind our back leaves
    // nothing to read on it, and must not leave the program asleep until the next input.
    constexpr int kSliceMs = 100;
    const int slice = timeoutMs < 0 ? kSliceMs : std::min(timeoutMs, kSliceMs);
    pollfd fds[2] = {{x11.fd, POLLIN, 0}, {signalFd, POLLIN, 0}};
    poll(fds, signalFd >= 0 ? 2 : 1, slice);  // EINTR: a signal, seen by the caller
    return;
  }
  // Other drivers: SDL's wait, in slices short enough for a signal to be seen soon.
  constexpr int kSliceMs = 50;
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    int slice = kSliceMs;
    if (timeoutMs >= 0) {
      const int left = timeoutMs - static_cast<int>(SDL_GetTicks() - start);
      if (left <= 0) return;
      slice = std::min(slice, left);
    }
    if (SDL_WaitEventTimeout(nullptr, slice)) return;
    pollfd signal{signalFd, POLLIN, 0};
    if (poll(&signal, signalFd >= 0 ? 1 : 0, 0) > 0) return;
  }
}

void SdlHost::State::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (const ShownWindow* s = FindById(e.motion.windowID))
        user::InjectMouseMove(ScreenPoint(*s, e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const ShownWindow* s = FindById(e.button.windowID);
      const std::optional<user::MouseButton> button = ButtonOf(e.button.button);
      if (!s || !button) break;
      const POINT at = ScreenPoint(*s, e.button.x, e.button.y);
      if (e.type == SDL_MOUSEBUTTONDOWN)
        user::InjectMouseDown(*button, at);
      else
        user::InjectMouseUp(*button, at);
      break;
    }
    case SDL_MOUSEWHEEL: {
      const ShownWindow* s = FindById(e.wheel.windowID);
      if (!s) break;
      const double notches =
          e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      // Fine-grained wheels send fractions of a notch. Many receivers act on every message as
      // on a whole notch, so fractions are added up and only whole notches delivered.
      wheelRemainder += notches;
      const double whole = std::trunc(wheelRemainder);
      wheelRemainder -= whole;
      if (whole != 0)
        user::InjectMouseWheel(static_cast<int>(whole) * WHEEL_DELTA, WheelPoint(*s, e.wheel));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const int vk = VirtualKeyFor(e.key.keysym);
      if (!vk) break;
      // Printable text comes separately (SDL_TEXTINPUT), so only control characters go here.
      if (e.type == SDL_KEYDOWN)
        user::InjectKeyDown(vk, ControlTextFor(e.key.keysym));
      else
        user::InjectKeyUp(vk);
      break;
    }
    case SDL_TEXTINPUT:
      // One WM_CHAR per byte in the program's code page: under UTF-8 a character of several
      // bytes arrives as that many messages, lead byte first, as an 8-bit window receives it.
      // Text still being composed (SDL_TEXTEDITING) is the input method's; it arrives here when
      // committed.
      for (const char c : Utf8ToCodePage(e.text.text))
        user::InjectChar(static_cast<unsigned char>(c));
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(e.window);
      break;
    case SDL_QUIT:
      HandleQuit();
      break;
    case SDL_CLIPBOARDUPDATE:
      user::NotifyClipboardChanged();
      break;
    default:
      break;
  }
}

void SdlHost::State::HandleWindowEvent(const SDL_WindowEvent& e) {
  ShownWindow* s = FindById(e.windowID);
  if (!s) return;
  const HWND hwnd = s->view.hwnd;
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      user::InjectCloseRequest(hwnd);
      break;
    case SDL_WINDOWEVENT_LEAVE: {
      // Onto another of our windows (a tip shown under the pointer) is no leaving: that window's
      // motion events carry on.
      int x = 0, y = 0;
      SDL_GetGlobalMouseState(&x, &y);
      const bool ours = std::any_of(windows.begin(), windows.end(), [&](const auto& entry) {
        const RECT& r = entry.second.view.windowRect;
        return entry.second.shown && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
      });
      if (!ours) user::InjectMouseOutside();
      break;
    }
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // A popup holding the keyboard for a moment changes nothing: its owner stays active.
      if (s->view.popup) {
        if (focus == FocusChange::Lost) focus = FocusChange::None;
      } else {
        focus = FocusChange::Gained;
        focusWindow = hwnd;
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focus == FocusChange::None || focusWindow == hwnd) focus = FocusChange::Lost;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      s->pending.Add(s->placement.part);
      break;
    case SDL_WINDOWEVENT_MOVED:
      // Only the latest position counts: an older one may be our own earlier request.
      if (e.data1 != s->placement.screen.x || e.data2 != s->placement.screen.y)
        moved[hwnd] = {e.data1, e.data2};
      else
        moved.erase(hwnd);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      s->pending.Add(s->placement.part);  // the window buffer is new
      if (e.data1 != s->size.cx || e.data2 != s->size.cy)
        resized[hwnd] = {e.data1, e.data2};
      else
        resized.erase(hwnd);
      break;
    default:
      break;
  }
}

void SdlHost::State::HandleQuit() {
  const ShownWindow* main = nullptr;
  for (const auto& [hwnd, s] : windows) {
    if (s.view.owner || s.view.popup) continue;
    if (!main || s.order < main->order) main = &s;
  }
  if (main)
    user::InjectCloseRequest(main->view.hwnd);
  else
    PostQuitMessage(0);
}

// Focus events of one batch are judged together: moving between two of our windows is no
// deactivation, and the window layer's own choice of active window is left alone.
void SdlHost::State::ApplyFocus() {
  const FocusChange change = focus;
  focus = FocusChange::None;
  if (change == FocusChange::Lost && GetActiveWindow()) user::InjectDeactivate();
  if (change == FocusChange::Gained && GetActiveWindow() != focusWindow && Find(focusWindow))
    user::InjectActivate(focusWindow);
}

// A window manager that moves or resizes a window has the last word: the window follows.
void SdlHost::State::ApplyGeometry() {
  const auto moves = std::move(moved);
  const auto sizes = std::move(resized);
  moved.clear();
  resized.clear();
  for (const auto& [hwnd, at] : moves) {
    ShownWindow* s = Find(hwnd);
    if (!s) continue;
    const RECT& part = s->placement.part;
    s->placement.screen = at;  // already there: no SDL call when the window layer reports it back
    SetWindowPos(hwnd, nullptr, at.x - part.left, at.y - part.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (const auto& [hwnd, size] : sizes) {
    ShownWindow* s = Find(hwnd);
    if (!s) continue;
    const RECT& w = s->view.windowRect;
    const RECT& part = s->placement.part;
    s->size = size;
    SetWindowPos(hwnd, nullptr, 0, 0, Width(w) - Width(part) + size.cx,
                 Height(w) - Height(part) + size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

SdlHost::SdlHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<SdlHost> SdlHost::Create(std::string* error) {
  if (HostAlive()) {
    if (error) *error = "another SDL host is running";
    return nullptr;
  }
  SetHints();
  // Before SDL opens the display: SDL's own X error handler passes errors on to the one it found.
  x11::InstallErrorHandler();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  CatchQuitSignals();
  HostAlive() = true;
  return std::unique_ptr<SdlHost>(new SdlHost(std::make_unique<State>()));
}

SdlHost::~SdlHost() {
  for (auto& [hwnd, s] : state_->windows) SDL_DestroyWindow(s.window);
  state_->windows.clear();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // With nothing else of SDL in use, its process-wide rest goes too (the D-Bus connection).
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  HostAlive() = false;
}

void SdlHost::TopLevelChanged(const TopLevelView& view) {
  if (ShownWindow* s = state_->Find(view.hwnd))
    state_->Update(*s, view);
  else
    state_->Create(view);
}

void SdlHost::TopLevelDestroyed(HWND hwnd) {
  ShownWindow* s = state_->Find(hwnd);
  if (!s) return;
  state_->SetVisible(*s, false);
  state_->byId.erase(SDL_GetWindowID(s->window));
  SDL_DestroyWindow(s->window);
  state_->windows.erase(hwnd);
  state_->moved.erase(hwnd);
  state_->resized.erase(hwnd);
  if (state_->focusWindow == hwnd) state_->focusWindow = nullptr;
}

void SdlHost::Present(HWND hwnd, const RECT& dirty) {
  if (ShownWindow* s = state_->Find(hwnd)) s->pending.Add(IntersectRects(dirty, s->placement.part));
}

void SdlHost::Flush() {
  for (auto& [hwnd, s] : state_->windows) state_->Flush(s);
}

bool SdlHost::WaitForEvents(int timeoutMs) {
  Flush();
  if (timeoutMs == 0 && HasWaitSources()) PollWithSources(nullptr, 0, 0);
  if (!state_->DeliverQueued() && timeoutMs != 0) {
    state_->Wait(timeoutMs, [this](pollfd* fds, int count, int ms) {
      return PollWithSources(fds, count, ms);
    });
    state_->DeliverQueued();
  }
  state_->ApplyFocus();
  state_->ApplyGeometry();
  Flush();  // exposed windows
  return true;
}

DWORD SdlHost::Now() {
  return SDL_GetTicks();
}

SIZE SdlHost::ScreenSize() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return {1024, 768};
  return {mode.w, mode.h};
}

SDL_Window* SdlHost::WindowOf(HWND hwnd) const {
  const ShownWindow* s = state_->Find(hwnd);
  return s ? s->window : nullptr;
}

}  // namespace win32::sdl
