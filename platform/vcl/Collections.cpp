/*
 * Keeps an ordered, owning list of items and reports each change to it through overridable hooks.
 * An item joins from its own constructor and leaves from its own destructor, so InsertItem and
 * RemoveItem are the two gates where the list, the item's back pointer and its ID are kept in
 * step. Both gates send a notice through Notify and then call Changed, which reaches Update when
 * FUpdateCount is zero. Add goes through the item class's factory, and Insert, Assign, Delete and
 * Clear build on these steps.
 */
#include <algorithm>
#include <iterator>
#include <memory>

#include "base/HugePages.h"
#include "base/ScopeExit.h"
#include "vcl/Bracketed.h"
#include "vcl/Classes.h"

using vcl_detail::Bracketed;

// ---------------------------------------------------------------------------------------------
// TCollectionItem

const TClassInfo& TCollectionItem::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCollectionItem, TPersistent>("TCollectionItem");
  return info;
}

TCollectionItem::TCollectionItem(TCollection* Collection) {
  // The factory made this item for Collection's item class; the class is not checked here,
  // where ClassInfo() would still give the base class.
  if (Collection) {
    // The first item built under an Add takes the FConstructing slot; a later one that joins
    // without an Add of its own leaves the slot alone.
    if (Collection->FInAdd && !Collection->FConstructing) Collection->FConstructing = this;
    Collection->InsertItem(this);
  }
}

TCollectionItem::~TCollectionItem() {
  if (!FCollection) return;
  TCollection* collection = FCollection;
  try {
    collection->RemoveItem(this);
  } catch (...) {
    // A destructor cannot pass on a failing change notice (Delete and Clear do); the item has
    // left the list either way.
  }
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (Value == FCollection) return;
  // Checked before the item leaves its old collection, so a wrong class changes nothing. A notice
  // that throws from either step below leaves the item in no collection.
  if (Value && !InheritsFrom(*Value->ItemClass()))
    RaiseFmt<EInvalidOperation>(SWrongItemClass, ClassName(), Value->ItemClass()->Name);
  if (FCollection) FCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

// Searched from the end: a new item asks while it is the last, and a collection is released
// last item first, so both cost one step however long the list is.
int TCollectionItem::Index() const {
  if (!FCollection) return -1;
  const auto& items = FCollection->FItems;
  const auto it = std::find(items.rbegin(), items.rend(), this);
  // The distance to rend() is the position plus one: the last of three items gives 3 - 1 = 2, and
  // an item not found gives 0 - 1 = -1.
  return static_cast<int>(items.rend() - it) - 1;
}

void TCollectionItem::SetIndex(int Value) {
  const int current = Index();
  if (current < 0 || current == Value) return;
  auto& items = FCollection->FItems;
  if (Value < 0 || Value >= static_cast<int>(items.size())) RaiseListIndexError(Value);
  // Value is the position after the move: in A B C D, moving A to 2 first leaves B C D, then gives
  // B C A D.
  items.erase(items.begin() + current);
  items.insert(items.begin() + Value, this);
  Changed(true);
}

void TCollectionItem::SetDisplayName(const AnsiString&) {
  Changed(false);
}

AnsiString TCollectionItem::GetDisplayName() const {
  return ClassName();
}

AnsiString TCollectionItem::GetNamePath() const {
  if (!FCollection) return ClassName();
  return Format("%s[%d]", FCollection->GetNamePath(), Index());
}

// Passes the item itself when it alone changed, and null when the whole list is affected, as after
// a move.
void TCollectionItem::Changed(bool AllItems) {
  if (FCollection && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const {
  return FCollection;
}

// ---------------------------------------------------------------------------------------------
// TCollection

const TClassInfo& TCollection::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCollection, TPersistent>("TCollection");
  return info;
}

const TClassInfo& TOwnedCollection::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TOwnedCollection, TCollection>("TOwnedCollection");
  return info;
}

TCollection::TCollection(TClass ItemClass)
    : FItemClass(ItemClass ? ItemClass : ClassOf<TCollectionItem>()) {
  if (!FItemClass->InheritsFrom(TCollectionItem::StaticClassInfo()))
    RaiseFmt<EInvalidOperation>(SNotCollectionItemClass, FItemClass->Name);
}

// FDestroying makes RemoveItem detach without notices, since the overrides of a derived collection
// are gone by now. The loop ends because each item's destructor takes it off the list.
TCollection::~TCollection() {
  FDestroying = true;
  FUpdateCount = 1;
  while (!FItems.empty()) delete FItems.back();
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass->CreateItem) RaiseFmt<EInvalidOperation>(SCannotCreateClass, FItemClass->Name);
  // The captures copy the old values before they are overwritten, so an Add nested inside an
  // item's construction hands the outer Add its state back, also when the factory throws.
  const zest::ScopeExit restore([this, inAdd = FInAdd, constructing = FConstructing] {
    FInAdd = inAdd;
    FConstructing = constructing;
  });
  FInAdd = true;
  FConstructing = nullptr;
  return FItemClass->CreateItem(this);
}

