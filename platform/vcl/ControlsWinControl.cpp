// TWinControl: the window's life (creation on demand, destruction, re-creation), the window
// procedure bridge, children, tab order and focus.
#include <algorithm>
#include <exception>
#include <typeinfo>

#include "base/ScopeExit.h"
#include "vcl/Controls.h"
#include "win32/controls/Controls.h"
#include "win32/user/WindowLookup.h"

namespace {

inline constexpr const char* SCannotFocus = "Cannot focus a disabled or invisible window";
inline constexpr const char* SWindowCreate = "Error creating window";
inline constexpr const char* SWindowClass = "Window class %s is not registered";

// The window layer's last error names the cause.
[[noreturn]] void RaiseWindowCreateError() {
  const DWORD code = GetLastError();
  // CreateWnd clears the last error beforehand, so ERROR_SUCCESS here means that the creation
  // failed without giving a cause.
  if (code == ERROR_SUCCESS) throw EOutOfResources(SWindowCreate);
  throw EOutOfResources(Format("%s: %s", SWindowCreate, SysErrorMessage(code)));
}

TApplicationHandleException& HandlerSlot() {
  static TApplicationHandleException handler = nullptr;
  return handler;
}

// The control whose CreateWindowEx is running: its window's first message attaches the two.
// Set only for the duration of that call.
TWinControl*& CreationControl() {
  static TWinControl* control = nullptr;
  return control;
}

// A failing paint tends to fail again at the next repaint; MainWndProc uses this to hold back
// repeats of the same error.
bool IsPaintMessage(UINT msg) {
  switch (msg) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_DRAWITEM:
      return true;
    default:
      return false;
  }
}

// The current exception's kind and text, to tell one error from another.
AnsiString CurrentExceptionText() {
  // Must be called from inside a catch block: the bare throw raises the exception being handled
  // again, and with none it would end the program.
  try {
    throw;
  } catch (const std::exception& e) {
    return AnsiString(typeid(e).name()) + ": " + e.what();
  } catch (...) {
    return "?";
  }
}

// Begins with the control itself and climbs, so one hidden or disabled parent rules out all the
// controls on it.
bool VisibleAndEnabledChain(const TWinControl* control) {
  for (const TControl* c = control; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

}  // namespace

void SetApplicationHandleException(TApplicationHandleException Handler) {
  HandlerSlot() = Handler;
}

TApplicationHandleException ApplicationHandleException() {
  return HandlerSlot();
}

// The window procedure of every control window. The control is the window's GWLP_USERDATA, read
// from the window's record directly: every message of every control passes here.
LRESULT ControlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<TWinControl*>(win32::user::WindowUserData(hwnd));
  if (!control) {
    control = CreationControl();
    // No control is waiting for a window, or DetachHandle has already cleared the link: late
    // messages get the default treatment.
    if (!control) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Taken before anything is handled, so a window created in answer to this message cannot be
    // attached to the same control.
    CreationControl() = nullptr;
    control->AttachHandle(hwnd);
  }
  return control->MainWndProc(msg, wParam, lParam);
}

// Once for every reflected notification (a list box's WM_MEASUREITEM for each row it adds): one
// look at the window's record for both its procedure and its control.
TWinControl* FindControl(HWND Handle) {
  const win32::user::Window* w = win32::user::LiveWindow(Handle);
  // The procedure is what proves that userData holds a TWinControl; in another window it may hold
  // anything, and the cast would be wrong.
  if (!w || w->proc != &ControlWindowProc) return nullptr;
  return reinterpret_cast<TWinControl*>(w->userData);
}

TWinControl::TWinControl(TComponent* AOwner)
    : TControl(AOwner), FBrush(std::make_unique<TBrush>()) {
  FBrush->SetColor(Color());
}

