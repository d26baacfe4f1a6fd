// TCustomForm: a top-level window read from its stored form.
#include <algorithm>
#include <limits>
#include <numeric>

#include "base/ScopeExit.h"
#include "vcl/Forms.h"

namespace {

// Carries a form from its stored resource to a window on the screen and on to its destruction.
// AfterConstruction reads the resource, and ReadState rescales the result when text height or
// density differ here. Visibility changes arrive through Dispatch and end in ShowingChanged, which
// makes the window, places it once and shows it; Dispatch also routes closing, activation and
// focus messages. FActiveControl remembers where the focus belongs while the form is inactive.
// BeforeDestruction and the destructor share FDestructionBegun, so the teardown runs once
// whichever comes first.
int ShowCommandOf(TWindowState state) {
  switch (state) {
    case wsMaximized:
      return SW_SHOWMAXIMIZED;
    case wsMinimized:
      return SW_SHOWMINIMIZED;
    default:
      return SW_SHOWNORMAL;
  }
}

}  // namespace

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner),
      FIcon(std::make_unique<TIcon>()),
      FCanvas(std::make_unique<TControlCanvas>()) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  // Forms paint their own children (labels) and OnPaint.
  SetControlState(ControlState() << csCustomPaint);
  FBorderStyle = bsSizeable;
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  SetParentFont(false);
  FCanvas->SetControl(this);
  // Updates a window that already exists, the big icon (1) and the small one (0); CreateWnd covers
  // an icon set earlier. The lambda captures this, so the destructor clears it before the members
  // go.
  FIcon->SetOnChange([this](TObject*) {
    if (HandleAllocated() && !FIcon->Empty()) {
      SendMessageA(Handle(), WM_SETICON, 1, reinterpret_cast<LPARAM>(FIcon->Handle()));
      SendMessageA(Handle(), WM_SETICON, 0, reinterpret_cast<LPARAM>(FIcon->Handle()));
    }
  });
  Screen->FForms.push_back(this);
}

TCustomForm::~TCustomForm() {
  // Reached when the form is deleted without BeforeDestruction, as TApplication::FormCreated does
  // after a failure. FOnDestroy is not called on this path.
  if (!FDestructionBegun) {
    FDestructionBegun = true;
    Destroying();
    DestroyHandle();
  }
  FIcon->SetOnChange(nullptr);
  FCanvas->SetControl(nullptr);
  // Peek returns null when the global object is gone or was never made. Going through Get here
  // would create a new screen or application in the middle of shutdown.
  if (TScreen* screen = Screen.Peek()) std::erase(screen->FForms, this);
  if (TApplication* application = Application.Peek(); application && application->FMainForm == this)
    application->FMainForm = nullptr;
}

void TCustomForm::BeforeDestruction() {
  if (FDestructionBegun) return;
  // Set before the handler runs, so a nested call from FOnDestroy returns at once. FCreated keeps
  // the handler from running for a form whose reading never finished.
  FDestructionBegun = true;
  if (FCreated && FOnDestroy) {
    try {
      FOnDestroy(this);
    } catch (...) {
      // Nothing can report it now; the form goes anyway.
    }
  }
  Destroying();
  DestroyHandle();
}

void TCustomForm::AfterConstruction() {
  const TClassInfo& cls = ClassInfo();
  // Classes are told apart by the address of their table. A derived class named TMainForm looks
  // for the resource TMAINFORM; a plain TForm or TCustomForm has nothing to read and goes straight
  // to FOnCreate.
  if (&cls != &TForm::StaticClassInfo() && &cls != &TCustomForm::StaticClassInfo()) {
    // The message names the class, as the form knows it, not the resource.
    const AnsiString resource = UpperCase(ClassName());
    if (!FindResourceA(nullptr, resource.c_str(), RT_RCDATA))
      RaiseFmt<EResNotFound>(SResNotFound, ClassName());
    ReadComponentResource(this, resource);
  }
  // Set before FOnCreate, so a form torn down through BeforeDestruction from inside that handler
  // still gets its FOnDestroy.
  FCreated = true;
  if (FOnCreate) FOnCreate(this);
}

// ---- Properties -------------------------------------------------------------------------------

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (FBorderIcons == Value) return;
  FBorderIcons = Value;
  RecreateWnd();
}

TWindowState TCustomForm::WindowState() const {
  return FWindowState;
}

void TCustomForm::SetWindowState(TWindowState Value) {
  if (FWindowState == Value) return;
  FWindowState = Value;
  // Without a visible window the state is just stored; ShowingChanged applies it when the form is
  // shown. TApplication::Run relies on this when it sets the state before making the main form
  // visible.
  if (HandleAllocated() && Visible()) ShowWindow(Handle(), ShowCommandOf(Value));
}

