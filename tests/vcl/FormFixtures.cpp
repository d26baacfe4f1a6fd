/*
 * Describes the fixture classes to the streaming system and gives them setters and hooks that
 * leave a trace. Each StaticClassInfo builds its table once, on first use, and the table links
 * property names to getters and setters. As a stored form is read, those setters and the Loaded
 * hooks append lines to one journal shared by the whole program, so a test can check both values
 * and order. The journal keeps growing until ResetJournal is called, and the classes must be
 * registered before a form names them.
 */
#include "FormFixtures.h"

namespace fixtures {

namespace {

// Names are matched to enum values by position, so the order must be that of TTestKind. The same
// holds for OptionNames and TTestOption.
const char* const KindNames[] = {"tkPlain", "tkFancy", "tkLoud"};
const char* const OptionNames[] = {"toBold", "toItalic", "toWide"};

const TIdentMapEntry ColorIdents[] = {{tcRed, "tcRed"}, {tcWindow, "tcWindow"}};

bool ColorToInt(const AnsiString& Ident, int& Value) {
  return IdentToInt(Ident, Value, ColorIdents);
}
bool IntToColor(int Value, AnsiString& Ident) {
  return IntToIdent(Value, Ident, ColorIdents);
}

}  // namespace

std::vector<std::string>& Journal() {
  // Built on the first call and kept until the program ends. Callers get a reference to the one
  // vector, and since ResetJournal empties it in place, a reference taken earlier stays good.
  static std::vector<std::string> journal;
  return journal;
}

void ResetJournal() {
  Journal().clear();
}

void RegisterFixtureClasses() {
  RegisterClasses({ClassOf<TTestControl>(), ClassOf<TTestRoot>(), ClassOf<TTestItem>()});
  // The type name must be spelled as in the Color properties below, which refer to the two
  // conversions by it.
  RegisterIntegerIdents("TTestColor", ColorToInt, IntToColor);
}

// ---------------------------------------------------------------------------------------------

const TClassInfo& TTestFont::StaticClassInfo() {
  // The default given for Height repeats the member's initial value, -11. The two have to be
  // changed together.
  static const TClassInfo info =
      TClassBuilder<TTestFont, TPersistent>("TTestFont")
          .Int("Height", &TTestFont::Height, &TTestFont::SetHeight, -11)
          .Int("Color", &TTestFont::Color, &TTestFont::SetColor, 0, "TTestColor")
          .Str("Name", &TTestFont::Name, &TTestFont::SetName)
          .SetOf("Style", &TTestFont::Style, &TTestFont::SetStyle, OptionNames);
  return info;
}

void TTestFont::SetHeight(int Value) {
  FHeight = Value;
  Journal().push_back("Font.Height");
}

// Copies the members directly, not through the setters, so assigning a font leaves no note in the
// journal. A source of another class is left to the inherited Assign.
void TTestFont::Assign(TPersistent* Source) {
  if (auto* font = dynamic_cast<TTestFont*>(Source)) {
    FHeight = font->FHeight;
    FColor = font->FColor;
    FName = font->FName;
    FStyle = font->FStyle;
    return;
  }
  TPersistent::Assign(Source);
}

const TClassInfo& TTestBlob::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestBlob, TPersistent>("TTestBlob");
  return info;
}

void TTestBlob::Assign(TPersistent* Source) {
  if (auto* blob = dynamic_cast<TTestBlob*>(Source)) {
    FBytes = blob->FBytes;
    return;
  }
  TPersistent::Assign(Source);
}

void TTestBlob::DefineProperties(TFiler* Filer) {
  // The bytes 3, 'A', 'B', 'C' give "ABC"; a length of 0 gives an empty string, and 255 is the
  // most one length byte can announce. FBytes is set last, so a read that fails halfway leaves the
  // old content.
  Filer->DefineBinaryProperty("Data", [this](TStream& Stream) {
    std::uint8_t length = 0;
    Stream.ReadBuffer(&length, 1);
    std::string bytes(length, '\0');
    Stream.ReadBuffer(bytes.data(), length);
    FBytes = bytes;
  });
}

// ---------------------------------------------------------------------------------------------

