#include "control/ZestListBox.h"

#include "base/ScopeExit.h"
#include "control/ZestListBoxLayout.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

namespace {

constexpr std::array<const char*, 3> kAlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};

}  // namespace

TZestListBox::TZestListBox(TComponent* AOwner)
    : TCustomListBox(AOwner), FZestItems(std::make_unique<TLZestItems>(this)) {
  SetStyle(lbOwnerDrawVariable);
  FItemBitmap = std::make_unique<TBitmap>();
  FBuffer = std::make_unique<TBitmap>();
  FHeaderFont = std::make_unique<TFont>();
  FExFont = std::make_unique<TFont>();
  SetOnMeasureItem([this](TWinControl* Control, int Index, int& Height) {
    MyMeasureItem(Control, Index, Height);
  });
  SetOnDrawItem([this](TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State) {
    MyDrawItem(Control, Index, Rect, State);
  });
}

TZestListBox::~TZestListBox() {
  FZestItems.reset();
  FHeader.clear();
  FItemBitmap.reset();
  FBuffer.reset();
  FHeaderFont.reset();
  FExFont.reset();
  // The list box destroys the window after this; nothing may call back into the parts gone.
  SetOnMeasureItem(nullptr);
  SetOnDrawItem(nullptr);
  // The free-notification link stays: the component's destruction uses it to tell the prototype,
  // which may refer back to this list box.
}

void TZestListBox::SetItemBitmap(TBitmap* Value) {
  FItemBitmap->Assign(Value);
  SetBaseRowHeight(FItemBitmap->Height());
  Repaint();
}

void TZestListBox::SetItemMargin(int Value) {
  FItemMargin = Value;
  if (ComponentState().Contains(csReading)) return;
  Repaint();
}

void TZestListBox::SetShowHeader(bool Value) {
  if (Value == FShowHeader) return;
  FShowHeader = Value;
  if (ReadingState()) return;
  RecalculateFrame();
}

void TZestListBox::SetHeaderHeight(int Value) {
  if (Value == FHeaderHeight) return;
  FHeaderHeight = Value;
  if (ReadingState()) return;
  RecalculateFrame();
}

void TZestListBox::SetHeaderColor(TColor Value) {
  if (Value == FHeaderColor) return;
  FHeaderColor = Value;
  if (ReadingState()) return;
  if (FShowHeader) WMNCPaint();
}

void TZestListBox::SetHeader(const AnsiString& Value) {
  if (Value == FHeader) return;
  FHeader = Value;
  if (ReadingState()) return;
  if (FShowHeader) WMNCPaint();
}

void TZestListBox::SetHeaderFont(TFont* Value) {
  FHeaderFont->Assign(Value);
  if (ReadingState()) return;
  if (FShowHeader) WMNCPaint();
}

void TZestListBox::SetHeaderAlignment(TAlignment Value) {
  if (Value == FHeaderAlignment) return;
  FHeaderAlignment = Value;
  if (ReadingState()) return;
  if (FShowHeader) WMNCPaint();
}

void TZestListBox::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  if (ReadingState()) return;
  Invalidate();
}

void TZestListBox::SetZestItems(TLZestItems* Value) {
  FZestItems->Assign(Value);
}

void TZestListBox::SetItemColor1(TColor Value) {
  if (Value == FItemColor1) return;
  FItemColor1 = Value;
  if (ReadingState()) return;
  Invalidate();
}

void TZestListBox::SetItemColor2(TColor Value) {
  if (Value == FItemColor2) return;
  FItemColor2 = Value;
  if (ReadingState()) return;
  Invalidate();
}

void TZestListBox::SetAllowExpand(bool Value) {
  if (Value == FAllowExpand) return;
  FAllowExpand = Value;
  if (ReadingState()) return;
  Invalidate();
}

void TZestListBox::SetExFont(TFont* Value) {
  FExFont->Assign(Value);
  if (ReadingState()) return;
  Invalidate();
}

// The prototype is followed for its destruction, so the reference never outlives it. The two
// components share one free-notification link, so it is dropped only when neither refers to the
// other any more.
void TZestListBox::SetPrototype(TZestListBox* Value) {
  TZestListBox* const old = FPrototype;
  FPrototype = Value;
  if (old != Value) ReleaseFreeNotification(old);
  if (!Value) return;
  if (Value != this) Value->FreeNotification(this);
  SetColor(Value->Color());
  FItemMargin = Value->FItemMargin;
  SetBaseRowHeight(Value->ItemHeight());
}

void TZestListBox::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListBox::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPrototype) FPrototype = nullptr;
}

bool TZestListBox::RefersTo(const TComponent* AComponent) const {
  return AComponent == FPrototype || TCustomListBox::RefersTo(AComponent);
}

// The inherited step runs first (it ends the loading state and applies anchors); the base row
// height then comes from the skin that painting will use.
void TZestListBox::Loaded() {
  TCustomListBox::Loaded();
  SetBaseRowHeight(Scaled(Skin()->Height()));
}

