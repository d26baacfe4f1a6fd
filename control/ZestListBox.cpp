#include "control/ZestListBox.h"

#include "base/Saturate.h"
#include "base/ScopeExit.h"
#include "control/ZestBlockArena.h"
#include "control/ZestListBoxAccess.h"
#include "control/ZestListBoxLayout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <numeric>
#include <string>
#include <typeinfo>

namespace {

constexpr std::array<const char*, 3> kAlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};

COLORREF RGBOf(TColor Color) {
  return static_cast<COLORREF>(ColorToRGB(Color));
}

// LB_SETITEMHEIGHT carries the height in the low word, the high word zero.
LPARAM RowHeightParam(int Height) {
  return static_cast<LPARAM>(static_cast<std::uint16_t>(Height));
}

// The heights a list box row can have; the height writers clamp to them, so what an item stores
// is what its row shows.
constexpr int kMinRowHeight = 1;
constexpr int kMaxRowHeight = 255;

int RowHeightOf(int Value) {
  return zest::ClampInt(Value, kMinRowHeight, kMaxRowHeight);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TLZestItem

// The default caption is written in place: a list is filled a million items at a time.
TLZestItem::TLZestItem(TCollection* Collection) : TCollectionItem(Collection) {
  char caption[32] = "ZestItem ";
  constexpr std::size_t prefix = sizeof("ZestItem ") - 1;
  const auto end = std::to_chars(caption + prefix, std::end(caption), Index() + 1).ptr;
  FCaption.Assign(std::string_view(caption, static_cast<std::size_t>(end - caption)));
}

TLZestItem::~TLZestItem() = default;

namespace {

// Objects of type T come by the million (rows, their extended parts): one TBlockArena each, so
// they carry no malloc header. Never destroyed: a row may outlive the statics (a form released
// at exit). A derived class of another size goes to the heap as usual.
template <class T>
TBlockArena& ArenaOf() {
  static TBlockArena* const arena = new TBlockArena(sizeof(T));
  return *arena;
}

template <class T>
void* AllocateFromArena(std::size_t Size) {
  return Size == sizeof(T) ? ArenaOf<T>().Allocate() : ::operator new(Size);
}

template <class T>
void FreeToArena(void* Block, std::size_t Size) {
  if (Size == sizeof(T))
    ArenaOf<T>().Free(Block);
  else
    ::operator delete(Block);
}

}  // namespace

void* TLZestItem::operator new(std::size_t Size) {
  return AllocateFromArena<TLZestItem>(Size);
}

void TLZestItem::operator delete(void* Block, std::size_t Size) {
  FreeToArena<TLZestItem>(Block, Size);
}

void* TLZestItem::TExtras::operator new(std::size_t Size) {
  return AllocateFromArena<TExtras>(Size);
}

void TLZestItem::TExtras::operator delete(void* Block, std::size_t Size) {
  FreeToArena<TExtras>(Block, Size);
}

TLZestItem::TExtras& TLZestItem::Extras() const {
  if (!FExtras) FExtras = std::make_unique<TExtras>();
  return *FExtras;
}

TLZestItems* TLZestItem::List() const {
  // Asked once for every picture or text a row is given: the exact class first, then the class
  // test, both cheaper than a dynamic_cast.
  TCollection* collection = Collection();
  if (!collection) return nullptr;
  if (typeid(*collection) != typeid(TLZestItems) &&
      !collection->InheritsFrom(TLZestItems::StaticClassInfo()))
    return nullptr;
  return static_cast<TLZestItems*>(collection);
}

TGraphicShares* TLZestItem::Shares() const {
  TLZestItems* list = List();
  return list ? &list->FShares : nullptr;
}

TTextShares* TLZestItem::TextShares() const {
  TLZestItems* list = List();
  return list ? &list->FTextShares : nullptr;
}

TGraphic* TLZestItem::ExPictureGraphic() const {
  return FExtras ? FExtras->ExPicture.Graphic() : nullptr;
}

const AnsiString& TLZestItem::ExText() const {
  static const AnsiString none;
  return FExtras ? FExtras->ExText.Text() : none;
}

void TLZestItem::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TLZestItem*>(Source);
  if (!source) {
    TCollectionItem::Assign(Source);
    return;
  }
  TGraphicShares* shares = Shares();
  FPicture.Assign(&source->FPicture, shares);
  TExtras* from = source->FExtras.get();
  if (from || FExtras) {
    TExtras& extras = Extras();
    extras.ExPicture.Assign(from ? &from->ExPicture : nullptr, shares);
    if (from)
      extras.ExText.Assign(from->ExText);
    else
      extras.ExText.Assign(AnsiString(), nullptr);
  }
  FCaption = source->FCaption;
  FHeight = source->FHeight;
  FExHeight = source->FExHeight;
}

