#include "win32/controls/ListBoxPainter.h"

#include <algorithm>
#include <cstdint>

#include "base/Saturate.h"
#include "win32/controls/ControlLook.h"

namespace win32::controls {

namespace {

// Room between the row's left edge and its text, clear of the focus rectangle.
constexpr int kTextInset = 2;
// Between default tab stops, in quarters of an average character. The style's documentation
// gives 32 (eight characters); LB_SETTABSTOPS's says two units, which would make a tab narrower
// than a space, and is taken for a slip.
constexpr int kDefaultTabStop = 32;

// Stops are the caller's, up to INT_MAX quarters: worked out in 64 bits and kept to coordinates.
int QuartersToPixels(int quarters, int averageChar) {
  return zest::ClampInt((std::int64_t{quarters} * averageChar + 2) / 4, 0, zest::kCoordLimit);
}

}  // namespace

UINT RowState(const ListBoxLook& look, const ListBoxModel& model, int row) {
  UINT state = 0;
  if (model.IsSelected(row)) state |= ODS_SELECTED;
  if (!look.enabled) state |= ODS_DISABLED;
  return state;
}

int FocusRow(const ListBoxLook& look, const ListBoxModel& model) {
  return look.focused && model.Valid(model.Caret()) ? model.Caret() : -1;
}

ListBoxPainter::ListBoxPainter(const ListBoxLook& look, HDC dc)
    : look_(look), dc_(dc), saved_(SaveDC(dc)) {
  SelectObject(dc_, look_.font);
  SetTextColor(dc_, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc_, GetSysColor(COLOR_WINDOW));
  background_ = AskControlBrush(look_.owner, WM_CTLCOLORLISTBOX, dc_, look_.hwnd, COLOR_WINDOW);
  text_ = GetTextColor(dc_);
}

ListBoxPainter::~ListBoxPainter() {
  RestoreDC(dc_, saved_);
}

void ListBoxPainter::FillBackground(const RECT& rc) {
  if (rc.bottom > rc.top && rc.right > rc.left) FillRect(dc_, &rc, background_);
}

void ListBoxPainter::SendDrawItem(UINT itemId, UINT action, UINT state, const RECT& rc,
                                  ULONG_PTR data) {
  DRAWITEMSTRUCT dis{ODT_LISTBOX, look_.id, itemId, action, state, look_.hwnd, dc_, rc, data};
  // The owner may leave the DC changed; the next row starts from the prepared state again.
  const int saved = SaveDC(dc_);
  SendMessageA(look_.owner, WM_DRAWITEM, look_.id, reinterpret_cast<LPARAM>(&dis));
  RestoreDC(dc_, saved);
}

void ListBoxPainter::DrawRow(const ListBoxModel& model, int row, const RECT& rc, UINT action,
                             UINT state) {
  if (!model.Valid(row)) return;
  if (look_.ownerDraw) {
    SendDrawItem(static_cast<UINT>(row), action, state, rc, model.Data(row));
    return;
  }
  const bool selected = (state & ODS_SELECTED) != 0;
  if (selected)
    FillRect(dc_, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
  else
    FillBackground(rc);
  COLORREF color = text_;
  if (!look_.enabled)
    color = GetSysColor(COLOR_GRAYTEXT);
  else if (selected)
    color = GetSysColor(COLOR_HIGHLIGHTTEXT);
  SetTextColor(dc_, color);
  SetBkMode(dc_, TRANSPARENT);
  const std::string_view text = model.Text(row);
  RECT textRect = rc;
  textRect.left += kTextInset;
  if (look_.expandTabs && text.find('\t') != std::string_view::npos)
    DrawTabbedText(text, textRect);
  else
    DrawTextA(dc_, text.data(), static_cast<int>(text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (state & ODS_FOCUS) DrawFocusRect(dc_, &rc);
}

// Stops count from where the text starts. Past the last of several stops the documentation
// says nothing; a tab there moves on as a space does, so that the text still reads apart.
int ListBoxPainter::NextTabStop(int x, int averageChar, int space) const {
  if (look_.tabStops.size() <= 1) {
    const int quarters = look_.tabStops.empty() ? kDefaultTabStop : look_.tabStops[0];
    const int distance = std::max(QuartersToPixels(quarters, averageChar), 1);
    return (x / distance + 1) * distance;
  }
  for (const int quarters : look_.tabStops) {
    const int stop = QuartersToPixels(quarters, averageChar);
    if (stop > x) return stop;
  }
  return x + space;
}

// One line, centred in the row like the rows without tabs, clipped to the row.
void ListBoxPainter::DrawTabbedText(std::string_view text, const RECT& rc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc_, &tm);
  SIZE space{};
  GetTextExtentPoint32A(dc_, " ", 1, &space);
  const int y = rc.top + (rc.bottom - rc.top - tm.tmHeight) / 2;
  int x = 0;
  for (std::size_t start = 0;;) {
    const std::size_t tab = text.find('\t', start);
    const std::string_view piece =
        text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    if (!piece.empty()) {
      ExtTextOutA(dc_, rc.left + x, y, ETO_CLIPPED, &rc, piece.data(),
                  static_cast<UINT>(piece.size()), nullptr);
      SIZE size{};
      GetTextExtentPoint32A(dc_, piece.data(), static_cast<int>(piece.size()), &size);
      x += size.cx;
    }
    if (tab == std::string_view::npos || rc.left + x >= rc.right) break;
    x = NextTabStop(x, tm.tmAveCharWidth, space.cx);
    start = tab + 1;
  }
}

void ListBoxPainter::DrawEmptyFocus(const RECT& rc, bool focused) {
  if (look_.ownerDraw) {
    SendDrawItem(static_cast<UINT>(-1), ODA_FOCUS, focused ? ODS_FOCUS : 0, rc, 0);
    return;
  }
  FillBackground(rc);
  if (focused) DrawFocusRect(dc_, &rc);
}

}  // namespace win32::controls
