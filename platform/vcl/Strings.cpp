/*
 * Keeps lists of strings with an object beside each, and turns them into line text, comma text or
 * stream bytes and back. The base class works through a few primitives such as Get, GetCount,
 * Insert and Delete, so a derived list mainly supplies storage. BeginUpdate and EndUpdate nest
 * through a counter, and SetUpdateState runs only for the outermost pair. The string list reports
 * changes through Changing and Changed, which stay silent while that counter is above zero. Its
 * binary search relies on the entries being in CompareStrings order.
 */
#include <algorithm>

#include "vcl/Bracketed.h"
#include "vcl/Classes.h"

namespace {

using vcl_detail::Bracketed;

bool IsBlank(char c) {
  // Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
  // blanks. Control characters do count.
  return static_cast<unsigned char>(c) <= ' ';
}

bool NeedsQuotes(const AnsiString& s) {
  // An empty string gets no quotes, since two commas in a row already show it; CommaText handles
  // the lone empty string.
  return std::any_of(s.begin(), s.end(), [](char c) { return IsBlank(c) || c == ',' || c == '"'; });
}

AnsiString Quoted(const AnsiString& s) {
  AnsiString out = "\"";
  for (char c : s) {
    // A quote inside the text is doubled: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// One element of comma text starting at `pos`: a quoted string, or a run up to a comma or blank.
AnsiString ReadCommaElement(const AnsiString& text, std::size_t& pos) {
  // The caller must pass a pos inside the text, on neither a blank nor a comma, so at least one
  // character is consumed. On return pos is just past the element, and a following comma is left
  // for the caller.
  AnsiString out;
  if (text[pos] == '"') {
    ++pos;
    // A doubled quote stands for one quote, and a single one ends the element. Without a closing
    // quote the element runs to the end of the text.
    while (pos < text.size()) {
      if (text[pos] == '"') {
        if (pos + 1 < text.size() && text[pos + 1] == '"') {
          out += '"';
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      out += text[pos++];
    }
    return out;
  }
  while (pos < text.size() && text[pos] != ',' && !IsBlank(text[pos])) out += text[pos++];
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TStrings

const TClassInfo& TStrings::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TStrings, TPersistent>("TStrings");
  return info;
}

int TStrings::Add(const AnsiString& S) {
  const int index = GetCount();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const AnsiString& S, TObject* AObject) {
  // The object goes to the index Add returns, because a sorted list chooses the place itself.
  const int index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::AddStrings(TStrings* Strings) {
  if (!Strings) return;
  Bracketed(*this, [&] {
    for (int i = 0; i < Strings->Count(); ++i) AddObject(Strings->Get(i), Strings->GetObject(i));
  });
}

void TStrings::InsertObject(int Index, const AnsiString& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Exchange(int Index1, int Index2) {
  Bracketed(*this, [&] {
    // The first entry is copied out because the next Put overwrites it.
    const AnsiString s = Get(Index1);
    TObject* o = GetObject(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, s);
    PutObject(Index2, o);
  });
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  Bracketed(*this, [&] {
    // NewIndex counts in the list after the removal. Moving 0 to 2 in a, b, c leaves b, c after
    // Delete, and inserting at 2 gives b, c, a.
    const AnsiString s = Get(CurIndex);
    TObject* o = GetObject(CurIndex);
    Delete(CurIndex);
    InsertObject(NewIndex, s, o);
  });
}

int TStrings::IndexOf(const AnsiString& S) const {
  for (int i = 0; i < GetCount(); ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

// Compares the text exactly, unlike IndexOf, which goes through CompareStrings. Objects are not
// compared.
bool TStrings::Equals(const TStrings* Strings) const {
  if (!Strings || Strings->GetCount() != GetCount()) return false;
  for (int i = 0; i < GetCount(); ++i)
    if (Get(i) != Strings->Get(i)) return false;
  return true;
}

void TStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning a list to itself must stop here, or Clear would empty the source before it is
  // copied.
  if (source == this) return;
  Bracketed(*this, [&] {
    Clear();
    AddStrings(source);
  });
}

void TStrings::BeginUpdate() {
  // SetUpdateState runs while the count is still 0, because TStringList::Changing is silent
  // otherwise. EndUpdate mirrors this by counting down first.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // A surplus EndUpdate is ignored, so the count cannot go below zero.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

AnsiString TStrings::Text() const {
  AnsiString out;
  // The last line gets a line end too, so a trailing empty string survives the way back through
  // SetText.
  for (int i = 0; i < GetCount(); ++i) out += Get(i) + "\r\n";
  return out;
}

void TStrings::SetText(const AnsiString& Value) {
  Bracketed(*this, [&] {
    Clear();
    std::size_t start = 0;
    // CR LF, a lone CR and a lone LF each end a line, so "a\r\nb\n\nc" gives a, b, an empty string
    // and c. A line end at the very end of the text adds no further string.
    while (start < Value.size()) {
      std::size_t end = Value.find_first_of("\r\n", start);
      if (end == AnsiString::npos) {
        Add(Value.substr(start));
        break;
      }
      Add(Value.substr(start, end - start));
      start =
          end + ((Value[end] == '\r' && end + 1 < Value.size() && Value[end + 1] == '\n') ? 2 : 1);
    }
  });
}

AnsiString TStrings::CommaText() const {
  const int count = GetCount();
  // One empty string would otherwise come out as empty text, which SetCommaText reads as no
  // strings.
  if (count == 1 && Get(0).empty()) return "\"\"";
  AnsiString out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    const AnsiString s = Get(i);
    out += NeedsQuotes(s) ? Quoted(s) : s;
  }
  return out;
}

// A comma always announces another element, so "a,,b" and "a," hold empty strings.
void TStrings::SetCommaText(const AnsiString& Value) {
  Bracketed(*this, [&] {
    Clear();
    std::size_t pos = 0;
    // Remembers that a comma still owes an element when the text ends. Blanks separate elements as
    // well: a b,,"c d" gives a, b, an empty string and c d.
    bool afterComma = false;
    auto skipBlanks = [&] {
      while (pos < Value.size() && IsBlank(Value[pos])) ++pos;
    };
    for (;;) {
      skipBlanks();
      if (pos >= Value.size()) {
        if (afterComma) Add(AnsiString());
        break;
      }
      // A comma where an element should start stands for an empty string, as in ",a".
      if (Value[pos] == ',') {
        Add(AnsiString());
        ++pos;
        afterComma = true;
        continue;
      }
      Add(ReadCommaElement(Value, pos));
      afterComma = false;
      skipBlanks();
      // The comma after an element is consumed here; left in place, the next pass would take it
      // for an empty element.
      if (pos < Value.size() && Value[pos] == ',') {
        ++pos;
        afterComma = true;
      }
    }
  });
}

void TStrings::LoadFromStream(TStream* Stream) {
  // Reads from the current position to the end, not from the start. A position past the end counts
  // as zero bytes and leaves the list empty.
  const std::int64_t size = Stream->Size() - Stream->Position();
  AnsiString text(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)), '\0');
  Stream->ReadBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  SetText(text);
}

void TStrings::SaveToStream(TStream* Stream) const {
  const AnsiString text = Text();
  Stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

// A list that stores no objects keeps this and the empty PutObject, so AddObject and Exchange
// still work on it for the strings.
TObject* TStrings::GetObject(int) const {
  return nullptr;
}

void TStrings::Put(int Index, const AnsiString& S) {
  // The object is fetched before Delete removes the entry, then goes back in with the new text.
  TObject* o = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, o);
}

void TStrings::PutObject(int, TObject*) {}

void TStrings::SetUpdateState(bool) {}

int TStrings::CompareStrings(const AnsiString& S1, const AnsiString& S2) const {
  return CompareText(S1, S2);
}

void TStrings::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  // The stored form is a run of strings between list markers, which replaces the present content.
  // Objects are not part of it.
  Filer->DefineProperty("Strings", [this](TReader& Reader) {
    Reader.ReadListBegin();
    Bracketed(*this, [&] {
      Clear();
      while (!Reader.EndOfList()) Add(Reader.ReadString());
    });
    Reader.ReadListEnd();
  });
}

// ---------------------------------------------------------------------------------------------
// TStringList

const TClassInfo& TStringList::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TStringList, TStrings>("TStringList");
  return info;
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= GetCount()) RaiseStringListIndexError(Index);
}

int TStringList::Add(const AnsiString& S) {
  int index = GetCount();
  // Find sets index to the place where S belongs even when it returns false; in an unsorted list
  // index stays at the end. Adding an accepted b to a, b, b, c starts at 1 and moves on to 3.
  if (FSorted && Find(S, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError(SDuplicateString);
    // An accepted duplicate goes after its equals.
    while (index < GetCount() &&
           CompareStrings(FList[static_cast<std::size_t>(index)].String, S) == 0)
      ++index;
  }
  InsertItem(index, S, nullptr);
  return index;
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  FList.clear();
  Changed();
}

void TStringList::Delete(int Index) {
  // The index is checked before Changing, so a bad one raises without firing an event.
  CheckIndex(Index);
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

void TStringList::Insert(int Index, const AnsiString& S) {
  // A sorted list decides places itself; Add gets round this refusal by calling InsertItem
  // directly.
  if (FSorted) throw EStringListError(SSortedListError);
  if (Index < 0 || Index > GetCount()) RaiseStringListIndexError(Index);
  InsertItem(Index, S, nullptr);
}

// Does no checking: callers pass an Index from 0 to the count and, in a sorted list, one that
// keeps the order.
void TStringList::InsertItem(int Index, const AnsiString& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, Entry{S, AObject});
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  // Swaps text and object together under one pair of events, where the base version would go
  // through four separate changes.
  std::swap(FList[static_cast<std::size_t>(Index1)], FList[static_cast<std::size_t>(Index2)]);
  Changed();
}

int TStringList::IndexOf(const AnsiString& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  int index = 0;
  return Find(S, index) ? index : -1;
}

bool TStringList::Find(const AnsiString& S, int& Index) const {
  // Finds the first entry not less than S, so among equals Index is the first. Looking for b in a,
  // c gives 1 and false. The result means something only if the list is ordered by the same
  // CompareStrings.
  auto it = std::lower_bound(
      FList.begin(), FList.end(), S,
      [this](const Entry& e, const AnsiString& s) { return CompareStrings(e.String, s) < 0; });
  Index = static_cast<int>(it - FList.begin());
  return it != FList.end() && CompareStrings(it->String, S) == 0;
}

void TStringList::Sort() {
  if (FList.size() < 2) return;
  Changing();
  // The stable sort keeps equal strings in their former order.
  std::stable_sort(FList.begin(), FList.end(), [this](const Entry& a, const Entry& b) {
    return CompareStrings(a.String, b.String) < 0;
  });
  Changed();
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  // The flag is set after sorting, so if a handler raises from OnChanging the list does not claim
  // an order it lacks. Switching sorting off leaves the entries where they are.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  // Set before Sort, which has to compare by the new rule; the old order may not suit Find any
  // more.
  FCaseSensitive = Value;
  if (FSorted) Sort();
}

AnsiString TStringList::Get(int Index) const {
  CheckIndex(Index);
  return FList[static_cast<std::size_t>(Index)].String;
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return FList[static_cast<std::size_t>(Index)].Object;
}

void TStringList::Put(int Index, const AnsiString& S) {
  // New text could break the order, so it is refused in a sorted list. PutObject has no such test
  // because objects play no part in the order.
  if (FSorted) throw EStringListError(SSortedListError);
  CheckIndex(Index);
  Changing();
  FList[static_cast<std::size_t>(Index)].String = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  FList[static_cast<std::size_t>(Index)].Object = AObject;
  Changed();
}

// BeginUpdate and EndUpdate call this with the count at 0, so a whole batch gives one OnChanging
// and one OnChange.
void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

int TStringList::CompareStrings(const AnsiString& S1, const AnsiString& S2) const {
  return FCaseSensitive ? CompareStr(S1, S2) : CompareText(S1, S2);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && FOnChange) FOnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && FOnChanging) FOnChanging(this);
}
