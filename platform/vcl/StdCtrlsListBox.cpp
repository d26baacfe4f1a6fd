// TCustomListBox: the list box window, its state across re-creation, and owner drawing.
#include <algorithm>

#include "base/ScopeExit.h"
#include "vcl/StdCtrls.h"
#include "vcl/StdCtrlsWindowStrings.h"

namespace {

// All the owner-draw state bits this library knows (ODS_SELECTED ... ODS_COMBOBOXEDIT).
constexpr UINT kOwnerDrawStateBits = 0x1FFF;

// Asks the window for its style instead of reading FMultiSelect. SetMultiSelect changes the field
// before the window is re-created, so while the old window is being saved the field already
// describes the next one.
bool MultiSelectWindow(HWND hwnd) {
  return (GetWindowLongPtrA(hwnd, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

}  // namespace

// FBorderStyle is set directly, as there is no window yet that would have to follow the change.
TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomMultiSelectListControl(AOwner),
      FItems(std::make_unique<TListBoxStrings>(this, kListBoxMessages, FSaveItems)),
      FCanvas(std::make_unique<TControlCanvas>()) {
  FCanvas->SetControl(this);
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetControlStyle({csSetCaption, csDoubleClicks});
  FBorderStyle = bsSingle;
}

TCustomListBox::~TCustomListBox() {
  // Runs before the members and base classes are destroyed, so the canvas never refers to a
  // control that is partly gone.
  FCanvas->SetControl(nullptr);
}

TStrings* TCustomListBox::Items() const {
  return FItems.get();
}

void TCustomListBox::SetItems(TStrings* Value) {
  FItems->Assign(Value);
}

int TCustomListBox::Count() const {
  return FItems->Count();
}

TCanvas* TCustomListBox::Canvas() const {
  return FCanvas.get();
}

void TCustomListBox::Clear() {
  FItems->Clear();
}

// ---- Properties that shape the window ---------------------------------------------------------

void TCustomListBox::SetStyle(TListBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool Value) {
  if (FMultiSelect == Value) return;
  FMultiSelect = Value;
  RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
  if (FExtendedSelect == Value) return;
  FExtendedSelect = Value;
  RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool Value) {
  if (FIntegralHeight == Value) return;
  FIntegralHeight = Value;
  RecreateWnd();
}

int TCustomListBox::ItemHeight() const {
  // A standard list box takes its row height from the font, so the window knows it best. An error
  // answer is negative and falls through to FItemHeight.
  if (FStyle == lbStandard && HandleAllocated()) {
    const LRESULT h =
        SendMessageA(const_cast<TCustomListBox*>(this)->Handle(), LB_GETITEMHEIGHT, 0, 0);
    if (h > 0) return static_cast<int>(h);
  }
  return FItemHeight;
}

void TCustomListBox::SetItemHeight(int Value) {
  if (Value <= 0 || Value == FItemHeight) return;
  FItemHeight = Value;
  RecreateWnd();
}

// The standard style's rows follow the font, already scaled.
void TCustomListBox::ChangeScale(int M, int D) {
  TCustomMultiSelectListControl::ChangeScale(M, D);
  // Going from 96 to 120, a row height of 16 becomes 20. SetItemHeight also re-creates the window,
  // which has its rows measured again.
  if (M != D && D != 0 && FStyle != lbStandard) SetItemHeight(MulDiv(FItemHeight, M, D));
}

void TCustomListBox::SetTabWidth(int Value) {
  Value = std::max(Value, 0);
  if (Value == FTabWidth) return;
  // LBS_USETABSTOPS is chosen when the window is made, so going from 0 to 8 needs a new window,
  // while going from 4 to 8 only needs a new distance sent to the present one.
  const bool styleChanges = (Value == 0) != (FTabWidth == 0);
  FTabWidth = Value;
  if (styleChanges) {
    RecreateWnd();
  } else if (HandleAllocated()) {
    SendMessageA(Handle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&FTabWidth));
    Invalidate();
  }
}

int TCustomListBox::ScrollWidth() const {
  if (!HandleAllocated()) return FScrollWidth;
  return static_cast<int>(
      SendMessageA(const_cast<TCustomListBox*>(this)->Handle(), LB_GETHORIZONTALEXTENT, 0, 0));
}

void TCustomListBox::SetScrollWidth(int Value) {
  // Kept in the field even when a window takes the value, because CreateWnd sends it to the next
  // window.
  FScrollWidth = std::max(Value, 0);
  if (HandleAllocated())
    SendMessageA(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FScrollWidth), 0);
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
  TCustomMultiSelectListControl::CreateParams(Params);
  CreateSubClass(Params, WC_LISTBOXA);
  // With WS_HSCROLL the box shows a horizontal bar once ScrollWidth is wider than it.
  Params.Style |= WS_HSCROLL | WS_VSCROLL | LBS_HASSTRINGS | LBS_NOTIFY;
  // LBS_HASSTRINGS, set above, matters for both owner-drawn styles: without it such a window would
  // store only item data and no text to give back.
  if (FStyle == lbOwnerDrawFixed) Params.Style |= LBS_OWNERDRAWFIXED;
  if (FStyle == lbOwnerDrawVariable) Params.Style |= LBS_OWNERDRAWVARIABLE;
  if (FSorted) Params.Style |= LBS_SORT;
  // ExtendedSelect has no effect on the window unless MultiSelect is on.
  if (FMultiSelect) Params.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  // Without this style the window trims its own height so that no row is partly shown.
  if (!FIntegralHeight) Params.Style |= LBS_NOINTEGRALHEIGHT;
  if (FTabWidth != 0) Params.Style |= LBS_USETABSTOPS;
  AddBorderStyle(Params, FBorderStyle);
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// The new window gets the last one's strings, then its current index and top row.
void TCustomListBox::CreateWnd() {
  TCustomMultiSelectListControl::CreateWnd();
  if (FTabWidth != 0)
    SendMessageA(Handle(), LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&FTabWidth));
  if (FScrollWidth != 0)
    SendMessageA(Handle(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FScrollWidth), 0);
  if (!FSaveItems) return;
  // Emptied before restoring, since SaveWindowState does nothing while FSaveItems is set and would
  // skip the next save.
  const std::unique_ptr<TStringList> saved = std::move(FSaveItems);
  FItems->RestoreFrom(*saved);
  const int index = FSaveItemIndex;
  const int top = FSaveTopIndex;
  FSaveItemIndex = -1;
  FSaveTopIndex = 0;
  // The top row comes last, because selecting a row may scroll it into view and would undo the
  // position.
  if (index >= 0) SetItemIndex(index);
  SetTopIndex(top);
}

void TCustomListBox::DestroyWnd() {
  SaveWindowState();
  TCustomMultiSelectListControl::DestroyWnd();
}

// Nothing is kept for a list box that is being destroyed: no window will follow, and copying
// every string of a long list would only raise the peak of its teardown.
void TCustomListBox::SaveWindowState() {
  // One destruction can come here twice, from DestroyWnd and again from WM_DESTROY. The first call
  // fills FSaveItems and the second then returns, leaving the saved state alone.
  if (!HandleAllocated() || FSaveItems || ComponentState().Contains(csDestroying)) return;
  auto saved = std::make_unique<TStringList>();
  FItems->SaveTo(*saved);
  FSaveItemIndex = WindowItemIndex();
  FSaveTopIndex = TopIndex();
  // Set last, after the strings, index and top row have been read from the window.
  FSaveItems = std::move(saved);
}

// ---- Selection and scrolling ------------------------------------------------------------------

// What the window itself calls its current index, by the selection style it was made with.
int TCustomListBox::WindowItemIndex() const {
  const HWND hwnd = const_cast<TCustomListBox*>(this)->Handle();
  const LRESULT index =
      SendMessageA(hwnd, MultiSelectWindow(hwnd) ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : static_cast<int>(index);
}

int TCustomListBox::ItemIndex() const {
  return HandleAllocated() ? WindowItemIndex() : FSaveItemIndex;
}

void TCustomListBox::SetItemIndex(int Value) {
  if (!HandleAllocated()) {
    FSaveItemIndex = Value;
    return;
  }
  // An unchanged index is skipped only for single selection. In a multiple-selection window the
  // message is sent regardless, which also scrolls the caret row into view.
  if (ItemIndex() == Value && !MultiSelectWindow(Handle())) return;
  if (MultiSelectWindow(Handle()))
    SendMessageA(Handle(), LB_SETCARETINDEX, static_cast<WPARAM>(Value), FALSE);
  else
    SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

int TCustomListBox::TopIndex() const {
  if (!HandleAllocated()) return FSaveTopIndex;
  return static_cast<int>(
      SendMessageA(const_cast<TCustomListBox*>(this)->Handle(), LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(int Value) {
  if (!HandleAllocated()) {
    FSaveTopIndex = Value;
    return;
  }
  SendMessageA(Handle(), LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

bool TCustomListBox::Selected(int Index) const {
  const LRESULT r = SendMessageA(const_cast<TCustomListBox*>(this)->Handle(), LB_GETSEL,
                                 static_cast<WPARAM>(Index), 0);
  // The window itself checks the range: LB_GETSEL answers a negative value for a bad index, 0 for
  // an unselected row and more than 0 for a selected one.
  if (r < 0) RaiseListIndexError(Index);
  return r > 0;
}

void TCustomListBox::SetSelected(int Index, bool Value) {
  // Checked here because the window gives -1 a meaning of its own: LB_SETSEL would apply to all
  // rows and LB_SETCURSEL would clear the selection.
  if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
  if (MultiSelectWindow(Handle())) {
    // LB_SETSEL takes the flag first and the row second, the reverse of what the other index
    // messages here suggest.
    SendMessageA(Handle(), LB_SETSEL, Value ? TRUE : FALSE, static_cast<LPARAM>(Index));
  } else if (Value) {
    SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(Index), 0);
  } else if (ItemIndex() == Index) {
    // Reached only when this row is the selected one, so deselecting another row leaves the
    // selection as it is.
    SendMessageA(Handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
}

int TCustomListBox::SelCount() const {
  // The same answers an empty window would give: 0 for multiple selection and the error value -1
  // for single selection.
  if (!HandleAllocated()) return FMultiSelect ? 0 : -1;
  return static_cast<int>(
      SendMessageA(const_cast<TCustomListBox*>(this)->Handle(), LB_GETSELCOUNT, 0, 0));
}

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
  if (!HandleAllocated()) return -1;
  const HWND hwnd = const_cast<TCustomListBox*>(this)->Handle();
  const LRESULT r = SendMessageA(hwnd, LB_ITEMFROMPOINT, 0,
                                 MAKELPARAM(static_cast<WORD>(Pos.X), static_cast<WORD>(Pos.Y)));
  if (r < 0) return -1;
  // The low word is the nearest row and the high word is 1 when the point lies outside. For
  // 0x00010004 the nearest row is 4 but the point misses it, so the result is -1 with Existing and
  // Count() without.
  const int index = LOWORD(static_cast<DWORD_PTR>(r));
  if (HIWORD(static_cast<DWORD_PTR>(r)) == 0) return index;
  return Existing ? -1 : Count();
}

TRect TCustomListBox::ItemRect(int Index) const {
  RECT r{};
  // Without a window the rectangle stays all zeros.
  if (HandleAllocated())
    SendMessageA(const_cast<TCustomListBox*>(this)->Handle(), LB_GETITEMRECT,
                 static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
  return r;
}

// ---- Messages ---------------------------------------------------------------------------------

void TCustomListBox::Dispatch(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  switch (m.Msg) {
    case CN_COMMAND:
      // The high word carries the notification code. Other codes are dropped, as CN_COMMAND is not
      // passed on to the base class.
      if (HIWORD(m.WParam) == LBN_SELCHANGE) Click();
      if (HIWORD(m.WParam) == LBN_DBLCLK) DblClick();
      return;
    case CN_MEASUREITEM:
      MeasureRow(m);
      return;
    case CN_DRAWITEM:
      DrawRow(m);
      return;
    case WM_DESTROY:
      // A window destroyed from outside (its parent's going) keeps its strings too.
      SaveWindowState();
      break;
    default:
      break;
  }
  TCustomMultiSelectListControl::Dispatch(Message);
}

void TCustomListBox::MeasureRow(TMessage& Message) {
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
  if (!mis) return;
  int height = FItemHeight;
  // For the fixed style FItemHeight is the answer; only the variable style asks per row.
  if (FStyle == lbOwnerDrawVariable) MeasureItem(static_cast<int>(mis->itemID), height);
  // itemHeight is unsigned, so a negative height from a handler would turn into a huge one; it
  // becomes 0 instead.
  mis->itemHeight = static_cast<UINT>(std::max(height, 0));
  Message.Result = TRUE;
}

void TCustomListBox::MeasureItem(int Index, int& Height) {
  // A handler that leaves Height alone keeps the ItemHeight it came in with.
  if (FOnMeasureItem && EventsAllowed()) FOnMeasureItem(this, Index, Height);
}

void TCustomListBox::DrawRow(TMessage& Message) {
  const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
  if (!dis) return;
  // Bit i becomes element i, so an itemState of 0x11 gives odSelected and odFocused. Bits outside
  // the mask have no element and are removed.
  const TOwnerDrawState state = TOwnerDrawState::FromBits(dis->itemState & kOwnerDrawStateBits);
  // An empty list box with the focus sends the item number as all ones, which becomes -1 here.
  const int index = static_cast<int>(dis->itemID);
  FCanvas->FreeHandle();
  FCanvas->SetHandle(dis->hDC);
  // The DC is only lent for this message, so the canvas must let go of it on every way out,
  // including an exception from OnDrawItem.
  const zest::ScopeExit detach([this] { FCanvas->SetHandle(nullptr); });
  // Font and brush are assigned afresh for each row, so highlight colours or a handler's changes
  // do not carry over to the next one.
  FCanvas->Font()->Assign(Font());
  FCanvas->Brush()->Assign(Brush());
  if (state.Contains(odSelected)) {
    FCanvas->Brush()->SetColor(clHighlight);
    FCanvas->Font()->SetColor(clHighlightText);
  }
  const TRect rect = dis->rcItem;
  if (index >= 0)
    DrawItem(index, rect, state);
  else
    FCanvas->FillRect(rect);
  // After the handler: a handler's own focus rectangle would be cancelled by this one.
  if (state.Contains(odFocused) && !state.Contains(odNoFocusRect))
    DrawFocusRect(FCanvas->Handle(), &dis->rcItem);
  Message.Result = TRUE;
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // A handler replaces the default drawing entirely, including the background fill.
  if (FOnDrawItem && EventsAllowed()) {
    FOnDrawItem(this, Index, Rect, State);
    return;
  }
  FCanvas->FillRect(Rect);
  // A row number beyond the present strings gets the fill but no text.
  if (Index < Count()) FCanvas->TextOut(Rect.Left + 2, Rect.Top, FItems->Strings(Index));
}
