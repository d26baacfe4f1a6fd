#include "win32/controls/ComboBox.h"

#include <algorithm>
#include <memory>
#include <string>

#include "win32/Win32.h"
#include "win32/controls/ControlInstance.h"
#include "win32/controls/ControlLook.h"
#include "win32/controls/ListBox.h"
#include "win32/controls/TypeAhead.h"
#include "win32/user/ThemePalette.h"
#include "win32/user/WinEvents.h"

namespace win32::controls {

namespace {

constexpr int kTextInset = 2;
constexpr LPARAM kAltBit = LPARAM{1} << 29;
// The widest dropped list CB_SETDROPPEDWIDTH accepts: its edges stay representable.
constexpr WPARAM kMaxDroppedWidth = 0x7FFF;

POINT PointOf(LPARAM lParam) {
  return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

class ComboBox final : public ControlInstance {
 public:
  // Scroll bars asked for in the style belong to the list: the box itself never shows one.
  ComboBox(HWND hwnd, const CREATESTRUCTA& cs) : hwnd_(hwnd), style_(static_cast<DWORD>(cs.style)) {
    const DWORD own = style_ & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL);
    if (own != style_) SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>(own));
    user::SetRealClassName(hwnd, WC_COMBOBOXA);
  }

  LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT ToList(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageA(list_, msg, wParam, lParam);
  }
  int Count() const { return static_cast<int>(ToList(LB_GETCOUNT)); }
  int Hot() const { return static_cast<int>(ToList(LB_GETCURSEL)); }
  void Redraw() { InvalidateRect(hwnd_, nullptr, FALSE); }
  void Notify(WORD code) {
    SendMessageA(GetParent(hwnd_), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd_)), code),
                 reinterpret_cast<LPARAM>(hwnd_));
  }

  bool CreateList();
  int FieldHeight() const;
  void FitToField();
  LRESULT SetCurSel(int index);
  bool SelectByUser(int index);
  void SelectByKey(int index);
  void ItemRemoved(int index);
  int DroppedWidth() const;
  RECT ListPlace() const;
  LRESULT SetDroppedWidth(WPARAM width);
  void Drop();
  void Close(bool pick);
  int Target(int vk, int from) const;
  void OnKeyDown(int vk);
  void OnChar(unsigned char c);
  void OnButtonDown(POINT p);
  void OnButtonUp(POINT p);
  void OnMouseMove(POINT p, WPARAM keys);
  bool InList(POINT comboPoint, POINT& listPoint) const;
  void Paint(HDC dc);

  HWND hwnd_;
  DWORD style_;
  HWND list_ = nullptr;
  HFONT font_ = nullptr;
  int sel_ = -1;        // the item the field shows
  int selAtDrop_ = -1;  // what Escape goes back to while the list is open
  bool dropped_ = false;
  bool focused_ = false;
  bool created_ = false;     // from WM_CREATE on, the window keeps the selection field's height
  bool extendedUi_ = false;  // CB_SETEXTENDEDUI
  int minDroppedWidth_ = 0;  // CB_SETDROPPEDWIDTH
  TypeAhead typeAhead_;
};

bool ComboBox::CreateList() {
  DWORD listStyle =
      WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_COMBOBOX | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS;
  if (style_ & CBS_SORT) listStyle |= LBS_SORT;
  list_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", listStyle, 0, 0, 10,
                          10, hwnd_, nullptr, nullptr, hwnd_);
  return list_ != nullptr;
}

// The field holds one line of the font with a one-pixel margin and the three-pixel frame above
// and below: 21 pixels for an 8-point dialog font whose lines are 13 pixels high.
int ComboBox::FieldHeight() const {
  const HDC dc = GetDC(hwnd_);
  const HGDIOBJ old = SelectObject(dc, FontOrDefault(font_));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd_, dc);
  return static_cast<int>(tm.tmHeight) + 8;
}