const TClassInfo& TTestItem::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TTestItem, TCollectionItem>("TTestItem")
          .Object("Font", &TTestItem::Font)
          .Str("Caption", &TTestItem::Caption, &TTestItem::SetCaption)
          .Int("Height", &TTestItem::Height, &TTestItem::SetHeight, 20)
          .Enum("Kind", &TTestItem::Kind, &TTestItem::SetKind, KindNames, tkPlain)
          .Component("Buddy", &TTestItem::Buddy, &TTestItem::SetBuddy)
          .Event("OnPing", &TTestItem::OnPing, &TTestItem::SetOnPing);
  return info;
}

TTestItem::TTestItem(TCollection* Collection) : TCollectionItem(Collection) {}

void TTestItem::Assign(TPersistent* Source) {
  // The font, the buddy and the event stay the target's own. As the setters are bypassed, nothing
  // is noted and the collection gets no change notice from this branch.
  if (auto* item = dynamic_cast<TTestItem*>(Source)) {
    FCaption = item->FCaption;
    FHeight = item->FHeight;
    FKind = item->FKind;
    return;
  }
  TCollectionItem::Assign(Source);
}

void TTestItem::SetCaption(const AnsiString& Value) {
  FCaption = Value;
  Journal().push_back("Item" + std::to_string(Index()) + ".Caption");
  // Tells the collection, which ends in TTestItems::Update. It comes after the note, so
  // "Item0.Caption" precedes the update line, and after the assignment, so that line shows the new
  // caption. SetHeight sends no such notice.
  Changed(false);
}

void TTestItem::SetHeight(int Value) {
  FHeight = Value;
  Journal().push_back("Item" + std::to_string(Index()) + ".Height");
}

const TClassInfo& TTestItems::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestItems, TOwnedCollection>("TTestItems");
  return info;
}

void TTestItems::Update(TCollectionItem*) {
  ++FUpdates;
  std::string note = "Items.Update " + std::to_string(Count()) + ":";
  for (int i = 0; i < Count(); ++i) {
    TCollectionItem* item = GetItem(i);
    // An item still under construction is not yet a TTestItem, so the cast and the caption must
    // not be tried on it. With one finished item "a" and one being made, the line reads
    // "Items.Update 2: a <new>".
    note += " " + (item == ConstructingItem() ? std::string("<new>")
                                              : static_cast<TTestItem*>(item)->Caption());
  }
  Journal().push_back(note);
}

// ---------------------------------------------------------------------------------------------

const TClassInfo& TTestControl::StaticClassInfo() {
  static const TClassInfo info =
      TClassBuilder<TTestControl, TComponent>("TTestControl")
          .Int("Left", &TTestControl::Left, &TTestControl::SetLeft, 0)
          .Str("Caption", &TTestControl::Caption, &TTestControl::SetCaption)
          .Bool("Enabled", &TTestControl::Enabled, &TTestControl::SetEnabled, true)
          .Enum("Kind", &TTestControl::Kind, &TTestControl::SetKind, KindNames, tkPlain)
          .SetOf("Options", &TTestControl::Options, &TTestControl::SetOptions, OptionNames)
          .Float("Ratio", &TTestControl::Ratio, &TTestControl::SetRatio)
          .Int("Color", &TTestControl::Color, &TTestControl::SetColor, 0, "TTestColor")
          .Int("Big", &TTestControl::Big, &TTestControl::SetBig)
          .Int("Small", &TTestControl::Small, &TTestControl::SetSmall)
          .Object("Font", &TTestControl::Font)
          .Object("Lines", &TTestControl::Lines)
          .Object("Blob", &TTestControl::Blob)
          .Object("Items", &TTestControl::Items)
          .Component("Buddy", &TTestControl::Buddy, &TTestControl::SetBuddy)
          .Event("OnClick", &TTestControl::OnClick, &TTestControl::SetOnClick)
          .Event("OnMeasure", &TTestControl::OnMeasure, &TTestControl::SetOnMeasure);
  return info;
}

TTestControl::TTestControl(TComponent* AOwner)
    : TComponent(AOwner), FItems(std::make_unique<TTestItems>(this)) {}

