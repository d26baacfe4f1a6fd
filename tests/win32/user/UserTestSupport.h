// A fresh headless desktop per test and a window class that records the messages it gets, so a
// test can check what was sent, in which order, and change how a window answers.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "win32/Win32.h"
#include "win32/WinUser.h"

namespace usertest {

// "WM_PAINT" for the messages the tests talk about, hex otherwise.
std::string MessageName(UINT msg);

struct Received {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// A hook answers a message instead of DefWindowProc when it returns a value.
using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class UserTest : public ::testing::Test {
 protected:
  UserTest();
  ~UserTest() override;

  // Classes: "Recorder" (white background), "Clicks" (the same with CS_DBLCLKS).
  HWND Create(HWND parent, DWORD style, RECT r, DWORD exStyle = 0, int id = 0,
              const char* cls = "Recorder", const char* text = "");
  HWND CreateTop(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT r = {100, 100, 500, 400}) {
    return Create(nullptr, style, r);
  }
  HWND CreateChild(HWND parent, RECT r, DWORD style = WS_CHILD | WS_VISIBLE, int id = 0,
                   DWORD exStyle = 0) {
    return Create(parent, style, r, exStyle, id);
  }

  // Names of the messages `hwnd` got (all windows for null), leaving out the ones in `ignore`.
  std::vector<std::string> Names(HWND hwnd = nullptr,
                                 const std::vector<UINT>& ignore = Noise()) const;
  // The noise: hit tests, cursor and text queries and similar that ordering tests skip.
  static std::vector<UINT> Noise();
  std::vector<Received> Of(HWND hwnd, UINT msg) const;
  void ClearLog() { log_.clear(); }
  void RunUntilIdle();

  win32::headless::HeadlessHost& Host() { return desk_.Host(); }

  Hook hook;

 private:
  static LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // The manual clock: message times, double clicks and timers move only when a test says so.
  win32::headless::HeadlessDesktop desk_{win32::headless::Clock::Manual};
  std::vector<Received> log_;
  static UserTest* current_;
};

}  // namespace usertest
