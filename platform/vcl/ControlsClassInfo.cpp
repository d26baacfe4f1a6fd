// The published tables of the Controls unit's classes, and its identifier kinds.
#include <array>

#include "vcl/Controls.h"

namespace {

// The table holds names without values, so a name's position is its only link to an enumerator:
// keep the order of the enum. With the size spelled out, a surplus name fails to compile, but a
// missing one leaves a null pointer at the end.
constexpr std::array<const char*, 6> kAlignNames{"alNone", "alTop",   "alBottom",
                                                 "alLeft", "alRight", "alClient"};
// Used for a set property: each position stands for one member of the set, so Anchors can combine
// several of these names.
constexpr std::array<const char*, 4> kAnchorNames{"akLeft", "akTop", "akRight", "akBottom"};
constexpr std::array<const char*, 4> kBevelKindNames{"bkNone", "bkTile", "bkSoft", "bkFlat"};
// Shared by BevelInner and BevelOuter, which differ only in their defaults, bvRaised and
// bvLowered. A change here affects both.
constexpr std::array<const char*, 4> kBevelCutNames{"bvNone", "bvLowered", "bvRaised", "bvSpace"};
constexpr std::array<const char*, 4> kBevelEdgeNames{"beLeft", "beTop", "beRight", "beBottom"};
constexpr std::array<const char*, 4> kBiDiModeNames{
    "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"};
constexpr std::array<const char*, 2> kDragKindNames{"dkDrag", "dkDock"};
constexpr std::array<const char*, 2> kDragModeNames{"dmManual", "dmAutomatic"};
constexpr std::array<const char*, 2> kHelpTypeNames{"htKeyword", "htContext"};
// The default of ImeMode, imDontCare, sits at index 3. A name inserted before it would shift it
// and the names after it away from their enumerators.
constexpr std::array<const char*, 12> kImeModeNames{
    "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha",   "imAlpha",
    "imHira",    "imSKata", "imKata", "imChinese",  "imSHanguel", "imHanguel"};

// Each entry carries its own value, so unlike the name arrays above the order does not tie names
// to values. The -12 of crDrag is written as a number here and again as the default of DragCursor,
// so the two have to be changed together.
constexpr TIdentMapEntry kCursors[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crNo, "crNo"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},     {-12, "crDrag"},
};

// Both directions search the one kCursors table, so a name that can be written can also be read
// back. These wrappers bind the table, since the registration takes plain functions of name and
// value.
bool IdentToCursor(const AnsiString& Ident, int& Value) {
  return IdentToInt(Ident, Value, kCursors);
}
bool CursorToIdent(int Value, AnsiString& Ident) {
  return IntToIdent(Value, Ident, kCursors);
}

}  // namespace

// The string "TCursor" must match the type name given to Cursor and DragCursor in TControl's
// table. Building the class tables does not make this registration, so it needs its own call.
void InitializeControlsUnit() {
  RegisterIntegerIdents("TCursor", IdentToCursor, CursorToIdent);
}