void ComboBox::FitToField() {
  RECT rc{};
  GetWindowRect(hwnd_, &rc);
  SetWindowPos(hwnd_, nullptr, 0, 0, rc.right - rc.left, FieldHeight(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ComboBox::SetCurSel(int index) {
  // Out of range clears the selection too, unlike a list box.
  const bool valid = index >= 0 && index < Count();
  sel_ = valid ? index : -1;
  ToList(LB_SETCURSEL, static_cast<WPARAM>(sel_));
  Redraw();
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
  return valid ? index : CB_ERR;
}

// Answers whether the selection changed (and CBN_SELCHANGE went out).
bool ComboBox::SelectByUser(int index) {
  if (index < 0 || index >= Count() || index == sel_) return false;
  SetCurSel(index);
  Notify(CBN_SELCHANGE);
  return true;
}

// A key changes the selection at once. With the list closed, the change is also the end of the
// choice: CBN_SELENDOK comes first, as it does before every change a closing list makes.
void ComboBox::SelectByKey(int index) {
  if (index < 0 || index >= Count() || index == sel_) return;
  if (dropped_) {
    ToList(LB_SETCURSEL, static_cast<WPARAM>(index));
    SelectByUser(index);
    return;
  }
  Notify(CBN_SELENDOK);
  if (IsWindow(hwnd_)) SelectByUser(index);
}

void ComboBox::ItemRemoved(int index) {
  for (int* sel : {&sel_, &selAtDrop_}) {
    if (*sel == index) {
      *sel = -1;
    } else if (*sel > index) {
      --*sel;
    }
  }
  Redraw();
}

// The list is never narrower than the combo box.
int ComboBox::DroppedWidth() const {
  RECT field{};
  GetWindowRect(hwnd_, &field);
  return std::max<int>(minDroppedWidth_, field.right - field.left);
}

// Where the list shows, in screen coordinates: under the combo box, or above it when the screen
// ends below and there is room above.
RECT ComboBox::ListPlace() const {
  RECT field{};
  GetWindowRect(hwnd_, &field);
  const int rows = std::clamp(Count(), 1, kDropRows);
  const int height =
      rows * static_cast<int>(ToList(LB_GETITEMHEIGHT, 0)) + 2 * GetSystemMetrics(SM_CYBORDER);
  LONG top = field.bottom;
  if (top + height > GetSystemMetrics(SM_CYSCREEN) && field.top - height >= 0)
    top = field.top - height;
  return {field.left, top, field.left + DroppedWidth(), top + height};
}

// Widths up to kMaxDroppedWidth; 0 goes back to the combo box's width.
LRESULT ComboBox::SetDroppedWidth(WPARAM width) {
  if (width > kMaxDroppedWidth) return CB_ERR;
  minDroppedWidth_ = static_cast<int>(width);
  if (dropped_) {
    const RECT place = ListPlace();
    SetWindowPos(list_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOACTIVATE | SWP_NOZORDER);
  }
  return DroppedWidth();
}

void ComboBox::Drop() {
  if (dropped_ || !list_) return;
  Notify(CBN_DROPDOWN);
  if (!IsWindow(hwnd_) || !IsWindow(list_)) return;
  const RECT place = ListPlace();
  SetWindowPos(list_, HWND_TOPMOST, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ToList(LB_SETCURSEL, static_cast<WPARAM>(sel_));  // the hot item starts at the selection, in view
  selAtDrop_ = sel_;
  dropped_ = true;
  SetCapture(hwnd_);
  Redraw();
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

void ComboBox::Close(bool pick) {
  if (!dropped_) return;
  dropped_ = false;
  const int hot = Hot();
  ShowWindow(list_, SW_HIDE);
  if (GetCapture() == hwnd_) ReleaseCapture();
  Redraw();
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
  if (pick) {
    Notify(CBN_SELENDOK);
    if (IsWindow(hwnd_)) SelectByUser(hot);
  } else {
    // Keys may have changed the selection while the list was open: cancelling goes back to
    // what it was when the list opened, and tells the owner of that change too.
    const bool back = selAtDrop_ != sel_;
    if (back) SetCurSel(selAtDrop_);
    ToList(LB_SETCURSEL, static_cast<WPARAM>(sel_));
    Notify(CBN_SELENDCANCEL);
    if (back && IsWindow(hwnd_)) Notify(CBN_SELCHANGE);
  }
  if (IsWindow(hwnd_)) Notify(CBN_CLOSEUP);
}

// Where a navigation key goes from `from`; -1 for other keys.
int ComboBox::Target(int vk, int from) const {
  const int count = Count();
  if (count == 0) return -1;
  int target;
  switch (vk) {
    case VK_UP:
    case VK_LEFT:
      target = from - 1;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      target = from + 1;
      break;
    case VK_PRIOR:
      target = from - (kDropRows - 1);
      break;
    case VK_NEXT:
      target = from + (kDropRows - 1);
      break;
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = count - 1;
      break;
    default:
      return -1;
  }
  if (from < 0) target = vk == VK_END ? count - 1 : 0;
  return std::clamp(target, 0, count - 1);
}

void ComboBox::OnKeyDown(int vk) {
  switch (vk) {
    case VK_F4:
      if (extendedUi_) return;
      if (dropped_) {
        Close(true);
      } else {
        Drop();
      }
      return;
    case VK_RETURN:
      Close(true);
      return;
    case VK_ESCAPE:
      Close(false);
      return;
    case VK_DOWN:
      // The extended interface opens the list with Down instead of stepping the selection.
      if (extendedUi_ && !dropped_) {
        Drop();
        return;
      }
      break;
    default:
      break;
  }
  const int target = Target(vk, dropped_ ? Hot() : sel_);
  // An open list whose hot item was moved by the pointer still shows the target hot.
  if (dropped_ && target >= 0 && target == sel_) ToList(LB_SETCURSEL, static_cast<WPARAM>(target));
  SelectByKey(target);
}

void ComboBox::OnChar(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return;
  // The clock, not the message time: characters sent as messages do not advance the latter.
  const DWORD time = GetTickCount();
  if (c == ' ' && !typeAhead_.Continues(time)) return;
  const std::string prefix(typeAhead_.Add(static_cast<char>(c), time));
  const int from = dropped_ ? Hot() : sel_;
  const int target =
      TypeAheadTarget(prefix, std::max(from, 0), [this](int start, std::string_view p) {
        const std::string text(p);
        return static_cast<int>(ToList(LB_FINDSTRING, static_cast<WPARAM>(start),
                                       reinterpret_cast<LPARAM>(text.c_str())));
      });
  if (dropped_ && target >= 0 && target == sel_) ToList(LB_SETCURSEL, static_cast<WPARAM>(target));
  SelectByKey(target);
}

bool ComboBox::InList(POINT p, POINT& listPoint) const {
  listPoint = p;
  MapWindowPoints(hwnd_, list_, &listPoint, 1);
  RECT client{};
  GetClientRect(list_, &client);
  return PtInRect(&client, listPoint) != FALSE;
}

void ComboBox::OnButtonDown(POINT p) {
  if (!dropped_) {
    if (GetFocus() != hwnd_) {
      SetFocus(hwnd_);
      if (!IsWindow(hwnd_) || GetFocus() != hwnd_) return;
    }
    Drop();  // releasing the same press on an item of the list picks it
    return;
  }
  POINT lp;
  if (InList(p, lp)) {
    ToList(WM_LBUTTONDOWN, MK_LBUTTON,
           MAKELPARAM(static_cast<WORD>(lp.x), static_cast<WORD>(lp.y)));
    return;
  }
  // The list's own frame: its scroll bar tracks the mouse itself.
  POINT screen = p;
  ClientToScreen(hwnd_, &screen);
  RECT listWindow{};
  GetWindowRect(list_, &listWindow);
  if (PtInRect(&listWindow, screen)) {
    const LPARAM at = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
    const LRESULT hit = ToList(WM_NCHITTEST, 0, at);
    ToList(WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), at);
    return;
  }
  Close(false);  // on the combo box itself, or anywhere else
}

void ComboBox::OnButtonUp(POINT p) {
  if (!dropped_) return;
  POINT lp;
  if (InList(p, lp)) {
    // The list reports a pick on a row through kComboListPicked.
    ToList(WM_LBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(lp.x), static_cast<WORD>(lp.y)));
  }
}

void ComboBox::OnMouseMove(POINT p, WPARAM keys) {
  if (!dropped_) return;
  POINT lp;
  if (InList(p, lp))
    ToList(WM_MOUSEMOVE, keys, MAKELPARAM(static_cast<WORD>(lp.x), static_cast<WORD>(lp.y)));
}

void ComboBox::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  const int saved = SaveDC(dc);
  SelectObject(dc, FontOrDefault(font_));
  const bool themed = Themed();
  const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
  const int buttonWidth = GetSystemMetrics(SM_CXVSCROLL);
  RECT text;
  if (themed) {
    FillSolid(dc, client, dropped_ ? theme::kPressedFace : theme::kButtonFace);
    FrameSolid(dc, client, focused_ || dropped_ ? theme::kAccent : theme::kButtonBorder);
    const RECT button{client.right - buttonWidth, client.top + 1, client.right - 1,
                      client.bottom - 1};
    DrawDropButton(dc, button, dropped_, !enabled, true);
    text = {client.left + 3, client.top + 3, button.left, client.bottom - 3};
  } else {
    RECT inner = client;
    DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    const HBRUSH field =
        enabled ? AskControlBrush(GetParent(hwnd_), WM_CTLCOLORLISTBOX, dc, hwnd_, COLOR_WINDOW)
                : GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &inner, field);
    const RECT button{std::max(inner.right - buttonWidth, inner.left), inner.top, inner.right,
                      inner.bottom};
    DrawDropButton(dc, button, dropped_, !enabled, false);
    text = {inner.left + 1, inner.top + 1, button.left - 1, inner.bottom - 1};
  }
  // A focused, closed drop-down list shows its item selected.
  const bool highlight = focused_ && !dropped_;
  if (highlight) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
  if (sel_ >= 0) {
    const LRESULT length = std::max<LRESULT>(ToList(LB_GETTEXTLEN, static_cast<WPARAM>(sel_)), 0);
    std::string item(static_cast<std::size_t>(length) + 1, '\0');
    item.resize(static_cast<std::size_t>(std::max<LRESULT>(
        ToList(LB_GETTEXT, static_cast<WPARAM>(sel_), reinterpret_cast<LPARAM>(item.data())), 0)));
    RECT inset = text;
    inset.left += kTextInset;
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (highlight) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      DrawTextA(dc, item.c_str(), static_cast<int>(item.size()), &inset, format);
    } else {
      DrawControlText(dc, item, inset, format,
                      themed ? GetSysColor(COLOR_BTNTEXT) : GetTextColor(dc), !enabled, themed);
    }
  }
  if (highlight) DrawFocusRect(dc, &text);
  RestoreDC(dc, saved);
}

