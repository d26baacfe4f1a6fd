// TCanvas: drawing through a borrowed or owned device context.
#include <utility>

#include "vcl/Graphics.h"
#include "vcl/GraphicsSupport.h"

using vcl_detail::ColorRefOf;

namespace {

// Draws on a GDI device context that is either handed over through SetHandle or made on demand by
// CreateHandle. FState records which of the handle, font, brush and pen are currently in place,
// and RequiredState supplies only what is missing. Methods that draw call Changing, then
// RequiredState, then GDI, then Changed; Changing must come first because it may discard the DC. A
// changed font, brush or pen is swapped for the DC's original object and selected again when next
// needed.
const TCanvasState kAllValid{csHandleValid, csFontValid, csPenValid, csBrushValid};

}  // namespace

const TClassInfo& TCanvas::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TCanvas, TPersistent>("TCanvas")
          .Object("Brush", &TCanvas::Brush)
          .Int("CopyMode", &TCanvas::CopyMode, &TCanvas::SetCopyMode, cmSrcCopy)
          .Object("Font", &TCanvas::Font)
          .Object("Pen", &TCanvas::Pen);
  return info;
}

TCanvas::TCanvas()
    : FFont(std::make_unique<TFont>()),
      FBrush(std::make_unique<TBrush>()),
      FPen(std::make_unique<TPen>()) {
  // A changed object is taken out of the DC at once (so that it can be deleted) and selected
  // again by the next operation that needs it.
  FFont->SetOnChange([this](TObject*) { Deselect(csFontValid, FOriginalFont); });
  FBrush->SetOnChange([this](TObject*) { Deselect(csBrushValid, FOriginalBrush); });
  FPen->SetOnChange([this](TObject*) { Deselect(csPenValid, FOriginalPen); });
}

TCanvas::~TCanvas() {
  // Restores the DC's original objects but does not delete the DC; whoever supplied it does that.
  SetHandle(nullptr);
}

HDC TCanvas::Handle() {
  Changing();
  // The caller may draw with anything through the raw handle, so everything is put in place and
  // Changing is raised beforehand.
  RequiredState(kAllValid);
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (FHandle == Value) return;
  if (FHandle) {
    // Needs the old FHandle, so it runs before the field is cleared. It also drops the font, brush
    // and pen flags, which makes a new DC start with none selected.
    DeselectHandles();
    FHandle = nullptr;
    FState >> csHandleValid;
  }
  if (Value) {
    FHandle = Value;
    FState << csHandleValid;
  }
}

void TCanvas::RequiredState(TCanvasState Required) {
  const TCanvasState needed = Required - FState;
  if (needed.Empty()) return;
  if (needed.Contains(csHandleValid)) {
    // The override is expected to call SetHandle. The selections below need a DC, so the handle is
    // settled first.
    CreateHandle();
    if (!FHandle) throw EInvalidOperation(SNoCanvasHandle);
  }
  if (needed.Contains(csFontValid)) SelectFont();
  if (needed.Contains(csBrushValid)) SelectBrush();
  if (needed.Contains(csPenValid)) SelectPen();
}

void TCanvas::Select(HGDIOBJ Object, HGDIOBJ& Original) {
  HGDIOBJ previous = SelectObject(FHandle, Object);
  // Only the first displaced object is kept, since that is the one the DC must get back.
  if (!Original) Original = previous;
}

void TCanvas::Deselect(TCanvasStateItem Item, HGDIOBJ& Original) {
  if (!FState.Contains(Item)) return;
  // GDI cannot delete an object while it is selected, so the original takes its place. Clearing
  // Original afterwards lets the next Select record afresh, perhaps from another DC.
  if (FHandle && Original) SelectObject(FHandle, Original);
  Original = nullptr;
  FState >> Item;
}

void TCanvas::DeselectHandles() {
  Deselect(csFontValid, FOriginalFont);
  Deselect(csBrushValid, FOriginalBrush);
  Deselect(csPenValid, FOriginalPen);
}

void TCanvas::SelectFont() {
  Select(FFont->Handle(), FOriginalFont);
  // The text colour is DC state, not part of the font, so a mere colour change also has to clear
  // csFontValid.
  SetTextColor(FHandle, ColorRefOf(FFont->Color()));
  FState << csFontValid;
}