// Some setters listed here also switch off the matching Parent flag, so the order in which a pair
// is applied matters. Setting a new Color and then ParentColor to true ends with the parent's
// colour followed; the other way round, SetColor clears the flag and the control keeps its own.
// Font has a getter and no setter: it is changed through the font object, whose change callback
// clears ParentFont.
const TClassInfo& TControl::StaticClassInfo() {
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid. C++ runs this initialisation once even if several threads arrive together. A trailing
  // value, such as alNone for Align, is the property's default; Left, Top, Width and Height are
  // given none.
  static const TClassInfo info =
      TClassBuilder<TControl, TComponent>("TControl")
          .Int("Left", &TControl::Left, &TControl::SetLeft)
          .Int("Top", &TControl::Top, &TControl::SetTop)
          .Int("Width", &TControl::Width, &TControl::SetWidth)
          .Int("Height", &TControl::Height, &TControl::SetHeight)
          .Enum("Align", &TControl::Align, &TControl::SetAlign, kAlignNames, alNone)
          .SetOf("Anchors", &TControl::Anchors, &TControl::SetAnchors, kAnchorNames,
                 TAnchors{akLeft, akTop})
          .Int("Color", &TControl::Color, &TControl::SetColor, clWindow, "TColor")
          .Bool("Ctl3D", &TControl::Ctl3D, &TControl::SetCtl3D)
          .Int("Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault, "TCursor")
          .Bool("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
          .Object("Font", &TControl::Font)
          .Str("Hint", &TControl::Hint, &TControl::SetHint)
          .Bool("ParentColor", &TControl::ParentColor, &TControl::SetParentColor)
          .Bool("ParentCtl3D", &TControl::ParentCtl3D, &TControl::SetParentCtl3D, true)
          .Bool("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
          .Bool("Visible", &TControl::Visible, &TControl::SetVisible, true)
          .Bool("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
          .Bool("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
          .Component("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
          .Enum("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode, kBiDiModeNames,
                bdLeftToRight)
          .Bool("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true)
          .Int("DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, -12, "TCursor")
          .Enum("DragKind", &TControl::DragKind, &TControl::SetDragKind, kDragKindNames, dkDrag)
          .Enum("DragMode", &TControl::DragMode, &TControl::SetDragMode, kDragModeNames, dmManual)
          .Enum("HelpType", &TControl::HelpType, &TControl::SetHelpType, kHelpTypeNames, htContext)
          .Str("HelpKeyword", &TControl::HelpKeyword, &TControl::SetHelpKeyword)
          .Int("HelpContext", &TControl::HelpContext, &TControl::SetHelpContext, 0)
          .Event("OnClick", &TControl::OnClick, &TControl::SetOnClick)
          .Event("OnDblClick", &TControl::OnDblClick, &TControl::SetOnDblClick)
          .Event("OnMouseDown", &TControl::OnMouseDown, &TControl::SetOnMouseDown)
          .Event("OnMouseMove", &TControl::OnMouseMove, &TControl::SetOnMouseMove)
          .Event("OnMouseUp", &TControl::OnMouseUp, &TControl::SetOnMouseUp)
          .Event("OnContextPopup", &TControl::OnContextPopup, &TControl::SetOnContextPopup)
          .Event("OnDragDrop", &TControl::OnDragDrop, &TControl::SetOnDragDrop)
          .Event("OnDragOver", &TControl::OnDragOver, &TControl::SetOnDragOver)
          .Event("OnEndDock", &TControl::OnEndDock, &TControl::SetOnEndDock)
          .Event("OnEndDrag", &TControl::OnEndDrag, &TControl::SetOnEndDrag)
          .Event("OnStartDock", &TControl::OnStartDock, &TControl::SetOnStartDock)
          .Event("OnStartDrag", &TControl::OnStartDrag, &TControl::SetOnStartDrag);
  return info;
}

// Naming TControl as the base ties this table to the one above, so only what TWinControl adds is
// listed. A property moved between the two classes has to move between the tables as well.
const TClassInfo& TWinControl::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TWinControl, TControl>("TWinControl")
          .SetOf("BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges,
                 kBevelEdgeNames)
          .Enum("BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner, kBevelCutNames,
                bvRaised)
          .Enum("BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind, kBevelKindNames,
                bkNone)
          .Enum("BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter, kBevelCutNames,
                bvLowered)
          .Int("BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth, 1)
          .Int("BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth, 0)
          .Enum("ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode, kImeModeNames,
                imDontCare)
          .Str("ImeName", &TWinControl::ImeName, &TWinControl::SetImeName)
          .Bool("DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered,
                false)
          .Int("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
          .Bool("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop)
          .Event("OnEnter", &TWinControl::OnEnter, &TWinControl::SetOnEnter)
          .Event("OnExit", &TWinControl::OnExit, &TWinControl::SetOnExit)
          .Event("OnKeyDown", &TWinControl::OnKeyDown, &TWinControl::SetOnKeyDown)
          .Event("OnKeyPress", &TWinControl::OnKeyPress, &TWinControl::SetOnKeyPress)
          .Event("OnKeyUp", &TWinControl::OnKeyUp, &TWinControl::SetOnKeyUp);
  return info;
}

// Adds no properties of its own; the entry gives the class its name and its link to TControl's
// table.
const TClassInfo& TGraphicControl::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TGraphicControl, TControl>("TGraphicControl");
  return info;
}

// The base here is TCanvas, not TControl: a control's canvas is no control and shares none of the
// properties above.
const TClassInfo& TControlCanvas::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TControlCanvas, TCanvas>("TControlCanvas");
  return info;
}

// Takes its base from TWinControl, so the bevel, input method and keyboard entries stand behind it
// too.
const TClassInfo& THintWindow::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<THintWindow, TWinControl>("THintWindow");
  return info;
}
