// TCustomLabel: text painted by the parent, optionally sized to the text.
#include "vcl/GraphicsSupport.h"
#include "vcl/StdCtrls.h"

// Paints a caption on the parent's surface and, with AutoSize, fits the label's bounds to it.
// TextFormat supplies the same DrawText flags to Paint and AdjustBounds, so measured and painted
// text wrap alike. Setters that affect the text's size call AdjustBounds; those that only move the
// text within the bounds just repaint. Reading a form postpones sizing to Loaded. The link to
// FFocusControl is kept by free notification, so it is cleared when that control goes.
TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetControlStyle(ControlStyle() << csOpaque);
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

TCustomLabel::~TCustomLabel() {
  // Ends the free notification, so the focus control is not left with a reference to a destroyed
  // label.
  SetFocusControl(nullptr);
}

UINT TCustomLabel::TextFormat() const {
  static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT format = DT_EXPANDTABS | kAlign[FAlignment];
  if (FWordWrap) format |= DT_WORDBREAK;
  if (!FShowAccelChar) format |= DT_NOPREFIX;
  return DrawTextBiDiModeFlags(format);
}

void TCustomLabel::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  if (!Transparent()) {
    canvas->Brush()->SetColor(Color());
    canvas->Brush()->SetStyle(bsSolid);
    canvas->FillRect(client);
  }
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->Assign(Font());
  const AnsiString text = Caption();
  RECT r = client;
  const UINT format = TextFormat();
  if (FLayout != tlTop) {
    // DrawText aligns vertically only for single lines, so the height is measured first and the
    // top moved. With a client height of 40 and text 16 high, the top is 12 for tlCenter and 24
    // for tlBottom.
    RECT measured = r;
    DrawTextA(canvas->Handle(), text.c_str(), -1, &measured, format | DT_CALCRECT);
    const int height = measured.bottom - measured.top;
    r.top =
        FLayout == tlBottom ? client.Bottom - height : (client.Top + client.Bottom - height) / 2;
  }
  const HDC dc = canvas->Handle();
  if (!Enabled()) {
    // Disabled text: embossed, light copy one pixel down and right.
    OffsetRect(&r, 1, 1);
    SetTextColor(dc, vcl_detail::ColorRefOf(clBtnHighlight));
    DrawTextA(dc, text.c_str(), -1, &r, format);
    OffsetRect(&r, -1, -1);
    SetTextColor(dc, vcl_detail::ColorRefOf(clBtnShadow));
  }
  DrawTextA(dc, text.c_str(), -1, &r, format);
}

void TCustomLabel::AdjustBounds() {
  if (!FAutoSize || ReadingState() || ComponentState().Contains(csLoading)) return;
  // An empty caption still measures one line.
  AnsiString text = Caption();
  // A lone "&" is taken as an accelerator prefix and would measure no width, so it gets the space
  // too.
  if (text.empty() || (FShowAccelChar && text == "&")) text += ' ';
  // A memory DC is enough for measuring, so the label needs no parent window here.
  const HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return;
  const HGDIOBJ old = SelectObject(dc, Font()->Handle());
  // With WordWrap the current width is the limit at which lines break; otherwise DT_CALCRECT
  // widens the rectangle to the text.
  RECT r{0, 0, FWordWrap ? Width() : 0, 0};
  DrawTextA(dc, text.c_str(), -1, &r, TextFormat() | DT_CALCRECT);
  SelectObject(dc, old);
  DeleteDC(dc);
  const int width = r.right - r.left;
  int left = Left();
  // The edge the text is aligned to stays put (the mirrored one when reading right to left).
  const UINT align = TextFormat();
  // With Left 10, Width 100 and text 60 wide, right alignment gives 50 and centring gives 30; the
  // right edge or the middle stays where it was.
  if (align & DT_RIGHT) left += Width() - width;
  if (align & DT_CENTER) left += (Width() - width) / 2;
  SetBounds(left, Top(), width, r.bottom - r.top);
}

void TCustomLabel::SetAlignment(TAlignment Value) {
  if (FAlignment == Value) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
  if (FAutoSize == Value) return;
  FAutoSize = Value;
  AdjustBounds();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (FLayout == Value) return;
  FLayout = Value;
  Invalidate();
}

void TCustomLabel::SetTransparent(bool Value) {
  if (Transparent() == Value) return;
  SetControlStyle(Value ? ControlStyle() >> csOpaque : ControlStyle() << csOpaque);
  Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
  if (FShowAccelChar == Value) return;
  FShowAccelChar = Value;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (FFocusControl == Value) return;
  TWinControl* const old = FFocusControl;
  // Changed before the old control is released, so FFocusControl no longer makes RefersTo answer
  // true for it.
  FFocusControl = Value;
  ReleaseFreeNotification(old);
  if (Value) Value->FreeNotification(this);
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

bool TCustomLabel::RefersTo(const TComponent* AComponent) const {
  return AComponent == FFocusControl || TGraphicControl::RefersTo(AComponent);
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

// A new text or font gives a new size before the repaint.
void TCustomLabel::Dispatch(void* Message) {
  auto& m = *static_cast<TMessage*>(Message);
  if (m.Msg == CM_TEXTCHANGED || m.Msg == CM_FONTCHANGED) AdjustBounds();
  TGraphicControl::Dispatch(Message);
}