void TCanvas::SelectBrush() {
  Select(FBrush->Handle(), FOriginalBrush);
  if (FBrush->Style() == bsSolid) {
    // The brush also governs the background behind text and in the gaps of dashed lines: its
    // colour when solid, nothing when clear.
    SetBkColor(FHandle, ColorRefOf(FBrush->Color()));
    SetBkMode(FHandle, OPAQUE);
  } else {
    SetBkMode(FHandle, TRANSPARENT);
  }
  FState << csBrushValid;
}

void TCanvas::SelectPen() {
  Select(FPen->Handle(), FOriginalPen);
  FState << csPenValid;
}

void TCanvas::Changing() {
  if (FOnChanging) FOnChanging(this);
}

void TCanvas::Changed() {
  if (FOnChange) FOnChange(this);
}

// MoveToEx reports the position it replaces; putting it straight back reads it.
TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  POINT p{0, 0};
  MoveToEx(FHandle, 0, 0, &p);
  MoveToEx(FHandle, p.x, p.y, nullptr);
  return p;
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  RECT r{0, 0, 0, 0};
  GetClipBox(FHandle, &r);
  return r;
}

TColor TCanvas::Pixels(int X, int Y) {
  RequiredState({csHandleValid});
  // GetPixel gives CLR_INVALID for a point outside the clipping region, and that value is passed
  // on as it is.
  return static_cast<TColor>(GetPixel(FHandle, X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  SetPixel(FHandle, X, Y, ColorRefOf(Value));
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  const RECT r = R;
  ::FillRect(FHandle, &r, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  const RECT r = R;
  ::FrameRect(FHandle, &r, FBrush->Handle());
  Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
  Changing();
  RequiredState({csHandleValid, csBrushValid, csPenValid});
  ::Rectangle(FHandle, X1, Y1, X2, Y2);
  Changed();
}

void TCanvas::MoveTo(int X, int Y) {
  // Moving draws nothing, so neither Changing nor Changed is called.
  RequiredState({csHandleValid});
  MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  // The brush is needed for the gaps of a dashed pen, which use the background colour and mode
  // that SelectBrush sets.
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(FHandle, X, Y);
  Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  StretchDraw(Bounds(X, Y, Graphic->Width(), Graphic->Height()), Graphic);
}

// Monochrome sources take the text and background colours, so both are set from the canvas.
void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  SetBkColor(FHandle, ColorRefOf(FBrush->Color()));
  SetTextColor(FHandle, ColorRefOf(FFont->Color()));
  Graphic->Draw(this, R);
  Changed();
}

void TCanvas::TextOut(int X, int Y, const AnsiString& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ::TextOutA(FHandle, X, Y, Text.c_str(), static_cast<int>(Text.size()));
  SIZE extent{0, 0};
  GetTextExtentPoint32A(FHandle, Text.c_str(), static_cast<int>(Text.size()), &extent);
  // Leaves the pen position at the end of the text so that output can continue there: text 35 wide
  // drawn at X = 10 moves it to 45.
  MoveToEx(FHandle, Bounds(X, Y, extent.cx, 0).Right, Y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const AnsiString& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  const RECT r = R;
  // A solid brush fills the whole rectangle, even where the text does not reach; a clear one
  // leaves what was there.
  const UINT options = ETO_CLIPPED | (FBrush->Style() == bsSolid ? ETO_OPAQUE : 0);
  ExtTextOutA(FHandle, X, Y, options, &r, Text.c_str(), static_cast<UINT>(Text.size()), nullptr);
  Changed();
}

TSize TCanvas::TextExtent(const AnsiString& Text) {
  RequiredState({csHandleValid, csFontValid});
  SIZE extent{0, 0};
  GetTextExtentPoint32A(FHandle, Text.c_str(), static_cast<int>(Text.size()), &extent);
  return {extent.cx, extent.cy};
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  Changing();
  // Font and brush are required for their colours, which GDI uses when a monochrome source is
  // copied to a colour DC.
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  HDC source = Canvas->Handle();
  StretchBlt(FHandle, Dest.Left, Dest.Top, Dest.Width(), Dest.Height(), source, Source.Left,
             Source.Top, Source.Width(), Source.Height(), FCopyMode);
  Changed();
}
