// The published tables of the StdCtrls unit's classes and the unit's registration.
#include <array>

#include "vcl/StdCtrls.h"

namespace {

// Builds the table of published properties and events for every control class of the unit and
// registers the four concrete classes. Each StaticClassInfo makes its table on the first call, in
// a function-local static, and later calls return that same object. An entry ties a name to a
// getter, usually a setter, and for plain values the value a new control starts with. The
// properties sit on the custom classes, so the tables of TListBox, TCheckBox, TComboBox and TLabel
// add only a class name. The name arrays follow the order of their enumerators and must change
// together with them.
constexpr std::array<const char*, 2> kBorderStyleNames{"bsNone", "bsSingle"};
// Same order as TListBoxStyle: lbOwnerDrawVariable has the value 2 and is element 2 here. A style
// put in the middle of the enum needs its name at the same place.
constexpr std::array<const char*, 3> kListBoxStyleNames{"lbStandard", "lbOwnerDrawFixed",
                                                        "lbOwnerDrawVariable"};
// Centre comes last, not between left and right. The label's TextFormat indexes its alignment
// flags in this same order.
constexpr std::array<const char*, 3> kAlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};
// The positions are also the numbers that SetState sends with BM_SETCHECK: 0 unchecked, 1 checked,
// 2 grayed.
constexpr std::array<const char*, 3> kCheckBoxStateNames{"cbUnchecked", "cbChecked", "cbGrayed"};
// TCustomComboBox::CreateParams indexes its window style table by the same enum, so the enum,
// these names and that table have to stay in step.
constexpr std::array<const char*, 5> kComboBoxStyleNames{"csDropDown", "csSimple", "csDropDownList",
                                                         "csOwnerDrawFixed", "csOwnerDrawVariable"};
constexpr std::array<const char*, 3> kTextLayoutNames{"tlTop", "tlCenter", "tlBottom"};

}  // namespace

// Publishes nothing itself, since ItemIndex is pure virtual here. The combo box publishes
// ItemIndex in its own table; the list box table has no such entry.
const TClassInfo& TCustomListControl::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCustomListControl, TWinControl>("TCustomListControl");
  return info;
}

// FMultiSelect is a field of this class, but the MultiSelect property is published by
// TCustomListBox, which implements the setter.
const TClassInfo& TCustomMultiSelectListControl::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCustomMultiSelectListControl, TCustomListControl>(
      "TCustomMultiSelectListControl");
  return info;
}