void TLZestItem::SetPicture(TPicture* Value) {
  FPicture.Assign(Value, Shares());
  Changed(true);
}

void TLZestItem::SetExPicture(TPicture* Value) {
  if (FExtras || (Value && Value->Graphic())) Extras().ExPicture.Assign(Value, Shares());
  if (FExpanded) Changed(true);
}

void TLZestItem::SetCaption(const AnsiString& Value) {
  FCaption.Assign(Value);
  Changed(true);
}

void TLZestItem::SetExText(const AnsiString& Value) {
  if (FExtras || !Value.empty()) Extras().ExText.Assign(Value, TextShares());
  if (FExpanded) Changed(true);
}

void TLZestItem::SetHeight(int Value) {
  FHeight = static_cast<std::uint8_t>(RowHeightOf(Value));
  SetRowHeight(FHeight);
}

void TLZestItem::SetExHeight(int Value) {
  FExHeight = static_cast<std::uint8_t>(RowHeightOf(Value));
  if (FExpanded) SetRowHeight(FExHeight);
}

// Inside an update bracket the row is left alone: the rebuild that closes the bracket measures
// every row again, and until then the list box's rows need not be this collection's.
void TLZestItem::SetRowHeight(int Value) {
  TCollection* collection = Collection();
  if (!collection || collection->UpdateCount() > 0) return;
  auto* listBox = dynamic_cast<TZestListBox*>(collection->Owner());
  if (!listBox) return;
  listBox->Perform(LB_SETITEMHEIGHT, static_cast<WPARAM>(Index()), RowHeightParam(Value));
  listBox->Invalidate();
}

const TClassInfo& TLZestItem::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TLZestItem, TCollectionItem>("TLZestItem")
          .Object("Picture", &TLZestItem::Picture)
          .Object("ExPicture", &TLZestItem::ExPicture)
          .Str("Caption", &TLZestItem::Caption, &TLZestItem::SetCaption)
          .Str("ExText", &TLZestItem::ExText, &TLZestItem::SetExText)
          .Int("Height", &TLZestItem::Height, &TLZestItem::SetHeight, 20)
          .Int("ExHeight", &TLZestItem::ExHeight, &TLZestItem::SetExHeight, 20);
  return info;
}

// ---------------------------------------------------------------------------------------------
// TLZestItems

TLZestItems::TLZestItems(TZestListBox* ListBox)
    : TCollection(&TLZestItem::StaticClassInfo()), FListBox(ListBox) {}

TLZestItems::~TLZestItems() = default;

// Every string goes again, each measured as it is added. The list box's redrawing is off while
// the strings go in, so that it updates its scroll bar and repaints once at the end rather than
// for every string, and its storage is made once for all of them.
void TLZestItems::Update(TCollectionItem* Item) {
  TCollection::Update(Item);
  TStrings* strings = FListBox->Items();
  strings->Clear();
  const int count = Count();
  // An item whose constructor is still running has no caption yet.
  auto caption = [this](int i) -> std::string_view {
    const TCollectionItem* item = TCollection::Items(i);
    return item == ConstructingItem() ? std::string_view()
                                      : static_cast<const TLZestItem*>(item)->FCaption.View();
  };
  if (count > 0) {
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i) bytes += caption(i).size();
    FListBox->Perform(LB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
  }
  strings->BeginUpdate();
  try {
    for (int i = 0; i < count; ++i) strings->Add(AnsiString(caption(i)));
  } catch (...) {
    strings->EndUpdate();
    throw;
  }
  strings->EndUpdate();
  FListBox->Invalidate();
}

TPersistent* TLZestItems::GetOwner() const {
  return FListBox;
}

void TLZestItems::DoItemChange(TCollectionItem* Item) {
  if (FOnItemChange) FOnItemChange(Item);
}

