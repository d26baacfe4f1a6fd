#include "control/ZestItems.h"

#include "base/Saturate.h"
#include "control/ZestBlockArena.h"
#include "control/ZestListBox.h"

#include <charconv>
#include <iterator>
#include <string>
#include <typeinfo>

namespace {

int RowHeightOf(int Value) {
  return zest::ClampInt(Value, kZestMinRowHeight, kZestMaxRowHeight);
}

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

// The default caption is written in place: a list is filled a million items at a time.
TLZestItem::TLZestItem(TCollection* Collection) : TCollectionItem(Collection) {
  char caption[32] = "ZestItem ";
  constexpr std::size_t prefix = sizeof("ZestItem ") - 1;
  const auto end = std::to_chars(caption + prefix, std::end(caption), Index() + 1).ptr;
  FCaption.Assign(std::string_view(caption, static_cast<std::size_t>(end - caption)));
}

TLZestItem::~TLZestItem() = default;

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
  listBox->Perform(LB_SETITEMHEIGHT, static_cast<WPARAM>(Index()), ZestRowHeightParam(Value));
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

// The collection.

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
  auto caption = [this](int i) -> const TShortText* {
    const TCollectionItem* item = TCollection::Items(i);
    return item == ConstructingItem() ? nullptr : &static_cast<const TLZestItem*>(item)->FCaption;
  };
  if (count > 0) {
    std::size_t bytes = 0;
    for (int i = 0; i < count; ++i)
      if (const TShortText* text = caption(i)) bytes += text->View().size();
    FListBox->Perform(LB_INITSTORAGE, static_cast<WPARAM>(count), static_cast<LPARAM>(bytes));
  }
  strings->BeginUpdate();
  try {
    // Each caption goes to the window as it is kept (NUL-terminated), with no string made for it:
    // the same LB_ADDSTRING that the list box strings' Add sends, once for each of a million rows.
    const HWND window = count > 0 ? FListBox->Handle() : nullptr;
    for (int i = 0; i < count; ++i) {
      const TShortText* text = caption(i);
      const LRESULT added =
          SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text->CStr() : ""));
      if (added < 0) throw EOutOfResources(SInsertLineError);
    }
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
