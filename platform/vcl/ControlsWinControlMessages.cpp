// TWinControl's message map: erasing and double-buffered painting, the border ring and bevels in
// the non-client area, frame changes, reflection of child notifications, keys, focus and the
// window's own state changes.
#include <algorithm>

#include "base/Saturate.h"
#include "base/ScopeExit.h"
#include "vcl/Controls.h"
#include "vcl/ControlsAccess.h"
#include "vcl/GraphicsSupport.h"

namespace {

TShiftState KeyShift() {
  TShiftState shift;
  // A negative state means that the key is down, as of the message being handled and not of this
  // instant.
  if (GetKeyState(VK_SHIFT) < 0) shift << ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift << ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift << ssAlt;
  return shift;
}

bool IsMouseMessage(UINT msg) {
  // The range ends before WM_MOUSEWHEEL, whose position is in screen coordinates and would pick
  // the wrong graphic child.
  return msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK;
}

// Restores a DC's state on scope exit.
class SavedDC {
 public:
  explicit SavedDC(HDC dc) : FDC(dc), FSaved(SaveDC(dc)) {}
  ~SavedDC() {
    // SaveDC returns 0 when it fails; there is then no state to go back to.
    if (FSaved) RestoreDC(FDC, FSaved);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC FDC;
  int FSaved;
};

// A cut of bvNone adds no flag, so two of them give 0. A lowered inner and a raised outer cut give
// BDR_SUNKENINNER | BDR_RAISEDOUTER.
UINT EdgeOf(TBevelCut inner, TBevelCut outer) {
  UINT edge = 0;
  if (inner == bvLowered) edge |= BDR_SUNKENINNER;
  if (inner == bvRaised) edge |= BDR_RAISEDINNER;
  if (outer == bvLowered) edge |= BDR_SUNKENOUTER;
  if (outer == bvRaised) edge |= BDR_RAISEDOUTER;
  return edge;
}

}  // namespace

// ---- Painting requests ------------------------------------------------------------------------

void TWinControl::Invalidate() {
  // An opaque control covers its whole area itself, so the background need not be erased first,
  // which saves a flicker.
  if (FHandle) InvalidateRect(FHandle, nullptr, ControlStyle().Contains(csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
  if (FHandle) UpdateWindow(FHandle);
}

void TWinControl::Repaint() {
  Invalidate();
  Update();
}

// A frame as wide as a window can be, no wider: the client area's sums with it stay in range.
void TWinControl::SetBorderWidth(int Value) {
  // Clamped before the comparison, so -5 on a width of 0 is no change and causes no message.
  Value = zest::ClampInt(Value, 0, zest::kCoordLimit);
  if (FBorderWidth == Value) return;
  FBorderWidth = Value;
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBevelKind(TBevelKind Value) {
  if (FBevelKind == Value) return;
  FBevelKind = Value;
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBevelInner(TBevelCut Value) {
  if (FBevelInner == Value) return;
  FBevelInner = Value;
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBevelOuter(TBevelCut Value) {
  if (FBevelOuter == Value) return;
  FBevelOuter = Value;
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBevelEdges(TBevelEdges Value) {
  if (FBevelEdges == Value) return;
  FBevelEdges = Value;
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TWinControl::SetBevelWidth(int Value) {
  // The least is 1, not 0: a bevel is turned off through its kind, cuts or edges.
  Value = zest::ClampInt(Value, 1, zest::kCoordLimit);
  if (FBevelWidth == Value) return;
  FBevelWidth = Value;
  Perform(CM_BORDERCHANGED, 0, 0);
}

// ---- The message map --------------------------------------------------------------------------

void TWinControl::WndProc(TMessage& Message) {
  // A graphic child under the mouse takes the message entirely; this control's own mouse handling
  // does not see it.
  if (IsMouseMessage(Message.Msg) && HandleMouseForGraphicChild(Message)) return;
  TControl::WndProc(Message);
}

void TWinControl::Dispatch(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  // False can also mean that the message was changed on the way, as with keys; TControl::Dispatch
  // then gets the changed one.
  if (!HandleMessage(m)) TControl::Dispatch(Message);
}

// True when the message has been dealt with completely.
bool TWinControl::HandleMessage(TMessage& m) {
  switch (m.Msg) {
    case WM_GETOBJECT:
      // Labels have no window: the control they sit on names them.
      m.Result = GraphicChildrenObject(this, m.WParam, m.LParam);
      return m.Result != 0;
    case WM_ERASEBKGND:
      EraseBackground(m);
      return true;
    case WM_PAINT:
      // A DC in wParam means that someone else chose the target. PaintDoubleBuffered sends such a
      // WM_PAINT itself, and without this test it would call itself without end.
      if (FDoubleBuffered && m.WParam == 0 && FHandle) {
        PaintDoubleBuffered(m);
        return true;
      }
      // A plain built-in control with no graphic children is left to paint itself by default.
      if (ControlState().Contains(csCustomPaint) ||
          std::any_of(FControls.begin(), FControls.end(),
                      [](TControl* c) { return !dynamic_cast<TWinControl*>(c); })) {
        PaintHandler(m);
        return true;
      }
      return false;
    case WM_NCCALCSIZE:
      // The default handler first takes off the system frame; the ring and bevels come out of what
      // remains.
      DefaultHandler(&m);
      AdjustClientForBorder(m);
      return true;
    case WM_NCPAINT:
      PaintBorder();
      DefaultHandler(&m);
      return true;
    case CM_BORDERCHANGED:
      if (FHandle) {
        // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE although the size is the same, so
        // the new border takes effect.
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (Visible()) Invalidate();
      }
      return true;
    case WM_COMMAND:
      // lParam is 0 for menus and accelerators, which have no child to send to; these go on to the
      // default handling.
      return m.LParam && Reflect(reinterpret_cast<HWND>(m.LParam), m);
    case WM_DRAWITEM: {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(m.LParam);
      return dis && dis->CtlType != ODT_MENU && Reflect(dis->hwndItem, m);
    }
    case WM_MEASUREITEM: {
      const auto* mis = reinterpret_cast<const MEASUREITEMSTRUCT*>(m.LParam);
      // MEASUREITEMSTRUCT names the child by its number alone, the one that CreateWindowHandle
      // gave it.
      return mis && mis->CtlType != ODT_MENU && FHandle &&
             Reflect(GetDlgItem(FHandle, static_cast<int>(mis->CtlID)), m);
    }
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
      return Reflect(reinterpret_cast<HWND>(m.LParam), m);
    // These come back from the parent through Reflect, so the child answers with its own font
    // colour and brush. The brush remains FBrush's; the system does not delete it.
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORSTATIC: {
      const auto dc = reinterpret_cast<HDC>(m.WParam);
      SetTextColor(dc, vcl_detail::ColorRefOf(Font()->Color()));
      SetBkColor(dc, vcl_detail::ColorRefOf(FBrush->Color()));
      m.Result = reinterpret_cast<LRESULT>(FBrush->Handle());
      return true;
    }
    case WM_WINDOWPOSCHANGED:
      DefaultHandler(&m);
      // The default handling sends further messages such as WM_SIZE, and a handler of these may
      // have destroyed the window.
      if (FHandle) UpdateBoundsFromWindow();
      return true;
    case WM_SIZE:
      DefaultHandler(&m);
      Realign();
      return true;
    case WM_SETFOCUS: {
      DefaultHandler(&m);
      // The topmost parent is told which control has the focus; when it gets the focus itself
      // there is nobody to tell.
      TWinControl* root = this;
      while (root->Parent()) root = root->Parent();
      if (root != this) root->Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(this));
      return true;
    }
    case WM_NCDESTROY:
      // Must come before DetachHandle: DefaultHandler needs FHandle to reach the window's original
      // procedure.
      DefaultHandler(&m);
      DetachHandle();
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(m.WParam);
      if (m.Msg == WM_KEYDOWN || m.Msg == WM_SYSKEYDOWN)
        KeyDown(key, KeyShift());
      else
        KeyUp(key, KeyShift());
      // Handlers get the key by reference: setting it to 0 ends the message here, another value
      // goes on to the default handling in its place.
      if (key == 0) return true;
      m.WParam = key;
      return false;
    }
    case WM_CHAR: {
      char ch = static_cast<char>(m.WParam);
      KeyPress(ch);
      if (ch == 0) return true;
      // Through unsigned char, or a signed char of 0xE9 would become a huge value by sign
      // extension instead of 233.
      m.WParam = static_cast<unsigned char>(ch);
      return false;
    }
    case CM_ENTER:
      if (FOnEnter && EventsAllowed()) FOnEnter(this);
      return true;
    case CM_EXIT:
      if (FOnExit && EventsAllowed()) FOnExit(this);
      return true;
    case CM_COLORCHANGED:
      // The brush follows the colour first, because erasing fills with the brush.
      FBrush->SetColor(Color());
      Invalidate();
      // Loops over a copy, since a child's handler may add or remove controls.
      for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTCOLORCHANGED, 0, 0);
      return true;
    case CM_FONTCHANGED:
      // The window holds the old font's handle until it is told the new one.
      if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), FALSE);
      Invalidate();
      for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTFONTCHANGED, 0, 0);
      return true;
    case CM_SHOWHINTCHANGED:
      for (TControl* c : std::vector<TControl*>(FControls))
        c->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
      return true;
    case CM_CTL3DCHANGED:
      // AddBorderStyle chooses between a sunken edge and a plain line by Ctl3D, which matters just
      // for a single border and needs a new window.
      if (FHandle && FBorderStyle == bsSingle) RecreateWnd();
      for (TControl* c : std::vector<TControl*>(FControls)) c->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
      return true;
    case CM_ENABLEDCHANGED:
      if (FHandle) EnableWindow(FHandle, Enabled() ? TRUE : FALSE);
      return true;
    case CM_VISIBLECHANGED:
      // SW_SHOWNA shows the window without activating it.
      if (FHandle) ShowWindow(FHandle, Visible() ? SW_SHOWNA : SW_HIDE);
      return true;
    case CM_TEXTCHANGED:
      return true;
    default:
      return false;
  }
}

void TWinControl::DefaultHandler(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  // FDefWndProc is the procedure CreateWnd found in the class before putting its own there: a
  // built-in control's, or DefWindowProcA.
  if (FHandle && FDefWndProc) {
    m.Result = CallWindowProcA(FDefWndProc, FHandle, m.Msg, m.WParam, m.LParam);
    return;
  }
  TControl::DefaultHandler(Message);
}

bool TWinControl::Reflect(HWND Child, TMessage& Message) {
  TWinControl* child = FindChildControl(Child);
  if (!child) return false;
  // The offset CN_BASE keeps the child from mistaking its own notification for one that its
  // children sent to it.
  Message.Result = child->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
  return true;
}

// Mouse messages over a child painted by this control go to that child.
bool TWinControl::HandleMouseForGraphicChild(TMessage& Message) {
  const TPoint at{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  // A disabled graphic child is passed over, so the message stays with this control or goes to an
  // enabled one beneath.
  TControl* child = ControlAtPos(at, false);
  if (!child) return false;
  // The position is made relative to the child: (25, 30) over a child at (20, 10) arrives as (5,
  // 20).
  Message.Result = child->Perform(
      Message.Msg, Message.WParam,
      MAKELPARAM(static_cast<WORD>(at.X - child->Left()), static_cast<WORD>(at.Y - child->Top())));
  return true;
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (FOnKeyDown && EventsAllowed()) FOnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (FOnKeyUp && EventsAllowed()) FOnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  if (FOnKeyPress && EventsAllowed()) FOnKeyPress(this, Key);
}

// ---- Erasing and painting ---------------------------------------------------------------------

// A double-buffered control ignores the system's requests and is erased only when its own
// painting erases the off-screen bitmap (wParam == lParam).
void TWinControl::EraseBackground(TMessage& Message) {
  if (!FDoubleBuffered || Message.WParam == static_cast<WPARAM>(Message.LParam)) {
    const RECT r = ClientRect();
    FillRect(reinterpret_cast<HDC>(Message.WParam), &r, FBrush->Handle());
  }
  // Reports the background as erased even when nothing was done, so the system does not keep it
  // marked for erasing.
  Message.Result = 1;
}

void TWinControl::PaintDoubleBuffered(TMessage& Message) {
  PAINTSTRUCT ps{};
  const HDC dc = BeginPaint(FHandle, &ps);
  // A paint handler may destroy or replace the window; EndPaint must get the one that BeginPaint
  // had.
  const HWND hwnd = FHandle;
  RECT client{};
  GetClientRect(hwnd, &client);
  const HDC memory = CreateCompatibleDC(dc);
  // Made to match dc, not memory, whose initial bitmap is monochrome. An empty client area still
  // gets a bitmap of 1 by 1.
  const HBITMAP bitmap =
      CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
  const HGDIOBJ old = SelectObject(memory, bitmap);
  // Runs on exceptions too. The bitmap must be selected out of the DC before it can be deleted.
  const zest::ScopeExit release([&] {
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(hwnd, &ps);
  });
  const auto m = reinterpret_cast<WPARAM>(memory);
  // Both parameters carry the DC, which is the sign by which EraseBackground knows that the
  // request is its own.
  Perform(WM_ERASEBKGND, m, static_cast<LPARAM>(m));
  Perform(WM_PAINT, m, 0);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  Message.Result = 0;
}

void TWinControl::PaintHandler(TMessage& Message) {
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  PAINTSTRUCT ps{};
  const HWND hwnd = FHandle;
  // A DC passed in belongs to the sender, so BeginPaint and EndPaint are used only when there was
  // none.
  const bool own = dc == nullptr;
  if (own) dc = BeginPaint(hwnd, &ps);
  const zest::ScopeExit end([&] {
    if (own) EndPaint(hwnd, &ps);
  });
  {
    // Undoes what PaintWindow changed in the DC before the graphic children are painted over it.
    SavedDC saved(dc);
    PaintWindow(dc);
  }
  PaintControls(dc);
  Message.Result = 0;
}

// Built-in classes paint themselves into a given DC; other windows have nothing of their own.
void TWinControl::PaintWindow(HDC DC) {
  if (!FHandle || !FDefWndProc || FDefWndProc == DefWindowProcA) return;
  TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
  // Goes straight to the default procedure: through Perform the message would come back to
  // PaintHandler and round again.
  DefaultHandler(&m);
}

void TWinControl::PaintControls(HDC DC) {
  RECT clip{};
  GetClipBox(DC, &clip);
  const std::vector<TControl*> children = FControls;
  for (TControl* c : children) {
    if (dynamic_cast<TWinControl*>(c) || !c->Visible()) continue;
    const RECT bounds = c->BoundsRect();
    RECT overlap;
    // Children wholly outside the area to be repainted are skipped.
    if (!IntersectRect(&overlap, &bounds, &clip)) continue;
    SavedDC saved(DC);
    // Moves the origin to the child's corner, so it paints from (0, 0). This precedes the
    // clipping, whose rectangle is given in the shifted coordinates; SavedDC undoes both before
    // the next child.
    OffsetViewportOrgEx(DC, c->Left(), c->Top(), nullptr);
    if (IntersectClipRect(DC, 0, 0, c->Width(), c->Height()) == NULLREGION) continue;
    c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
}

// ---- Border ring and bevels -------------------------------------------------------------------

void TWinControl::AdjustClientForBorder(TMessage& Message) {
  if (FBorderWidth <= 0 && FBevelKind == bkNone) return;
  RECT* r = nullptr;
  // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the one to
  // shrink; otherwise it points to a single RECT.
  if (Message.WParam)
    r = Message.LParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0] : nullptr;
  else
    r = reinterpret_cast<RECT*>(Message.LParam);
  if (!r) return;
  InflateRect(r, -FBorderWidth, -FBorderWidth);
  if (FBevelKind == bkNone) return;
  // One BevelWidth for each cut that is drawn: width 2 with both cuts gives 4. With a BorderWidth
  // of 3, a rectangle from 0 to 100 beveled left and right shrinks to 7 to 93.
  const int edge = FBevelWidth * ((FBevelInner != bvNone) + (FBevelOuter != bvNone));
  if (FBevelEdges.Contains(beLeft)) r->left += edge;
  if (FBevelEdges.Contains(beTop)) r->top += edge;
  if (FBevelEdges.Contains(beRight)) r->right -= edge;
  if (FBevelEdges.Contains(beBottom)) r->bottom -= edge;
  // A border wider than the window would turn the rectangle inside out; it becomes empty instead.
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
}

// Working outward from the client area: the BorderWidth ring in the brush, then the bevels.
void TWinControl::PaintBorder() {
  if (!FHandle || (FBorderWidth <= 0 && FBevelKind == bkNone)) return;
  RECT window{};
  GetWindowRect(FHandle, &window);
  POINT origin{0, 0};
  ::ClientToScreen(FHandle, &origin);
  RECT client{};
  GetClientRect(FHandle, &client);
  // A window DC counts from the window's corner: with the window at (100, 200) and the client area
  // at (108, 208), the client rectangle moves by (8, 8).
  OffsetRect(&client, origin.x - window.left, origin.y - window.top);
  const HDC dc = GetWindowDC(FHandle);
  if (!dc) return;
  RECT outer = client;
  InflateRect(&outer, FBorderWidth, FBorderWidth);
  UINT sides = 0;
  if (FBevelKind != bkNone) {
    const int edge = FBevelWidth * ((FBevelInner != bvNone) + (FBevelOuter != bvNone));
    // The same sums as in AdjustClientForBorder, in the opposite direction; the two must change
    // together, or the ring is drawn in the wrong place.
    if (FBevelEdges.Contains(beLeft)) outer.left -= edge, sides |= BF_LEFT;
    if (FBevelEdges.Contains(beTop)) outer.top -= edge, sides |= BF_TOP;
    if (FBevelEdges.Contains(beRight)) outer.right += edge, sides |= BF_RIGHT;
    if (FBevelEdges.Contains(beBottom)) outer.bottom += edge, sides |= BF_BOTTOM;
  }
  {
    SavedDC saved(dc);
    // Keeps the fill out of the client area, so it colours just the ring and the room for the
    // bevels.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    FillRect(dc, &outer, FBrush->Handle());
    if (FBevelKind != bkNone && sides) {
      UINT flags = sides;
      if (FBevelKind == bkFlat) flags |= BF_FLAT;
      if (FBevelKind == bkSoft) flags |= BF_SOFT;
      // Drawn after the fill and along its outer rim, so the bevel lies over the brush colour.
      DrawEdge(dc, &outer, EdgeOf(FBevelInner, FBevelOuter), flags);
    }
  }
  ReleaseDC(FHandle, dc);
}
