// The host without a display: surfaces stay in memory, and tests or tools look at the pixels of
// any window and save them as PNG. Time follows the real clock, as a program's time-outs expect,
// unless the host is made with the manual clock, which moves only when a test says so.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "imaging/Image.h"
#include "win32/user/Desktop.h"
#include "win32/user/Host.h"

namespace win32::headless {

// Real: the monotonic clock; waits for a time-out really sleep. Manual: starts at 0 and moves only
// by AdvanceClock, so that message times, double clicks and time-outs are the same on every run.
enum class Clock : std::uint8_t { Real, Manual };

class HeadlessHost final : public Host {
 public:
  explicit HeadlessHost(SIZE screen = {1024, 768}, int pixelsPerInch = 96)
      : HeadlessHost(Clock::Real, screen, pixelsPerInch) {}
  explicit HeadlessHost(Clock clock, SIZE screen = {1024, 768}, int pixelsPerInch = 96);

  void TopLevelChanged(const TopLevelView& view) override;
  void TopLevelDestroyed(HWND hwnd) override;
  void Present(HWND hwnd, const RECT& dirty) override;
  // Runs the next scheduled event and returns true. With none left, only time can still bring
  // something (a timer): on the real clock a timeout of 0 or more is slept through (true); without
  // a timeout, or on the manual clock, which no wait moves, nothing can arrive (false). On the
  // real clock, sources waited on beside (Host::AddWaitSource) are waited on instead of sleeping.
  bool WaitForEvents(int timeoutMs) override;
  DWORD Now() override;
  SIZE ScreenSize() override { return screen_; }
  int PixelsPerInch() override { return pixelsPerInch_; }
  // An in-memory clipboard, one per host.
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& utf8) override { clipboard_ = utf8; }
  // Another program copies `utf8`: the desktop hears of it as from a real display.
  void CopyFromOutside(const std::string& utf8);

  // Moves the clock on by `ms`, on top of the real time when the clock is real.
  void AdvanceClock(DWORD ms) { advanced_ += ms; }
  // `event` (typically Inject... calls) runs when the message loop next waits for events, so a
  // GetMessage loop of a headless program can be driven from a script.
  void Schedule(std::function<void()> event);

  // What the host was told about a top-level window; null if it knows none by that handle.
  const TopLevelView* View(HWND topLevel) const;
  // Every rectangle presented since the last call, oldest first.
  std::vector<std::pair<HWND, RECT>> TakePresented();

  // A window's pixels as they are on its top-level surface: the whole window, frame included
  // (for a child window, its part of the surface). An empty image for a bad handle.
  imaging::Image Capture(HWND hwnd) const;
  // The colour at a point relative to the window's top-left corner (frame included), or to its
  // client area; CLR_INVALID outside the surface or for a bad handle.
  COLORREF WindowPixel(HWND hwnd, POINT p) const;
  COLORREF ClientPixel(HWND hwnd, POINT p) const;
  // Capture() written as PNG; false (with the reason in `error`) on failure.
  bool SavePng(HWND hwnd, const std::string& path, std::string* error = nullptr) const;

 private:
  SIZE screen_;
  int pixelsPerInch_;
  Clock clock_;
  DWORD advanced_ = 0;
  std::map<HWND, TopLevelView> views_;
  std::deque<std::function<void()>> scheduled_;
  std::vector<std::pair<HWND, RECT>> presented_;
  std::string clipboard_;
};

// A desktop on a new headless host: what a test or a tool starts from.
class HeadlessDesktop {
 public:
  explicit HeadlessDesktop(SIZE screen = {1024, 768}, int pixelsPerInch = 96)
      : HeadlessDesktop(Clock::Real, screen, pixelsPerInch) {}
  explicit HeadlessDesktop(Clock clock, SIZE screen = {1024, 768}, int pixelsPerInch = 96);

  HeadlessHost& Host() { return *host_; }
  user::Desktop& Desktop() { return desktop_; }

 private:
  explicit HeadlessDesktop(std::unique_ptr<HeadlessHost> host);
  HeadlessHost* host_;
  user::Desktop desktop_;
};

}  // namespace win32::headless
