/*
 * Answers accessibility queries about the list box through two static objects, one for the client
 * area with its rows and one for the header band. ZestListBoxObject picks the object by id, points
 * it at the asking control and wraps it with LresultFromObject; the questions that follow are
 * answered from that control. Child ids count from 1 and row indexes from 0, so Row subtracts one
 * and ZestListBoxRowExpandedChanged adds it back.
 */
#include "control/ZestListBoxAccess.h"

#include "control/ZestListBox.h"

namespace {

// Both objects read the control afresh on every question; they only remember which control.
class TListObject final : public IAccessible {
 public:
  TZestListBox* ListBox = nullptr;

  HRESULT get_accChildCount(LONG* Count) override {
    *Count = ListBox->ZestItems()->Count();
    return S_OK;
  }
  HRESULT get_accName(LONG Child, std::string* Name) override {
    // A hidden or empty header reports no name at all instead of an empty one.
    if (Child != CHILDID_SELF || !ListBox->ShowHeader() || ListBox->Header().empty())
      return DISP_E_MEMBERNOTFOUND;  // rows: the reader reads the list box strings
    *Name = ListBox->Header();
    return S_OK;
  }
  HRESULT get_accDescription(LONG Child, std::string* Description) override {
    TLZestItem* const item = Row(Child);
    // Row gives null both for the list itself and for an id out of range. With three rows, child 0
    // yields DISP_E_MEMBERNOTFOUND and child 4 yields E_INVALIDARG.
    if (!item) return Child == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    if (!item->Expanded()) return DISP_E_MEMBERNOTFOUND;
    *Description = item->ExText();
    return S_OK;
  }
  HRESULT get_accRole(LONG, LONG*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT get_accState(LONG Child, DWORD* State) override {
    TLZestItem* const item = Row(Child);
    if (!item) return Child == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    // Tested after the id, so a bad child is still E_INVALIDARG while AllowExpand is off.
    if (!ListBox->AllowExpand()) return DISP_E_MEMBERNOTFOUND;
    *State = item->Expanded() ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    return S_OK;
  }
  HRESULT get_accDefaultAction(LONG, std::string*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accLocation(LONG*, LONG*, LONG*, LONG*, LONG) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accDoDefaultAction(LONG) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accSelect(LONG, LONG) override { return DISP_E_MEMBERNOTFOUND; }

 private:
  TLZestItem* Row(LONG Child) const {
    if (Child < 1 || Child > ListBox->ZestItems()->Count()) return nullptr;
    return ListBox->ZestItems()->Items(Child - 1);
  }
};

// The header band: between the window's top edge and its rows.
class THeaderObject final : public IAccessible {
 public:
  TZestListBox* ListBox = nullptr;

  HRESULT get_accChildCount(LONG* Count) override {
    *Count = 0;
    return S_OK;
  }
  HRESULT get_accName(LONG Child, std::string* Name) override {
    if (Child != CHILDID_SELF) return E_INVALIDARG;
    *Name = ListBox->Header();
    return S_OK;
  }
  HRESULT get_accDescription(LONG, std::string*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT get_accRole(LONG Child, LONG* Role) override {
    if (Child != CHILDID_SELF) return E_INVALIDARG;
    *Role = ROLE_SYSTEM_TITLEBAR;
    return S_OK;
  }
  HRESULT get_accState(LONG, DWORD*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT get_accDefaultAction(LONG, std::string*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, LONG Child) override {
    if (Child != CHILDID_SELF) return E_INVALIDARG;
    const HWND window = ListBox->Handle();
    RECT frame{};
    GetWindowRect(window, &frame);
    // The client origin is where the rows start, because WM_NCCALCSIZE moved it below the band.
    // Height therefore includes the frame edge: window top 100, a 2-pixel edge and an 18-pixel
    // header put the rows at 120 and give 20.
    POINT rows{0, 0};
    ClientToScreen(window, &rows);
    *Left = frame.left;
    *Top = frame.top;
    *Width = frame.right - frame.left;
    *Height = rows.y - frame.top;
    return S_OK;
  }
  HRESULT accDoDefaultAction(LONG) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accSelect(LONG, LONG) override { return DISP_E_MEMBERNOTFOUND; }
};

}  // namespace

LRESULT ZestListBoxObject(TZestListBox* ListBox, WPARAM WParam, LPARAM LParam) {
  // Static because the reader uses the object after this function returns. Each holds a single
  // control pointer, which the next request overwrites.
  static TListObject list;
  static THeaderObject header;
  switch (static_cast<LONG>(LParam)) {
    case OBJID_CLIENT:
      list.ListBox = ListBox;
      return LresultFromObject(WParam, &list);
    case OBJID_TITLEBAR:
      if (!ListBox->ShowHeader()) return 0;
      header.ListBox = ListBox;
      return LresultFromObject(WParam, &header);
    default:
      return 0;
  }
}

void ZestListBoxRowExpandedChanged(TZestListBox* ListBox, int Index) {
  // Checked first because Handle() would create the window just to report a change.
  if (ListBox->HandleAllocated())
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, ListBox->Handle(), OBJID_CLIENT, Index + 1);
}
