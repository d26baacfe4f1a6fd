/*
 * Checks how components own, name and notify one another, how published fields follow names, and
 * how classes are registered and described. Several TWatcher objects usually write to one shared
 * log, so its entries also show in which order the receivers were told. Such tests build the
 * components, clear the log and then free something or take a link away. The class registry and
 * the registration handler are global, so the tests that change them put them back. Components
 * created with an owner are freed by it, which is why many are never deleted here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Jpeg.h"

namespace {

// Notes every notification it receives as "<receiver>:<op> <component>".
class TWatcher : public TComponent {
  ZEST_CLASSINFO(TWatcher)
 public:
  // The base constructor joins the owner before SetName runs, so the insert notice carries an
  // empty name. The log is kept by reference and must outlive the watcher.
  TWatcher(TComponent* AOwner, const AnsiString& AName, std::vector<std::string>& log)
      : TComponent(AOwner), FLog(log) {
    SetName(AName);
  }
  // For tests that do not look at notices; the entries go to a common sink.
  explicit TWatcher(TComponent* AOwner) : TComponent(AOwner), FLog(Discard()) {}
  // The state the dying component was in when this one was told.
  TComponentState LastRemovedState;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    FLog.push_back(Name() + (Operation == opInsert ? ":insert " : ":remove ") + AComponent->Name());
    // Copied now, because the component that is going away cannot be asked after the call.
    if (Operation == opRemove) LastRemovedState = AComponent->ComponentState();
  }

 private:
  // The log member is a reference and needs something to refer to; a static vector lasts as long
  // as any watcher that a test makes.
  static std::vector<std::string>& Discard() {
    static std::vector<std::string> sink;
    return sink;
  }
  std::vector<std::string>& FLog;
};

const TClassInfo& TWatcher::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TWatcher, TComponent>("TWatcher");
  return info;
}

// A form-like owner with a published field.
class TFormWithField : public TComponent {
  ZEST_CLASSINFO(TFormWithField)
 public:
  using TComponent::TComponent;
  // No test assigns it: it is set and cleared as a component takes or loses the name "Button1".
  TWatcher* Button1 = nullptr;
};

const TClassInfo& TFormWithField::StaticClassInfo() {
  // Ties the published name to the member; the member's type limits which components fit.
  static const TClassInfo info = TClassBuilder<TFormWithField, TComponent>("TFormWithField")
                                     .Field("Button1", &TFormWithField::Button1);
  return info;
}

class TMessageCatcher : public TObject {
 public:
  UINT Seen = 0;
  // Receives what Dispatch finds no other handler for. The pointer is untyped, so the caller must
  // pass a TMessage.
  void DefaultHandler(void* Message) override { Seen = static_cast<TMessage*>(Message)->Msg; }
};

TEST(Components, OwnerFreesOwnedAndListsThem) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* a = new TComponent(owner.get());
  auto* b = new TComponent(owner.get());
  a->SetName("Alpha");
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->Components(1), b);
  EXPECT_EQ(b->ComponentIndex(), 1);
  EXPECT_EQ(b->Owner(), owner.get());
  EXPECT_EQ(owner->FindComponent("ALPHA"), a);
  // An empty name matches nothing, even though b has no name at this point.
  EXPECT_EQ(owner->FindComponent(""), nullptr);
  // Moves b to the front and so a to index 1; the 99 further on is cut to the last index, 1, which
  // restores the first order.
  b->SetComponentIndex(0);
  EXPECT_EQ(owner->Components(0), b);
  b->SetComponentIndex(99);  // clamped
  EXPECT_EQ(owner->Components(1), b);
  // Deleting an owned component takes it off the owner's list, so the owner does not free it again
  // and index 1 becomes invalid.
  delete a;
  EXPECT_EQ(owner->ComponentCount(), 1);
  try {
    owner->Components(1);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (1)");
  }
  // b is freed by its owner; the sanitizer build reports a leak otherwise.
}

TEST(Components, NamesAreIdentifiersUniqueAmongSiblings) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Button1");
  // The rows run in order on the same component. An empty name is accepted, which leaves b unnamed
  // when "button1" is tried; that one clashes with a's "Button1" because case is ignored.
  struct Case {
    const char* name;
    const char* error;  // null: accepted
  } cases[] = {
      {"Button2", nullptr},
      {"_x9", nullptr},
      {"", nullptr},
      {"button1", "A component named button1 already exists"},
      {"2Button", "'2Button' is not a valid component name"},
      {"Two Words", "'Two Words' is not a valid component name"},
      {"Dotted.Name", "'Dotted.Name' is not a valid component name"},
  };
  for (const Case& c : cases) {
    try {
      b->SetName(c.name);
      // Reached only when the name was accepted, so a row that expects an error fails here.
      EXPECT_EQ(c.error, nullptr) << c.name;
      EXPECT_EQ(b->Name(), c.name);
    } catch (const EComponentError& e) {
      ASSERT_NE(c.error, nullptr) << c.name;
      EXPECT_EQ(e.Message(), c.error);
    }
  }
  a->SetName("BUTTON1");  // a new case of its own name is fine
  EXPECT_EQ(a->Name(), "BUTTON1");
  // Components without an owner share no namespace.
  TComponent loose1(nullptr), loose2(nullptr);
  loose1.SetName("Same");
  loose2.SetName("Same");
  // An owned component named like a sibling cannot join.
  auto* named = new TComponent(nullptr);
  named->SetName("button1");
  // A refused insert leaves the component without an owner, so the test still has to delete it.
  EXPECT_THROW(owner.InsertComponent(named), EComponentError);
  EXPECT_EQ(named->Owner(), nullptr);
  delete named;
}

TEST(Components, OwnershipCannotLoop) {
  TComponent root(nullptr);
  auto* child = new TComponent(&root);
  try {
    // Root already owns child. Accepting this would make each own the other, with no end to
    // freeing them.
    child->InsertComponent(&root);
    ADD_FAILURE();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "A component cannot own itself or its owner");
  }
  EXPECT_THROW(child->InsertComponent(child), EComponentError);
  // Moving to another owner leaves the first.
  TComponent other(nullptr);
  // The component leaves its old owner as part of the insert, so that just one owner frees it.
  other.InsertComponent(child);
  EXPECT_EQ(root.ComponentCount(), 0);
  EXPECT_EQ(child->Owner(), &other);
}

TEST(Components, OwnerAndSiblingsHearInsertAndExplicitFree) {
  std::vector<std::string> log;
  auto owner = std::make_unique<TWatcher>(nullptr, "Form", log);
  new TWatcher(owner.get(), "A", log);
  log.clear();
  // The new component is announced to A first and to the owner last; the names after "insert" are
  // empty because B is named only after the announcement.
  auto* b = new TWatcher(owner.get(), "B", log);
  // Inserted before it had its name; the owner passes the notice on to its components (the new
  // one is still being constructed, so only its base class hears it).
  EXPECT_EQ(log, (std::vector<std::string>{"A:insert ", "Form:insert "}));
  log.clear();
  // By now B has its name, so the entries can show it. The sibling hears of the removal before the
  // owner does, and the owner sees B marked as being destroyed.
  delete b;
  EXPECT_EQ(log, (std::vector<std::string>{"A:remove B", "Form:remove B"}));
  EXPECT_TRUE(owner->LastRemovedState.Contains(csDestroying));
}

TEST(Components, OwnerDestructionFreesSilently) {
  std::vector<std::string> log;
  {
    TWatcher owner(nullptr, "Form", log);
    new TWatcher(&owner, "A", log);
    new TWatcher(&owner, "B", log);
    // Cleared as the last step in the block, so whatever the log holds afterwards comes from the
    // owner's destruction.
    log.clear();
  }
  // Components freed as part of their owner's destruction are not announced to each other.
  EXPECT_TRUE(log.empty()) << log.front();
}

// The link is made from one side but serves both: whichever of the two is freed first, the other
// is told, so neither keeps a pointer to a dead component. Each pass of the loop frees a different
// end.
TEST(Components, FreeNotificationWorksBothWaysAcrossOwners) {
  std::vector<std::string> log;
  for (bool freeWatched : {true, false}) {
    log.clear();
    // Separate owners, so no notice can come from being siblings and the link alone explains the
    // entry.
    auto formA = std::make_unique<TComponent>(nullptr);
    auto formB = std::make_unique<TComponent>(nullptr);
    auto* watched = new TWatcher(formA.get(), "Watched", log);
    auto* watcher = new TWatcher(formB.get(), "Watcher", log);
    watched->FreeNotification(watcher);
    EXPECT_TRUE(watched->ComponentState().Contains(csFreeNotification));
    log.clear();
    if (freeWatched) {
      delete watched;
      EXPECT_EQ(log, (std::vector<std::string>{"Watcher:remove Watched"}));
      EXPECT_TRUE(watcher->LastRemovedState.Contains(csDestroying));
    } else {
      delete watcher;
      EXPECT_EQ(log, (std::vector<std::string>{"Watched:remove Watcher"}));
      // Its only link went with the watcher, so the flag must go too.
      EXPECT_FALSE(watched->ComponentState().Contains(csFreeNotification));
    }
  }
}

TEST(Components, RemovedFreeNotificationStaysQuiet) {
  std::vector<std::string> log;
  TComponent formA(nullptr), formB(nullptr);
  auto* watched = new TWatcher(&formA, "Watched", log);
  auto* watcher = new TWatcher(&formB, "Watcher", log);
  watched->FreeNotification(watcher);
  // A repeated request adds no second link: a single removal afterwards clears the flag and stops
  // the notice.
  watched->FreeNotification(watcher);  // once is enough
  watched->RemoveFreeNotification(watcher);
  EXPECT_FALSE(watched->ComponentState().Contains(csFreeNotification));
  log.clear();
  delete watched;
  EXPECT_TRUE(log.empty());
}

TEST(Components, FreeNotificationBetweenSiblingsFiresDuringOwnerDestruction) {
  std::vector<std::string> log;
  {
    TComponent owner(nullptr);
    auto* first = new TWatcher(&owner, "First", log);
    auto* second = new TWatcher(&owner, "Second", log);
    // Being siblings tells nobody during the owner's destruction, but an explicit link does.
    // Second goes first and its notice ends the link, so First has nobody to tell when its turn
    // comes.
    first->FreeNotification(second);
    log.clear();
  }
  // Last owned is freed first: Second goes and tells First through the link only.
  EXPECT_EQ(log, (std::vector<std::string>{"First:remove Second"}));
}

// The field is empty while the component has no name, set when the name matches, cleared on
// renaming or freeing, and matched without regard to case, as "button1" shows.
TEST(Components, PublishedFieldFollowsTheComponentOfItsName) {
  TFormWithField form(nullptr);
  auto* button = new TWatcher(&form);
  EXPECT_EQ(form.Button1, nullptr);
  button->SetName("Button1");
  EXPECT_EQ(form.Button1, button);
  button->SetName("Other");
  EXPECT_EQ(form.Button1, nullptr);
  button->SetName("button1");
  EXPECT_EQ(form.Button1, button);
  delete button;
  EXPECT_EQ(form.Button1, nullptr);
  // A component of another class does not fit the field.
  auto* plain = new TComponent(&form);
  plain->SetName("Button1");
  EXPECT_EQ(form.Button1, nullptr);
}

TEST(Components, RegistrationOutsideADesignEnvironmentFails) {
  try {
    RegisterComponents("Samples", {ClassOf<TWatcher>()});
    ADD_FAILURE();
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "Component registration is not available outside a design environment");
  }
  // Static, so that the handler can reach them without capturing anything.
  static AnsiString page;
  static std::vector<TClass> classes;
  SetRegisterComponentsProc([](const AnsiString& Page, std::span<const TClass> Classes) {
    page = Page;
    // A span does not own its elements, so the classes are copied before the call returns.
    classes.assign(Classes.begin(), Classes.end());
  });
  RegisterComponents("Samples", {ClassOf<TWatcher>()});
  // Removes the handler, so later tests find none installed.
  SetRegisterComponentsProc(nullptr);
  EXPECT_EQ(page, "Samples");
  EXPECT_EQ(classes, (std::vector<TClass>{ClassOf<TWatcher>()}));
}

TEST(Classes, RegistryFindsByNameIgnoringCase) {
  // GetClass answers null for an unknown name, while FindClass throws, as the end of the test
  // shows.
  EXPECT_EQ(GetClass("TWatcher"), nullptr);
  RegisterClass(ClassOf<TWatcher>());
  RegisterClass(ClassOf<TWatcher>());  // again: fine
  EXPECT_EQ(GetClass("twatcher"), ClassOf<TWatcher>());
  EXPECT_EQ(FindClass("TWATCHER"), ClassOf<TWatcher>());
  // A different description under the same name. Registering the same class twice is accepted;
  // this one must be refused, or the name would stand for two classes.
  static const TClassInfo impostor = TClassBuilder<TComponent, TPersistent>("TWatcher");
  try {
    RegisterClass(&impostor);
    ADD_FAILURE();
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message(), "A class named TWatcher already exists");
  }
  // Leaves the registry without the test's class and sets up the failed lookup below.
  UnRegisterClass(ClassOf<TWatcher>());
  try {
    FindClass("TWatcher");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TWatcher not found");
  }
}

TEST(Classes, ClassInformationAndDispatch) {
  TWatcher w(nullptr);
  EXPECT_EQ(w.ClassName(), "TWatcher");
  EXPECT_TRUE(w.InheritsFrom(TComponent::StaticClassInfo()));
  EXPECT_TRUE(w.InheritsFrom(TObject::StaticClassInfo()));
  EXPECT_FALSE(w.InheritsFrom(TCollection::StaticClassInfo()));
  // The description points to its parent's, and that chain is how inherited classes and properties
  // are found.
  EXPECT_EQ(w.ClassInfo().Parent, ClassOf<TComponent>());
  // Name and Tag are published by TComponent and found through the descendant.
  ASSERT_NE(GetPropInfo(&w, "tag"), nullptr);
  EXPECT_EQ(GetPropInfo(&w, "Tag")->Default, 0);
  EXPECT_EQ(GetPropInfo(&w, "Missing"), nullptr);
  ASSERT_NE(ClassOf<TWatcher>()->CreateComponent, nullptr);
  // Made through the class description without naming the type; it has no owner, so the unique_ptr
  // frees it.
  std::unique_ptr<TComponent> made(ClassOf<TComponent>()->CreateComponent(nullptr));
  EXPECT_EQ(made->ClassName(), "TComponent");

  TMessageCatcher catcher;
  TMessage m{0x0401, 0, 0, 0};
  // The catcher declares no handler for this message, so Dispatch falls back to DefaultHandler.
  catcher.Dispatch(&m);
  EXPECT_EQ(catcher.Seen, 0x0401u);
}

TEST(Persistent, AssignRefusesWithSourceAndDestinationNames) {
  TStringList list;
  TComponent component(nullptr);
  // The message names the source first, "nil" when it is null, and then the destination; the last
  // two rows swap the pair to prove that order.
  struct Case {
    TPersistent* dest;
    TPersistent* source;
    const char* message;
  } cases[] = {
      {&component, nullptr, "Cannot assign a nil to a TComponent"},
      {&component, &list, "Cannot assign a TStringList to a TComponent"},
      {&list, &component, "Cannot assign a TComponent to a TStringList"},
  };
  for (const Case& c : cases) {
    try {
      c.dest->Assign(c.source);
      ADD_FAILURE() << c.message;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// Stored forms name these classes, identifiers and picture formats; each unit registers its own
// and InitializeClassLibrary calls them all, so a forgotten one fails here, not in a program.
TEST(ClassRegistry, EveryPublishedClassIsFoundByName) {
  // The test registers none of these itself, so finding them shows that the library has done so.
  for (const char* name : {"TListBox", "TCheckBox", "TComboBox", "TLabel"}) {
    const TClass found = GetClass(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->Name, name);
  }
  const std::pair<const char*, const char*> identifiers[] = {
      {"TColor", "clBtnFace"}, {"TFontCharset", "RUSSIAN_CHARSET"}, {"TCursor", "crHandPoint"}};
  // Only the lookup's success is checked, not the value, so the table needs just the kind and the
  // identifier.
  for (const auto& [kind, ident] : identifiers) {
    int value = 0;
    EXPECT_TRUE(FindIntegerIdent(kind, ident, value)) << kind << " " << ident;
  }
  // Stored pictures are looked up by class name and files by extension, given without its dot;
  // both must lead to the same class.
  EXPECT_EQ(TPicture::GraphicClassOfExtension("jpg"), GraphicClassOf<TJPEGImage>());
  EXPECT_EQ(TPicture::FindGraphicClass("TJPEGImage"), GraphicClassOf<TJPEGImage>());
}

}  // namespace