void TTestControl::Note(const std::string& what) const {
  std::string note = Name() + "." + what;
  // The suffixes tell when a setter ran: a caption set inside ReadState while the component is
  // being read gives "Control1.Caption reading state", and one set later by hand just
  // "Control1.Caption".
  if (ComponentState().Contains(csReading)) note += " reading";
  if (FReadingState) note += " state";
  Journal().push_back(note);
}

void TTestControl::SetLeft(int Value) {
  FLeft = Value;
  Note("Left");
}

void TTestControl::SetCaption(const AnsiString& Value) {
  FCaption = Value;
  FStateAtCaption = ComponentState();
  Note("Caption");
}

void TTestControl::SetEnabled(bool Value) {
  FEnabled = Value;
  Note("Enabled");
}

void TTestControl::SetKind(TTestKind Value) {
  FKind = Value;
  Note("Kind");
}

void TTestControl::SetOptions(TTestOptions Value) {
  FOptions = Value;
  Note("Options");
}

void TTestControl::SetColor(int Value) {
  FColor = Value;
  Note("Color");
}

void TTestControl::SetBuddy(TTestControl* Value) {
  // The old buddy is released before the new one is asked to announce its destruction. Without
  // that announcement Notification would not clear FBuddy and the pointer would dangle. Null is
  // allowed on either side.
  if (FBuddy) FBuddy->RemoveFreeNotification(this);
  FBuddy = Value;
  if (FBuddy) FBuddy->FreeNotification(this);
  Note("Buddy");
}

void TTestControl::SetOnClick(TNotifyEvent Value) {
  FOnClick = std::move(Value);
  Note("OnClick");
}

void TTestControl::SetParentComponent(TComponent* Value) {
  FParent = Value;
  Note("Parent=" + (Value ? Value->Name() : std::string("nil")));
}

void TTestControl::Loaded() {
  TComponent::Loaded();
  Journal().push_back("Loaded " + Name());
  // Raised after the journal entry, so the failing component still shows up as "Loaded".
  if (Tag() == -1) throw EInvalidOperation("Loaded failed");
}

void TTestControl::ReadState(TReader& Reader) {
  FReaderParent = Reader.Parent();
  FReadingState = true;
  try {
    TComponent::ReadState(Reader);
  } catch (...) {
    FReadingState = false;
    throw;
  }
  FReadingState = false;
}

void TTestControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // A buddy being destroyed is dropped directly, without SetBuddy, so no note is made and the
  // dying object is not called.
  if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
}

const TClassInfo& TTestHidden::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestHidden, TTestControl>("TTestHidden");
  return info;
}

// ---------------------------------------------------------------------------------------------

const TClassInfo& TTestRoot::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TTestRoot, TComponent>("TTestRoot")
                                     .Str("Caption", &TTestRoot::Caption, &TTestRoot::SetCaption)
                                     .Field("Control1", &TTestRoot::Control1)
                                     .Field("Control2", &TTestRoot::Control2)
                                     .Field("Hidden1", &TTestRoot::Hidden1)
                                     .Method("Control1Click", &TTestRoot::Control1Click)
                                     .Method("MeasureRow", &TTestRoot::MeasureRow)
                                     .Method("WrongShape", &TTestRoot::WrongShape);
  return info;
}

void TTestRoot::SetCaption(const AnsiString& Value) {
  FCaption = Value;
  Journal().push_back(Name() + ".Caption" +
                      (ComponentState().Contains(csReading) ? " reading" : ""));
}

void TTestRoot::Control1Click(TObject* Sender) {
  auto* component = dynamic_cast<TComponent*>(Sender);
  // A null sender, or one that is not a component, is noted as "?".
  Journal().push_back("Control1Click " + (component ? component->Name() : std::string("?")));
}

void TTestRoot::MeasureRow(TObject*, int Index, int& Height) {
  // The incoming height is ignored: index 3 gives 13 whatever was passed.
  Height = 10 + Index;
}

// Published with a parameter list that fits neither the notify event nor the measure event.
void TTestRoot::WrongShape(int) {}

void TTestRoot::Loaded() {
  TComponent::Loaded();
  Journal().push_back("Loaded " + Name());
}

}  // namespace fixtures