// The index is checked first, so a bad one leaves the collection as it was.
TCollectionItem* TCollection::Insert(int Index) {
  // Index may equal Count, meaning append. With three items, Insert(3) adds at 3 and SetIndex(3)
  // finds nothing to move.
  if (Index < 0 || Index > Count()) RaiseListIndexError(Index);
  TCollectionItem* item = nullptr;
  Bracketed(*this, [&] {
    item = Add();
    item->SetIndex(Index);
  });
  return item;
}

void TCollection::Delete(int Index) {
  TCollectionItem* item = GetItem(Index);
  // Sent while the item is still listed and not yet held by `doomed`, so a handler that throws
  // here keeps the item alive and in place. Past this point it is freed even if RemoveItem throws.
  Notify(item, cnDeleting);
  std::unique_ptr<TCollectionItem> doomed(item);
  RemoveItem(item);
}

// Goes from the back, where RemoveItem's search and erase take one step. Items get the
// cnExtracting notice but not cnDeleting; if one throws, that item is freed and those before it
// stay.
void TCollection::Clear() {
  if (FItems.empty()) return;
  Bracketed(*this, [&] {
    while (!FItems.empty()) {
      std::unique_ptr<TCollectionItem> doomed(FItems.back());
      RemoveItem(doomed.get());
    }
  });
}

void TCollection::BeginUpdate() {
  ++FUpdateCount;
}

void TCollection::EndUpdate() {
  // An EndUpdate without a BeginUpdate is ignored. With nested pairs the count goes 2, 1, 0 and
  // Update is called at 0.
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  Changed();
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Clear would empty the source before it was copied.
  if (source == this) return;
  Bracketed(*this, [&] {
    Clear();
    for (int i = 0; i < source->Count(); ++i)
      Add()->Assign(source->FItems[static_cast<std::size_t>(i)]);
  });
}

// IDs come from InsertItem's running counter, so they survive reordering, while an item that moves
// to another collection gets a new one.
TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == ID) return item;
  return nullptr;
}

// "Owner.Property" when the owner publishes this collection under a name.
AnsiString TCollection::GetNamePath() const {
  TPersistent* owner = GetOwner();
  if (owner) {
    const AnsiString ownerPath = owner->GetNamePath();
    if (!ownerPath.empty()) {
      // Looks through the owner's class and then its ancestors for an object property whose value
      // is this collection, giving a path such as "Grid1.Columns".
      for (const TClassInfo* c = &owner->ClassInfo(); c; c = c->Parent)
        for (const TPropInfo& p : c->Properties)
          if (p.Kind == TPropKind::Object) {
            const TPropValue v = p.GetValue(owner);
            if (const auto* o = std::get_if<TObject*>(&v); o && *o == this)
              return ownerPath + "." + p.Name;
          }
    }
  }
  return ClassName();
}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  switch (Action) {
    case cnAdded:
      Added(Item);
      break;
    case cnDeleting:
      Deleting(Item);
      break;
    case cnExtracting:
      break;
  }
}

void TCollection::Added(TCollectionItem*) {}

void TCollection::Deleting(TCollectionItem*) {}

TCollectionItem* TCollection::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) RaiseListIndexError(Index);
  return FItems[static_cast<std::size_t>(Index)];
}

// Copies Value's contents into the item already at Index; the pointer itself is not stored and the
// caller keeps Value.
void TCollection::SetItem(int Index, TCollectionItem* Value) {
  GetItem(Index)->Assign(Value);
}

void* AllocateCollectionStorage(std::size_t Bytes) {
  return zest::HugePageAllocator<char>().allocate(Bytes);
}

// Bytes must be the size the block was allocated with, as the allocator takes it back by size.
void FreeCollectionStorage(void* Block, std::size_t Bytes) noexcept {
  zest::HugePageAllocator<char>().deallocate(static_cast<char*>(Block), Bytes);
}

// A failing notice takes the item out again: it must not stay listed half-joined.
void TCollection::InsertItem(TCollectionItem* Item) {
  // The item is fully linked before the notice, so an Added handler can already ask for its Index
  // and ID.
  FItems.push_back(Item);
  Item->FCollection = this;
  Item->FID = FNextID++;
  try {
    Notify(Item, cnAdded);
    Changed();
  } catch (...) {
    FItems.erase(std::find(FItems.begin(), FItems.end(), Item));
    Item->FCollection = nullptr;
    if (FConstructing == Item) FConstructing = nullptr;
    throw;
  }
}

// The item leaves the list even when the cnExtracting notice fails.
void TCollection::RemoveItem(TCollectionItem* Item) {
  auto detach = [&] {
    auto it = std::find(FItems.rbegin(), FItems.rend(), Item);
    // A reverse iterator's base() is one past its element, so stepping on first makes the erase
    // hit Item itself.
    if (it != FItems.rend()) FItems.erase(std::next(it).base());
    Item->FCollection = nullptr;
    if (FConstructing == Item) FConstructing = nullptr;
  };
  if (FDestroying) {
    detach();
    return;
  }
  try {
    Notify(Item, cnExtracting);
  } catch (...) {
    detach();
    throw;
  }
  detach();
  // Runs after the item has left, so Update sees the list without it.
  Changed();
}