// Once per reading of a scaled form, or when a program scales the control itself; the stored
// heights are the unscaled ones, so each scaling starts from what the control has now.
void TZestListBox::ChangeScale(int M, int D) {
  if (M == D || M <= 0 || D <= 0) return;
  TCustomListBox::ChangeScale(M, D);
  const long long m = static_cast<long long>(FScaleM) * M, d = static_cast<long long>(FScaleD) * D;
  const long long common = std::gcd(m, d);
  if (m / common <= std::numeric_limits<int>::max() &&
      d / common <= std::numeric_limits<int>::max()) {
    FScaleM = static_cast<int>(m / common);
    FScaleD = static_cast<int>(d / common);
  }
  SetHeaderHeight(MulDiv(FHeaderHeight, M, D));
  FHeaderFont->SetHeight(MulDiv(FHeaderFont->Height(), M, D));
  FExFont->SetHeight(MulDiv(FExFont->Height(), M, D));
  for (int i = 0; i < FZestItems->Count(); ++i) {
    TLZestItem* item = FZestItems->Items(i);
    item->SetHeight(MulDiv(item->Height(), M, D));
    item->SetExHeight(MulDiv(item->ExHeight(), M, D));
  }
}

TBitmap* TZestListBox::Skin() const {
  return FPrototype ? FPrototype->FItemBitmap.get() : FItemBitmap.get();
}

void TZestListBox::SetBaseRowHeight(int Value) {
  SetItemHeight(std::min(Value, kZestMaxRowHeight));
}

void TZestListBox::RecalculateFrame() {
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TZestListBox::Dispatch(void* Message) {
  auto* message = static_cast<TMessage*>(Message);
  switch (message->Msg) {
    case WM_ERASEBKGND:
      EraseBkgnd(message);
      return;
    case WM_NCCALCSIZE:
      TCustomListBox::Dispatch(message);
      WMNCCalcSize(message);
      return;
    case WM_NCPAINT:
      if (FShowHeader) WMNCPaint();
      TCustomListBox::Dispatch(message);
      return;
    case WM_PAINT:
      // The rows of one paint share the row bitmap, grown to the largest of them, rather than
      // each making and dropping its own; it is dropped once the paint is over.
      if (FPaintingRows) {
        TCustomListBox::Dispatch(message);
        return;
      }
      {
        FPaintingRows = true;
        const zest::ScopeExit paintOver([this] {
          FPaintingRows = false;
          if (FBuffer) ReleaseBuffer();
        });
        TCustomListBox::Dispatch(message);
      }
      return;
    default:
      TCustomListBox::Dispatch(message);
  }
}

void TZestListBox::WMNCCalcSize(TMessage* Message) {
  if (Message->WParam && FShowHeader) {
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(Message->LParam);
    params->rgrc[0] = ZestClientBelowBand(params->rgrc[0], FHeaderHeight);
  }
  Message->Result = 0;
}

// Only the area below the last row: the rows paint the rest. The list box knows where its last
// row ends (its rectangle is relative to the top row and kept within the coordinate range), so
// the cost does not grow with the list.
void TZestListBox::EraseBkgnd(TMessage* Message) {
  RECT rect;
  GetClientRect(Handle(), &rect);
  const LRESULT count = Perform(LB_GETCOUNT, 0, 0);
  RECT last{};
  if (count > 0 && Perform(LB_GETITEMRECT, static_cast<WPARAM>(count - 1),
                           reinterpret_cast<LPARAM>(&last)) != LB_ERR)
    rect = ZestBackgroundRect(rect, last.bottom);
  if (!DoubleBuffered() || Message->WParam == static_cast<WPARAM>(Message->LParam))
    FillRect(reinterpret_cast<HDC>(Message->WParam), &rect, Brush()->Handle());
  Message->Result = 1;
}

const TClassInfo& TZestListBox::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TZestListBox, TCustomListBox>("TZestListBox")
          .Object("ItemBitmap", &TZestListBox::ItemBitmap)
          .Int("ItemMargin", &TZestListBox::ItemMargin, &TZestListBox::SetItemMargin, 0)
          .Bool("ShowHeader", &TZestListBox::ShowHeader, &TZestListBox::SetShowHeader, true)
          .Bool("AllowExpand", &TZestListBox::AllowExpand, &TZestListBox::SetAllowExpand, true)
          .Int("HeaderHeight", &TZestListBox::HeaderHeight, &TZestListBox::SetHeaderHeight, 18)
          .Int("HeaderColor", &TZestListBox::HeaderColor, &TZestListBox::SetHeaderColor,
               clActiveBorder, "TColor")
          .Str("Header", &TZestListBox::Header, &TZestListBox::SetHeader)
          .Object("HeaderFont", &TZestListBox::HeaderFont)
          .Enum("HeaderAlignment", &TZestListBox::HeaderAlignment,
                &TZestListBox::SetHeaderAlignment, kAlignmentNames, taLeftJustify)
          .Enum("Alignment", &TZestListBox::Alignment, &TZestListBox::SetAlignment, kAlignmentNames,
                taLeftJustify)
          .Object("ZestItems", &TZestListBox::ZestItems)
          .Int("ItemColor1", &TZestListBox::ItemColor1, &TZestListBox::SetItemColor1, clWhite,
               "TColor")
          .Int("ItemColor2", &TZestListBox::ItemColor2, &TZestListBox::SetItemColor2, clGray,
               "TColor")
          .Object("ExFont", &TZestListBox::ExFont)
          .Component("Prototype", &TZestListBox::Prototype, &TZestListBox::SetPrototype)
          // The rows come from ZestItems in the owner-drawn variable style, whatever is stored.
          .Unpublish("Items")
          .Unpublish("Style")
          .Unpublish("ItemHeight")
          .Unpublish("Sorted");
  return info;
}

void Register() {
  RegisterComponents("Samples", {ClassOf<TZestListBox>()});
}

void InitializeZestListBoxUnit() {
  RegisterClasses({ClassOf<TZestListBox>()});
}