LRESULT ComboBox::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (msg) {
    case WM_CREATE:
      if (!CreateList()) return -1;
      // The height given at creation is the dropped-down height; the window is the field.
      created_ = true;
      FitToField();
      return 0;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (created_ && pos && !(pos->flags & SWP_NOSIZE)) pos->cy = FieldHeight();
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_DESTROY:
      if (IsWindow(list_)) DestroyWindow(list_);
      list_ = nullptr;
      return 0;

    case CB_ADDSTRING: {
      const LRESULT at = ToList(LB_ADDSTRING, 0, lParam);
      if (at >= 0 && at <= sel_) ++sel_;  // a sorted insertion above the selection
      return at;
    }
    case CB_INSERTSTRING: {
      const LRESULT at = ToList(LB_INSERTSTRING, wParam, lParam);
      if (at >= 0 && at <= sel_) ++sel_;
      return at;
    }
    case CB_DELETESTRING: {
      const LRESULT left = ToList(LB_DELETESTRING, wParam);
      if (left != LB_ERR) ItemRemoved(index);
      return left;
    }
    case CB_RESETCONTENT:
      ToList(LB_RESETCONTENT);
      sel_ = selAtDrop_ = -1;
      Redraw();
      return CB_OKAY;
    case CB_GETCOUNT:
      return Count();
    case CB_GETLBTEXT:
      return ToList(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
      return ToList(LB_GETTEXTLEN, wParam);
    case CB_GETITEMDATA:
      return ToList(LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA:
      return ToList(LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMHEIGHT: {
      // -1 asks for the selection field, which is the whole window here.
      if (index != -1) return ToList(LB_GETITEMHEIGHT, 0);
      RECT client{};
      GetClientRect(hwnd_, &client);
      return client.bottom;
    }
    case CB_SETITEMHEIGHT:
      return index == -1 ? CB_ERR : ToList(LB_SETITEMHEIGHT, 0, lParam);
    case CB_FINDSTRING:
      return ToList(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
      return ToList(LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
      const LRESULT found = ToList(LB_FINDSTRING, wParam, lParam);
      if (found == LB_ERR) return CB_ERR;
      const LRESULT result = SetCurSel(static_cast<int>(found));
      selAtDrop_ = sel_;  // the program's choice is not undone by Escape
      return result;
    }
    case CB_SETCURSEL: {
      const LRESULT result = SetCurSel(index);
      selAtDrop_ = sel_;
      return result;
    }
    case CB_GETCURSEL:
      return sel_ >= 0 ? sel_ : CB_ERR;
    case CB_SHOWDROPDOWN:
      if (wParam) {
        Drop();
      } else {
        Close(false);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return dropped_ ? TRUE : FALSE;
    case CB_SETEXTENDEDUI:
      extendedUi_ = wParam != 0;
      return CB_OKAY;
    case CB_GETEXTENDEDUI:
      return extendedUi_ ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH:
      return SetDroppedWidth(wParam);
    case CB_GETDROPPEDWIDTH:
      return DroppedWidth();
    case CB_GETDROPPEDCONTROLRECT: {
      // The combo box as it is when dropped: the field and the list together.
      auto* out = reinterpret_cast<RECT*>(lParam);
      if (!out) return FALSE;
      RECT field{};
      GetWindowRect(hwnd_, &field);
      const RECT list = ListPlace();
      UnionRect(out, &field, &list);
      return TRUE;
    }
    case kComboListPicked:
      ToList(LB_SETCURSEL, wParam);
      Close(true);
      return 0;

    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      ToList(WM_SETFONT, wParam, lParam);
      if (created_) FitToField();
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) Redraw();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
      // While dropped, Enter and Escape belong to the list, not to the dialog.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped_ ? DLGC_WANTALLKEYS : 0);
    case WM_SETFOCUS:
      focused_ = true;
      Redraw();
      Notify(CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      Close(false);
      Redraw();
      if (IsWindow(hwnd_)) Notify(CBN_KILLFOCUS);
      return 0;
    case WM_CAPTURECHANGED:
      // Capture may pass to the list's scroll bar while it is dragged; anything else closes.
      if (dropped_ && reinterpret_cast<HWND>(lParam) != list_) Close(false);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(static_cast<int>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      if ((wParam == VK_DOWN || wParam == VK_UP) && (lParam & kAltBit)) {
        if (dropped_) {
          Close(true);
        } else {
          Drop();
        }
        return 0;
      }
      break;
    case WM_CHAR:
      OnChar(static_cast<unsigned char>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnButtonUp(PointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(PointOf(lParam), wParam);
      return 0;
    case WM_MOUSEWHEEL: {
      const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
      if (dropped_) return ToList(WM_MOUSEWHEEL, wParam, lParam);
      // The wheel on the closed box acts as the arrow keys do, except in the extended interface.
      if (delta && !extendedUi_) SelectByKey(Target(delta > 0 ? VK_UP : VK_DOWN, sel_));
      return 0;
    }
    case WM_ENABLE:
    case WM_SIZE:
      Redraw();
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintWhole(hwnd_, wParam, [this](HDC dc) { Paint(dc); });
      return 0;
    case WM_CTLCOLORLISTBOX:
      // The list's colours are the combo box owner's choice.
      return SendMessageA(GetParent(hwnd_), msg, wParam, lParam);
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RouteToControl(hwnd, msg, wParam, lParam, MakeControl<ComboBox>);
}

}  // namespace win32::controls
