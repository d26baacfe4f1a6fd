#include "host/sdl/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/sdl/CodePageText.h"
#include "host/sdl/EventWait.h"
#include "host/sdl/IconPixels.h"
#include "host/sdl/KeyMap.h"
#include "host/sdl/PixelRatio.h"
#include "host/sdl/Presenter.h"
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

// Hints only fill in what the user left unset: SDL lets its environment variables win.
void SetHints() {
  const char* driver = VideoDriverToTry(std::getenv("SDL_VIDEODRIVER"), std::getenv("DISPLAY"),
                                        std::getenv("WAYLAND_DISPLAY"));
  // Without a driver named, SDL tries Wayland first and complains where there is none.
  if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
  // The plain framebuffer halves the first present under Xvfb; the pixels are the same. Not on
  // Wayland: there the hint has SDL refuse a window surface altogether (the host draws through
  // a texture there anyway, host/sdl/Presenter.h).
  if (PresentationFor(driver) == Presentation::WindowSurface)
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
  SDL_Window* window = nullptr;          // null for a popup drawn into its owner's
  std::unique_ptr<Presenter> presenter;  // made on the first present
  HWND drawnInto = nullptr;              // the window whose SDL window shows this popup
  std::uint64_t order = 0;               // creation order
  TopLevelView view;
  Placement placement{};
  SIZE size{};  // the SDL window's size as last set, pixels
  bool shown = false;
  HICON icon = nullptr;
  user::Region pending;  // window coordinates
};