// Published here rather than in TListBox, so that descendants of the custom class have them.
const TClassInfo& TCustomListBox::StaticClassInfo() {
  // Each closing value repeats what a new list box holds, so a changed field initialiser or
  // constructor has to be matched here. ItemHeight can still read differently from 16: with
  // lbStandard and a window, the getter answers the window's own row height. Items has a getter
  // only, because its contents are changed through the strings object it returns.
  static const TClassInfo info =
      TClassBuilder<TCustomListBox, TCustomMultiSelectListControl>("TCustomListBox")
          .Bool("AutoComplete", &TCustomListBox::AutoComplete, &TCustomListBox::SetAutoComplete,
                true)
          .Int("ScrollWidth", &TCustomListBox::ScrollWidth, &TCustomListBox::SetScrollWidth, 0)
          .Int("TabWidth", &TCustomListBox::TabWidth, &TCustomListBox::SetTabWidth, 0)
          .Event("OnData", &TCustomListBox::OnData, &TCustomListBox::SetOnData)
          .Event("OnDataFind", &TCustomListBox::OnDataFind, &TCustomListBox::SetOnDataFind)
          .Event("OnDataObject", &TCustomListBox::OnDataObject, &TCustomListBox::SetOnDataObject)
          .Enum("BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle,
                kBorderStyleNames, bsSingle)
          .Bool("ExtendedSelect", &TCustomListBox::ExtendedSelect,
                &TCustomListBox::SetExtendedSelect, true)
          .Bool("IntegralHeight", &TCustomListBox::IntegralHeight,
                &TCustomListBox::SetIntegralHeight, false)
          .Int("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight, 16)
          .Object("Items", &TCustomListBox::Items)
          .Bool("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect, false)
          .Bool("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted, false)
          .Enum("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle, kListBoxStyleNames,
                lbStandard)
          .Event("OnDrawItem", &TCustomListBox::OnDrawItem, &TCustomListBox::SetOnDrawItem)
          .Event("OnMeasureItem", &TCustomListBox::OnMeasureItem,
                 &TCustomListBox::SetOnMeasureItem);
  return info;
}

const TClassInfo& TListBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TListBox, TCustomListBox>("TListBox");
  return info;
}

const TClassInfo& TCustomCheckBox::StaticClassInfo() {
  // Checked and State are two views of FState. A grayed box reads as Checked false, and setting
  // Checked to false on it turns cbGrayed into cbUnchecked, so State, which can express all three
  // values, comes after Checked.
  static const TClassInfo info =
      TClassBuilder<TCustomCheckBox, TWinControl>("TCustomCheckBox")
          .Enum("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment,
                kAlignmentNames, taRightJustify)
          .Bool("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed,
                false)
          .Str("Caption", &TCustomCheckBox::Caption, &TCustomCheckBox::SetCaption)
          .Bool("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked, false)
          .Enum("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState, kCheckBoxStateNames,
                cbUnchecked);
  return info;
}

const TClassInfo& TCheckBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCheckBox, TCustomCheckBox>("TCheckBox");
  return info;
}

const TClassInfo& TCustomComboBox::StaticClassInfo() {
  // ItemIndex stands before Items, so while a form is read the index arrives when there may be no
  // rows to select; SetItemIndex keeps it until Loaded. Text comes later still, and SetText
  // ignores it during reading.
  static const TClassInfo info =
      TClassBuilder<TCustomComboBox, TCustomListControl>("TCustomComboBox")
          .Bool("AutoComplete", &TCustomComboBox::AutoComplete, &TCustomComboBox::SetAutoComplete,
                true)
          .Int("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount,
               8)
          .Int("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight, 16)
          .Int("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex, -1)
          .Object("Items", &TCustomComboBox::Items)
          .Bool("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted, false)
          .Enum("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, kComboBoxStyleNames,
                csDropDown)
          .Str("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText)
          .Event("OnChange", &TCustomComboBox::OnChange, &TCustomComboBox::SetOnChange)
          .Event("OnCloseUp", &TCustomComboBox::OnCloseUp, &TCustomComboBox::SetOnCloseUp)
          .Event("OnDropDown", &TCustomComboBox::OnDropDown, &TCustomComboBox::SetOnDropDown);
  return info;
}

const TClassInfo& TComboBox::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TComboBox, TCustomComboBox>("TComboBox");
  return info;
}

const TClassInfo& TCustomLabel::StaticClassInfo() {
  // Transparent has no field of its own: it is the absence of csOpaque, which the constructor
  // sets, hence false here.
  static const TClassInfo info =
      TClassBuilder<TCustomLabel, TGraphicControl>("TCustomLabel")
          .Enum("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, kAlignmentNames,
                taLeftJustify)
          .Bool("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize, true)
          .Str("Caption", &TCustomLabel::Caption, &TCustomLabel::SetCaption)
          .Component("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl)
          .Enum("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, kTextLayoutNames, tlTop)
          .Bool("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar,
                true)
          .Bool("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent, false)
          .Bool("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap, false);
  return info;
}

const TClassInfo& TLabel::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TLabel, TCustomLabel>("TLabel");
  return info;
}

// The custom classes are left out, so only the four concrete ones are registered here. A new
// concrete control of this unit has to join this list before a stored form can name it.
void InitializeStdCtrlsUnit() {
  RegisterClasses(
      {ClassOf<TListBox>(), ClassOf<TCheckBox>(), ClassOf<TComboBox>(), ClassOf<TLabel>()});
}