const TClassInfo& TLZestItems::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TLZestItems, TCollection>("TLZestItems")
          .Event("OnItemChange", &TLZestItems::OnItemChange, &TLZestItems::SetOnItemChange);
  return info;
}

// ---------------------------------------------------------------------------------------------
// NineSliceBlt

std::array<TSlicePiece, 9> NineSlicePieces(const TSliceRect& Dest, const TSliceRect& Source,
                                           int MarginX, int MarginY) {
  return NineSlicePieces(Dest, Source, MarginX, MarginY, MarginX, MarginY);
}

std::array<TSlicePiece, 9> NineSlicePieces(const TSliceRect& Dest, const TSliceRect& Source,
                                           int MarginX, int MarginY, int DestMarginX,
                                           int DestMarginY) {
  const int X = Dest.X, Y = Dest.Y, W = Dest.Width, H = Dest.Height;
  const int SX = Source.X, SY = Source.Y, SW = Source.Width, SH = Source.Height;
  const int MX = MarginX, MY = MarginY, DX = DestMarginX, DY = DestMarginY;
  const std::int64_t mx = MX, my = MY, dx = DX,
                     dy = DY;  // negated and doubled without leaving the range
  const int XR = zest::SaturatedSum(X, W, -dx), SXR = zest::SaturatedSum(SX, SW, -mx);
  const int YB = zest::SaturatedSum(Y, H, -dy), SYB = zest::SaturatedSum(SY, SH, -my);
  const int XM = zest::SaturatedSum(X, dx), SXM = zest::SaturatedSum(SX, mx);
  const int YM = zest::SaturatedSum(Y, dy), SYM = zest::SaturatedSum(SY, my);
  const int WM = zest::SaturatedSum(W, -2 * dx), SWM = zest::SaturatedSum(SW, -2 * mx);
  const int HM = zest::SaturatedSum(H, -2 * dy), SHM = zest::SaturatedSum(SH, -2 * my);
  // Corners are copied 1:1 unless the destination's are of another size.
  const bool corners = DX != MX || DY != MY;
  return {{
      {corners, {SX, SY, MX, MY}, {X, Y, DX, DY}},
      {corners, {SXR, SY, MX, MY}, {XR, Y, DX, DY}},
      {corners, {SX, SYB, MX, MY}, {X, YB, DX, DY}},
      {corners, {SXR, SYB, MX, MY}, {XR, YB, DX, DY}},
      {true, {SX, SYM, MX, SHM}, {X, YM, DX, HM}},
      {true, {SXM, SY, SWM, MY}, {XM, Y, WM, DY}},
      {true, {SXR, SYM, MX, SHM}, {XR, YM, DX, HM}},
      {true, {SXM, SYB, SWM, MY}, {XM, YB, WM, DY}},
      {true, {SXM, SYM, SWM, SHM}, {XM, YM, WM, HM}},
  }};
}

void NineSliceBlt(HDC DestDC, int DestX, int DestY, int DestWidth, int DestHeight, HDC SrcDC,
                  int SrcX, int SrcY, int SrcWidth, int SrcHeight, int MarginX, int MarginY,
                  bool DrawCentre) {
  NineSliceBlt(DestDC, DestX, DestY, DestWidth, DestHeight, SrcDC, SrcX, SrcY, SrcWidth, SrcHeight,
               MarginX, MarginY, MarginX, MarginY, DrawCentre);
}

void NineSliceBlt(HDC DestDC, int DestX, int DestY, int DestWidth, int DestHeight, HDC SrcDC,
                  int SrcX, int SrcY, int SrcWidth, int SrcHeight, int MarginX, int MarginY,
                  int DestMarginX, int DestMarginY, bool DrawCentre) {
  const std::array<TSlicePiece, 9> pieces =
      NineSlicePieces({DestX, DestY, DestWidth, DestHeight}, {SrcX, SrcY, SrcWidth, SrcHeight},
                      MarginX, MarginY, DestMarginX, DestMarginY);
  const std::size_t count = DrawCentre ? pieces.size() : pieces.size() - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const TSlicePiece& p = pieces[i];
    const TSliceRect &d = p.Dest, &s = p.Source;
    if (p.Stretch)
      StretchBlt(DestDC, d.X, d.Y, d.Width, d.Height, SrcDC, s.X, s.Y, s.Width, s.Height, SRCCOPY);
    else
      BitBlt(DestDC, d.X, d.Y, d.Width, d.Height, SrcDC, s.X, s.Y, SRCCOPY);
  }
}

