// TCustomComboBox: a drop-down list on the built-in COMBOBOX class.
#include "vcl/StdCtrls.h"
#include "vcl/StdCtrlsWindowStrings.h"

// Keeps a combo box's rows and selection in step with its window. While a window exists it holds
// both; otherwise FSaveItems and FSaveItemIndex do. Setters that shape the window store their
// field and re-create it: DestroyWnd saves the rows and the index, and CreateWnd puts the rows
// back first, then the index. During form reading the index stays in FSaveItemIndex until Loaded.
// Notifications from the window arrive in Dispatch as CN_COMMAND and become events.
TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TCustomListControl(AOwner),
      FItems(std::make_unique<TComboBoxStrings>(this, kComboBoxMessages, FSaveItems)) {
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetControlStyle({csSetCaption, csDoubleClicks});
}

TCustomComboBox::~TCustomComboBox() = default;

TStrings* TCustomComboBox::Items() const {
  return FItems.get();
}

void TCustomComboBox::SetItems(TStrings* Value) {
  FItems->Assign(Value);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

void TCustomComboBox::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  RecreateWnd();
}

void TCustomComboBox::SetItemHeight(int Value) {
  if (Value <= 0 || Value == FItemHeight) return;
  FItemHeight = Value;
  RecreateWnd();
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TCustomListControl::CreateParams(Params);
  CreateSubClass(Params, WC_COMBOBOXA);
  // Indexed by TComboBoxStyle. Both owner-drawn styles are combined with CBS_DROPDOWNLIST, so they
  // have no edit field: csOwnerDrawFixed, value 3, gives the fourth element.
  static constexpr DWORD kStyles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST,
                                      CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                      CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
  Params.Style |= CBS_HASSTRINGS | kStyles[FStyle];
  if (FSorted) Params.Style |= CBS_SORT;
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomComboBox::CreateWnd() {
  TCustomListControl::CreateWnd();
  if (FStyle == csOwnerDrawFixed || FStyle == csOwnerDrawVariable)
    SendMessageA(Handle(), CB_SETITEMHEIGHT, 0, FItemHeight);
  // Taken out of the member before restoring, because DestroyWnd saves only when FSaveItems is
  // null.
  const std::unique_ptr<TStringList> saved = std::move(FSaveItems);
  if (saved) FItems->RestoreFrom(*saved);
  // If the form is still being read, SetItemIndex stores the index in FSaveItemIndex again, and
  // Loaded applies it.
  const int index = FSaveItemIndex;
  FSaveItemIndex = -1;
  if (index >= 0) SetItemIndex(index);
}

void TCustomComboBox::DestroyWnd() {
  if (HandleAllocated() && !FSaveItems) {
    auto saved = std::make_unique<TStringList>();
    FItems->SaveTo(*saved);
    FSaveItemIndex = ItemIndex();
    FSaveItems = std::move(saved);
  }
  TCustomListControl::DestroyWnd();
}

// While reading, the index (stored before the items) waits for the end of reading.
int TCustomComboBox::ItemIndex() const {
  if (!HandleAllocated() || ComponentState().Contains(csLoading)) return FSaveItemIndex;
  const LRESULT index =
      SendMessageA(const_cast<TCustomComboBox*>(this)->Handle(), CB_GETCURSEL, 0, 0);
  return index < 0 ? -1 : static_cast<int>(index);
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (!HandleAllocated() || ComponentState().Contains(csLoading)) {
    FSaveItemIndex = Value;
    return;
  }
  if (ItemIndex() != Value) SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::Loaded() {
  // The inherited Loaded runs before the index is applied, since SetItemIndex only stores it while
  // csLoading is set. Without a window the index stays kept for CreateWnd.
  const int index = FSaveItemIndex;
  TCustomListControl::Loaded();
  if (index < 0 || !HandleAllocated()) return;
  FSaveItemIndex = -1;
  SetItemIndex(index);
}

AnsiString TCustomComboBox::GetText() const {
  const int index = ItemIndex();
  // A kept index may point past the rows, because it can be set before they exist.
  if (index < 0 || index >= FItems->Count()) return AnsiString();
  return FItems->Strings(index);
}

void TCustomComboBox::SetText(const AnsiString& Value) {
  if (GetText() == Value) return;
  // While reading, the stored index decides; the stored text only repeats it.
  if (ComponentState().Contains(csLoading)) return;
  // A text that matches no row gives -1, which clears the selection.
  SetItemIndex(FItems->IndexOf(Value));
  Perform(CM_TEXTCHANGED, 0, 0);
}

bool TCustomComboBox::DroppedDown() const {
  // Asking does not make a window: without one the list cannot be open.
  return HandleAllocated() &&
         SendMessageA(const_cast<TCustomComboBox*>(this)->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  SendMessageA(Handle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

void TCustomComboBox::Change() {
  if (FOnChange && EventsAllowed()) FOnChange(this);
}

void TCustomComboBox::Dispatch(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  if (m.Msg != CN_COMMAND) {
    TCustomListControl::Dispatch(Message);
    return;
  }
  switch (HIWORD(m.WParam)) {
    case CBN_SELCHANGE:
      // Text change is announced first, so it has been handled by the time OnChange runs.
      Perform(CM_TEXTCHANGED, 0, 0);
      Change();
      break;
    case CBN_DROPDOWN:
      if (FOnDropDown && EventsAllowed()) FOnDropDown(this);
      break;
    case CBN_CLOSEUP:
      if (FOnCloseUp && EventsAllowed()) FOnCloseUp(this);
      break;
    default:
      break;
  }
}
