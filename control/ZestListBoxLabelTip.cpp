// Label tips: a row whose caption the ellipsis cut unfolds it in a tip laid over the caption
// while the pointer rests on the row, as list views do, whatever ShowHint says. The tip waits
// the application's HintPause (HintShortPause from one row's tip to the next) and goes when the
// pointer leaves the row or the list, on a key, a click or a scroll.
#include <vcl/Forms.h>

#include "control/ZestListBox.h"
#include "control/ZestListBoxLayout.h"

namespace {

constexpr UINT_PTR kLabelTipTimer = 0x5A1B;

}  // namespace

void TZestListBox::SetLabelTips(bool Value) {
  FLabelTips = Value;
  if (!Value) {
    HideLabelTip();
    FTipRow = -1;
  }
}

bool TZestListBox::CaptionCut(int Index, RECT& Shown) {
  if (!HandleAllocated()) return false;
  RECT row{};
  if (Perform(LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&row)) == LB_ERR)
    return false;
  const int width = row.right - row.left, height = row.bottom - row.top;
  const bool selected = Perform(LB_GETSEL, static_cast<WPARAM>(Index), 0) > 0;
  const TZestRowLayout layout = RowLayoutOf(ItemOfRow(Index), width, height, selected);
  const AnsiString caption = Items()->Strings(Index);
  const RECT& box = layout.CaptionRect;
  const bool singleLine = (layout.CaptionFormat & DT_SINGLELINE) != 0;
  RECT need{0, 0, box.right - box.left, 0};
  const HDC dc = GetDC(Handle());
  const HGDIOBJ old = SelectObject(dc, Font()->Handle());
  DrawTextA(dc, caption.c_str(), -1, &need,
            (layout.CaptionFormat & ~(DT_END_ELLIPSIS | DT_VCENTER)) | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(Handle(), dc);
  const bool cut =
      singleLine ? need.right > box.right - box.left : need.bottom > box.bottom - box.top;
  Shown = RECT{row.left + box.left, row.top + box.top, row.left + box.right, row.top + box.bottom};
  return cut;
}

bool TZestListBox::LabelTipMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
      LabelTipMouseMove(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
      return false;
    case WM_TIMER:
      if (Message.WParam != kLabelTipTimer) return false;
      KillTimer(Handle(), kLabelTipTimer);
      ShowLabelTip();
      return true;
    case WM_MOUSELEAVE:
      HideLabelTip();
      FTipRow = -1;
      return false;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
      // The tip stays away from this row until the pointer moves to another.
      HideLabelTip();
      if (HandleAllocated()) KillTimer(Handle(), kLabelTipTimer);
      return false;
    case CM_HINTSHOW:
      // The caption's own tip is there: the control's hint would cover it.
      if (FTipRow < 0) return false;
      Message.Result = 1;
      return true;
    default:
      return false;
  }
}

void TZestListBox::LabelTipMouseMove(int X, int Y) {
  if (!FLabelTips || !HandleAllocated()) return;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), HOVER_DEFAULT};
  TrackMouseEvent(&track);
  const LRESULT hit = Perform(LB_ITEMFROMPOINT, 0, MAKELPARAM(X, Y));
  int row = HIWORD(hit) ? -1 : static_cast<int>(LOWORD(hit));
  RECT shown{};
  if (row >= 0 && !CaptionCut(row, shown)) row = -1;
  if (row == FTipRow) return;
  const bool wasShown = FTipShown;
  HideLabelTip();
  KillTimer(Handle(), kLabelTipTimer);
  FTipRow = row;
  if (row < 0) return;
  TApplication* application = Application.Get();
  SetTimer(Handle(), kLabelTipTimer,
           static_cast<UINT>(wasShown ? application->HintShortPause() : application->HintPause()),
           nullptr);
}

void TZestListBox::ShowLabelTip() {
  RECT shown{};
  if (FTipRow < 0 || FTipRow >= Items()->Count() || !CaptionCut(FTipRow, shown)) return;
  if (!FLabelTip) FLabelTip = std::make_unique<THintWindow>(nullptr);
  FLabelTip->Font()->Assign(Font());
  FLabelTip->Font()->SetColor(clInfoText);
  const AnsiString caption = Items()->Strings(FTipRow);
  const TRect size = FLabelTip->CalcHintRect(0, caption, nullptr);
  // The tip's text where the caption's is: its left edge left of the caption by the tip's
  // border and padding, centred on the caption's box.
  const int inset = FLabelTip->CalcHintRect(0, "", nullptr).Right / 2;
  const TPoint origin = ClientToScreen(TPoint(shown.left, shown.top));
  const int top = origin.Y + (shown.bottom - shown.top - size.Bottom) / 2;
  FLabelTip->ActivateHint(
      TRect(origin.X - inset, top, origin.X - inset + size.Right, top + size.Bottom), caption);
  FTipShown = true;
}

void TZestListBox::HideLabelTip() {
  if (FTipShown && FLabelTip && FLabelTip->HandleAllocated())
    ShowWindow(FLabelTip->Handle(), SW_HIDE);
  FTipShown = false;
}
