// Strings kept by a list control's window (a list box's or a combo box's), shared by the units'
// sources; not part of the public API.
#pragma once

#include <memory>

#include "vcl/StdCtrls.h"

// The window messages one kind of list window answers.
struct TStringMessages {
  UINT Add, Insert, Delete, Reset, GetCount, GetText, GetTextLen, GetItemData, SetItemData,
      FindExact;
  LRESULT Err;  // LB_ERR / CB_ERR
};

inline constexpr TStringMessages kListBoxMessages{
    LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,    LB_GETCOUNT, LB_GETTEXT,
    LB_GETTEXTLEN, LB_GETITEMDATA,  LB_SETITEMDATA,  LB_FINDSTRINGEXACT, LB_ERR};
inline constexpr TStringMessages kComboBoxMessages{
    CB_ADDSTRING,   CB_INSERTSTRING,    CB_DELETESTRING, CB_RESETCONTENT,
    CB_GETCOUNT,    CB_GETLBTEXT,       CB_GETLBTEXTLEN, CB_GETITEMDATA,
    CB_SETITEMDATA, CB_FINDSTRINGEXACT, CB_ERR};

// Changes go to the window, which they make when there is none (raising when it cannot be made);
// reads without a window answer from the strings the control kept when its last window went.
class TWindowStrings : public TStrings {
 public:
  TWindowStrings(TCustomListControl* Control, const TStringMessages& Messages,
                 const std::unique_ptr<TStringList>& Saved)
      : FControl(Control), FMessages(Messages), FSaved(Saved) {}

  int Add(const AnsiString& S) override;
  void Clear() override;
  void Delete(int Index) override;
  void Insert(int Index, const AnsiString& S) override;
  int IndexOf(const AnsiString& S) const override;

  // Copies the window's strings and objects into List.
  void SaveTo(TStringList& List) const;
  // Adds List's strings and objects to the window.
  void RestoreFrom(const TStringList& List);

 protected:
  AnsiString Get(int Index) const override;
  int GetCount() const override;
#pragma push_macro("GetObject")
#undef GetObject
  TObject* GetObject(int Index) const override;
#pragma pop_macro("GetObject")
  void Put(int Index, const AnsiString& S) override;
  void PutObject(int Index, TObject* AObject) override;
  void SetUpdateState(bool Updating) override;

 private:
  LRESULT Send(UINT Msg, WPARAM WParam, LPARAM LParam) const;
  bool HasWindow() const {
    return FControl->HandleAllocated();
  }

  TCustomListControl* FControl;
  const TStringMessages& FMessages;
  const std::unique_ptr<TStringList>& FSaved;
};

class TListBoxStrings : public TWindowStrings {
 public:
  using TWindowStrings::TWindowStrings;
};

class TComboBoxStrings : public TWindowStrings {
 public:
  using TWindowStrings::TWindowStrings;
};
