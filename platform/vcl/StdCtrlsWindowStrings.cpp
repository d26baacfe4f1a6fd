// Strings kept by a list box's or combo box's window.
#include "vcl/StdCtrlsWindowStrings.h"

// Asking for Handle() makes the window when there is none, which is why the reading methods test
// HasWindow() before they come here.
LRESULT TWindowStrings::Send(UINT Msg, WPARAM WParam, LPARAM LParam) const {
  return SendMessageA(FControl->Handle(), Msg, WParam, LParam);
}

AnsiString TWindowStrings::Get(int Index) const {
  if (!HasWindow()) {
    if (!FSaved) RaiseStringListIndexError(Index);
    return FSaved->Strings(Index);
  }
  const LRESULT length = Send(FMessages.GetTextLen, static_cast<WPARAM>(Index), 0);
  // A negative Index raises whatever the window answered.
  if (Index < 0 || length == FMessages.Err) RaiseStringListIndexError(Index);
  // The extra byte takes the terminating null that the window writes. For "abc" the length is 3,
  // the buffer 4 bytes, and the resize below cuts it back to the 3 characters copied.
  AnsiString text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied =
      Send(FMessages.GetText, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied < 0 ? 0 : static_cast<std::size_t>(copied));
  return text;
}

int TWindowStrings::GetCount() const {
  if (!HasWindow()) return FSaved ? FSaved->Count() : 0;
  return static_cast<int>(Send(FMessages.GetCount, 0, 0));
}

#pragma push_macro("GetObject")
#undef GetObject
TObject* TWindowStrings::GetObject(int Index) const {
  if (!HasWindow()) {
    if (!FSaved) RaiseStringListIndexError(Index);
    return FSaved->Objects(Index);
  }
  const LRESULT data = Send(FMessages.GetItemData, static_cast<WPARAM>(Index), 0);
  if (Index < 0 || data == FMessages.Err) RaiseStringListIndexError(Index);
  return reinterpret_cast<TObject*>(data);
}
#pragma pop_macro("GetObject")

void TWindowStrings::PutObject(int Index, TObject* AObject) {
  // The sign test comes first so that no message goes out for -1, which a list box takes to mean
  // all its items.
  if (Index < 0 || Send(FMessages.SetItemData, static_cast<WPARAM>(Index),
                        reinterpret_cast<LPARAM>(AObject)) == FMessages.Err)
    RaiseStringListIndexError(Index);
}

int TWindowStrings::Add(const AnsiString& S) {
  // The window's reply is returned because a sorting window picks the place itself.
  const LRESULT index = Send(FMessages.Add, 0, reinterpret_cast<LPARAM>(S.c_str()));
  if (index < 0) throw EOutOfResources(SInsertLineError);
  return static_cast<int>(index);
}

void TWindowStrings::Insert(int Index, const AnsiString& S) {
  // Index equal to Count() appends. The window would also take -1 as "append", so negative values
  // are refused here.
  if (Index < 0 || Index > Count()) RaiseStringListIndexError(Index);
  if (Send(FMessages.Insert, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(S.c_str())) < 0)
    throw EOutOfResources(SInsertLineError);
}

void TWindowStrings::Delete(int Index) {
  if (Index < 0 || Send(FMessages.Delete, static_cast<WPARAM>(Index), 0) == FMessages.Err)
    RaiseStringListIndexError(Index);
}

void TWindowStrings::Clear() {
  Send(FMessages.Reset, 0, 0);
}

// Replacing a string keeps its object and the current index.
void TWindowStrings::Put(int Index, const AnsiString& S) {
  // The current index and the object are read before Delete, which drops the item's data and can
  // clear the selection.
  const int current = FControl->ItemIndex();
#pragma push_macro("GetObject")
#undef GetObject
  // A bad Index raises here, before anything has changed.
  TObject* object = GetObject(Index);
#pragma pop_macro("GetObject")
  Delete(Index);
  Insert(Index, S);
  PutObject(Index, object);
  FControl->SetItemIndex(current);
}

int TWindowStrings::IndexOf(const AnsiString& S) const {
  if (!HasWindow()) return FSaved ? FSaved->IndexOf(S) : -1;
  // Starting after item -1 searches the whole list from the top.
  const LRESULT index =
      Send(FMessages.FindExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(S.c_str()));
  return index < 0 ? -1 : static_cast<int>(index);
}

void TWindowStrings::SetUpdateState(bool Updating) {
  if (!HasWindow()) return;
  Send(WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
  // Turning redraw back on does not repaint what changed meanwhile, so the control is invalidated.
  if (!Updating) FControl->Invalidate();
}

void TWindowStrings::SaveTo(TStringList& List) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
#pragma push_macro("GetObject")
#undef GetObject
    List.AddObject(Get(i), GetObject(i));
#pragma pop_macro("GetObject")
  }
}

void TWindowStrings::RestoreFrom(const TStringList& List) {
  for (int i = 0; i < List.Count(); ++i) {
    // The object goes to the index the window replied, not to i: a sorting window given "b" and
    // then "a" puts "a" at 0.
    const LRESULT index = Send(FMessages.Add, 0, reinterpret_cast<LPARAM>(List.Strings(i).c_str()));
    if (index >= 0 && List.Objects(i))
      Send(FMessages.SetItemData, static_cast<WPARAM>(index),
           reinterpret_cast<LPARAM>(List.Objects(i)));
  }
}
