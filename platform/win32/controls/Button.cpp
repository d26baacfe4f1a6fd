/*
 * Implements a button control that keeps its own check, press and focus state and paints itself as
 * a push button, check box or radio button. HandleMessage turns mouse, Space and BM_CLICK input
 * into calls to Click, which updates the check state of automatic kinds and then sends BN_CLICKED
 * to the parent. State changes only invalidate the window; the drawing happens later in Paint,
 * which prepares the DC and hands over to PaintPush or PaintCheck. A mouse press depends on
 * capture, so tracking_ and the capture messages must stay in step.
 */
#include "win32/controls/Button.h"

#include <memory>
#include <string>

#include "win32/Win32.h"
#include "win32/controls/ControlInstance.h"
#include "win32/controls/ControlLook.h"
#include "win32/gdi/GdiObjects.h"
#include "win32/user/FrameGeometry.h"
#include "win32/user/WinEvents.h"

namespace win32::controls {

namespace {

// Between the check box square and its text.
constexpr int kTextGap = 4;
// Bit 30 of a key message's lParam is set when the key was already down, which marks auto-repeat.
constexpr LPARAM kRepeatBit = LPARAM{1} << 30;

enum class Kind : std::uint8_t { Push, Check, Radio };

// Any type not listed, BS_DEFPUSHBUTTON included, counts as a push button.
Kind KindOf(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return Kind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return Kind::Radio;
    default:
      return Kind::Push;
  }
}

class Button final : public ControlInstance {
 public:
  Button(HWND hwnd, const CREATESTRUCTA& cs) : hwnd_(hwnd), style_(static_cast<DWORD>(cs.style)) {
    user::SetRealClassName(hwnd, WC_BUTTONA);
  }

  LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  Kind GetKind() const { return KindOf(style_); }
  DWORD Type() const { return style_ & BS_TYPEMASK; }
  bool Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
  void Redraw() { InvalidateRect(hwnd_, nullptr, FALSE); }
  void SetPushed(bool pushed) {
    if (pushed_ == pushed) return;
    pushed_ = pushed;
    Redraw();
  }
  void SetCheck(WPARAM check);
  void Click();
  void Paint(HDC dc);
  void PaintCheck(HDC dc, const RECT& client, const std::string& text, bool themed);
  void PaintPush(HDC dc, const RECT& client, const std::string& text, bool themed);
  std::string Text() const {
    // The extra character leaves room for the terminator that GetWindowTextA writes; the resize
    // then trims to the count it returns. "OK" gets a buffer of 3 and ends with size 2, and a
    // failed read gives an empty string.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(hwnd_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextA(hwnd_, text.data(), static_cast<int>(text.size()))));
    return text;
  }

  HWND hwnd_;
  DWORD style_;
  HFONT font_ = nullptr;
  // Stays within 0 to 2, because SetCheck is its only writer; push buttons keep BST_UNCHECKED.
  WPARAM check_ = BST_UNCHECKED;
  bool pushed_ = false;
  bool focused_ = false;
  bool tracking_ = false;   // the mouse button went down on the button
  bool spaceDown_ = false;  // Space went down while focused
};

// Values are normalised before the comparison, so an equivalent request causes neither a repaint
// nor an event. BST_INDETERMINATE on a two-state box becomes BST_CHECKED, as does 7 on any
// checkable kind.
void Button::SetCheck(WPARAM check) {
  if (GetKind() == Kind::Push) return;
  const bool threeState = Type() == BS_3STATE || Type() == BS_AUTO3STATE;
  if (check == BST_INDETERMINATE && !threeState) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (check == check_) return;
  check_ = check;
  Redraw();
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
}

// A click: automatic kinds change their state first, then the parent hears of it.
void Button::Click() {
  // Needed here because BM_CLICK and key messages can reach a disabled window.
  if (!Enabled()) return;
  switch (Type()) {
    case BS_AUTOCHECKBOX:
      SetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
      break;
    case BS_AUTO3STATE:
      // Cycles unchecked 0, checked 1, indeterminate 2, then back to 0.
      SetCheck((check_ + 1) % 3);
      break;
    case BS_AUTORADIOBUTTON:
      SetCheck(BST_CHECKED);
      break;
    default:
      break;
  }
  // Sent rather than posted, so the parent's handler already reads the new check state. That
  // handler may destroy the button, so no member is touched after this call.
  SendMessageA(GetParent(hwnd_), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd_)), BN_CLICKED),
               reinterpret_cast<LPARAM>(hwnd_));
}

void Button::PaintCheck(HDC dc, const RECT& client, const std::string& text, bool themed) {
  const CheckBoxLayout layout = LayoutCheckBox(client, (style_ & BS_LEFTTEXT) != 0);
  DrawCheckBoxGlyph(dc, layout.glyph, CheckGlyph{check_, pushed_, !Enabled()}, themed);
  // Read back from the DC, so a colour set while Paint asked for the background brush takes
  // effect.
  const COLORREF color = GetTextColor(dc);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  DrawControlText(dc, text, layout.text, format, color, !Enabled(), themed);
  if (focused_ && !text.empty()) {
    // The focus rectangle hugs the text, one pixel out.
    RECT extent = layout.text;
    // DT_CALCRECT measures without drawing and leaves the top unchanged, so the vertical centring
    // is redone by hand. A 14-pixel text in a 0 to 20 rectangle gets top 3, and the focus
    // rectangle runs from 2 to 18.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &extent, format | DT_CALCRECT);
    const int height = extent.bottom - extent.top;
    const int top = layout.text.top + (layout.text.bottom - layout.text.top - height) / 2;
    RECT focus{extent.left - 1, top - 1, extent.right + 1, top + height + 1};
    IntersectRect(&focus, &focus, &client);
    DrawFocusRect(dc, &focus);
  }
}

