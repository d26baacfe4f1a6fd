// A TZestListBox on a fresh headless form, with helpers to fill it and to look at its rows.
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/ZestListBox.h"
#include "vcl/ControlsFixture.h"

namespace zesttest {

struct RowSpec {
  RowSpec(std::string c, int h = 20, int ex = -1, std::string t = "")  // NOLINT: tables
      : caption(std::move(c)), height(h), exHeight(ex < 0 ? h : ex), exText(std::move(t)) {}
  std::string caption;
  int height;
  int exHeight;
  std::string exText;
};

class ZestTest : public vcltest::VclTest {
 protected:
  // As a program using the control does at start-up.
  ZestTest() { InitializeZestListBoxUnit(); }

  static constexpr TColor kColor1 = 0x00F3EBE0;  // even rows
  static constexpr TColor kColor2 = 0x00FDFAF7;  // odd rows
  static constexpr TColor kBack = 0x00FBF5F0;    // below the last row

  // 200 x 200 at (10, 10) of the form, with distinct colours.
  TZestListBox* MakeList(const TRect& bounds = Rect(10, 10, 210, 210)) {
    auto* list = Make<TZestListBox>("Zest1", bounds);
    list->SetItemColor1(kColor1);
    list->SetItemColor2(kColor2);
    list->SetColor(kBack);
    return list;
  }

  // Items added inside one bracket, so they cost one rebuild.
  static void AddRows(TZestListBox* list, const std::vector<RowSpec>& rows) {
    list->ZestItems()->BeginUpdate();
    for (const RowSpec& r : rows) {
      TLZestItem* item = list->ZestItems()->Add();
      item->SetCaption(r.caption);
      item->SetHeight(r.height);
      item->SetExHeight(r.exHeight);
      item->SetExText(r.exText);
    }
    list->ZestItems()->EndUpdate();
  }

  static std::unique_ptr<TBitmap> SolidBitmap(int width, int height, TColor color) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect(Rect(0, 0, width, height));
    return bitmap;
  }

  static int RowHeight(TZestListBox* list, int row) {
    return static_cast<int>(
        SendMessageA(list->Handle(), LB_GETITEMHEIGHT, static_cast<WPARAM>(row), 0));
  }

  static std::vector<std::string> Strings(TZestListBox* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->Items()->Count(); ++i) out.push_back(list->Items()->Strings(i));
    return out;
  }

  // Client and window (frame included) pixels, as colours comparable with TColor RGB values.
  TColor Client(TZestListBox* list, int x, int y) {
    return static_cast<TColor>(ClientPixel(list, x, y));
  }
  TColor Window(TZestListBox* list, int x, int y) {
    return static_cast<TColor>(Host().WindowPixel(list->Handle(), {x, y}));
  }

  // The client rectangle of a row.
  static RECT RowRect(TZestListBox* list, int row) {
    RECT r{};
    SendMessageA(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&r));
    return r;
  }

  // The bounding box of the client pixels inside `area` for which `match` holds.
  template <class Match>
  std::optional<RECT> Extent(TZestListBox* list, const RECT& area, Match match) {
    std::optional<RECT> box;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        if (!match(Client(list, x, y))) continue;
        if (!box) box = RECT{x, y, x + 1, y + 1};
        box->left = std::min<LONG>(box->left, x);
        box->top = std::min<LONG>(box->top, y);
        box->right = std::max<LONG>(box->right, x + 1);
        box->bottom = std::max<LONG>(box->bottom, y + 1);
      }
    return box;
  }

  // Whether any pixel of the client rectangle r has colour c.
  bool AnyClientPixel(TZestListBox* list, const RECT& r, TColor c) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (Client(list, x, y) == c) return true;
    return false;
  }

  // Paints magenta over the whole window, frame included, so that a test sees what is painted
  // afterwards.
  static void Smear(TZestListBox* list) {
    const HDC dc = GetWindowDC(list->Handle());
    const HBRUSH brush = CreateSolidBrush(kSmear);
    const RECT all{0, 0, list->Width(), list->Height()};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    ReleaseDC(list->Handle(), dc);
  }
  static constexpr COLORREF kSmear = RGB(255, 0, 255);

  // Selects a row the way a click does.
  void ClickRow(TZestListBox* list, int row) {
    RECT r{};
    SendMessageA(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 5, (r.top + r.bottom) / 2};
    ClientToScreen(list->Handle(), &p);
    win32::user::InjectMouseDown(win32::user::MouseButton::Left, p);
    win32::user::InjectMouseUp(win32::user::MouseButton::Left, p);
    Pump();
  }
};

}  // namespace zesttest
