#include "win32/controls/ListBoxPainter.h"

#include "win32/controls/ControlLook.h"

namespace win32::controls {

namespace {

// Room between the row's left edge and its text, clear of the focus rectangle.
constexpr int kTextInset = 2;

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
  DrawTextA(dc_, text.data(), static_cast<int>(text.size()), &textRect,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX |
                (look_.expandTabs ? DT_EXPANDTABS | DT_TABSTOP | (look_.tabChars << 8) : 0));
  if (state & ODS_FOCUS) DrawFocusRect(dc_, &rc);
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
