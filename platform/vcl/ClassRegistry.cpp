/*
 * Keeps the process-wide tables that turn names into classes and identifiers into integers, and
 * searches a class's published members by name. Names compare without regard to case throughout.
 * Member searches climb from a class through its parents, so a derived declaration hides an
 * inherited one. Both tables are created on first use and have the class library register its own
 * entries before a caller sees them.
 */
#include <algorithm>
#include <map>

#include "vcl/Classes.h"

namespace {

// Two names are the same key when neither sorts before the other, so TButton and TBUTTON share one
// entry.
struct NoCase {
  bool operator()(const AnsiString& a, const AnsiString& b) const { return CompareText(a, b) < 0; }
};

std::map<AnsiString, TClass, NoCase>& ClassTable() {
  static std::map<AnsiString, TClass, NoCase> table;
  // Runs after the table is constructed, not inside its initializer: the registrations it makes
  // come back through this function, and re-entering a static's initialization is undefined.
  InitializeClassLibrary();
  return table;
}

struct IdentConversions {
  TIdentToInt toInt;
  TIntToIdent toIdent;
};

std::map<AnsiString, IdentConversions, NoCase>& IdentTable() {
  static std::map<AnsiString, IdentConversions, NoCase> table;
  InitializeClassLibrary();
  return table;
}

TRegisterComponentsProc& RegisterComponentsHook() {
  static TRegisterComponentsProc proc = nullptr;
  return proc;
}

// The result points into `entries`, so it lasts only while that vector is unchanged.
template <class Entry>
const Entry* FindByName(const std::vector<Entry>& entries, std::string_view name) {
  auto it = std::find_if(entries.begin(), entries.end(),
                         [&](const Entry& e) { return SameText(e.Name, name); });
  return it == entries.end() ? nullptr : &*it;
}

}  // namespace

// Classes are compared by address, not name, and a class counts as inheriting from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == &other) return true;
  return false;
}

const TPropInfo* TClassInfo::FindProperty(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->Parent) {
    // A class's own properties are tried before its Unpublished list, so a descendant can publish
    // again what an ancestor hid. A hidden name ends the search instead of moving on to the
    // parent.
    if (const TPropInfo* p = FindByName(c->Properties, name)) return p;
    for (const AnsiString& hidden : c->Unpublished)
      if (SameText(hidden, name)) return nullptr;
  }
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (const TMethodInfo* m = FindByName(c->Methods, name)) return m;
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(std::string_view name) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (const TFieldInfo* f = FindByName(c->Fields, name)) return f;
  return nullptr;
}

namespace vcl_detail {
// Must throw: it is declared noreturn, and the property setters dereference the pointer they
// tested right after calling it.
void RaiseInvalidPropertyValue() {
  throw EPropertyError(SInvalidPropertyValue);
}
}  // namespace vcl_detail

const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view PropName) {
  return Instance ? Instance->ClassInfo().FindProperty(PropName) : nullptr;
}

void RegisterClass(TClass AClass) {
  if (!AClass) return;
  // emplace leaves an existing entry alone, so when two classes clash the first one stays
  // registered and the second raises.
  auto [it, inserted] = ClassTable().emplace(AClass->Name, AClass);
  if (!inserted && it->second != AClass) RaiseFmt<EFilerError>(SDuplicateClass, AClass->Name);
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  // A clash stops the loop, with the classes before it already registered.
  for (TClass c : Classes) RegisterClass(c);
}

void UnRegisterClass(TClass AClass) {
  if (!AClass) return;
  auto it = ClassTable().find(AClass->Name);
  // The entry goes only if it is this very class; another class registered under the same name
  // stays.
  if (it != ClassTable().end() && it->second == AClass) ClassTable().erase(it);
}

TClass GetClass(std::string_view ClassName) {
  auto it = ClassTable().find(AnsiString(ClassName));
  return it == ClassTable().end() ? nullptr : it->second;
}

TClass FindClass(std::string_view ClassName) {
  TClass c = GetClass(ClassName);
  if (!c) RaiseFmt<EClassNotFound>(SClassNotFound, ClassName);
  return c;
}

void SetRegisterComponentsProc(TRegisterComponentsProc Proc) {
  RegisterComponentsHook() = Proc;
}

void RegisterComponents(const AnsiString& Page, std::initializer_list<TClass> Classes) {
  TRegisterComponentsProc proc = RegisterComponentsHook();
  if (!proc) throw EComponentError(SRegistrationUnavailable);
  // The span views the caller's initializer list, so the procedure must copy the classes it wants
  // to keep after returning.
  proc(Page, std::span<const TClass>(Classes.begin(), Classes.size()));
}

void RegisterIntegerIdents(const AnsiString& KindName, TIdentToInt IdentToIntFn,
                           TIntToIdent IntToIdentFn) {
  // Unlike RegisterClass, a second registration under the same kind replaces the first.
  IdentTable()[KindName] = IdentConversions{IdentToIntFn, IntToIdentFn};
}

void UnregisterIntegerIdents(const AnsiString& KindName) {
  IdentTable().erase(KindName);
}

bool FindIntegerIdent(const AnsiString& KindName, const AnsiString& Ident, int& Value) {
  auto it = IdentTable().find(KindName);
  // Either conversion may be null; that direction then answers false, as an unknown kind does.
  return it != IdentTable().end() && it->second.toInt && it->second.toInt(Ident, Value);
}

bool FindIdentOfInteger(const AnsiString& KindName, int Value, AnsiString& Ident) {
  auto it = IdentTable().find(KindName);
  return it != IdentTable().end() && it->second.toIdent && it->second.toIdent(Value, Ident);
}

// On failure `Int` keeps its old value.
bool IdentToInt(const AnsiString& Ident, int& Int, std::span<const TIdentMapEntry> Map) {
  for (const TIdentMapEntry& e : Map)
    if (SameText(e.Name, Ident)) {
      Int = e.Value;
      return true;
    }
  return false;
}

bool IntToIdent(int Int, AnsiString& Ident, std::span<const TIdentMapEntry> Map) {
  // The first entry wins, so where several names share a value, table order decides which one is
  // given back.
  for (const TIdentMapEntry& e : Map)
    if (e.Value == Int) {
      Ident = e.Name;
      return true;
    }
  return false;
}
