/*
 * Checks how a collection and its items report changes and keep their order, IDs, owner and name
 * path, also when a call fails. TRecItems writes each Update and Notify call into a Log that the
 * test owns and passes by reference, so the Log has to be declared before the collection. Items
 * carry a Value that stays with them when they move, which lets a test read the order back. Tests
 * that compare a log first fill the collection and, where that matters, clear the log, so that
 * only the notices of the call under test remain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace {

using Log = std::vector<std::string>;

class TRecItem : public TCollectionItem {
  ZEST_CLASSINFO(TRecItem)
 public:
  using TCollectionItem::TCollectionItem;
  // Silent unless a test sets FreeLog; with Value 2 it notes "free 2". The log must outlive the
  // item.
  ~TRecItem() override {
    if (FreeLog) FreeLog->push_back("free " + std::to_string(Value));
  }
  // Lets a test raise the change notice from outside: false reports this item alone, as
  // "Update(1)" for the item at index 1, and true the whole collection, as "Update(nil)".
  void Touch(bool AllItems) { Changed(AllItems); }
  int Value = 0;
  Log* FreeLog = nullptr;
};

// The description is built on the first call and the same object is returned from then on; it also
// names the parent class.
const TClassInfo& TRecItem::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRecItem, TCollectionItem>("TRecItem");
  return info;
}

// An item class that knows how to copy itself.
class TCopyItem : public TRecItem {
  ZEST_CLASSINFO(TCopyItem)
 public:
  using TRecItem::TRecItem;
  // Takes the Value of a TRecItem or a descendant. Another class or null fails the cast and goes
  // to the inherited Assign, which refuses with EConvertError.
  void Assign(TPersistent* Source) override {
    if (auto* item = dynamic_cast<TRecItem*>(Source)) {
      Value = item->Value;
      return;
    }
    TRecItem::Assign(Source);
  }
};

const TClassInfo& TCopyItem::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TCopyItem, TRecItem>("TCopyItem");
  return info;
}

const char* ActionName(TCollectionNotification action) {
  switch (action) {
    case cnAdded:
      return "added";
    case cnExtracting:
      return "extracting";
    case cnDeleting:
      return "deleting";
  }
  return "?";
}

// Notes Update and Notify calls: "Update(nil)", "Update(1)", "added 0"...
class TRecItems : public TCollection {
  ZEST_CLASSINFO(TRecItems)
 public:
  // Keeps a reference to the log, not a copy. The item class decides what Add creates: tests pass
  // TCopyItem where items must be able to copy themselves.
  explicit TRecItems(Log& log, TClass itemClass = ClassOf<TRecItem>())
      : TCollection(itemClass), FLog(log) {}
  // The cast is unchecked, so the item class given to the constructor must be TRecItem or derive
  // from it.
  TRecItem* Item(int i) const { return static_cast<TRecItem*>(Items(i)); }
  // Called last in Update, so the entry is already in the log when it throws.
  std::function<void()> OnUpdate;  // may throw
  // What ConstructingItem returned during the latest Update; each further Update overwrites it.
  TCollectionItem* SeenConstructing = nullptr;

 protected:
  void Update(TCollectionItem* Item) override {
    TCollection::Update(Item);
    // A null item means that more than one item may have changed.
    FLog.push_back(Item ? "Update(" + std::to_string(Item->Index()) + ")" : "Update(nil)");
    SeenConstructing = ConstructingItem();
    if (OnUpdate) OnUpdate();
  }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    // The index is read while the item is still in its place, which is why removing the second of
    // two items logs "extracting 1".
    FLog.push_back(std::string(ActionName(Action)) + " " + std::to_string(Item->Index()));
    TCollection::Notify(Item, Action);
  }

 private:
  Log& FLog;
};

const TClassInfo& TRecItems::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TRecItems, TCollection>("TRecItems");
  return info;
}

// Publishes its collection as "Items", so the collection's name path runs through it.
class TListOwner : public TComponent {
  ZEST_CLASSINFO(TListOwner)
 public:
  // The collection gets this component as its owner. As a member it is destroyed before the
  // TComponent part, so its owner's base still exists while the items are freed.
  explicit TListOwner(TComponent* AOwner)
      : TComponent(AOwner), FItems(std::make_unique<TOwnedCollection>(this, ClassOf<TRecItem>())) {}
  TOwnedCollection* Items() const { return FItems.get(); }

 private:
  std::unique_ptr<TOwnedCollection> FItems;
};

const TClassInfo& TListOwner::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TListOwner, TComponent>("TListOwner").Object("Items", &TListOwner::Items);
  return info;
}

// Value records the index each item started with, so a later order of values shows which item went
// where.
void AddItems(TRecItems& c, int n) {
  for (int i = 0; i < n; ++i) {
    auto* item = static_cast<TRecItem*>(c.Add());
    item->Value = item->Index();
  }
}

// Each row runs on a fresh collection of `initial` items and expects the exact list of notices.
// Delete says "deleting" before "extracting", while Clear and freeing an item say only
// "extracting". Insert(0) into two items logs "added 2", because the new item is announced at the
// end before it moves to its place.
TEST(Collection, NotificationTable) {
  struct Case {
    const char* what;
    int initial;
    std::function<void(TRecItems&)> act;
    Log expected;
  } cases[] = {
      {"Add", 0, [](TRecItems& c) { c.Add(); }, {"added 0", "Update(nil)"}},
      {"Adds in a bracket",
       0,
       [](TRecItems& c) {
         // Inside the bracket each Add is still announced at once; only Update waits, and comes
         // once for both.
         c.BeginUpdate();
         c.Add();
         c.Add();
         c.EndUpdate();
       },
       {"added 0", "added 1", "Update(nil)"}},
      {"Nested brackets",
       0,
       [](TRecItems& c) {
         // The inner EndUpdate takes the count from 2 to 1 and reports nothing; the outer one
         // brings it to 0 and sends the single Update.
         c.BeginUpdate();
         c.BeginUpdate();
         c.Add();
         c.EndUpdate();
         c.EndUpdate();
       },
       {"added 0", "Update(nil)"}},
      {"Insert", 2, [](TRecItems& c) { c.Insert(0); }, {"added 2", "Update(nil)"}},
      {"Delete",
       2,
       [](TRecItems& c) { c.Delete(0); },
       {"deleting 0", "extracting 0", "Update(nil)"}},
      {"Clear",
       2,
       [](TRecItems& c) { c.Clear(); },
       {"extracting 1", "extracting 0", "Update(nil)"}},
      {"Clear when empty", 0, [](TRecItems& c) { c.Clear(); }, {}},
      {"Free an item", 2, [](TRecItems& c) { delete c.Item(1); }, {"extracting 1", "Update(nil)"}},
      {"Item changes itself", 2, [](TRecItems& c) { c.Item(1)->Touch(false); }, {"Update(1)"}},
      {"Item changes more", 2, [](TRecItems& c) { c.Item(1)->Touch(true); }, {"Update(nil)"}},
      {"Item changes in a bracket",
       2,
       [](TRecItems& c) {
         // Outside a bracket the first Touch would give "Update(0)"; here both changes merge into
         // one notice for the whole collection.
         c.BeginUpdate();
         c.Item(0)->Touch(false);
         c.Item(1)->Touch(true);
         c.EndUpdate();
       },
       {"Update(nil)"}},
      {"Move by Index", 3, [](TRecItems& c) { c.Item(0)->SetIndex(2); }, {"Update(nil)"}},
      {"Index unchanged", 3, [](TRecItems& c) { c.Item(1)->SetIndex(1); }, {}},
      {"Item display name", 1, [](TRecItems& c) { c.Item(0)->SetDisplayName("x"); }, {"Update(0)"}},
      {"Assign an empty collection",
       1,
       [](TRecItems& c) {
         // The source has a log of its own, so its notices cannot mix with those being compared.
         Log other;
         TRecItems empty(other);
         c.Assign(&empty);
       },
       {"extracting 0", "Update(nil)"}},
      {"EndUpdate without BeginUpdate", 1, [](TRecItems& c) { c.EndUpdate(); }, {}},
  };
  for (const Case& c : cases) {
    Log log;
    TRecItems items(log);
    AddItems(items, c.initial);
    // Drops the notices from filling the collection.
    log.clear();
    c.act(items);
    EXPECT_EQ(log, c.expected) << c.what;
    // A count other than 0 would mean that the action left a bracket open, which would hold back
    // later updates.
    EXPECT_EQ(items.UpdateCount(), 0) << c.what;
  }
}

TEST(Collection, InsertAndIndexMoveItems) {
  Log log;
  TRecItems items(log);
  AddItems(items, 3);  // values 0 1 2
  // Inserting 9 at 1 turns 0 1 2 into 0 9 1 2; moving the first item to index 3, the last of four,
  // gives 9 1 2 0.
  static_cast<TRecItem*>(items.Insert(1))->Value = 9;
  items.Item(0)->SetIndex(3);
  std::vector<int> values;
  for (int i = 0; i < items.Count(); ++i) values.push_back(items.Item(i)->Value);
  EXPECT_EQ(values, (std::vector<int>{9, 1, 2, 0}));
  EXPECT_EQ(items.Item(2)->Index(), 2);
}

TEST(Collection, DestructionFreesLastFirstWithoutNotices) {
  Log log;
  // Declared outside the block because the items write to it as the collection is destroyed.
  Log freed;
  {
    TRecItems items(log);
    AddItems(items, 3);
    for (int i = 0; i < 3; ++i) items.Item(i)->FreeLog = &freed;
    log.clear();
  }
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(freed, (Log{"free 2", "free 1", "free 0"}));
}

// With one item, 0 is the only valid index, though Insert also takes 1 to append. Each call goes
// outside its range and must throw before it changes or announces anything, as the count and the
// empty log show at the end.
TEST(Collection, IndexErrorsLeaveTheCollectionAlone) {
  Log log;
  TRecItems items(log);
  AddItems(items, 1);
  log.clear();
  struct Case {
    std::function<void()> act;
    const char* message;
  } cases[] = {
      {[&] { items.Items(5); }, "List index out of bounds (5)"},
      {[&] { items.Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { items.Insert(2); }, "List index out of bounds (2)"},
      {[&] { items.Item(0)->SetIndex(9); }, "List index out of bounds (9)"},
      {[&] { items.SetItems(1, nullptr); }, "List index out of bounds (1)"},
  };
  for (const Case& c : cases) {
    try {
      c.act();
      // Reached only when the call did not throw.
      ADD_FAILURE() << c.message;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  EXPECT_EQ(items.Count(), 1);
  EXPECT_TRUE(log.empty());
}

TEST(Collection, AssignCopiesThroughTheItemsAssign) {
  Log sourceLog;
  Log log;
  TRecItems source(sourceLog, ClassOf<TCopyItem>());
  TRecItems dest(log, ClassOf<TCopyItem>());
  AddItems(source, 2);
  // Values unlike the 0 and 1 that AddItems gives, so that copied values can be told from fresh
  // ones.
  source.Item(0)->Value = 5;
  source.Item(1)->Value = 7;
  AddItems(dest, 1);
  log.clear();
  dest.Assign(&source);
  EXPECT_EQ(log, (Log{"extracting 0", "added 0", "added 1", "Update(nil)"}));
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_EQ(dest.Item(0)->Value, 5);
  EXPECT_EQ(dest.Item(1)->Value, 7);
  // Emptying the target first, as for another source, would lose the items that are to be copied.
  dest.Assign(&dest);  // itself: nothing to do
  EXPECT_EQ(dest.Count(), 2);
}

// TRecItem does not override Assign, so copying the first item is refused. The exception must
// still close the update bracket, or the collection would stay mute.
TEST(Collection, AssignFailsWhereTheItemCannotCopy) {
  Log log;
  TRecItems source(log);
  TRecItems dest(log);
  AddItems(source, 1);
  log.clear();
  try {
    dest.Assign(&source);
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TRecItem to a TRecItem");
  }
  EXPECT_EQ(dest.UpdateCount(), 0);
  EXPECT_EQ(log.back(), "Update(nil)");  // the bracket was closed

  TStringList list;
  for (TPersistent* bad : {static_cast<TPersistent*>(&list), static_cast<TPersistent*>(nullptr)}) {
    try {
      source.Assign(bad);
      ADD_FAILURE();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), bad ? "Cannot assign a TStringList to a TRecItems"
                                 : "Cannot assign a nil to a TRecItems");
    }
  }
  // A source that is not a collection is refused before the old items are cleared.
  EXPECT_EQ(source.Count(), 1);
}

// The items start with IDs 0, 1 and 2. Deleting the middle one retires 1, and the next Add takes 3
// instead of filling the gap, so a stored ID cannot come to mean another item.
TEST(Collection, IDsAreNeverReused) {
  Log log;
  TRecItems items(log);
  AddItems(items, 3);
  items.Delete(1);
  items.Add();
  std::vector<int> ids;
  for (int i = 0; i < items.Count(); ++i) ids.push_back(items.Items(i)->ID());
  EXPECT_EQ(ids, (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(items.FindItemID(2), items.Items(1));
  EXPECT_EQ(items.FindItemID(1), nullptr);
}

TEST(Collection, ItemsMoveBetweenCollectionsOfTheirClass) {
  Log logA, logB;
  TRecItems a(logA);
  TRecItems b(logB);
  AddItems(a, 2);
  logA.clear();
  TRecItem* moving = a.Item(0);
  // Both collections report the move, each in its own log: one extracts the item, the other adds
  // it.
  moving->SetCollection(&b);
  EXPECT_EQ(logA, (Log{"extracting 0", "Update(nil)"}));
  EXPECT_EQ(logB, (Log{"added 0", "Update(nil)"}));
  EXPECT_EQ(moving->Collection(), &b);
  EXPECT_EQ(a.Count(), 1);

  // A TRecItem is not a TCopyItem, so this collection refuses it, and the item must remain where
  // it was.
  TCollection copies(ClassOf<TCopyItem>());
  try {
    moving->SetCollection(&copies);
    ADD_FAILURE();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "A TRecItem cannot be added to a collection of TCopyItem");
  }
  EXPECT_EQ(moving->Collection(), &b);
  // Taken out without a new collection, the item has index -1 and nobody to free it, so the test
  // deletes it.
  moving->SetCollection(nullptr);
  EXPECT_EQ(moving->Index(), -1);
  delete moving;
  try {
    TCollection wrong(ClassOf<TStringList>());
    ADD_FAILURE();
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), "Class TStringList is not a collection item class");
  }
}

TEST(Collection, NamePathRunsThroughTheOwningProperty) {
  TListOwner owner(nullptr);
  TCollectionItem* first = owner.Items()->Add();
  TCollectionItem* second = owner.Items()->Add();
  EXPECT_EQ(owner.Items()->GetNamePath(), "TOwnedCollection");  // the owner has no name yet
  owner.SetName("ListBox1");
  EXPECT_EQ(owner.Items()->Owner(), &owner);
  EXPECT_EQ(owner.Items()->GetNamePath(), "ListBox1.Items");
  EXPECT_EQ(second->GetNamePath(), "ListBox1.Items[1]");
  EXPECT_EQ(first->DisplayName(), "TRecItem");

  Log log;
  TRecItems plain(log);
  EXPECT_EQ(plain.Owner(), nullptr);
  EXPECT_EQ(plain.GetNamePath(), "TRecItems");
  // An item without a collection has only its class name for a path.
  TRecItem loose(nullptr);
  EXPECT_EQ(loose.GetNamePath(), "TRecItem");
  EXPECT_EQ(loose.Index(), -1);
}

// Update runs inside Add, before the caller has the item; ConstructingItem tells it which one is
// being made and is null again once Add returns.
TEST(Collection, UpdateDuringAddSeesTheItemUnderConstruction) {
  Log log;
  TRecItems items(log);
  TCollectionItem* added = items.Add();
  EXPECT_EQ(items.SeenConstructing, added);
  EXPECT_EQ(items.ConstructingItem(), nullptr);
  // An Update outside Add replaces the remembered item with null.
  static_cast<TRecItem*>(added)->Touch(true);
  EXPECT_EQ(items.SeenConstructing, nullptr);
}

TEST(Collection, AFailingChangeNoticeLeavesNoHalfItem) {
  Log log;
  TRecItems items(log);
  AddItems(items, 1);
  items.OnUpdate = [] { throw EInvalidOperation("no window"); };
  // The item was already in the list when Update threw; Add must take it out again, so the count
  // goes back to 1.
  EXPECT_THROW(items.Add(), EInvalidOperation);
  EXPECT_EQ(items.Count(), 1);
  EXPECT_THROW(items.Delete(0), EInvalidOperation);  // the item is gone and freed all the same
  EXPECT_EQ(items.Count(), 0);
  // Filling the collection calls Update, which would throw with the hook still set.
  items.OnUpdate = nullptr;
  AddItems(items, 2);
  items.OnUpdate = [] { throw EInvalidOperation("no window"); };
  delete items.Item(0);  // a destructor cannot pass the failure on
  EXPECT_EQ(items.Count(), 1);
  items.OnUpdate = nullptr;
}

}  // namespace