TWinControl::~TWinControl() {
  // From here on the window's messages meet this class's handlers only.
  SetWindowProc(nullptr);
  // The window goes before the children are deleted. A windowed child's destructor then takes
  // itself out of FControls through its parent's RemoveControl, which lets the loop move on to the
  // next.
  if (Parent())
    Parent()->RemoveControl(this);
  else
    DestroyHandle();
  while (!FControls.empty()) delete FControls.back();
}

// ---- The window -------------------------------------------------------------------------------

HWND TWinControl::Handle() {
  // Asking for the handle creates the window. Code that must not do so tests FHandle or
  // HandleAllocated instead.
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (FHandle) return;
  // A parent that creates its window also creates those of its children, this one perhaps
  // included; hence the second test of FHandle.
  if (Parent()) Parent()->HandleNeeded();
  if (!FHandle) CreateHandle();
}

void TWinControl::CreateHandle() {
  if (FHandle) return;
  CreateWnd();
  if (!FHandle) return;
  // A new window does not take its place among its siblings by itself, so the parent sorts them
  // into tab order again.
  if (Parent()) Parent()->UpdateTabOrderZ();
  CreateChildHandles();
}

// Children still being read get their windows when their reading ends (Loaded).
void TWinControl::CreateChildHandles() {
  // A copy, because creating a window runs message handlers, and these may change FTabList during
  // the loop.
  const std::vector<TWinControl*> children = FTabList;
  for (TWinControl* child : children)
    if (!child->FHandle && !child->ComponentState().Contains(csLoading)) child->CreateHandle();
}

void TWinControl::DestroyHandle() {
  if (!FHandle) return;
  const std::vector<TWinControl*> children = FTabList;
  // Children go first, each through its own DestroyWnd, which saves its text. Destroying the
  // parent's window first would take theirs along before that.
  for (TWinControl* child : children) child->DestroyHandle();
  DestroyWnd();
}

// The text survives because DestroyWnd stores it in FText and CreateParams passes it on as the new
// caption.
void TWinControl::RecreateWnd() {
  if (!FHandle) return;
  DestroyHandle();
  // Under a parent without a window nothing is created now; the window comes with the parent's or
  // on demand.
  if (!Parent() || Parent()->HandleAllocated()) CreateHandle();
}

void TWinControl::SetParentWindow(HWND Value) {
  if (Parent() || FParentWindow == Value) return;
  // A live window moves to the new parent window as it is. With a null Value it is destroyed
  // instead, and the next one is created from FParentWindow as set below.
  if (FHandle && Value)
    ::SetParent(FHandle, Value);
  else
    DestroyHandle();
  FParentWindow = Value;
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = FText;
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (ControlStyle().Contains(csAcceptsControls)) Params.Style |= WS_CLIPCHILDREN;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  // Reads the parent's FHandle and not Handle(): ClientRect calls this method just to learn the
  // styles, and that must not create the parent's window.
  Params.WndParent = Parent() ? Parent()->FHandle : FParentWindow;
  Params.WindowClass.cbSize = sizeof(WNDCLASSEXA);
  Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  // Stands for a class with no behaviour of its own. CreateSubClass replaces it with the built-in
  // class's procedure, and PaintWindow skips controls that still have it.
  Params.WindowClass.lpfnWndProc = DefWindowProcA;
  Params.WindowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  Params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& Params, const char* ClassName) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  if (!GetClassInfoExA(nullptr, ClassName, &wc)) {
    // The first miss may just mean that the control classes are not registered yet, so they are
    // registered and the lookup is repeated.
    win32::controls::RegisterControlClasses();
    if (!GetClassInfoExA(nullptr, ClassName, &wc)) {
      // A null procedure is the signal for CreateWnd to raise the error. The name is kept as a
      // pointer, so it must stay valid until then.
      Params.WindowClass.lpfnWndProc = nullptr;
      Params.WindowClass.lpszClassName = ClassName;
      return;
    }
  }
  Params.WindowClass = wc;
  Params.WindowClass.lpszClassName = ClassName;
}

