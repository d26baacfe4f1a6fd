// THintWindow, the hint text's parts and the hook through which the application watches the
// mouse and keys for its hints.
#include "vcl/Controls.h"
#include "vcl/HintHook.h"

namespace {

THintMessageHook& Hook() {
  static THintMessageHook hook = nullptr;
  return hook;
}

// Space between the border and the text, as tool tips leave it.
constexpr int kPadX = 3, kPadY = 1;

}  // namespace

void SetHintMessageHook(THintMessageHook Hook_) {
  Hook() = Hook_;
}

void CallHintMessageHook(TControl* Control, const TMessage& Message) {
  if (THintMessageHook hook = Hook()) hook(Control, Message);
}

// "Open|Opens a file" gives "Open"; a hint without a bar serves whole as both the short and the
// long text.
AnsiString GetShortHint(const AnsiString& Hint) {
  const std::size_t bar = Hint.find('|');
  return bar == AnsiString::npos ? Hint : Hint.substr(0, bar);
}

// The first bar splits: "a|b|c" gives "b|c", and "Open|" gives an empty long hint.
AnsiString GetLongHint(const AnsiString& Hint) {
  const std::size_t bar = Hint.find('|');
  return bar == AnsiString::npos ? Hint : Hint.substr(bar + 1);
}

// ---- THintWindow ------------------------------------------------------------------------------

THintWindow::THintWindow(TComponent* AOwner) : TWinControl(AOwner) {
  SetVisible(false);
  SetColor(clInfoBk);
  Font()->SetColor(clInfoText);
  // Sends WM_PAINT to PaintHandler and so to PaintWindow below; a window without graphic children
  // would otherwise get the default painting and no text.
  SetControlState(ControlState() << csCustomPaint);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  // Assigned, not added: this drops WS_CHILD, without which CreateWnd asks for no parent.
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_LAYERED | WS_EX_TRANSPARENT;
  Params.WndParent = nullptr;
  Params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const AnsiString& AHint, void* /*AData*/) {
  const HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, Font()->Handle());
  // A MaxWidth of zero or less lets the text run to the screen's width before it wraps.
  RECT r{0, 0, MaxWidth > 0 ? MaxWidth : GetSystemMetrics(SM_CXSCREEN), 0};
  DrawTextA(dc, AHint.c_str(), static_cast<int>(AHint.size()), &r,
            DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const int border = 2 * GetSystemMetrics(SM_CXBORDER);
  // Text of 100 by 13 with a border one pixel thick gives 100 + 6 + 2 = 108 by 13 + 2 + 2 = 17.
  return TRect(0, 0, r.right + 2 * kPadX + border, r.bottom + 2 * kPadY + border);
}

void THintWindow::ActivateHint(const TRect& Rect, const AnsiString& AHint) {
  SetCaption(AHint);
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  const int w = Rect.Right - Rect.Left, h = Rect.Bottom - Rect.Top;
  int x = Rect.Left, y = Rect.Top;
  if (x + w > screenW) x = screenW - w;
  if (y + h > screenH) y = screenH - h;
  // Clamped last, so a hint larger than the screen shows its beginning and loses its end.
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  SetBounds(x, y, w, h);
  // SetBounds does not show the window; this does, leaving the focus where it is.
  SetWindowPos(Handle(), HWND_TOPMOST, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  if (HandleAllocated()) DestroyHandle();
}

bool THintWindow::Showing() const {
  auto* self = const_cast<THintWindow*>(this);
  // HandleAllocated comes first because Handle() would create the window just to answer.
  return self->HandleAllocated() && IsWindowVisible(self->Handle());
}

void THintWindow::PaintWindow(HDC DC) {
  RECT r{};
  GetClientRect(Handle(), &r);
  FillRect(DC, &r, Brush()->Handle());
  const HGDIOBJ old = SelectObject(DC, Font()->Handle());
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(Font()->Color()));
  RECT text{r.left + kPadX, r.top + kPadY, r.right - kPadX, r.bottom - kPadY};
  const AnsiString caption = Caption();
  // The flags match CalcHintRect's, so the lines break where they were measured.
  DrawTextA(DC, caption.c_str(), static_cast<int>(caption.size()), &text,
            DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(DC, old);
}