// ---------------------------------------------------------------------------------------------
// TZestListBox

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
  SetItemHeight(std::min(Value, kMaxRowHeight));
}

void TZestListBox::RecalculateFrame() {
  Perform(CM_BORDERCHANGED, 0, 0);
}

void TZestListBox::WMNCPaint() {
  const HWND window = Handle();
  const HDC dc = GetWindowDC(window);
  const HBRUSH brush = CreateSolidBrush(RGBOf(FHeaderColor));
  // Whatever the font or the text raise, the brush and the context go back.
  const zest::ScopeExit release([=] {
    DeleteObject(brush);
    ReleaseDC(window, dc);
  });

  const int bandInset = Scaled(kZestBandInset), textInset = Scaled(kZestHeaderTextInset);
  const RECT band = ZestHeaderBandRect(Width(), FHeaderHeight, bandInset);
  FillRect(dc, &band, brush);
  SetBkMode(dc, TRANSPARENT);
  SelectObject(dc, FHeaderFont->Handle());
  SetTextColor(dc, RGBOf(FHeaderFont->Color()));
  RECT text = ZestHeaderTextRect(Width(), FHeaderHeight, bandInset, textInset);
  DrawTextA(dc, FHeader.c_str(), -1, &text, ZestHeaderTextFormat(FHeaderAlignment));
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
    case WM_GETOBJECT:
      if (const LRESULT object = ZestListBoxObject(this, message->WParam, message->LParam)) {
        message->Result = object;
        return;
      }
      TCustomListBox::Dispatch(message);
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
      FPaintingRows = true;
      try {
        TCustomListBox::Dispatch(message);
      } catch (...) {
        FPaintingRows = false;
        if (FBuffer) ReleaseBuffer();
        throw;
      }
      FPaintingRows = false;
      if (FBuffer) ReleaseBuffer();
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

// A row is measured when the window (re)creates it, collapsed: the flag goes with the height, so
// that the first paint of a selected row sees the change and expands it to ExHeight.
void TZestListBox::MyMeasureItem(TWinControl* /*Control*/, int Index, int& Height) {
  if (!FZestItems || Index < 0 || Index >= FZestItems->Count()) return;
  TCollectionItem* item = FZestItems->TCollection::Items(Index);
  // Measured while its constructor runs: the item has no height yet.
  if (item == FZestItems->ConstructingItem()) {
    Height = 0;
    return;
  }
  auto* row = static_cast<TLZestItem*>(item);
  row->FExpanded = false;
  Height = row->FHeight;
}

void TZestListBox::MyDrawItem(TWinControl* /*Control*/, int Index, const TRect& Rect,
                              TOwnerDrawState State) {
  if (!FZestItems) return;
  const bool selected = State.Contains(odSelected);
  TLZestItem* item = nullptr;
  if (Index >= 0 && Index < FZestItems->Count() &&
      FZestItems->TCollection::Items(Index) != FZestItems->ConstructingItem())
    item = FZestItems->Items(Index);

  if (FAllowExpand && item && selected != item->FExpanded) {
    item->FExpanded = !item->FExpanded;
    ZestListBoxRowExpandedChanged(this, Index);
    if (item->FHeight != item->FExHeight) {
      // Painted at its new height by the repaint that follows, not now at the old one.
      const int height = item->FExpanded ? item->FExHeight : item->FHeight;
      Perform(LB_SETITEMHEIGHT, static_cast<WPARAM>(Index), RowHeightParam(height));
      Invalidate();
      return;
    }
  }
  PaintRow(item, Index, Rect, selected);
}

void TZestListBox::ReleaseBuffer() {
  FBuffer->SetWidth(0);
  FBuffer->SetHeight(0);
}

// A row is as wide as the list can be scrolled (ScrollWidth), which may be far wider than the
// window; the row bitmap covers only the part of it inside the client area, and the row is drawn
// into it shifted by what lies to the left of that part, so its content stays where it belongs.
void TZestListBox::PaintRow(TLZestItem* Item, int Index, const TRect& Rect, bool Selected) {
  const zest::ScopeExit release([this] {
    if (!FPaintingRows) ReleaseBuffer();
  });
  const int height = Rect.Height();
  RECT client{};
  GetClientRect(Handle(), &client);
  const int shownLeft = std::max<int>(Rect.Left, client.left);
  const int shownRight = std::min<int>(Rect.Right, client.right);
  if (shownRight <= shownLeft || height <= 0) return;
  const int shownWidth = shownRight - shownLeft;
  // Drawing coordinates go only as far as the window layer's (kCoordLimit either way): a row
  // wider than that is laid out on the part of it within reach of the shown one, which is all
  // that can be seen of its ends.
  constexpr int reach = zest::kCoordLimit / 2;
  const int rowLeft = std::max(Rect.Left, zest::SaturatedSum(shownLeft, -reach));
  const int rowRight = std::min(Rect.Right, zest::SaturatedSum(shownRight, reach));
  const int width = rowRight - rowLeft;
  if (FBuffer->Width() < shownWidth || FBuffer->Height() < height)
    FBuffer->SetSize(std::max(FBuffer->Width(), shownWidth), std::max(FBuffer->Height(), height));
  TCanvas* buffer = FBuffer->Canvas();
  // Row coordinates from here on; the shift goes back before the bitmap is copied out.
  const HDC bufferDC = buffer->Handle();
  SetViewportOrgEx(bufferDC, rowLeft - shownLeft, 0, nullptr);
  const zest::ScopeExit unshift([bufferDC] { SetViewportOrgEx(bufferDC, 0, 0, nullptr); });

  // Enlarged pictures and skin corners are smoothed rather than blocky.
  const bool scaled = FScaleM != FScaleD;
  if (scaled) SetStretchBltMode(buffer->Handle(), HALFTONE);
  const int inset = Scaled(kZestRowInset), gap = Scaled(kZestRowGap);

  TBitmap* skin = Skin();
  if (Selected && !skin->Empty()) {
    NineSliceBlt(buffer->Handle(), 0, 0, width, height, skin->Canvas()->Handle(), 0, 0,
                 skin->Width(), skin->Height(), FItemMargin, FItemMargin, Scaled(FItemMargin),
                 Scaled(FItemMargin), true);
  } else {
    // A skin without an image leaves a selected row on its unselected colour.
    buffer->Brush()->SetColor(Index % 2 == 0 ? FItemColor1 : FItemColor2);
    buffer->FillRect(TRect(0, 0, width, height));
  }

  static const AnsiString noText;
  const AnsiString& exText = Item ? Item->ExText() : noText;
  TGraphic* const picture = Item ? Item->PictureGraphic() : nullptr;
  TGraphic* const exPicture = Item ? Item->ExPictureGraphic() : nullptr;
  TZestRowState state{width, height, Item != nullptr, Selected};
  state.Expanded = Item && Item->FExpanded;
  state.HasExText = !exText.empty();
  state.PictureWidth = picture ? Scaled(picture->Width()) : -1;
  state.ExPictureWidth = exPicture ? Scaled(exPicture->Width()) : -1;
  state.Alignment = FAlignment;
  state.Inset = inset;
  state.Gap = gap;
  const TZestRowLayout layout = ZestRowLayout(state);
  if (layout.Picture != TZestRowPicture::None) {
    TGraphic* const shown = layout.Picture == TZestRowPicture::ExPicture ? exPicture : picture;
    if (scaled)
      buffer->StretchDraw(Bounds(layout.PictureAt.x, layout.PictureAt.y, Scaled(shown->Width()),
                                 Scaled(shown->Height())),
                          shown);
    else
      buffer->Draw(layout.PictureAt.x, layout.PictureAt.y, shown);
  }

  buffer->Font()->Assign(Font());
  const AnsiString caption = Items()->Strings(Index);
  SetBkMode(buffer->Handle(), TRANSPARENT);
  RECT text = layout.CaptionRect;
  const int captionHeight =
      DrawTextA(buffer->Handle(), caption.c_str(), -1, &text, layout.CaptionFormat);

  if (layout.ShowExText) {
    buffer->Font()->Assign(FExFont.get());
    RECT exTextRect = ZestExTextRect(layout, captionHeight);
    DrawTextA(buffer->Handle(), exText.c_str(), -1, &exTextRect, layout.ExTextFormat);
  }

  SetViewportOrgEx(bufferDC, 0, 0, nullptr);
  BitBlt(Canvas()->Handle(), shownLeft, Rect.Top, shownWidth, height, bufferDC, 0, 0, SRCCOPY);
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
