// Shared by the control tests: a fresh headless desktop per test with the built-in classes, a
// visible top-level parent that records what its controls tell it (measure and draw requests,
// WM_COMMAND notifications) and answers measure requests as the test says.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "host/headless/HeadlessInput.h"
#include "win32/Win32.h"
#include "win32/WinUser.h"
#include "win32/controls/Controls.h"

namespace controltest {

struct DrawRecord {
  UINT item;
  UINT action;
  UINT state;
  RECT rc;
};

struct CommandRecord {
  WORD id;
  WORD code;
  HWND control;
};

struct DeleteRecord {
  UINT ctlType;
  UINT item;
  HWND control;
  ULONG_PTR data;
};

struct MeasureRecord {
  UINT item;
  UINT presetHeight;
};

// What the parent window heard from its children.
struct Recorder {
  std::vector<MeasureRecord> measures;
  std::vector<DrawRecord> draws;
  std::vector<CommandRecord> commands;
  std::vector<DeleteRecord> deletes;
  // The height the parent answers WM_MEASUREITEM with; null leaves the preset.
  std::function<UINT(UINT item)> measure;
  // Extra work in WM_DRAWITEM after the row has been filled with `drawColor`.
  std::function<void(const DRAWITEMSTRUCT&)> onDraw;
  COLORREF drawColor = RGB(0, 128, 0);
  // Draws the focus as owners commonly do: ODA_FOCUS only inverts a focus rectangle.
  bool focusByXor = false;
  // WM_COMPAREITEM's answer; every request is kept in `compares`.
  std::function<int(const COMPAREITEMSTRUCT&)> compare;
  std::vector<COMPAREITEMSTRUCT> compares;
  // WM_VKEYTOITEM's answer (virtual key, caret); null gives the default (-1).
  std::function<LRESULT(WORD vk, WORD caret)> vkeyToItem;
  // Extra work after a WM_COMMAND has been recorded.
  std::function<void(const CommandRecord&)> onCommand;

  // Notification codes sent by `control`, in order.
  std::vector<WORD> Codes(HWND control) const {
    std::vector<WORD> codes;
    for (const CommandRecord& c : commands)
      if (c.control == control) codes.push_back(c.code);
    return codes;
  }
  void Clear() {
    measures.clear();
    draws.clear();
    commands.clear();
    deletes.clear();
    compares.clear();
  }
};

inline LRESULT RecordingParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* rec = reinterpret_cast<Recorder*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (rec) {
    switch (msg) {
      case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        rec->measures.push_back({mis->itemID, mis->itemHeight});
        if (rec->measure) mis->itemHeight = rec->measure(mis->itemID);
        return TRUE;
      }
      case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        rec->draws.push_back({dis->itemID, dis->itemAction, dis->itemState, dis->rcItem});
        if (rec->focusByXor && dis->itemAction == ODA_FOCUS) {
          DrawFocusRect(dis->hDC, &dis->rcItem);
          return TRUE;
        }
        const HBRUSH brush =
            CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : rec->drawColor);
        FillRect(dis->hDC, &dis->rcItem, brush);
        DeleteObject(brush);
        if (rec->onDraw) rec->onDraw(*dis);
        return TRUE;
      }
      case WM_DELETEITEM: {
        const auto* dis = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
        rec->deletes.push_back({dis->CtlType, dis->itemID, dis->hwndItem, dis->itemData});
        return TRUE;
      }
      case WM_COMPAREITEM: {
        const auto* cis = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        rec->compares.push_back(*cis);
        return rec->compare ? rec->compare(*cis) : 0;
      }
      case WM_VKEYTOITEM:
        if (rec->vkeyToItem) return rec->vkeyToItem(LOWORD(wParam), HIWORD(wParam));
        break;
      case WM_COMMAND:
        rec->commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        if (rec->onCommand) rec->onCommand(rec->commands.back());
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ControlTest : public ::testing::Test {
 protected:
  ControlTest() {
    win32::controls::RegisterControlClasses();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingParentProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "RecordingParent";
    RegisterClassExA(&wc);
    parent_ = CreateWindowExA(0, "RecordingParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                              10, 420, 320, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(parent_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&rec_));
    Run();
  }

  HWND Create(const char* cls, DWORD style, RECT r, int id = 100, DWORD exStyle = 0,
              const char* text = "") {
    const HWND h =
        CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, parent_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(h, nullptr) << cls;
    return h;
  }

  static LRESULT Send(HWND h, UINT msg, WPARAM w = 0, LPARAM l = 0) {
    return SendMessageA(h, msg, w, l);
  }
  static LRESULT Add(HWND h, const char* text) {
    return Send(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }

  void Run() { EXPECT_EQ(win32::user::RunUntilIdle(), win32::user::RunResult::Idle); }

  win32::headless::HeadlessHost& Host() { return desktop_.Host(); }
  COLORREF Pixel(HWND h, POINT client) { return Host().ClientPixel(h, client); }

  Recorder rec_;  // outlives the desktop, whose windows still notify the parent as they go
  // The manual clock: double clicks and type-ahead pauses happen only where a test advances it.
  win32::headless::HeadlessDesktop desktop_{win32::headless::Clock::Manual};
  HWND parent_ = nullptr;
};

inline std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

}  // namespace controltest