void TWinControl::AddBorderStyle(TCreateParams& Params, TBorderStyle Style) const {
  if (Style != bsSingle) return;
  if (Ctl3D())
    Params.ExStyle |= WS_EX_CLIENTEDGE;
  else
    Params.Style |= WS_BORDER;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  // Checked before the class is registered, so a missing parent is reported with the control's
  // name and not as a failed window creation.
  if ((params.Style & WS_CHILD) && !params.WndParent)
    RaiseFmt<EInvalidOperation>(SParentRequired, Name());
  if (!params.WindowClass.lpfnWndProc)
    RaiseFmt<EInvalidOperation>(
        SWindowClass, params.WindowClass.lpszClassName ? params.WindowClass.lpszClassName : "");
  // Kept per control before ControlWindowProc takes its place in the class; DefaultHandler passes
  // unhandled messages to it.
  FDefWndProc = params.WindowClass.lpfnWndProc;
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  // A class name is registered once and then shared, so the styles, cursor and the like that
  // CreateParams puts in WindowClass count only for the first control of that name.
  if (!GetClassInfoExA(nullptr, params.WinClassName.c_str(), &existing)) {
    WNDCLASSEXA wc = params.WindowClass;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ControlWindowProc;
    wc.hInstance = nullptr;
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassExA(&wc)) RaiseWindowCreateError();
  }
  SetControlState(ControlState() << csCreating);
  // Clears the flag on the way out even when the creation throws.
  const zest::ScopeExit end([this] { SetControlState(ControlState() >> csCreating); });
  // An error left by an earlier call would otherwise be reported as the cause of this one.
  SetLastError(ERROR_SUCCESS);
  CreateWindowHandle(params);
  if (!FHandle) RaiseWindowCreateError();
  // CreateWindowEx takes no font, so the window is told of it once it exists.
  Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
  UINT id = 0;
  // Each child gets its own number, by which the parent finds it again for WM_MEASUREITEM. Without
  // WS_CHILD the same argument means a menu, so it stays 0.
  if ((Params.Style & WS_CHILD) && Parent()) id = Parent()->FNextChildId++;
  // The earlier value is put back afterwards, because a handler running inside one creation can
  // start another.
  const zest::ScopeExit restore(
      [saved = std::exchange(CreationControl(), this)] { CreationControl() = saved; });
  const HWND hwnd = CreateWindowExA(
      Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style, Params.X,
      Params.Y, Params.Width, Params.Height, Params.WndParent,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, Params.Param);
  // A window that died during its creation has detached itself already.
  if (hwnd && hwnd != FHandle) AttachHandle(hwnd);
}

void TWinControl::DestroyWnd() {
  // Read while the window still exists, since the user may have edited the text; FText is what a
  // re-created window starts with.
  FText = GetText();
  FreeDeviceContexts();
  DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
  SetControlState(ControlState() << csDestroyingHandle);
  const zest::ScopeExit end([this] { SetControlState(ControlState() >> csDestroyingHandle); });
  const HWND hwnd = FHandle;
  DestroyWindow(hwnd);
  // WM_NCDESTROY normally detaches the handle during DestroyWindow. This covers a window whose
  // message did not get that far, and leaves a new handle alone.
  if (FHandle == hwnd) DetachHandle();
}

