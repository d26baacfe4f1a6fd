// TControl: bounds, alignment requests, visibility, colour and font (with the parent's), text,
// Perform and the base message map.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/Saturate.h"
#include "base/ScopeExit.h"
#include "vcl/Controls.h"
#include "vcl/HintHook.h"
#include "win32/text/CodePages.h"

namespace {

// Mouse messages carry Shift, Ctrl and the buttons in their WPARAM but not Alt, which has to be
// asked of the keyboard: GetKeyState is negative while the key is down. A WPARAM of MK_SHIFT |
// MK_LBUTTON gives ssShift and ssLeft, plus ssAlt if Alt is held.
TShiftState ShiftOf(WPARAM keys) {
  TShiftState shift;
  if (keys & MK_SHIFT) shift << ssShift;
  if (keys & MK_CONTROL) shift << ssCtrl;
  if (keys & MK_LBUTTON) shift << ssLeft;
  if (keys & MK_RBUTTON) shift << ssRight;
  if (keys & MK_MBUTTON) shift << ssMiddle;
  if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
  return shift;
}

bool IsButtonDown(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
         msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
}

bool IsButtonUp(UINT msg) {
  return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
}

// Dispatch calls this for button messages only, so the default case means one of the three left
// button messages.
TMouseButton ButtonOf(UINT msg) {
  switch (msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

}  // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), FFont(std::make_unique<TFont>()) {
  // The callback holds a bare pointer to this control, so the destructor has to take it off again.
  FFont->SetOnChange([this](TObject*) { FontChanged(); });
}

TControl::~TControl() {
  // Cut off first, so that no change of the font during teardown can reach FontChanged on a
  // control that is being destroyed.
  FFont->SetOnChange(nullptr);
  if (FParent) FParent->RemoveControl(this);
}

// ---- References to other components ----------------------------------------------------------

void TControl::SetPopupMenu(TComponent* Value) {
  if (Value == FPopupMenu) return;
  TComponent* const old = FPopupMenu;
  FPopupMenu = Value;
  // FPopupMenu already holds the new value here, so RefersTo no longer reports the old component
  // when its notification is given up.
  ReleaseFreeNotification(old);
  if (Value) Value->FreeNotification(this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // The menu is not owned; dropping the pointer when it goes away keeps it from dangling.
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

bool TControl::RefersTo(const TComponent* AComponent) const {
  return AComponent == FPopupMenu;
}

// ---- Geometry ---------------------------------------------------------------------------------

int TControl::SaturatedInt(std::int64_t Value) {
  return zest::SaturateInt(Value);
}

// Keeps Origin + Extent within int, so that the right and bottom edges can be computed without
// overflow. An origin of 2147483600 with an extent of 100 gives 47, ending exactly at the largest
// int. A negative extent becomes 0, and a negative origin does not raise the limit.
int TControl::FittedExtent(int Origin, int Extent) {
  return std::clamp(Extent, 0, std::numeric_limits<int>::max() - std::max(Origin, 0));
}

// The extents are fitted before the comparison, so repeating an oversized request counts as no
// change. The area is invalidated twice, at the old place and at the new one, because the parent
// has to repaint both.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = FittedExtent(ALeft, AWidth);
  AHeight = FittedExtent(ATop, AHeight);
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  InvalidateControl(FVisible, false);
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  InvalidateControl(FVisible, false);
  // While the parent lays out its children, the anchor base must stay as it was. Recording it here
  // would make each anchored move the new starting point, with its rounding and clamping built in.
  if (!FParent || !FParent->FAligning) {
    UpdateAnchorRules();
    RequestAlign();
  }
}

void TControl::SetBoundsRect(const TRect& Rect) {
  SetBounds(Rect.Left, Rect.Top, Rect.Width(), Rect.Height());
}

TRect TControl::ClientRect() const {
  return Rect(0, 0, FWidth, FHeight);
}

void TControl::SetClientWidth(int Value) {
  // Adds the difference between outer and client width to the wish: with a width of 100, a client
  // width of 96 and a Value of 200 the control becomes 204 wide. The sum runs in 64 bits and is
  // then cut to the int range.
  SetWidth(SaturatedInt(std::int64_t{FWidth} + Value - ClientWidth()));
}

void TControl::SetClientHeight(int Value) {
  SetHeight(SaturatedInt(std::int64_t{FHeight} + Value - ClientHeight()));
}

// Adds up the offsets through the chain of parents. Without a parent, the control's own position
// is taken as the origin.
TPoint TControl::ClientOrigin() const {
  if (!FParent) return {FLeft, FTop};
  const TPoint p = FParent->ClientOrigin();
  return {p.X + FLeft, p.Y + FTop};
}

TPoint TControl::ClientToScreen(const TPoint& Point) const {
  const TPoint o = ClientOrigin();
  return {Point.X + o.X, Point.Y + o.Y};
}

TPoint TControl::ScreenToClient(const TPoint& Point) const {
  const TPoint o = ClientOrigin();
  return {Point.X - o.X, Point.Y - o.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (FAlign == Value) return;
  const TAlign old = FAlign;
  FAlign = Value;
  if (FParent && (old != alNone || Value != alNone)) FParent->Realign();
}

void TControl::SetAnchors(TAnchors Value) {
  FAnchors = Value;
  // Nothing moves now: the present bounds become the base from which ApplyAnchors measures later
  // changes of the parent's size.
  UpdateAnchorRules();
}

// Stores the pair that ApplyAnchors compares with the parent's later size. If the client was 200
// wide when a control at left 10 was recorded, anchored right but not left, a client of 230 puts
// it at 10 + 30 = 40.
void TControl::UpdateAnchorRules() {
  FAnchorBounds = BoundsRect();
  if (!FParent) return;
  const TRect c = FParent->ClientRect();
  FAnchorParent = {c.Right, c.Bottom};
}

void TControl::RequestAlign() {
  if (FParent && FAlign != alNone) FParent->Realign();
}

// A control with a font of its own scales it too; one that follows its parent's font gets the
// parent's, already scaled.
void TControl::ChangeScale(int M, int D) {
  // A zero divisor would make MulDiv return -1 for each value. Otherwise it rounds to the nearest:
  // going from 96 to 120, a width of 75 becomes 94 (93.75).
  if (M == D || D == 0) return;
  SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FWidth, M, D), MulDiv(FHeight, M, D));
  if (!FParentFont) Font()->SetHeight(MulDiv(Font()->Height(), M, D));
}

// ---- Visibility, state, colour, font ----------------------------------------------------------

void TControl::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
  // Hidden controls take no strip in AlignControls, so the siblings have to be laid out again
  // either way.
  if (FParent) FParent->Realign();
}

