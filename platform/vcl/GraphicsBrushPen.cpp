// TBrush and TPen: solid or hollow brushes, styled pens.
#include "vcl/Graphics.h"
#include "vcl/GraphicsSupport.h"

namespace {

// Holds the attributes of brushes and pens and turns them into GDI objects on request. Each setter
// ignores an unchanged value and otherwise reports HandleChanged, so that users of the old object
// can let go of it. CreateHandleObject then builds a new object from the current fields.
constexpr const char* kBrushStyleNames[] = {"bsSolid", "bsClear"};
constexpr const char* kPenStyleNames[] = {"psSolid",      "psDash",  "psDot",        "psDashDot",
                                          "psDashDotDot", "psClear", "psInsideFrame"};

int PenStyleBits(TPenStyle style) {
  switch (style) {
    case psDash:
      return PS_DASH;
    case psDot:
      return PS_DOT;
    case psDashDot:
      return PS_DASHDOT;
    case psDashDotDot:
      return PS_DASHDOTDOT;
    case psClear:
      // A null pen draws nothing, so shapes keep their fill but lose the outline.
      return PS_NULL;
    case psInsideFrame:
      return PS_INSIDEFRAME;
    default:
      return PS_SOLID;
  }
}

}  // namespace

const TClassInfo& TBrush::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TBrush, TGraphicsObject>("TBrush")
          .Int("Color", &TBrush::Color, &TBrush::SetColor, clWhite, "TColor")
          .Enum("Style", &TBrush::Style, &TBrush::SetStyle, kBrushStyleNames, bsSolid);
  return info;
}

TBrush::TBrush() = default;

void TBrush::Assign(TPersistent* Source) {
  auto* brush = dynamic_cast<TBrush*>(Source);
  if (!brush) {
    TPersistent::Assign(Source);
    return;
  }
  // Compares before copying, so assigning an equal brush causes no notification, and a differing
  // one causes a single HandleChanged for both fields.
  if (FColor == brush->FColor && FStyle == brush->FStyle) return;
  FColor = brush->FColor;
  FStyle = brush->FStyle;
  HandleChanged();
}

void TBrush::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  HandleChanged();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  HandleChanged();
}

HGDIOBJ TBrush::CreateHandleObject() const {
  // The stock null brush fills nothing, and FColor plays no part in it.
  if (FStyle == bsClear) return GetStockObject(NULL_BRUSH);
  return CreateSolidBrush(vcl_detail::ColorRefOf(FColor));
}

const TClassInfo& TPen::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TPen, TGraphicsObject>("TPen")
          .Int("Color", &TPen::Color, &TPen::SetColor, clBlack, "TColor")
          .Enum("Style", &TPen::Style, &TPen::SetStyle, kPenStyleNames, psSolid)
          .Int("Width", &TPen::Width, &TPen::SetWidth, 1);
  return info;
}

TPen::TPen() = default;

void TPen::Assign(TPersistent* Source) {
  auto* pen = dynamic_cast<TPen*>(Source);
  if (!pen) {
    TPersistent::Assign(Source);
    return;
  }
  if (FColor == pen->FColor && FWidth == pen->FWidth && FStyle == pen->FStyle) return;
  FColor = pen->FColor;
  FWidth = pen->FWidth;
  FStyle = pen->FStyle;
  HandleChanged();
}

void TPen::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  HandleChanged();
}

void TPen::SetWidth(int Value) {
  // Clamped before the comparison, so setting 0 on a pen of width 1 counts as no change.
  if (Value < 1) Value = 1;
  if (FWidth == Value) return;
  FWidth = Value;
  HandleChanged();
}

void TPen::SetStyle(TPenStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  HandleChanged();
}

HGDIOBJ TPen::CreateHandleObject() const {
  // GDI honours the dash and dot styles only at width 1; wider pens of those styles come out
  // solid.
  return CreatePen(PenStyleBits(FStyle), FWidth, vcl_detail::ColorRefOf(FColor));
}