// Sets both directions of the link: FHandle leads to the window, and its user data leads back for
// ControlWindowProc and FindControl.
void TWinControl::AttachHandle(HWND Handle) {
  FHandle = Handle;
  SetWindowLongPtrA(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void TWinControl::DetachHandle() {
  if (!FHandle) return;
  // After the window's end there is no record left to clear, but FHandle must still be reset.
  if (IsWindow(FHandle)) SetWindowLongPtrA(FHandle, GWLP_USERDATA, 0);
  FHandle = nullptr;
}

LRESULT TWinControl::MainWndProc(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  try {
    // A procedure set from outside takes the place of WndProc and sees the message first.
    if (WindowProc())
      WindowProc()(message);
    else
      WndProc(message);
  } catch (...) {
    const TApplicationHandleException handler = HandlerSlot();
    if (!handler) throw;
    if (IsPaintMessage(Msg)) {
      AnsiString error = CurrentExceptionText();
      // Only the last text is remembered: paint errors A, A, B, A reach the handler as A, B, A.
      if (error == FPaintError) return message.Result;
      // Stored before the handler runs, so if the handler causes a repaint that fails in the same
      // way, the error is already known.
      FPaintError = std::move(error);
    }
    handler(this);
  }
  return message.Result;
}

// ---- Bounds -----------------------------------------------------------------------------------

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Fitted before the comparison, so a request that comes to the present size counts as no change.
  AWidth = FittedExtent(ALeft, AWidth);
  AHeight = FittedExtent(ATop, AHeight);
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  const bool resized = AWidth != Width() || AHeight != Height();
  // The fields are set before SetWindowPos, which sends its messages at once; handlers then read
  // the new bounds.
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (FHandle) {
    SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // A handler may have destroyed the window during the move, hence the second test. With a
    // window WM_SIZE realigns the children; without one Realign has to be called here.
    if (FHandle) UpdateBoundsFromWindow();
  } else if (resized) {
    Realign();
  }
  // When the parent is aligning, the move is its own doing: taking new anchors from it or asking
  // for another alignment would feed back into that pass.
  if (!Parent() || !Parent()->FAligning) {
    UpdateAnchorRules();
    RequestAlign();
  }
}

// The window may have been placed or sized other than asked (or by the user): the window wins.
void TWinControl::UpdateBoundsFromWindow() {
  RECT r;
  if (!GetWindowRect(FHandle, &r)) return;
  // GetParent returns the owner for a popup, so WS_CHILD decides whether the coordinates are
  // relative to the parent or to the screen.
  if (const HWND parent = GetParent(FHandle);
      parent && (GetWindowLongPtrA(FHandle, GWL_STYLE) & WS_CHILD)) {
    // A child at (110, 220)-(160, 240) on the screen, in a parent whose client area starts at
    // (100, 200), becomes (10, 20)-(60, 40): Left 10, Top 20, 50 by 20.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(nullptr, parent, corners, 2);
    r = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  }
  FLeft = r.left;
  FTop = r.top;
  FWidth = r.right - r.left;
  FHeight = r.bottom - r.top;
}

TRect TWinControl::ClientRect() const {
  if (FHandle) {
    RECT r{};
    GetClientRect(FHandle, &r);
    return r;
  }
  // No window yet: what the frame of the window the control would get leaves.
  TCreateParams params;
  const_cast<TWinControl*>(this)->CreateParams(params);
  // Growing an empty rectangle by the frame leaves just the frame: -2 to 2 means 4 pixels across.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
  int edge = 0;
  if (FBevelKind != bkNone)
    edge = FBevelWidth * ((FBevelInner != bvNone) + (FBevelOuter != bvNone));
  // With a frame of 4, a BorderWidth of 3 and a BevelWidth of 2 with both cuts, on the left and
  // right edges: 4 + 6 + 4 * 2 = 18, so a Width of 100 leaves 82. Must agree with
  // AdjustClientForBorder.
  const int across = (frame.right - frame.left) + 2 * FBorderWidth +
                     edge * (FBevelEdges.Contains(beLeft) + FBevelEdges.Contains(beRight));
  const int down = (frame.bottom - frame.top) + 2 * FBorderWidth +
                   edge * (FBevelEdges.Contains(beTop) + FBevelEdges.Contains(beBottom));
  return Rect(0, 0, std::max(Width() - across, 0), std::max(Height() - down, 0));
}

TPoint TWinControl::ClientOrigin() const {
  if (!FHandle) return TControl::ClientOrigin();
  POINT p{0, 0};
  ::ClientToScreen(FHandle, &p);
  return p;
}

// ---- Children ---------------------------------------------------------------------------------

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount()) RaiseListIndexError(Index);
  return FControls[static_cast<std::size_t>(Index)];
}

