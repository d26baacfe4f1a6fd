/*
 * Keeps the latest report about each top-level window in a map and reads pixels back through the
 * surface held there. A window is read by its screen rectangle: its distance from its root
 * window's corner picks the part of the root's surface that belongs to it. The wait for events
 * drains a queue of scripted calls, one per wait, and the clock's own counter is either the whole
 * time or an addition to the real one.
 */
#include "host/headless/HeadlessHost.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "imaging/Png.h"
#include "win32/gdi/GdiObjects.h"
#include "win32/user/Input.h"

namespace win32::headless {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000;

// Where a window's top-left corner is on its top-level surface.
bool OffsetInTopLevel(HWND hwnd, HWND& top, POINT& offset) {
  // A top-level window is its own root, so its offset is (0, 0); a child at screen (130, 90) in a
  // root at (100, 50) gets (30, 40).
  top = GetAncestor(hwnd, GA_ROOT);
  RECT mine, root;
  if (!top || !GetWindowRect(hwnd, &mine) || !GetWindowRect(top, &root)) return false;
  offset = {mine.left - root.left, mine.top - root.top};
  return true;
}

}  // namespace

// A density outside what any screen has is taken as the standard one.
HeadlessHost::HeadlessHost(Clock clock, SIZE screen, int pixelsPerInch)
    : screen_(screen),
      pixelsPerInch_(pixelsPerInch >= 24 && pixelsPerInch <= 960 ? pixelsPerInch : 96),
      clock_(clock) {}

void HeadlessHost::TopLevelChanged(const TopLevelView& view) {
  views_[view.hwnd] = view;
}

// The text is stored before the notice goes out, so a listener that reads the clipboard at once
// gets the new text. SetClipboardText stores without a notice.
void HeadlessHost::CopyFromOutside(const std::string& utf8) {
  clipboard_ = utf8;
  user::NotifyClipboardChanged();
}

void HeadlessHost::TopLevelDestroyed(HWND hwnd) {
  views_.erase(hwnd);
}

void HeadlessHost::Present(HWND hwnd, const RECT& dirty) {
  presented_.emplace_back(hwnd, dirty);
}

bool HeadlessHost::WaitForEvents(int timeoutMs) {
  if (!scheduled_.empty()) {
    // Taken off the queue before it runs, so an event that schedules more, or waits for events
    // itself, neither runs twice nor upsets the queue.
    const auto event = std::move(scheduled_.front());
    scheduled_.pop_front();
    event();
    return true;
  }
  // A source waited on beside (the accessibility bus) can always bring something.
  if (HasWaitSources() && clock_ == Clock::Real) {
    PollWithSources(nullptr, 0, timeoutMs);
    return true;
  }
  if (timeoutMs < 0 || clock_ == Clock::Manual) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
  return true;
}

// Like GetTickCount: milliseconds of the monotonic clock (since the system started), wrapping
// after 49.7 days; whoever compares two times subtracts them as DWORDs.
DWORD HeadlessHost::Now() {
  if (clock_ == Clock::Manual) return advanced_;
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count()) +
         advanced_;
}

void HeadlessHost::Schedule(std::function<void()> event) {
  scheduled_.push_back(std::move(event));
}

// The pointer leads into the map: a later TopLevelChanged for the same window overwrites what it
// shows, and TopLevelDestroyed leaves it dangling.
const TopLevelView* HeadlessHost::View(HWND topLevel) const {
  const auto it = views_.find(topLevel);
  return it == views_.end() ? nullptr : &it->second;
}

std::vector<std::pair<HWND, RECT>> HeadlessHost::TakePresented() {
  return std::exchange(presented_, {});
}

imaging::Image HeadlessHost::Capture(HWND hwnd) const {
  HWND top;
  POINT offset;
  RECT rect;
  if (!OffsetInTopLevel(hwnd, top, offset) || !GetWindowRect(hwnd, &rect)) return {};
  const TopLevelView* view = View(top);
  if (!view || !view->surface) return {};
  const gdi::Surface& s = *view->surface;
  imaging::Image image;
  image.width = std::max<LONG>(rect.right - rect.left, 0);
  image.height = std::max<LONG>(rect.bottom - rect.top, 0);
  // Starts out opaque black, which is what remains wherever the window reaches past its surface.
  image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, kOpaque);
  for (int y = 0; y < image.height; ++y) {
    const int sy = offset.y + y;
    if (sy < 0 || sy >= s.height) continue;
    for (int x = 0; x < image.width; ++x) {
      const int sx = offset.x + x;
      if (sx >= 0 && sx < s.width)
        image.pixels[static_cast<std::size_t>(y) * image.width + x] = s.Row(sy)[sx] | kOpaque;
    }
  }
  return image;
}

COLORREF HeadlessHost::WindowPixel(HWND hwnd, POINT p) const {
  HWND top;
  POINT offset;
  if (!OffsetInTopLevel(hwnd, top, offset)) return CLR_INVALID;
  const TopLevelView* view = View(top);
  if (!view || !view->surface) return CLR_INVALID;
  const gdi::Surface& s = *view->surface;
  const LONG x = offset.x + p.x, y = offset.y + p.y;
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
  return gdi::PixelToColor(s.Row(y)[x] & 0x00FFFFFF);
}

COLORREF HeadlessHost::ClientPixel(HWND hwnd, POINT p) const {
  POINT client{0, 0};
  RECT window;
  // The client origin less the window's corner is the frame's thickness: origin (104, 130) in a
  // window at (100, 100) turns client point (0, 0) into window point (4, 30).
  if (!ClientToScreen(hwnd, &client) || !GetWindowRect(hwnd, &window)) return CLR_INVALID;
  return WindowPixel(hwnd, {p.x + client.x - window.left, p.y + client.y - window.top});
}

bool HeadlessHost::SavePng(HWND hwnd, const std::string& path, std::string* error) const {
  const imaging::Image image = Capture(hwnd);
  if (!image.IsValid()) {
    if (error) *error = "no such window, or it has no pixels";
    return false;
  }
  return imaging::WritePng(image, path, error);
}

HeadlessDesktop::HeadlessDesktop(Clock clock, SIZE screen, int pixelsPerInch)
    : HeadlessDesktop(std::make_unique<HeadlessHost>(clock, screen, pixelsPerInch)) {}

// host_ must stay declared before desktop_: members are initialised in that order, and the pointer
// has to be read before the move empties `host`.
HeadlessDesktop::HeadlessDesktop(std::unique_ptr<HeadlessHost> host)
    : host_(host.get()), desktop_(std::move(host)) {}

}  // namespace win32::headless
