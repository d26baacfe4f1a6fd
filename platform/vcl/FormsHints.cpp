// TApplication's hints: following the pointer from control to control (through the controls'
// hint hook), the pauses (thread timers of the window layer), and the hint window.
#include <algorithm>

#include "vcl/Forms.h"

// The hint timers are the window layer's thread timers; their procedure finds the application.
void TApplication::HintTimerProc(HWND, UINT, UINT_PTR Timer, DWORD) {
  if (TApplication* application = Application.Peek()) application->HintTimerExpired(Timer);
}

void TApplication::HintMessageHook(TControl* Control, const TMessage& Message) {
  if (TApplication* application = Application.Peek())
    application->HintMouseMessage(Control, Message);
}

namespace {

// The hint a control shows: its own, or its nearest parent's when its own is empty.
AnsiString HintTextOf(const TControl* Control) {
  for (; Control; Control = Control->Parent())
    if (!Control->Hint().empty()) return Control->Hint();
  return {};
}

// The window whose WM_MOUSELEAVE ends the control's hint: its own, or for a control painted by
// its parent, the parent's.
HWND TrackedWindow(TControl* Control) {
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  if (!windowed) windowed = Control->Parent();
  return windowed && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
}

bool Contains(const TRect& r, const TPoint& p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

}  // namespace

void TApplication::SetShowHint(bool Value) {
  FShowHint = Value;
  if (!Value) CancelHint();
}

void TApplication::SetHint(const AnsiString& Value) {
  if (Value == FHint) return;
  FHint = Value;
  if (FOnHint) FOnHint(this);
}

void TApplication::StartHintTimer(UINT_PTR& Timer, int Milliseconds) {
  StopHintTimer(Timer);
  Timer = SetTimer(nullptr, 0, static_cast<UINT>(std::max(Milliseconds, 0)), HintTimerProc);
}

void TApplication::StopHintTimer(UINT_PTR& Timer) {
  if (Timer) KillTimer(nullptr, Timer);
  Timer = 0;
}

void TApplication::HintMouseMessage(TControl* Control, const TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE: {
      if (const HWND tracked = TrackedWindow(Control)) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, tracked, HOVER_DEFAULT};
        TrackMouseEvent(&track);
      }
      if (Control != FHintControl) {
        SetHintControl(Control);
        return;
      }
      // Off the part of the control the shown hint is about: the next part's hint follows
      // quickly, as from one control to the next.
      const TPoint at = Control->ClientToScreen(
          TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
      if (FHintShown && !Contains(FHintCursorRect, at)) {
        HideHint();
        StartHintTimer(FShowTimer, FHintShortPause);
      }
      return;
    }
    case WM_MOUSELEAVE:
      // The pointer left the window, onto a child window (whose moves have already taken the
      // hint over) or away.
      if (FHintControl && (FHintControl == Control || (!dynamic_cast<TWinControl*>(FHintControl) &&
                                                       FHintControl->Parent() == Control)))
        SetHintControl(nullptr);
      return;
    default:  // a key or a click
      CancelHint();
      return;
  }
}

void TApplication::SetHintControl(TControl* Control) {
  const bool wasShown = FHintShown;
  HideHint();
  StopHintTimer(FShowTimer);
  if (FHintControl) FHintControl->RemoveFreeNotification(this);
  FHintControl = Control;
  if (Control) Control->FreeNotification(this);
  const AnsiString hint = HintTextOf(Control);
  SetHint(GetLongHint(hint));
  if (Control && FShowHint && Control->ShowHint() && !hint.empty())
    StartHintTimer(FShowTimer, wasShown ? FHintShortPause : FHintPause);
}

void TApplication::HintTimerExpired(UINT_PTR Timer) {
  if (Timer == FShowTimer) {
    StopHintTimer(FShowTimer);
    POINT at{};
    GetCursorPos(&at);
    ActivateHint(TPoint(at.x, at.y));
  } else if (Timer == FHideTimer) {
    HideHint();
  }
}

void TApplication::ActivateHint(const TPoint& CursorPos) {
  TControl* control = FHintControl;
  if (!control || !FShowHint) return;
  THintInfo info;
  info.HintControl = control;
  // Just below the pointer's arrow.
  info.HintPos = TPoint(CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR) * 5 / 8);
  info.HintMaxWidth = Screen->Width();
  info.HintColor = FHintColor;
  info.CursorRect = control->ClientRect();
  info.CursorPos = control->ScreenToClient(CursorPos);
  info.HideTimeout = FHintHidePause;
  info.HintStr = GetShortHint(HintTextOf(control));
  if (control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0) return;
  bool canShow = true;
  if (FOnShowHint) FOnShowHint(info.HintStr, canShow, info);
  if (!canShow || info.HintStr.empty() || FHintControl != control) return;
  if (!FHintWindow) FHintWindow = std::make_unique<THintWindow>(nullptr);
  FHintWindow->SetColor(info.HintColor);
  TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
  r = TRect(info.HintPos.X, info.HintPos.Y, info.HintPos.X + r.Right, info.HintPos.Y + r.Bottom);
  FHintWindow->ActivateHint(r, info.HintStr);
  FHintShown = true;
  const TPoint topLeft = control->ClientToScreen(TPoint(info.CursorRect.Left, info.CursorRect.Top));
  const TPoint bottomRight =
      control->ClientToScreen(TPoint(info.CursorRect.Right, info.CursorRect.Bottom));
  FHintCursorRect = TRect(topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y);
  StopHintTimer(FHideTimer);
  if (info.HideTimeout > 0) StartHintTimer(FHideTimer, info.HideTimeout);
}

void TApplication::HideHint() {
  StopHintTimer(FHideTimer);
  if (FHintShown && FHintWindow && FHintWindow->HandleAllocated())
    ShowWindow(FHintWindow->Handle(), SW_HIDE);
  FHintShown = false;
}

void TApplication::CancelHint() {
  StopHintTimer(FShowTimer);
  HideHint();
}