void TWinControl::InsertControl(TControl* AControl) {
  // A control that has another parent must be removed there first; this method does not touch the
  // former parent's lists.
  if (!AControl || AControl->FParent == this) return;
  AControl->FParent = this;
  FControls.push_back(AControl);
  auto* windowed = dynamic_cast<TWinControl*>(AControl);
  if (windowed) FTabList.push_back(windowed);
  const bool loading = AControl->ComponentState().Contains(csLoading);
  // A control still being read takes nothing over from the parent yet, and its window waits for
  // Loaded.
  if (!loading) {
    if (AControl->FParentColor) AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
    if (AControl->FParentFont) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
    if (AControl->FParentCtl3D) AControl->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    if (AControl->FParentShowHint) AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  }
  AControl->UpdateAnchorRules();
  if (windowed) {
    if (FHandle && !loading) windowed->CreateHandle();
  } else {
    AControl->Invalidate();
  }
  if (AControl->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
  if (!AControl || AControl->FParent != this) return;
  auto* windowed = dynamic_cast<TWinControl*>(AControl);
  if (windowed) {
    // Done while FParent is still set and the control is still listed, so handlers that run during
    // the destruction find the parent in place.
    windowed->DestroyHandle();
    std::erase(FTabList, windowed);
  } else {
    AControl->InvalidateControl(AControl->Visible(), false);
  }
  std::erase(FControls, AControl);
  AControl->FParent = nullptr;
  if (AControl->FAlign != alNone) Realign();
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled) const {
  // PaintControls draws from front to back of the list, so the last control lies on top and is
  // tried first. Windowed children are passed over because they get their own mouse messages.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (dynamic_cast<TWinControl*>(c) || !c->Visible() || (!c->Enabled() && !AllowDisabled))
      continue;
    const TRect r = c->BoundsRect();
    // The right and bottom edges are outside: a control at Left 10 with Width 50 covers 10 to 59.
    if (Pos.X >= r.Left && Pos.X < r.Right && Pos.Y >= r.Top && Pos.Y < r.Bottom) return c;
  }
  return nullptr;
}

TWinControl* TWinControl::FindChildControl(HWND Child) const {
  // The control's own window does not count, which keeps Reflect from sending a message back to
  // its sender.
  TWinControl* c = FindControl(Child);
  return c && c != this ? c : nullptr;
}

void TWinControl::ReadState(TReader& Reader) {
  DisableAlign();
  {
    // Lowers the level even when reading throws; the alignment itself waits for the Realign at the
    // end, when the tab order is settled too.
    const zest::ScopeExit enable([this] { --FAlignLevel; });
    TControl::ReadState(Reader);
  }
  // While reading, SetTabOrder just noted the value; now it is applied, and -1 marks that none is
  // pending.
  if (Parent() && FTabOrder >= 0) SetTabOrderIndex(FTabOrder);
  FTabOrder = -1;
  Realign();
}

void TWinControl::Loaded() {
  TControl::Loaded();
  // Makes up for the window that InsertControl and CreateChildHandles put off during reading.
  if (!FHandle && Parent() && Parent()->HandleAllocated()) CreateHandle();
  Realign();
}

void TWinControl::ChangeScale(int M, int D) {
  TControl::ChangeScale(M, D);
  ScaleControls(M, D);
}

void TWinControl::ScaleControls(int M, int D) {
  const std::vector<TControl*> children = FControls;
  for (TControl* c : children) c->ChangeScale(M, D);
}

AnsiString TWinControl::GetText() const {
  if (!FHandle) return FText;
  const int length = GetWindowTextLengthA(FHandle);
  // One more for the terminating null. For "OK" the length is 2, the buffer 3, and the number of
  // characters really copied cuts it back to 2.
  AnsiString text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(std::max(GetWindowTextA(FHandle, text.data(), length + 1), 0)));
  return text;
}