// A popup drawn into its owner's SDL window: a rectangle of its window coordinates in the
// owner's window coordinates.
RECT InOwner(const ShownWindow& popup, const ShownWindow& owner, const RECT& r) {
  const Placement& p = popup.placement;
  const Placement& o = owner.placement;
  return OffsetRectBy(r, p.screen.x - p.part.left - o.screen.x + o.part.left,
                      p.screen.y - p.part.top - o.screen.y + o.part.top);
}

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
  Presentation presentation = Presentation::WindowSurface;
  // Wayland: SDL 2.26 gives a popup window an incomplete position (no size, no anchor), which
  // wlroots compositors answer with a protocol error that ends the program, and takes its
  // parent from the pointer focus, crashing when no window has it. So drop-down lists and menus
  // are drawn into their owner's window there, at their place relative to it.
  bool popupsInOwner = false;
  double ratio = 1;  // pixels per SDL unit (host/sdl/PixelRatio.h)

  ShownWindow* Find(HWND hwnd) {
    auto it = windows.find(hwnd);
    return it == windows.end() ? nullptr : &it->second;
  }
  ShownWindow* FindById(Uint32 id) {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : Find(it->second);
  }

  void Create(const TopLevelView& view);
  void CreateDrawnIntoOwner(const TopLevelView& view);
  void Update(ShownWindow& shown, const TopLevelView& view);
  void UpdateDrawnIntoOwner(ShownWindow& shown, const TopLevelView& view);
  void SetIcon(ShownWindow& shown, HICON icon);
  void SetVisible(ShownWindow& shown, bool visible);
  void Flush(ShownWindow& shown);
  // Adds `r` (window coordinates of `shown`) to what the SDL window showing it must present.
  void AddPending(ShownWindow& shown, const RECT& r);
  std::vector<Layer> LayersOf(const ShownWindow& shown) const;

  bool DeliverQueued();
  void Wait(int timeoutMs, const std::function<int(pollfd*, int, int)>& poll);
  void Handle(const SDL_Event& e);
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void HandleQuit();
  void ApplyFocus();
  void ApplyGeometry();
  POINT ScreenPoint(const ShownWindow& shown, int x, int y) const {
    return {shown.placement.screen.x + ToPixels(x, ratio),
            shown.placement.screen.y + ToPixels(y, ratio)};
  }
  POINT WheelPoint(const ShownWindow& shown, const SDL_MouseWheelEvent& wheel) const {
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
  if (view.popup && popupsInOwner) return CreateDrawnIntoOwner(view);
  const Placement p = PlacementOf(view);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
  if (view.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_BORDERLESS;
  const SIZE size{AtLeastOne(Width(p.part)), AtLeastOne(Height(p.part))};
  // The title is the program's 8-bit text; SDL and the window manager take UTF-8.
  SDL_Window* window = SDL_CreateWindow(
      text::AnsiToUtf8(view.title).c_str(), ToUnits(p.screen.x, ratio), ToUnits(p.screen.y, ratio),
      std::max(1, ToUnits(size.cx, ratio)), std::max(1, ToUnits(size.cy, ratio)), flags);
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
  shown.size = size;
  byId[SDL_GetWindowID(window)] = view.hwnd;
  if (!x11.display) x11 = x11::ConnectionOf(window);
  // An owned window (a message box) stays above its owner.
  if (ShownWindow* owner = view.owner && !view.popup ? Find(view.owner) : nullptr)
    SDL_SetWindowModalFor(window, owner->window);
  SetIcon(shown, view.icon);
  SetVisible(shown, view.visible);
}

// The SDL window a popup is drawn into is the one of its nearest owner that has one.
void SdlHost::State::CreateDrawnIntoOwner(const TopLevelView& view) {
  ShownWindow& shown = windows[view.hwnd];
  shown.order = created++;
  shown.view = view;
  shown.placement = PlacementOf(view);
  for (ShownWindow* owner = Find(view.owner); owner; owner = Find(owner->view.owner)) {
    if (owner->window) {
      shown.drawnInto = owner->view.hwnd;
      break;
    }
  }
  SetVisible(shown, view.visible);
}

void SdlHost::State::AddPending(ShownWindow& shown, const RECT& r) {
  if (shown.window) return shown.pending.Add(r);
  if (!shown.shown) return;
  if (ShownWindow* owner = Find(shown.drawnInto)) owner->pending.Add(InOwner(shown, *owner, r));
}

void SdlHost::State::Update(ShownWindow& shown, const TopLevelView& view) {
  if (!shown.window) return UpdateDrawnIntoOwner(shown, view);
  const Placement p = PlacementOf(view);
  if (view.title != shown.view.title)
    SDL_SetWindowTitle(shown.window, text::AnsiToUtf8(view.title).c_str());
  if (p.screen.x != shown.placement.screen.x || p.screen.y != shown.placement.screen.y)
    SDL_SetWindowPosition(shown.window, ToUnits(p.screen.x, ratio), ToUnits(p.screen.y, ratio));
  const SIZE size{AtLeastOne(Width(p.part)), AtLeastOne(Height(p.part))};
  if (size.cx != shown.size.cx || size.cy != shown.size.cy) {
    SDL_SetWindowSize(shown.window, std::max(1, ToUnits(size.cx, ratio)),
                      std::max(1, ToUnits(size.cy, ratio)));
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

// What the popup covered and what it covers now are drawn again.
void SdlHost::State::UpdateDrawnIntoOwner(ShownWindow& shown, const TopLevelView& view) {
  AddPending(shown, shown.placement.part);
  shown.view = view;
  shown.placement = PlacementOf(view);
  AddPending(shown, shown.placement.part);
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
  if (!shown.window) {
    // Hidden: its place in the owner is the owner's again; shown: it is drawn there.
    if (!visible) AddPending(shown, shown.placement.part);
    shown.shown = visible;
    if (visible) AddPending(shown, shown.placement.part);
    return;
  }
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
  // Wayland ties a window to its parent only while both are shown.
  if (popupsInOwner && owner && owner->window && owner->shown)
    SDL_SetWindowModalFor(shown.window, owner->window);
  // With no window manager SDL focuses every window it shows; a drop-down list must leave the
  // keyboard with its owner.
  if (shown.view.popup && owner && owner->shown) SDL_SetWindowInputFocus(owner->window);
}

// The window's own surface, then the popups drawn into it, oldest first.
std::vector<Layer> SdlHost::State::LayersOf(const ShownWindow& shown) const {
  std::vector<Layer> layers{{shown.view.surface.get(), shown.placement.part, {0, 0}}};
  std::vector<const ShownWindow*> popups;
  for (const auto& [hwnd, s] : windows)
    if (s.drawnInto == shown.view.hwnd && s.shown && s.view.surface) popups.push_back(&s);
  std::sort(popups.begin(), popups.end(),
            [](const ShownWindow* a, const ShownWindow* b) { return a->order < b->order; });
  for (const ShownWindow* p : popups)
    layers.push_back({p->view.surface.get(),
                      p->placement.part,
                      {p->placement.screen.x - shown.placement.screen.x,
                       p->placement.screen.y - shown.placement.screen.y}});
  return layers;
}

void SdlHost::State::Flush(ShownWindow& shown) {
  if (shown.pending.IsEmpty() || !shown.shown || !shown.view.surface || !shown.window) {
    if (!shown.shown || !shown.window) shown.pending.Clear();
    return;
  }
  std::string error;
  if (!shown.presenter) {
    shown.presenter = Presenter::Create(presentation, shown.window, &error);
    // Where the driver offers no window surface after all, the renderer draws.
    if (!shown.presenter && presentation == Presentation::WindowSurface)
      shown.presenter = Presenter::Create(Presentation::StreamingTexture, shown.window, &error);
  }
  const RECT part = shown.placement.part;
  std::vector<RECT> rects;
  for (const RECT& dirty : shown.pending.Rects())
    rects.push_back(OffsetRectBy(dirty, -part.left, -part.top));
  shown.pending.Clear();
  const std::vector<Layer> layers = LayersOf(shown);
  if (shown.presenter && shown.presenter->Present(layers, rects, &error)) return;
  if (!reportedFlushError)
    std::fprintf(stderr, "zest: cannot draw into \"%s\": %s\n", shown.view.title.c_str(),
                 error.c_str());
  reportedFlushError = true;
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

void SdlHost::State::Wait(int timeoutMs, const std::function<int(pollfd*, int, int)>& poll) {
  const int signalFd = QuitSignalFd();
  WaitForDisplay(x11, std::span<const int>(&signalFd, 1), timeoutMs, poll);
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
      if (e.data1 != ToUnits(s->placement.screen.x, ratio) ||
          e.data2 != ToUnits(s->placement.screen.y, ratio))
        moved[hwnd] = {ToPixels(e.data1, ratio), ToPixels(e.data2, ratio)};
      else
        moved.erase(hwnd);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      s->pending.Add(s->placement.part);  // the window buffer is new
      // Compared in SDL's units: a size in pixels that the ratio does not divide comes back
      // rounded, and is no change.
      if (e.data1 != ToUnits(s->size.cx, ratio) || e.data2 != ToUnits(s->size.cy, ratio))
        resized[hwnd] = {ToPixels(e.data1, ratio), ToPixels(e.data2, ratio)};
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

const char* VideoDriverToTry(const char* sdlVideoDriver, const char* display,
                             const char* waylandDisplay) {
  if (sdlVideoDriver && *sdlVideoDriver) return sdlVideoDriver;
  if (display && *display) return "x11";
  if (waylandDisplay && *waylandDisplay) return "wayland";
  return nullptr;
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
  auto state = std::make_unique<State>();
  const char* driver = SDL_GetCurrentVideoDriver();
  state->presentation = PresentationFor(driver);
  state->popupsInOwner = state->presentation == Presentation::StreamingTexture;
  // SDL's X11 driver sizes windows in pixels; the others may not.
  if (!driver || std::string_view(driver) != "x11") state->ratio = DisplayPixelRatio();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(state)));
}

SdlHost::~SdlHost() {
  for (auto& [hwnd, s] : state_->windows) {
    s.presenter.reset();  // the renderer goes before its window
    if (s.window) SDL_DestroyWindow(s.window);
  }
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
  s->presenter.reset();  // the renderer goes before its window
  if (s->window) {
    state_->byId.erase(SDL_GetWindowID(s->window));
    SDL_DestroyWindow(s->window);
  }
  for (auto& [popup, p] : state_->windows)
    if (p.drawnInto == hwnd) p.drawnInto = nullptr;
  state_->windows.erase(hwnd);
  state_->moved.erase(hwnd);
  state_->resized.erase(hwnd);
  if (state_->focusWindow == hwnd) state_->focusWindow = nullptr;
}

void SdlHost::Present(HWND hwnd, const RECT& dirty) {
  if (ShownWindow* s = state_->Find(hwnd))
    state_->AddPending(*s, IntersectRects(dirty, s->placement.part));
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
  // Wayland gives the desktop in units of its scale.
  return {ToPixels(mode.w, state_->ratio), ToPixels(mode.h, state_->ratio)};
}

double SdlHost::PixelRatio() const {
  return state_->ratio;
}

SDL_Window* SdlHost::WindowOf(HWND hwnd) const {
  const ShownWindow* s = state_->Find(hwnd);
  return s ? s->window : nullptr;
}

}  // namespace win32::sdl