void Button::PaintPush(HDC dc, const RECT& client, const std::string& text, bool themed) {
  const ButtonFace face{pushed_, Type() == BS_DEFPUSHBUTTON, focused_, !Enabled()};
  RECT content = DrawPushButtonFace(dc, client, face, themed);
  DrawControlText(dc, text, content, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                  GetSysColor(COLOR_BTNTEXT), !Enabled(), themed);
  if (focused_) {
    InflateRect(&content, -1, -1);
    DrawFocusRect(dc, &content);
  }
}

void Button::Paint(HDC dc) {
  RECT client{};
  GetClientRect(hwnd_, &client);
  // Restoring at the end deselects the font and undoes the colours, as the DC may belong to the
  // caller.
  const int saved = SaveDC(dc);
  SelectObject(dc, FontOrDefault(font_));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  const UINT ask = GetKind() == Kind::Push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
  // The default colours are set first so that they can be overridden during this call. The fill
  // also gives DrawFocusRect, which works by XOR, fresh pixels on each paint.
  FillRect(dc, &client, AskControlBrush(GetParent(hwnd_), ask, dc, hwnd_, COLOR_BTNFACE));
  const std::string text = Text();
  const bool themed = Themed();
  if (GetKind() == Kind::Push)
    PaintPush(dc, client, text, themed);
  else
    PaintCheck(dc, client, text, themed);
  RestoreDC(dc, saved);
}

LRESULT Button::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case BM_GETCHECK:
      return static_cast<LRESULT>(check_);
    case BM_SETCHECK:
      SetCheck(wParam);
      return 0;
    case BM_GETSTATE:
      // The check value fills the low two bits; checked, pushed and focused together give 1 + 4 +
      // 8 = 13.
      return static_cast<LRESULT>(check_ | (pushed_ ? BST_PUSHED : 0) | (focused_ ? BST_FOCUS : 0));
    case BM_SETSTATE:
      SetPushed(wParam != 0);
      return 0;
    case BM_CLICK:
      Click();
      return 0;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd_) {
        SetFocus(hwnd_);
        if (!IsWindow(hwnd_)) return 0;
      }
      SetCapture(hwnd_);
      tracking_ = true;
      SetPushed(true);
      return 0;
    case WM_MOUSEMOVE:
      if (tracking_) {
        RECT client{};
        GetClientRect(hwnd_, &client);
        // Capture keeps moves coming from outside the window, so dragging off releases the look
        // and dragging back presses it again. The coordinates are signed and may be negative.
        SetPushed(PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!tracking_) return 0;
      RECT client{};
      GetClientRect(hwnd_, &client);
      const bool inside = PtInRect(&client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
      // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
      // finds nothing to cancel.
      tracking_ = false;
      SetPushed(false);
      ReleaseCapture();
      if (inside) Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing capture in mid-press cancels it without a click.
      if (tracking_) {
        tracking_ = false;
        SetPushed(false);
      }
      return 0;
    case WM_KEYDOWN:
      // A Space already held when focus arrives produces only repeats, so it never arms a click.
      if (wParam == VK_SPACE && !(lParam & kRepeatBit)) {
        spaceDown_ = true;
        SetPushed(true);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && spaceDown_) {
        spaceDown_ = false;
        SetPushed(false);
        Click();
      }
      return 0;
    case WM_SETFOCUS:
      focused_ = true;
      Redraw();
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      spaceDown_ = false;
      // Here tracking_ is still set, so the resulting WM_CAPTURECHANGED ends the press. The
      // SetPushed below covers a press made with Space.
      if (tracking_ && GetCapture() == hwnd_) ReleaseCapture();
      SetPushed(false);
      Redraw();
      return 0;
    case WM_GETDLGCODE:
      switch (Type()) {
        case BS_DEFPUSHBUTTON:
          return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          return DLGC_BUTTON | DLGC_RADIOBUTTON;
        default:
          return DLGC_BUTTON;
      }
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) Redraw();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_SETTEXT: {
      const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      Redraw();
      return r;
    }
    case WM_ENABLE:
      Redraw();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers everything
    case WM_PAINT:
      PaintWhole(hwnd_, wParam, [this](HDC dc) { Paint(dc); });
      return 0;
    default:
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

// The box is centred vertically and the text takes the remaining width. For a 100 by 20 client,
// box size 13 and scaled gap 4, the glyph sits at (0, 3) with text from 17 to 100; with text on
// the left, the glyph is at x 87 and the text ends at 83.
CheckBoxLayout LayoutCheckBox(const RECT& client, bool textOnLeft) {
  CheckBoxLayout l;
  const int size = CheckBoxSize();
  const int gap = user::ScaleForDpi(kTextGap, gdi::ScreenPixelsPerInch());
  const int top = client.top + (client.bottom - client.top - size) / 2;
  if (textOnLeft) {
    l.glyph = {client.right - size, top};
    l.text = {client.left, client.top, client.right - size - gap, client.bottom};
  } else {
    l.glyph = {client.left, top};
    l.text = {client.left + size + gap, client.top, client.right, client.bottom};
  }
  return l;
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return RouteToControl(hwnd, msg, wParam, lParam, MakeControl<Button>);
}

}  // namespace win32::controls
