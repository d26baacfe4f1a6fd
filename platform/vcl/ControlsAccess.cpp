/*
 * Presents the captioned graphic children of a windowed control as numbered accessible elements.
 * GraphicChildrenObject points one static IAccessible at the control being asked about and hands
 * it on through LresultFromObject. A child number is turned into a control by ChildAt, which
 * rebuilds the filtered list on every call, so numbers follow the present visibility and captions
 * and no child pointer is kept between calls.
 */
#include "vcl/ControlsAccess.h"

#include <string>
#include <vector>

namespace {

std::vector<TControl*> CaptionedGraphicChildren(const TWinControl* Control) {
  std::vector<TControl*> out;
  for (int i = 0; i < Control->ControlCount(); ++i) {
    TControl* child = Control->Controls(i);
    if (dynamic_cast<TGraphicControl*>(child) && child->Visible() && !child->Caption().empty())
      out.push_back(child);
  }
  return out;
}

std::string WithoutMnemonic(const std::string& Text) {
  std::string out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    // Skipping the '&' and copying the next character unseen turns "Save && E&xit" into "Save &
    // Exit". A lone '&' at the very end has nothing to mark and is kept.
    if (Text[i] == '&' && i + 1 < Text.size()) ++i;
    out += Text[i];
  }
  return out;
}

class TGraphicChildren final : public IAccessible {
 public:
  // Not owned. GraphicChildrenObject sets it before handing the object out, so the methods use it
  // unchecked.
  TWinControl* Control = nullptr;

  HRESULT get_accChildCount(LONG* Count) override {
    *Count = static_cast<LONG>(CaptionedGraphicChildren(Control).size());
    return S_OK;
  }
  HRESULT get_accName(LONG Child, std::string* Name) override {
    TControl* const child = ChildAt(Child);
    // CHILDID_SELF is 0 and finds no child: the object itself has no name to give, whereas another
    // number without a child is a bad argument.
    if (!child) return Child == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    *Name = WithoutMnemonic(child->Caption());
    return S_OK;
  }
  HRESULT get_accDescription(LONG, std::string*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT get_accRole(LONG Child, LONG* Role) override {
    if (!ChildAt(Child)) return Child == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    *Role = ROLE_SYSTEM_STATICTEXT;
    return S_OK;
  }
  HRESULT get_accState(LONG Child, DWORD* State) override {
    if (!ChildAt(Child)) return Child == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    *State = STATE_SYSTEM_READONLY;
    return S_OK;
  }
  HRESULT get_accDefaultAction(LONG, std::string*) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, LONG Child) override {
    TControl* const child = ChildAt(Child);
    if (!child) return Child == CHILDID_SELF ? DISP_E_MEMBERNOTFOUND : E_INVALIDARG;
    const TPoint at = child->ClientToScreen(TPoint{0, 0});
    *Left = at.X;
    *Top = at.Y;
    *Width = child->Width();
    *Height = child->Height();
    return S_OK;
  }
  HRESULT accDoDefaultAction(LONG) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT accSelect(LONG, LONG) override { return DISP_E_MEMBERNOTFOUND; }

 private:
  TControl* ChildAt(LONG Child) const {
    const std::vector<TControl*> children = CaptionedGraphicChildren(Control);
    // Numbers start at 1: with three children, 1 to 3 map to indexes 0 to 2.
    if (Child < 1 || Child > static_cast<LONG>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(Child - 1)];
  }
};

}  // namespace

LRESULT GraphicChildrenObject(TWinControl* Control, WPARAM WParam, LPARAM LParam) {
  static TGraphicChildren object;
  if (static_cast<LONG>(LParam) != OBJID_CLIENT || CaptionedGraphicChildren(Control).empty())
    return 0;
  object.Control = Control;
  return LresultFromObject(WParam, &object);
}