void TCustomForm::SetPixelsPerInch(int Value) {
  // Zero and negative values are ignored because ReadState divides by this density.
  if (Value > 0) FPixelsPerInch = Value;
}

void TCustomForm::SetTextHeight(int Value) {
  // Outside reading the value is dropped: ReadState measures the text height itself and records it
  // in the field.
  if (ReadingState()) FTextHeight = Value;
}

void TCustomForm::SetActiveControl(TWinControl* Value) {
  if (FActiveControl == Value) return;
  RememberActiveControl(Value);
  // An inactive form only remembers the control, and Activated gives it the focus later. Focusing
  // it now would pull the focus away from another window.
  if (Value && Active() && Value->CanFocus()) Value->SetFocus();
}

void TCustomForm::RememberActiveControl(TWinControl* Value) {
  TWinControl* const old = FActiveControl;
  FActiveControl = Value;
  if (old != Value) ReleaseFreeNotification(old);
  // Asks to be told when the control is freed, so that Notification can clear FActiveControl
  // before it dangles.
  if (Value) Value->FreeNotification(this);
}

bool TCustomForm::Active() const {
  return HandleAllocated() && GetActiveWindow() == const_cast<TCustomForm*>(this)->Handle();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TScrollingWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

bool TCustomForm::RefersTo(const TComponent* AComponent) const {
  return AComponent == FActiveControl || TScrollingWinControl::RefersTo(AComponent);
}

// ---- Window -----------------------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& Params) {
  TScrollingWinControl::CreateParams(Params);
  // Assigns rather than adds, dropping the base class's style bits. With the null parent below,
  // this makes a top-level window.
  Params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  Params.ExStyle = WS_EX_CONTROLPARENT;
  Params.WndParent = nullptr;
  Params.WindowClass.style = CS_DBLCLKS;
  const bool toolWindow = FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin;
  switch (FBorderStyle) {
    case bsNone:
      Params.Style |= WS_POPUP;
      break;
    case bsSingle:
    case bsToolWindow:
      Params.Style |= WS_CAPTION | WS_BORDER;
      break;
    case bsDialog:
      Params.Style |= WS_POPUP | WS_CAPTION;
      Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    default:
      Params.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
  }
  if (toolWindow) Params.ExStyle |= WS_EX_TOOLWINDOW;
  // The minimize and maximize boxes depend on the system menu: a bsSizeable form with biMinimize
  // but without biSystemMenu gets neither box. Dialogs and tool windows get the system menu at
  // most.
  if (FBorderStyle != bsNone && FBorderIcons.Contains(biSystemMenu)) {
    Params.Style |= WS_SYSMENU;
    if (FBorderStyle != bsDialog && !toolWindow) {
      if (FBorderIcons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    }
  }
  if (FPosition == poDefault || FPosition == poDefaultPosOnly) Params.X = Params.Y = CW_USEDEFAULT;
}

// A form is the first window a program makes: the desktop comes first. Without an icon of its
// own the form shows the application's.
void TCustomForm::CreateWnd() {
  Application->EnsureDesktop();
  TScrollingWinControl::CreateWnd();
  TIcon* icon = FIcon.get();
  if (icon->Empty()) icon = Application->Icon();
  if (!icon || icon->Empty()) return;
  SendMessageA(Handle(), WM_SETICON, 1, reinterpret_cast<LPARAM>(icon->Handle()));
  SendMessageA(Handle(), WM_SETICON, 0, reinterpret_cast<LPARAM>(icon->Handle()));
}

// A scaled form stored for another text height or density scales by the ratio of its font's
// text height here to the stored one, the font's height first following the density. The text
// height is measured at the stored font height and then scaled with the density: measured at
// the larger height, the rounding of ascent and descent to whole pixels would make the ratio
// 25 / 13 instead of 2 on a screen of twice the density. The form then records the density and
// text height it now has, so nothing is scaled twice.
void TCustomForm::ReadState(TReader& Reader) {
  // Zero marks "no text height stored". If reading leaves it at zero, there is nothing to compare
  // with and the form stays unscaled.
  FTextHeight = 0;
  TScrollingWinControl::ReadState(Reader);
  if (FTextHeight <= 0) return;
  const int measured = MeasuredTextHeight();
  if (measured <= 0) return;
  const int density = Screen->PixelsPerInch();
  const int stored = FPixelsPerInch;
  // A form that must not scale, or already fits, only records the height measured here.
  if (!FScaled || (measured == FTextHeight && stored == density)) {
    FTextHeight = measured;
    return;
  }
  // With 13 measured and 13 stored, at density 192 against a stored 96, this gives 2496 / 1248,
  // which reduces to 2 / 1. The products are taken in 64 bits so they cannot overflow before the
  // reduction.
  long long m = static_cast<long long>(measured) * density;
  long long d = static_cast<long long>(FTextHeight) * stored;
  const long long common = std::gcd(m, d);
  m /= common;
  d /= common;
  if (stored != density) {
    // The stored outer size was made around the frame of the stored density: the client area
    // starts from the size it had there.
    const TRect client = ClientRect();
    const SIZE growth = FrameGrowth(stored, density);
    // A height of -11 stored at 96 becomes -22 at 192.
    Font()->SetHeight(MulDiv(Font()->Height(), density, stored));
    FPixelsPerInch = density;
    DisableAlign();
    SetClientWidth(client.Right + growth.cx);
    SetClientHeight(client.Bottom + growth.cy);
    EnableAlign();
  }
  // A ratio that does not fit in int even when reduced is skipped rather than truncated.
  if (m != d && m <= std::numeric_limits<int>::max() && d <= std::numeric_limits<int>::max())
    ChangeScale(static_cast<int>(m), static_cast<int>(d));
  FTextHeight = std::max(MeasuredTextHeight(), 1);
}

// How much wider and taller the frame is at density `to` than at density `from`.
SIZE TCustomForm::FrameGrowth(int from, int to) {
  TCreateParams params;
  CreateParams(params);
  // An empty client rectangle grows to exactly the frame's own size, so the difference of the two
  // results is the growth. If either call fails, the growth counts as zero.
  RECT a{0, 0, 0, 0}, b{0, 0, 0, 0};
  if (!AdjustWindowRectExForDpi(&a, params.Style, FALSE, params.ExStyle, static_cast<UINT>(from)) ||
      !AdjustWindowRectExForDpi(&b, params.Style, FALSE, params.ExStyle, static_cast<UINT>(to)))
    return {0, 0};
  return {(b.right - b.left) - (a.right - a.left), (b.bottom - b.top) - (a.bottom - a.top)};
}

// Measures one digit in a memory device context, so no window is needed. The old font goes back
// before the context is deleted, as GDI requires. A result of 0 makes ReadState leave the form
// unscaled.
int TCustomForm::MeasuredTextHeight() const {
  const HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return 0;
  const HGDIOBJ old = SelectObject(dc, Font()->Handle());
  SIZE size{};
  GetTextExtentPoint32A(dc, "0", 1, &size);
  SelectObject(dc, old);
  DeleteDC(dc);
  return size.cy;
}

// The form keeps its place: only its client area and its controls scale.
void TCustomForm::ChangeScale(int M, int D) {
  if (M == D || D == 0) return;
  // Taken before the controls scale, so the new size comes from the old one: a client width of 320
  // at 2 / 1 becomes 640. Alignment stays off until both dimensions are set.
  const TRect client = ClientRect();
  DisableAlign();
  ScaleControls(M, D);
  SetClientWidth(MulDiv(client.Right, M, D));
  SetClientHeight(MulDiv(client.Bottom, M, D));
  EnableAlign();
}

void TCustomForm::PaintWindow(HDC DC) {
  if (!FOnPaint || !EventsAllowed()) return;
  FCanvas->FreeHandle();
  FCanvas->SetHandle(DC);
  // The canvas only borrows the DC for this paint; the guard detaches it even when the handler
  // throws.
  const zest::ScopeExit detach([this] { FCanvas->SetHandle(nullptr); });
  FOnPaint(this);
}

// ---- Showing, activation, closing -------------------------------------------------------------

void TCustomForm::Show() {
  SetVisible(true);
  // Also brings a form that was already visible to the front.
  if (HandleAllocated()) SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TCustomForm::ApplyPosition() {
  // Placement happens on the first showing only, so a form hidden and shown again keeps the place
  // the user gave it.
  if (FPositioned) return;
  FPositioned = true;
  const TCustomForm* around = nullptr;
  if (FPosition == poMainFormCenter) around = Application->MainForm();
  if (FPosition == poOwnerFormCenter) around = dynamic_cast<TCustomForm*>(Owner());
  // A form cannot be centred on itself; the main form with poMainFormCenter falls through to the
  // screen's centre. Otherwise, a 320 wide form around one at 100 that is 800 wide lands at 100 +
  // 480 / 2 = 340.
  if (around == this) around = nullptr;
  if (around) {
    SetBounds(around->Left() + (around->Width() - Width()) / 2,
              around->Top() + (around->Height() - Height()) / 2, Width(), Height());
  } else if (FPosition == poScreenCenter || FPosition == poDesktopCenter ||
             FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
    SetBounds((Screen->Width() - Width()) / 2, (Screen->Height() - Height()) / 2, Width(),
              Height());
  }
}

void TCustomForm::ShowingChanged() {
  if (!EventsAllowed()) return;
  if (Visible()) {
    HandleNeeded();
    ApplyPosition();
    // Runs after placement but before ShowWindow, so the handler can still move or fill the form
    // before it appears.
    if (FOnShow) FOnShow(this);
    ShowWindow(Handle(), ShowCommandOf(FWindowState));
  } else {
    if (FOnHide) FOnHide(this);
    if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
  }
}

void TCustomForm::Activated(bool IsActive) {
  if (!EventsAllowed()) return;
  if (!IsActive) {
    if (FOnDeactivate) FOnDeactivate(this);
    return;
  }
  // Returns the focus to the remembered control, or to the first one found if that cannot take it,
  // before FOnActivate runs.
  if (FActiveControl && FActiveControl->CanFocus())
    FActiveControl->SetFocus();
  else if (TWinControl* first = FindNextControl(nullptr, true, true))
    first->SetFocus();
  if (FOnActivate) FOnActivate(this);
}

// The control that got the focus (one of this form's, as the message says).
void TCustomForm::FocusChanged(TWinControl* Control) {
  if (!EventsAllowed() || !Control || Control == this || Control == FActiveControl) return;
  std::vector<TWinControl*> controls;
  GetTabOrderList(controls);
  if (std::find(controls.begin(), controls.end(), Control) == controls.end()) return;
  TWinControl* previous = FActiveControl;
  // Remembered before the exit and enter messages go out, so their handlers already see the new
  // active control.
  RememberActiveControl(Control);
  if (previous) previous->Perform(CM_EXIT, 0, 0);
  Control->Perform(CM_ENTER, 0, 0);
}

// A form stored as visible shows once it has been read.
void TCustomForm::Loaded() {
  TScrollingWinControl::Loaded();
  // Dispatch ignores visibility changes while csLoading is set, so the showing put off during
  // reading is made up here.
  if (Visible()) ShowingChanged();
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (FOnCloseQuery && EventsAllowed()) FOnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (!CloseQuery()) return;
  const bool mainForm = Application->MainForm() == this;
  // The handler may change this default. For the main form every action except caNone ends the
  // program, even caHide; other forms hide unless told otherwise.
  TCloseAction action = mainForm ? caFree : caHide;
  if (FOnClose && EventsAllowed()) FOnClose(this, action);
  if (action == caNone) return;
  if (mainForm) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    default:
      Release();
      break;
  }
}

void TCustomForm::Release() {
  // The posted message lets handlers of this form that are still on the stack return before the
  // object is deleted. Without a window there is no queue to post to, so the form goes at once.
  if (HandleAllocated()) {
    PostMessageA(Handle(), CM_RELEASE, 0, 0);
    return;
  }
  BeforeDestruction();
  delete this;
}

void TCustomForm::Dispatch(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  switch (m.Msg) {
    case CM_VISIBLECHANGED:
      if (!ComponentState().Contains(csLoading)) ShowingChanged();
      return;
    case WM_CLOSE:
      Close();
      m.Result = 0;
      return;
    case CM_RELEASE:
      BeforeDestruction();
      // Neither the form nor its members may be touched after this, hence the immediate return.
      delete this;
      return;
    case WM_ACTIVATE: {
      const bool active = LOWORD(m.WParam) != WA_INACTIVE;
      // Default handling of an activation puts the focus on the form's own window. It is skipped
      // when a child can be found to take the focus, which Activated then assigns.
      if (!active || !FindNextControl(nullptr, true, false))
        TScrollingWinControl::Dispatch(Message);
      Activated(active);
      return;
    }
    case WM_SETFOCUS:
      TScrollingWinControl::Dispatch(Message);
      // Focus that lands on the form itself is passed on to the remembered control.
      if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus())
        FActiveControl->SetFocus();
      return;
    case CM_FOCUSCHANGED:
      FocusChanged(reinterpret_cast<TWinControl*>(m.LParam));
      return;
    default:
      TScrollingWinControl::Dispatch(Message);
  }
}

// ---- TScreen, GetParentForm -------------------------------------------------------------------

int TScreen::Width() const {
  return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() const {
  return GetSystemMetrics(SM_CYSCREEN);
}

int TScreen::PixelsPerInch() const {
  return ScreenPixelsPerInch();
}

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount()) RaiseListIndexError(Index);
  return FForms[static_cast<std::size_t>(Index)];
}

TCustomForm* TScreen::ActiveForm() const {
  // Null when the active window belongs to no control here, or to one that is not a form.
  return dynamic_cast<TCustomForm*>(FindControl(GetActiveWindow()));
}

TCustomForm* GetParentForm(TControl* Control) {
  if (!Control) return nullptr;
  while (Control->Parent()) Control = Control->Parent();
  // The walk ends at the topmost control, which may be the argument itself; if that is not a form,
  // the result is null.
  return dynamic_cast<TCustomForm*>(Control);
}