void TControl::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  Perform(CM_ENABLEDCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
  // Setting the colour it already has returns before the next lines, so such a call leaves
  // ParentColor as it was.
  if (FColor == Value) return;
  FColor = Value;
  FParentColor = false;
  Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
  if (FParentColor == Value) return;
  FParentColor = Value;
  // While the control is being read the message is held back, since the parent's value may not be
  // wanted in the end; ReadState sends it afterwards if the flag is still set.
  if (Value && FParent && !ReadingState()) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
  if (FParentFont == Value) return;
  FParentFont = Value;
  if (Value && FParent && !ReadingState()) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetCtl3D(bool Value) {
  if (FCtl3D == Value) return;
  FCtl3D = Value;
  FParentCtl3D = false;
  Perform(CM_CTL3DCHANGED, 0, 0);
}

void TControl::SetParentCtl3D(bool Value) {
  if (FParentCtl3D == Value) return;
  FParentCtl3D = Value;
  if (Value && FParent && !ReadingState()) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

TBiDiMode TControl::EffectiveBiDiMode() const {
  // Climbs while each control follows its parent; the first one that does not, or has no parent,
  // supplies the mode.
  return FParentBiDiMode && FParent ? FParent->EffectiveBiDiMode() : FBiDiMode;
}

// Mirrors the horizontal alignment for right-to-left controls: DT_RIGHT is removed, text with
// neither flag gets it, and centred text stays centred. DT_SINGLELINE alone thus becomes
// DT_SINGLELINE | DT_RIGHT.
UINT TControl::DrawTextBiDiModeFlags(UINT Flags) const {
  if (UseRightToLeftAlignment()) {
    if (Flags & DT_RIGHT)
      Flags &= ~static_cast<UINT>(DT_RIGHT);  // DT_LEFT is no bit at all
    else if (!(Flags & DT_CENTER))
      Flags |= DT_RIGHT;
  }
  return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

void TControl::SetShowHint(bool Value) {
  // Comes before the comparison, unlike in SetColor: even setting the same value ends following
  // the parent.
  FParentShowHint = false;
  if (FShowHint == Value) return;
  FShowHint = Value;
  Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
  if (FParentShowHint == Value) return;
  FParentShowHint = Value;
  if (Value && FParent && !ReadingState()) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

// Any change of the font object, in place or by assignment, ends following the parent's font.
void TControl::FontChanged() {
  FParentFont = false;
  Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetText(const AnsiString& Value) {
  if (FText == Value) return;
  FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TControl::SetName(const AnsiString& NewName) {
  const AnsiString old = Name();
  // Decided before the rename, while the old name can still be compared. A caption "Label1" on a
  // control of that name follows it to "Title"; a caption "Hello" stays. During loading the
  // caption is left alone.
  const bool follow = FControlStyle.Contains(csSetCaption) &&
                      !ComponentState().Contains(csLoading) && GetText() == old;
  TComponent::SetName(NewName);
  if (follow) SetText(NewName);
}

// ---- Parent -----------------------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
  if (FParent == AParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot have itself as its parent");
  if (FParent) FParent->RemoveControl(this);
  if (AParent) AParent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

// A null or a component that is no windowed control leaves the present parent in place.
void TControl::SetParentComponent(TComponent* Value) {
  if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

// The parent is set before the properties are read, and the flag keeps the Parent setters quiet
// meanwhile. The inner block must end before the messages below: it clears the flag, also when
// reading throws. Only then is it known which Parent flags were left on.
void TControl::ReadState(TReader& Reader) {
  FControlState << csReadingState;
  {
    const zest::ScopeExit end([this] { FControlState >> csReadingState; });
    if (auto* parent = dynamic_cast<TWinControl*>(Reader.Parent())) SetParent(parent);
    TComponent::ReadState(Reader);
  }
  if (!FParent) return;
  if (FParentColor) Perform(CM_PARENTCOLORCHANGED, 0, 0);
  if (FParentFont) Perform(CM_PARENTFONTCHANGED, 0, 0);
  if (FParentCtl3D) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
  if (FParentShowHint) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::Loaded() {
  TComponent::Loaded();
  // Left, Width and the like arrive one by one while loading; the anchor base is taken again from
  // the final bounds.
  UpdateAnchorRules();
}

// ---- Messages ---------------------------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  if (FWindowProc)
    FWindowProc(message);
  else
    WndProc(message);
  return message.Result;
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_MOUSELEAVE:
      // The hook sees the message before the control does, and Dispatch follows whatever the hook
      // did.
      CallHintMessageHook(this, Message);
      break;
    default:
      break;
  }
  Dispatch(&Message);
}

void TControl::Dispatch(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  if (IsButtonDown(m.Msg) || IsButtonUp(m.Msg) || m.Msg == WM_MOUSEMOVE) {
    // These macros keep the sign, which matters when the mouse is left of or above the control.
    const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
    TShiftState shift = ShiftOf(m.WParam);
    if (IsButtonDown(m.Msg)) {
      const bool dbl =
          m.Msg == WM_LBUTTONDBLCLK || m.Msg == WM_RBUTTONDBLCLK || m.Msg == WM_MBUTTONDBLCLK;
      if (dbl) shift << ssDouble;
      // A double-click message does not set csClicked, so the release that ends a double-click
      // raises no second OnClick.
      if (m.Msg == WM_LBUTTONDOWN && FControlStyle.Contains(csClickEvents))
        FControlState << csClicked;
      // Controls that report clicks through notifications (csClickEvents off) double-click there
      // too.
      if (m.Msg == WM_LBUTTONDBLCLK && FControlStyle.Contains(csClickEvents)) DblClick();
      MouseDown(ButtonOf(m.Msg), shift, x, y);
    } else if (IsButtonUp(m.Msg)) {
      if (m.Msg == WM_LBUTTONUP && FControlState.Contains(csClicked)) {
        // Cleared before Click runs, so one press yields at most one click, and a release outside
        // the client area uses it up without any.
        FControlState >> csClicked;
        const TRect r = ClientRect();
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) Click();
      }
      MouseUp(ButtonOf(m.Msg), shift, x, y);
    } else {
      MouseMove(shift, x, y);
    }
    // The message still goes on to the inherited dispatch after the event handlers have run.
    TComponent::Dispatch(Message);
    return;
  }
  switch (m.Msg) {
    case CM_VISIBLECHANGED:
      // Passes true instead of FVisible, which is already false when the control is being hidden:
      // its old area must be repainted then too.
      InvalidateControl(true, false);
      return;
    case CM_ENABLEDCHANGED:
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
      Invalidate();
      return;
    case CM_PARENTCOLORCHANGED:
      if (FParentColor && FParent) {
        SetColor(FParent->Color());
        // SetColor has just cleared the flag if the colour changed, so it is set again to keep
        // following the parent. The font, Ctl3D and ShowHint cases below restore theirs for the
        // same reason.
        FParentColor = true;
      }
      return;
    case CM_PARENTFONTCHANGED:
      if (FParentFont && FParent) {
        FFont->Assign(FParent->Font());
        FParentFont = true;
      }
      return;
    case CM_PARENTCTL3DCHANGED:
      if (FParentCtl3D && FParent) {
        SetCtl3D(FParent->Ctl3D());
        FParentCtl3D = true;
      }
      return;
    case CM_PARENTSHOWHINTCHANGED:
      if (FParentShowHint && FParent) {
        SetShowHint(FParent->ShowHint());
        FParentShowHint = true;
      }
      return;
    default:
      TComponent::Dispatch(Message);
  }
}

// Without a window the control keeps its text itself.
void TControl::DefaultHandler(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  switch (m.Msg) {
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<char*>(m.LParam);
      // A size of 0 leaves no room even for the terminator, and WParam - 1 below would wrap round
      // to a huge unsigned number.
      if (!out || m.WParam == 0) {
        m.Result = 0;
        return;
      }
      // Whole characters only, as the window's own text is copied.
      const std::size_t n = win32::text::AnsiFitBytes(FText, m.WParam - 1);
      // WParam counts the terminator: for "Hello world" and a size of 6, five bytes are copied,
      // the zero goes to out[5] and the result is 5.
      std::memcpy(out, FText.data(), n);
      out[n] = '\0';
      m.Result = static_cast<LRESULT>(n);
      return;
    }
    case WM_GETTEXTLENGTH:
      m.Result = static_cast<LRESULT>(FText.size());
      return;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(m.LParam);
      // A null pointer empties the text. Unlike SetText, this path announces CM_TEXTCHANGED even
      // when the text is the same.
      FText = text ? text : "";
      Perform(CM_TEXTCHANGED, 0, 0);
      m.Result = TRUE;
      return;
    }
    default:
      m.Result = 0;
  }
}

void TControl::Click() {
  if (FOnClick && EventsAllowed()) FOnClick(this);
}

void TControl::DblClick() {
  if (FOnDblClick && EventsAllowed()) FOnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseDown && EventsAllowed()) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseUp && EventsAllowed()) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (FOnMouseMove && EventsAllowed()) FOnMouseMove(this, Shift, X, Y);
}

// ---- Painting ---------------------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
  // The control has no window, so it is the parent's window that gets the rectangle, in the
  // parent's client coordinates. Without a window there is nothing to repaint yet.
  if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
  const RECT r = BoundsRect();
  // The last argument asks for the background to be erased, which an opaque control does not need
  // as it covers its whole area.
  InvalidateRect(FParent->FHandle, &r, IsOpaque ? FALSE : TRUE);
}

void TControl::Invalidate() {
  InvalidateControl(FVisible, FControlStyle.Contains(csOpaque));
}

void TControl::Update() {
  if (FParent) FParent->Update();
}

void TControl::Repaint() {
  // Checked here as well as in InvalidateControl, so that the parent is not made to update when
  // nothing of this control was invalidated.
  if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
  Invalidate();
  FParent->Update();
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  // Relies on a control with a parent being in that parent's list. The same list gives
  // AlignControls its order, so among siblings of equal alignment this control takes its strip
  // last at the next layout.
  list.erase(std::find(list.begin(), list.end(), this));
  list.push_back(this);
  Invalidate();
}
