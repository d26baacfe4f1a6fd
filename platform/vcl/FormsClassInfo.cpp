// The published tables of the Forms unit's classes.
#include <array>

#include "vcl/Forms.h"

namespace {

// Builds the run-time class tables of the form classes, the application and the screen, each
// naming its class and its parent class. A table is a function-local static, made on the first
// call and then returned by reference, so its address stays the same and can stand for the class.
// The form's table is the one with entries: each ties a published name to a getter and, except for
// the icon, a setter, so a value set by name passes through the same checks as one set in code.
constexpr std::array<const char*, 4> kBorderIconNames{"biSystemMenu", "biMinimize", "biMaximize",
                                                      "biHelp"};
// The array holds names without values, so a name's position is all that can tie it to an
// enumerator. Keep the order in step with the enumeration; the same holds for the other name
// arrays here.
constexpr std::array<const char*, 6> kFormBorderStyleNames{
    "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"};
constexpr std::array<const char*, 8> kPositionNames{
    "poDesigned",     "poDefault",       "poDefaultPosOnly", "poDefaultSizeOnly",
    "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"};
constexpr std::array<const char*, 3> kWindowStateNames{"wsNormal", "wsMinimized", "wsMaximized"};

}  // namespace

const TClassInfo& TScrollingWinControl::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TScrollingWinControl, TWinControl>("TScrollingWinControl");
  return info;
}

const TClassInfo& TCustomForm::StaticClassInfo() {
  // A default given here should agree with what a new form starts with: the constructor sets
  // bsSizeable, the default named for BorderStyle. TextHeight has a setter that takes a value just
  // while the form is being read.
  static const TClassInfo info =
      TClassBuilder<TCustomForm, TScrollingWinControl>("TCustomForm")
          .Component("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
          .SetOf("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
                 kBorderIconNames, TBorderIcons{biSystemMenu, biMinimize, biMaximize})
          .Enum("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle,
                kFormBorderStyleNames, bsSizeable)
          .Str("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption)
          .Int("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight)
          .Int("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth)
          .Object("Icon", &TCustomForm::Icon)
          .Bool("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
          .Bool("OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder,
                false)
          .Int("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch)
          .Enum("Position", &TCustomForm::Position, &TCustomForm::SetPosition, kPositionNames,
                poDesigned)
          .Bool("Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
          .Int("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight)
          .Enum("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState,
                kWindowStateNames, wsNormal)
          .Event("OnActivate", &TCustomForm::OnActivate, &TCustomForm::SetOnActivate)
          .Event("OnClose", &TCustomForm::OnClose, &TCustomForm::SetOnClose)
          .Event("OnCloseQuery", &TCustomForm::OnCloseQuery, &TCustomForm::SetOnCloseQuery)
          .Event("OnCreate", &TCustomForm::OnCreate, &TCustomForm::SetOnCreate)
          .Event("OnDeactivate", &TCustomForm::OnDeactivate, &TCustomForm::SetOnDeactivate)
          .Event("OnDestroy", &TCustomForm::OnDestroy, &TCustomForm::SetOnDestroy)
          .Event("OnHide", &TCustomForm::OnHide, &TCustomForm::SetOnHide)
          .Event("OnPaint", &TCustomForm::OnPaint, &TCustomForm::SetOnPaint)
          .Event("OnShow", &TCustomForm::OnShow, &TCustomForm::SetOnShow);
  return info;
}

const TClassInfo& TForm::StaticClassInfo() {
  // Adds no properties, yet needs a table of its own: TCustomForm::AfterConstruction compares
  // table addresses to tell a plain TForm from a derived form that has a stored resource.
  static const TClassInfo info = TClassBuilder<TForm, TCustomForm>("TForm");
  return info;
}

const TClassInfo& TApplication::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TApplication, TComponent>("TApplication");
  return info;
}

const TClassInfo& TScreen::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TScreen, TComponent>("TScreen");
  return info;
}