void TWinControl::SetText(const AnsiString& Value) {
  // Compared with the window's present text, not FText, which is not kept up to date while a
  // window exists.
  if (GetText() == Value) return;
  if (FHandle)
    SetWindowTextA(FHandle, Value.c_str());
  else
    FText = Value;
  Perform(CM_TEXTCHANGED, 0, 0);
}

void TWinControl::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // The border is a window style that CreateParams chooses, so a new window is needed to show it.
  RecreateWnd();
}

// ---- Tab order and focus ----------------------------------------------------------------------

int TWinControl::TabOrder() const {
  if (ReadingState() && FTabOrder >= 0) return FTabOrder;
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (ReadingState()) {
    FTabOrder = Value;
    return;
  }
  SetTabOrderIndex(Value);
}

void TWinControl::SetTabOrderIndex(int Value) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  const auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  // Values out of range go to the nearest end: in a list of four, 9 becomes 3 and -1 becomes 0.
  const int target = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
  list.erase(it);
  // The position counts after the removal: moving A to 2 in A B C D gives B C D and then B C A D,
  // with A at index 2.
  list.insert(list.begin() + target, this);
  Parent()->UpdateTabOrderZ();
}

// Keyboard navigation and hit testing both follow the z-order of the windows: keep it equal to
// the tab order.
void TWinControl::UpdateTabOrderZ() {
  HWND previous = nullptr;
  for (TWinControl* child : FTabList) {
    if (!child->FHandle) continue;
    // Moves just the windows that are out of place. For tab order A B C over z-order B A C, A goes
    // to the top, after which B and C are already right.
    if (GetWindow(child->FHandle, GW_HWNDPREV) != previous)
      SetWindowPos(child->FHandle, previous ? previous : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = child->FHandle;
  }
}

void TWinControl::SetTabStop(bool Value) {
  if (FTabStop == Value) return;
  FTabStop = Value;
  if (FHandle) {
    // The live window's style is changed in place; a later window gets it from CreateParams.
    const LONG_PTR style = GetWindowLongPtrA(FHandle, GWL_STYLE);
    SetWindowLongPtrA(FHandle, GWL_STYLE,
                      Value ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
  }
  Perform(CM_TABSTOPCHANGED, 0, 0);
}

bool TWinControl::Focused() const {
  return FHandle && GetFocus() == FHandle;
}

bool TWinControl::CanFocus() const {
  return VisibleAndEnabledChain(this);
}

void TWinControl::SetFocus() {
  // Tested before Handle(), so a refused call does not create a window.
  if (!CanFocus()) throw EInvalidOperation(SCannotFocus);
  ::SetFocus(Handle());
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  // Each parent comes before its own children: a panel P with A and B, followed by C, gives P, A,
  // B, C.
  for (TWinControl* child : FTabList) {
    List.push_back(child);
    child->GetTabOrderList(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward,
                                          bool CheckTabStop) {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  const int n = static_cast<int>(list.size());
  if (n == 0) return nullptr;
  // A null or unlisted CurControl gives start == n; the search then begins at the first control
  // going forward, at the last going back.
  const int start =
      static_cast<int>(std::find(list.begin(), list.end(), CurControl) - list.begin());
  for (int step = 1; step <= n; ++step) {
    int i;
    if (start >= n)
      i = GoForward ? step - 1 : n - step;
    else
      i = ((start + (GoForward ? step : -step)) % n + n) % n;
    TWinControl* c = list[static_cast<std::size_t>(i)];
    if (c == CurControl) continue;
    // Containers pass the focus on to their own children.
    if (!c->FTabList.empty()) continue;
    if ((!CheckTabStop || c->FTabStop) && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
  // With no other control able to take the focus it stays where it is.
  if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop)) next->SetFocus();
}
