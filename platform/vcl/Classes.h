// The Classes unit of the class library: objects with class information, persistence,
// components with ownership and free notification, collections, string lists, streams, the class
// and published-property registry, and the reader of stored forms (text form format).
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "vcl/System.h"
#include "win32/WinDef.h"

class TObject;
class TPersistent;
class TComponent;
class TCollection;
class TCollectionItem;
class TFiler;
class TReader;
class TStream;
class TClassInfo;

// A class reference: what `__classid(T)` gives in the original library.
using TClass = const TClassInfo*;

// ---------------------------------------------------------------------------------------------
// Small bit sets over an enumeration (element values 0..63), like the original's Pascal sets.

template <class E>
class Set {
 public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> elements) {
    for (E e : elements) *this << e;
  }

  constexpr bool Contains(E e) const { return Valid(e) && (FBits & Bit(e)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr Set& operator<<(E e) {  // include
    if (Valid(e)) FBits |= Bit(e);
    return *this;
  }
  constexpr Set& operator>>(E e) {  // exclude
    if (Valid(e)) FBits &= ~Bit(e);
    return *this;
  }
  constexpr Set operator+(Set other) const { return FromBits(FBits | other.FBits); }
  constexpr Set operator-(Set other) const { return FromBits(FBits & ~other.FBits); }
  constexpr Set operator*(Set other) const { return FromBits(FBits & other.FBits); }
  constexpr bool operator==(const Set&) const = default;
  constexpr void Clear() { FBits = 0; }

  constexpr std::uint64_t ToBits() const { return FBits; }
  static constexpr Set FromBits(std::uint64_t bits) {
    Set s;
    s.FBits = bits;
    return s;
  }

 private:
  static constexpr bool Valid(E e) {
    const auto v = static_cast<long long>(e);
    return v >= 0 && v < 64;
  }
  static constexpr std::uint64_t Bit(E e) { return std::uint64_t{1} << static_cast<unsigned>(e); }
  std::uint64_t FBits = 0;
};

// A window message as the class library's message maps see it. The original's fields are 32-bit;
// ours are pointer-sized, as WPARAM/LPARAM are, so messages can carry pointers.
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// ---------------------------------------------------------------------------------------------
// Class information and published properties

enum class TPropKind {
  Integer,      // integral or enum-typed number; optionally with identifiers (IdentKind)
  Boolean,      // True / False
  Enumeration,  // one of ElementNames
  Set,          // [names] of ElementNames
  String,
  Float,
  Object,     // an owned TPersistent filled in place (fonts, pictures, string lists, collections)
  Component,  // a reference to another component, fixed up by name after reading
  Event,      // a std::function, bound to a published method of the root by name
};

// A property value crossing the reflection boundary: ordinals (integers, booleans, enumeration
// ordinals and set bits) as int64, floats, strings, objects and components, events as std::any
// holding the property's own std::function type.
using TPropValue =
    std::variant<std::monostate, std::int64_t, double, AnsiString, TObject*, std::any>;

struct TPropInfo {
  AnsiString Name;
  TPropKind Kind = TPropKind::Integer;
  std::vector<AnsiString> ElementNames;  // Enumeration values / Set elements, ordinal order
  AnsiString IdentKind;                  // Integer: identifiers registered under this name
  std::optional<std::int64_t> Default;   // the declared default (ordinal kinds)
  // Object: the sub-object's class; Component: the class a referenced component must have.
  // A function, so that a class can name itself without recursing into its own table.
  const TClassInfo& (*ValueClassOf)() = nullptr;
  std::function<TPropValue(TObject*)> GetValue;
  // Raises EPropertyError "Invalid property value" for a value of the wrong kind or range.
  // Empty for Object properties, which are filled in place.
  std::function<void(TObject*, const TPropValue&)> SetValue;

  const TClassInfo* ValueClass() const { return ValueClassOf ? &ValueClassOf() : nullptr; }
};

// A published method: produces the event value (a std::function) bound to a root instance.
struct TMethodInfo {
  AnsiString Name;
  std::function<std::any(TObject* root)> Bind;
};

// A published component field of a root class: set to the owned component of the same name.
struct TFieldInfo {
  AnsiString Name;
  const TClassInfo& (*FieldClassOf)() = nullptr;
  std::function<TComponent*(TObject* owner)> GetValue;
  // A component of another class sets the field to null.
  std::function<void(TObject* owner, TComponent* value)> SetValue;
};

class TClassInfo {
 public:
  AnsiString Name;
  const TClassInfo* Parent = nullptr;
  TComponent* (*CreateComponent)(TComponent* Owner) = nullptr;        // component classes
  TCollectionItem* (*CreateItem)(TCollection* Collection) = nullptr;  // collection items
  // Other persistent classes that can be made blank (fonts, pictures, string lists): a copy
  // made with Assign keeps what one held.
  TPersistent* (*CreateObject)() = nullptr;
  // Declared by this class itself, in declaration order; lookups also search the ancestors.
  std::vector<TPropInfo> Properties;
  std::vector<TMethodInfo> Methods;
  std::vector<TFieldInfo> Fields;
  // Ancestors' properties this class does not publish again (a descendant of a custom class
  // that publishes less than its ancestor); lookups from here on do not find them.
  std::vector<AnsiString> Unpublished;

  bool InheritsFrom(const TClassInfo& other) const;
  // By name, ignoring case; the most derived declaration wins.
  const TPropInfo* FindProperty(std::string_view name) const;
  const TMethodInfo* FindMethod(std::string_view name) const;
  const TFieldInfo* FindField(std::string_view name) const;
};

template <class T>
TClass ClassOf() {
  return &T::StaticClassInfo();
}

// Put at the top of a class body: gives the class its own class information (defined in the
// class's .cpp with TClassBuilder). Leaves the section private, as the start of a class is.
#define ZEST_CLASSINFO(T)                        \
 public:                                         \
  static const TClassInfo& StaticClassInfo();    \
  const TClassInfo& ClassInfo() const override { \
    return T::StaticClassInfo();                 \
  }                                              \
                                                 \
 private:

// ---------------------------------------------------------------------------------------------
// TObject, TPersistent

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  const AnsiString& ClassName() const { return ClassInfo().Name; }
  bool InheritsFrom(const TClassInfo& cls) const { return ClassInfo().InheritsFrom(cls); }

  // Message maps override Dispatch, handle their messages and pass the rest to the inherited
  // Dispatch; what reaches this one goes to DefaultHandler.
  virtual void Dispatch(void* Message);
  virtual void DefaultHandler(void* Message);
};

// Procedures that read data with no published property (DefineProperties).
using TReaderProc = std::function<void(TReader& Reader)>;
using TStreamProc = std::function<void(TStream& Stream)>;

// Offered to DefineProperties. This library reads stored forms but does not write them, so only
// read procedures are declared.
class TFiler : public TObject {
 public:
  // List or value data, e.g. `Items.Strings = ( 'a' 'b' )`.
  virtual void DefineProperty(const AnsiString& Name, const TReaderProc& ReadData) = 0;
  // Hex data in braces, e.g. `Picture.Data = { 07 54 42 ... }`, handed over as a stream.
  virtual void DefineBinaryProperty(const AnsiString& Name, const TStreamProc& ReadData) = 0;
};

class TPersistent : public TObject {
  ZEST_CLASSINFO(TPersistent)
 public:
  ~TPersistent() override;

  // Copies Source into this object. The base hands over to Source->AssignTo(this) so that a
  // source class can teach older classes to receive it; a null source raises at once.
  virtual void Assign(TPersistent* Source);
  // "ListBox1.Items[3]"-style path; the base gives the class name.
  virtual AnsiString GetNamePath() const;

 protected:
  // Raises EConvertError "Cannot assign a <source class> to a <this class>".
  virtual void AssignTo(TPersistent* Dest);
  virtual void DefineProperties(TFiler* Filer);
  virtual TPersistent* GetOwner() const;
  [[noreturn]] void AssignError(const TPersistent* Source) const;

 private:
  friend class TReader;
};

// ---------------------------------------------------------------------------------------------
// TComponent

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance,
};
using TComponentState = Set<TComponentStateItem>;

class TComponent : public TPersistent {
  ZEST_CLASSINFO(TComponent)
 public:
  explicit TComponent(TComponent* AOwner);
  // Marks csDestroying, tells free-notification partners, frees the owned components (without
  // telling their siblings), then leaves the owner (which tells the owner and its components).
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const AnsiString& Name() const { return FName; }
  // An identifier, unique (ignoring case) among the owner's components; empty is allowed.
  virtual void SetName(const AnsiString& NewName);
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;  // EListError when out of range
  int ComponentIndex() const;               // -1 without an owner
  void SetComponentIndex(int Value);        // clamped to the owner's list
  TComponent* FindComponent(std::string_view AName) const;

  TComponentState ComponentState() const { return FComponentState; }
  // Where a non-visual component sits in a designer (low word Left, high word Top).
  std::int32_t DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(std::int32_t Value) { FDesignInfo = Value; }

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  void Destroying();

  // Two-way "tell me when you die" link: whichever of the two is destroyed first, the other
  // receives Notification(dying, opRemove).
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}

  AnsiString GetNamePath() const override;

 protected:
  // Called once after the whole stored form, references included, has been read.
  virtual void Loaded();
  // opInsert / opRemove of a component in the owner's list, and free notifications. The base
  // forgets a free-notification link with a removed component and passes the call on to every
  // owned component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Whether a property of this component (PopupMenu, FocusControl, ...) names AComponent. A
  // class with such properties adds its own to the inherited answer.
  virtual bool RefersTo(const TComponent* AComponent) const;
  // A property no longer names Old: the free-notification link with it goes, unless another
  // reference on either side still needs it (the link is one for both directions).
  void ReleaseFreeNotification(TComponent* Old);
  // Reads this component's stored properties and children (Reader.ReadData).
  virtual void ReadState(TReader& Reader);
  virtual void ValidateRename(TComponent* AComponent, const AnsiString& CurName,
                              const AnsiString& NewName);
  virtual void ChangeName(const AnsiString& NewName) { FName = NewName; }
  void DefineProperties(TFiler* Filer) override;
  void SetDesigning(bool Value, bool SetChildren = true);
  void SetInline(bool Value);

 private:
  friend class TReader;
  void SetReference(bool Enable);
  void Include(TComponentStateItem Item) { FComponentState << Item; }
  void Exclude(TComponentStateItem Item) { FComponentState >> Item; }
  void UnlinkFreeNotification(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  AnsiString FName;
  int FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
  std::int32_t FDesignInfo = 0;
};

// Class registry: stored forms name classes by these names (ignoring case).
void RegisterClass(TClass AClass);  // the same class twice is fine; another one of the same name
                                    // raises EFilerError "A class named %s already exists"
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass AClass);
TClass GetClass(std::string_view ClassName);   // null when not registered
TClass FindClass(std::string_view ClassName);  // EClassNotFound "Class %s not found"

// The one place that registers what the class library's units publish: their classes, the
// identifier kinds their properties use and the picture formats. Each unit lists its own in its
// Initialize...Unit function; this calls them all, once. The registries call it before their
// first use, so nothing depends on the order of static initialisation. A component unit above
// the class library (the list box control) has its own Initialize...Unit, which the program
// calls at start-up.
void InitializeClassLibrary();

// Component palette registration, served by a design environment that installs its procedure.
// Without one, RegisterComponents raises EComponentError SRegistrationUnavailable.
using TRegisterComponentsProc = void (*)(const AnsiString& Page, std::span<const TClass> Classes);
void SetRegisterComponentsProc(TRegisterComponentsProc Proc);  // null to remove
void RegisterComponents(const AnsiString& Page, std::initializer_list<TClass> Classes);

// ---------------------------------------------------------------------------------------------
// Collections

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  ZEST_CLASSINFO(TCollectionItem)
 public:
  // Joins Collection at the end of its list at once: Notify(cnAdded), then the change notice.
  explicit TCollectionItem(TCollection* Collection);
  // Leaves the collection: Notify(cnExtracting), then the change notice.
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item to another collection (leave, then join); the item's class must fit.
  virtual void SetCollection(TCollection* Value);
  int Index() const;  // -1 without a collection
  // Moves the item inside its collection (Changed(true)); EListError when out of range.
  virtual void SetIndex(int Value);
  int ID() const { return FID; }
  AnsiString DisplayName() const { return GetDisplayName(); }
  virtual void SetDisplayName(const AnsiString& Value);
  AnsiString GetNamePath() const override;

 protected:
  // Reports a change of this item (AllItems false) or of more than this item.
  void Changed(bool AllItems);
  TPersistent* GetOwner() const override;
  virtual AnsiString GetDisplayName() const;

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = -1;
};

// The storage of a collection's item list. A list filled with a million items takes whole huge
// pages from the system (a few page faults rather than thousands, in a process that has never had
// that much memory); short lists come from the heap as usual.
void* AllocateCollectionStorage(std::size_t Bytes);
void FreeCollectionStorage(void* Block, std::size_t Bytes) noexcept;

template <class T>
struct TCollectionAllocator {
  using value_type = T;
  TCollectionAllocator() = default;
  template <class U>
  TCollectionAllocator(const TCollectionAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(AllocateCollectionStorage(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeCollectionStorage(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const TCollectionAllocator<U>&) const noexcept {
    return true;
  }
};

class TCollection : public TPersistent {
  ZEST_CLASSINFO(TCollection)
 public:
  // ItemClass must be TCollectionItem or a descendant (null means TCollectionItem).
  explicit TCollection(TClass ItemClass);
  // Raises the update counter and frees the items, last first, with no notification at all.
  ~TCollection() override;

  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);  // EListError unless 0 <= Index <= Count
  void Delete(int Index);
  void Clear();
  virtual void BeginUpdate();
  virtual void EndUpdate();  // an EndUpdate without a BeginUpdate does nothing
  void Assign(TPersistent* Source) override;

  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItem* Items(int Index) const { return GetItem(Index); }
  void SetItems(int Index, TCollectionItem* Value) { SetItem(Index, Value); }
  TCollectionItem* FindItemID(int ID) const;
  TClass ItemClass() const { return FItemClass; }
  TPersistent* Owner() const { return GetOwner(); }
  int UpdateCount() const { return FUpdateCount; }
  // While Add runs, the new item has joined the list (and the change notice has gone out) from
  // inside its TCollectionItem constructor: its own class's members do not exist yet. Update
  // and Notify use this to leave that item's derived part alone; null at other times.
  TCollectionItem* ConstructingItem() const { return FConstructing; }
  AnsiString GetNamePath() const override;

 protected:
  // Update(nullptr) unless updating.
  void Changed();
  // The change hook: Item is the changed item, or null for "more than one item".
  virtual void Update(TCollectionItem* Item);
  // After an item joined (cnAdded), before it leaves (cnExtracting) or is deleted (cnDeleting).
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  virtual void Added(TCollectionItem* Item);
  virtual void Deleting(TCollectionItem* Item);
  TCollectionItem* GetItem(int Index) const;
  void SetItem(int Index, TCollectionItem* Value);  // Items[Index]->Assign(Value)

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);

  TClass FItemClass;
  std::vector<TCollectionItem*, TCollectionAllocator<TCollectionItem*>> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
  bool FDestroying = false;
  bool FInAdd = false;
  TCollectionItem* FConstructing = nullptr;
};

// A collection whose owner is a given persistent object (name path "Owner.Property").
class TOwnedCollection : public TCollection {
  ZEST_CLASSINFO(TOwnedCollection)
 public:
  TOwnedCollection(TPersistent* AOwner, TClass ItemClass)
      : TCollection(ItemClass), FOwner(AOwner) {}

 protected:
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

// ---------------------------------------------------------------------------------------------
// String lists

// An abstract list of strings with an object per string. Descendants supply storage (a string
// list, or a list box's window) through Get/Put/GetCount/Insert/Delete/Clear.
class TStrings : public TPersistent {
  ZEST_CLASSINFO(TStrings)
 public:
  int Count() const { return GetCount(); }
  AnsiString Strings(int Index) const { return Get(Index); }
  void SetStrings(int Index, const AnsiString& S) { Put(Index, S); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  void SetObjects(int Index, TObject* AObject) { PutObject(Index, AObject); }

  virtual int Add(const AnsiString& S);  // returns the new string's index
  int AddObject(const AnsiString& S, TObject* AObject);
  void Append(const AnsiString& S) { Add(S); }
  virtual void AddStrings(TStrings* Strings);
  virtual void Clear() = 0;
  virtual void Delete(int Index) = 0;
  virtual void Insert(int Index, const AnsiString& S) = 0;
  void InsertObject(int Index, const AnsiString& S, TObject* AObject);
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);
  virtual int IndexOf(const AnsiString& S) const;  // ignoring case; -1 when absent
  int IndexOfObject(const TObject* AObject) const;
  bool Equals(const TStrings* Strings) const;
  void Assign(TPersistent* Source) override;

  // Brackets a batch of changes; the first BeginUpdate and the last EndUpdate call
  // SetUpdateState(true/false).
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // Each string followed by CR LF; the writer splits at CR LF, LF or CR.
  AnsiString Text() const;
  void SetText(const AnsiString& Value);
  // Strings separated by commas; one that holds a blank, a comma, a quote or a control
  // character is quoted with '"' (inner quotes doubled).
  AnsiString CommaText() const;
  void SetCommaText(const AnsiString& Value);

  void LoadFromStream(TStream* Stream);
  void SaveToStream(TStream* Stream) const;

 protected:
  virtual AnsiString Get(int Index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int Index) const;
  virtual void Put(int Index, const AnsiString& S);
  virtual void PutObject(int Index, TObject* AObject);
  virtual void SetUpdateState(bool Updating);
  virtual int CompareStrings(const AnsiString& S1, const AnsiString& S2) const;
  // Stored forms keep the strings as `Strings = ( ... )`.
  void DefineProperties(TFiler* Filer) override;

 private:
  int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TStrings {
  ZEST_CLASSINFO(TStringList)
 public:
  TStringList() = default;

  int Add(const AnsiString& S) override;
  void Clear() override;
  void Delete(int Index) override;
  void Insert(int Index, const AnsiString& S) override;  // not allowed while Sorted
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const AnsiString& S) const override;
  // Binary search of a sorted list: true and the index when found, else false and where it
  // would go.
  virtual bool Find(const AnsiString& S, int& Index) const;
  virtual void Sort();

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& OnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent Value) { FOnChanging = std::move(Value); }

 protected:
  AnsiString Get(int Index) const override;
  int GetCount() const override { return static_cast<int>(FList.size()); }
  TObject* GetObject(int Index) const override;
  void Put(int Index, const AnsiString& S) override;
  void PutObject(int Index, TObject* AObject) override;
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const AnsiString& S1, const AnsiString& S2) const override;
  virtual void Changed();   // OnChange, outside update brackets
  virtual void Changing();  // OnChanging, outside update brackets

 private:
  struct Entry {
    AnsiString String;
    TObject* Object = nullptr;
  };
  void CheckIndex(int Index) const;
  void InsertItem(int Index, const AnsiString& S, TObject* AObject);

  std::vector<Entry> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
  TDuplicates FDuplicates = dupIgnore;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
};

// ---------------------------------------------------------------------------------------------
// Streams

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
  ZEST_CLASSINFO(TStream)
 public:
  // Up to Count bytes; returns how many were transferred.
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  // Exactly Count bytes, or EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);
  // Copies Count bytes from Source's position (Count 0: all of Source, from its start).
  std::int64_t CopyFrom(TStream* Source, std::int64_t Count);

  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t Value) { Seek(Value, soBeginning); }
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t NewSize);
};

// A stream over bytes in memory; the position may lie past the end (reads there give nothing).
class TCustomMemoryStream : public TStream {
  ZEST_CLASSINFO(TCustomMemoryStream)
 public:
  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return FSize; }
  const void* Memory() const { return FMemory; }
  void SaveToStream(TStream* Stream);

 protected:
  void SetPointer(const void* Ptr, std::int64_t Size);
  std::int64_t FPosition = 0;

 private:
  const void* FMemory = nullptr;
  std::int64_t FSize = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  ZEST_CLASSINFO(TMemoryStream)
 public:
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  // Sizes above 2 GB - 1 (the original's limit) raise EOutOfMemory.
  void SetSize(std::int64_t NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);  // the whole of Stream, from its start
  using TCustomMemoryStream::Memory;
  void* Memory() { return FBuffer.data(); }

 private:
  std::vector<BYTE> FBuffer;
};

// Reads a resource embedded in the program; EResNotFound "Resource %s not found" when absent.
// Writing raises EStreamError.
class TResourceStream : public TCustomMemoryStream {
  ZEST_CLASSINFO(TResourceStream)
 public:
  TResourceStream(HINSTANCE Instance, const AnsiString& ResName, LPCSTR ResType);
  TResourceStream(HINSTANCE Instance, int ResID, LPCSTR ResType);
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;

 private:
  void Initialize(HINSTANCE Instance, LPCSTR Name, LPCSTR ResType, const AnsiString& ShownName);
};

// The program's own module, for FindResource and TResourceStream.
HINSTANCE MainInstance();

// ---------------------------------------------------------------------------------------------
// Integer properties with identifiers (TColor's clWindow, TFontCharset's RUSSIAN_CHARSET...):
// a unit registers the conversions under the kind name its properties declare.

using TIdentToInt = bool (*)(const AnsiString& Ident, int& Value);
using TIntToIdent = bool (*)(int Value, AnsiString& Ident);
void RegisterIntegerIdents(const AnsiString& KindName, TIdentToInt IdentToIntFn,
                           TIntToIdent IntToIdentFn);
void UnregisterIntegerIdents(const AnsiString& KindName);
bool FindIntegerIdent(const AnsiString& KindName, const AnsiString& Ident, int& Value);
bool FindIdentOfInteger(const AnsiString& KindName, int Value, AnsiString& Ident);

// Helpers for writing such conversions from a table.
struct TIdentMapEntry {
  int Value;
  const char* Name;
};
bool IdentToInt(const AnsiString& Ident, int& Int, std::span<const TIdentMapEntry> Map);
bool IntToIdent(int Int, AnsiString& Ident, std::span<const TIdentMapEntry> Map);

// Looks a published property up on an object's class (ignoring case); null when absent.
const TPropInfo* GetPropInfo(const TObject* Instance, std::string_view PropName);

// ---------------------------------------------------------------------------------------------
// Declaring a class's published table:
//
//   const TClassInfo& TMyControl::StaticClassInfo() {
//     static const TClassInfo info = TClassBuilder<TMyControl, TComponent>("TMyControl")
//         .Int("ItemMargin", &TMyControl::ItemMargin, &TMyControl::SetItemMargin, 0)
//         .Int("Color", &TMyControl::Color, &TMyControl::SetColor, clWindow, "TColor")
//         .Enum("Alignment", &TMyControl::Alignment, &TMyControl::SetAlignment, AlignmentNames)
//         .Object("Font", &TMyControl::Font)
//         .Event("OnClick", &TMyControl::OnClick, &TMyControl::SetOnClick);
//     return info;
//   }
//
// Getters are const or plain member functions or data members; writers are member functions
// taking the value or data members.

namespace vcl_detail {

template <class T, class G>
decltype(auto) ReadMember(T& object, G getter) {
  if constexpr (std::is_member_function_pointer_v<G>)
    return (object.*getter)();
  else
    return (object.*getter);
}

template <class T, class S, class V>
void WriteMember(T& object, S setter, V&& value) {
  if constexpr (std::is_member_function_pointer_v<S>)
    (object.*setter)(std::forward<V>(value));
  else
    object.*setter = std::forward<V>(value);
}

template <class T, class G>
using ValueOf = std::remove_cvref_t<decltype(ReadMember(std::declval<T&>(), std::declval<G>()))>;

template <class F>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};

template <class E>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<Set<E>> : std::true_type {};

[[noreturn]] void RaiseInvalidPropertyValue();

// An ordinal value from the reader that must fit V. A 32-bit V accepts every 32-bit pattern
// (signed or unsigned), so `$FF000005` and `-16777211` both fit a TColor.
template <class V>
V FitOrdinal(const TPropValue& value) {
  const auto* v = std::get_if<std::int64_t>(&value);
  if (!v) RaiseInvalidPropertyValue();
  using U = typename std::conditional_t<std::is_enum_v<V>, std::underlying_type<V>,
                                        std::type_identity<V>>::type;
  if constexpr (sizeof(U) == 4) {
    if (*v < std::numeric_limits<std::int32_t>::min() ||
        *v > std::numeric_limits<std::uint32_t>::max())
      RaiseInvalidPropertyValue();
  } else if constexpr (sizeof(U) < 8) {
    if (*v < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
        *v > static_cast<std::int64_t>(std::numeric_limits<U>::max()))
      RaiseInvalidPropertyValue();
  }
  return static_cast<V>(static_cast<U>(*v));
}

}  // namespace vcl_detail

template <class T, class Base = void>
class TClassBuilder {
 public:
  explicit TClassBuilder(const char* name) {
    FInfo.Name = name;
    if constexpr (!std::is_void_v<Base>) {
      static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
      FInfo.Parent = &Base::StaticClassInfo();
    }
    if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> &&
                  std::is_constructible_v<T, TComponent*>)
      FInfo.CreateComponent = [](TComponent* owner) -> TComponent* { return new T(owner); };
    if constexpr (std::is_base_of_v<TCollectionItem, T> && !std::is_abstract_v<T> &&
                  std::is_constructible_v<T, TCollection*>)
      FInfo.CreateItem = [](TCollection* collection) -> TCollectionItem* {
        return new T(collection);
      };
    if constexpr (std::is_base_of_v<TPersistent, T> && !std::is_base_of_v<TComponent, T> &&
                  !std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      FInfo.CreateObject = []() -> TPersistent* { return new T(); };
  }

  operator TClassInfo() const { return FInfo; }  // NOLINT: the builder reads as the table

  template <class G, class S>
  TClassBuilder& Int(const char* name, G get, S set, std::optional<std::int64_t> def = std::nullopt,
                     const char* identKind = nullptr) {
    using V = vcl_detail::ValueOf<T, G>;
    static_assert((std::is_integral_v<V> && !std::is_same_v<V, bool>) || std::is_enum_v<V>);
    TPropInfo& p = Add(name, TPropKind::Integer);
    p.Default = def;
    if (identKind) p.IdentKind = identKind;
    p.GetValue = [get](TObject* o) -> TPropValue {
      return static_cast<std::int64_t>(vcl_detail::ReadMember(Self(o), get));
    };
    p.SetValue = [set](TObject* o, const TPropValue& v) {
      vcl_detail::WriteMember(Self(o), set, vcl_detail::FitOrdinal<V>(v));
    };
    return *this;
  }

  template <class G, class S>
  TClassBuilder& Bool(const char* name, G get, S set, std::optional<bool> def = std::nullopt) {
    static_assert(std::is_same_v<vcl_detail::ValueOf<T, G>, bool>);
    TPropInfo& p = Add(name, TPropKind::Boolean);
    if (def) p.Default = *def ? 1 : 0;
    p.GetValue = [get](TObject* o) -> TPropValue {
      return std::int64_t{vcl_detail::ReadMember(Self(o), get) ? 1 : 0};
    };
    p.SetValue = [set](TObject* o, const TPropValue& v) {
      const auto* i = std::get_if<std::int64_t>(&v);
      if (!i || (*i != 0 && *i != 1)) vcl_detail::RaiseInvalidPropertyValue();
      vcl_detail::WriteMember(Self(o), set, *i == 1);
    };
    return *this;
  }

  // Element i of `names` is the enumeration value i.
  template <class G, class S>
  TClassBuilder& Enum(const char* name, G get, S set, std::span<const char* const> names,
                      std::optional<vcl_detail::ValueOf<T, G>> def = std::nullopt) {
    using V = vcl_detail::ValueOf<T, G>;
    static_assert(std::is_enum_v<V> || std::is_integral_v<V>);
    TPropInfo& p = Add(name, TPropKind::Enumeration);
    p.ElementNames.assign(names.begin(), names.end());
    if (def) p.Default = static_cast<std::int64_t>(*def);
    const auto count = static_cast<std::int64_t>(names.size());
    p.GetValue = [get](TObject* o) -> TPropValue {
      return static_cast<std::int64_t>(vcl_detail::ReadMember(Self(o), get));
    };
    p.SetValue = [set, count](TObject* o, const TPropValue& v) {
      const auto* i = std::get_if<std::int64_t>(&v);
      if (!i || *i < 0 || *i >= count) vcl_detail::RaiseInvalidPropertyValue();
      vcl_detail::WriteMember(Self(o), set, static_cast<V>(*i));
    };
    return *this;
  }

  // A Set<E> property; element i of `names` is E(i).
  template <class G, class S>
  TClassBuilder& SetOf(const char* name, G get, S set, std::span<const char* const> names,
                       std::optional<vcl_detail::ValueOf<T, G>> def = std::nullopt) {
    using V = vcl_detail::ValueOf<T, G>;
    static_assert(vcl_detail::IsSet<V>::value, "SetOf needs a Set<E> property");
    TPropInfo& p = Add(name, TPropKind::Set);
    p.ElementNames.assign(names.begin(), names.end());
    if (def) p.Default = static_cast<std::int64_t>(def->ToBits());
    const std::uint64_t allowed =
        names.size() >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << names.size()) - 1;
    p.GetValue = [get](TObject* o) -> TPropValue {
      return static_cast<std::int64_t>(vcl_detail::ReadMember(Self(o), get).ToBits());
    };
    p.SetValue = [set, allowed](TObject* o, const TPropValue& v) {
      const auto* i = std::get_if<std::int64_t>(&v);
      if (!i || (static_cast<std::uint64_t>(*i) & ~allowed) != 0)
        vcl_detail::RaiseInvalidPropertyValue();
      vcl_detail::WriteMember(Self(o), set, V::FromBits(static_cast<std::uint64_t>(*i)));
    };
    return *this;
  }

  template <class G, class S>
  TClassBuilder& Str(const char* name, G get, S set) {
    static_assert(std::is_same_v<vcl_detail::ValueOf<T, G>, AnsiString>);
    TPropInfo& p = Add(name, TPropKind::String);
    p.GetValue = [get](TObject* o) -> TPropValue {
      return AnsiString(vcl_detail::ReadMember(Self(o), get));
    };
    p.SetValue = [set](TObject* o, const TPropValue& v) {
      const auto* s = std::get_if<AnsiString>(&v);
      if (!s) vcl_detail::RaiseInvalidPropertyValue();
      vcl_detail::WriteMember(Self(o), set, *s);
    };
    return *this;
  }

  template <class G, class S>
  TClassBuilder& Float(const char* name, G get, S set) {
    using V = vcl_detail::ValueOf<T, G>;
    static_assert(std::is_floating_point_v<V>);
    TPropInfo& p = Add(name, TPropKind::Float);
    p.GetValue = [get](TObject* o) -> TPropValue {
      return static_cast<double>(vcl_detail::ReadMember(Self(o), get));
    };
    p.SetValue = [set](TObject* o, const TPropValue& v) {
      double d = 0;
      if (const auto* f = std::get_if<double>(&v))
        d = *f;
      else if (const auto* i = std::get_if<std::int64_t>(&v))
        d = static_cast<double>(*i);
      else
        vcl_detail::RaiseInvalidPropertyValue();
      vcl_detail::WriteMember(Self(o), set, static_cast<V>(d));
    };
    return *this;
  }

  // An owned sub-object (font, picture, strings, collection): stored forms fill it in place.
  template <class G>
  TClassBuilder& Object(const char* name, G get) {
    using P = std::remove_pointer_t<vcl_detail::ValueOf<T, G>>;
    static_assert(std::is_base_of_v<TPersistent, P>, "Object properties hold a TPersistent");
    TPropInfo& p = Add(name, TPropKind::Object);
    p.ValueClassOf = &P::StaticClassInfo;
    p.GetValue = [get](TObject* o) -> TPropValue {
      return static_cast<TObject*>(vcl_detail::ReadMember(Self(o), get));
    };
    return *this;
  }

  // A reference to another component of class P (or a descendant), or null.
  template <class G, class S>
  TClassBuilder& Component(const char* name, G get, S set) {
    using Ptr = vcl_detail::ValueOf<T, G>;
    using P = std::remove_pointer_t<Ptr>;
    static_assert(std::is_base_of_v<TComponent, P>, "Component properties refer to a TComponent");
    TPropInfo& p = Add(name, TPropKind::Component);
    p.ValueClassOf = &P::StaticClassInfo;
    p.GetValue = [get](TObject* o) -> TPropValue {
      return static_cast<TObject*>(vcl_detail::ReadMember(Self(o), get));
    };
    p.SetValue = [set](TObject* o, const TPropValue& v) {
      const auto* ref = std::get_if<TObject*>(&v);
      if (!ref) vcl_detail::RaiseInvalidPropertyValue();
      P* target = dynamic_cast<P*>(*ref);
      if (*ref && !target) vcl_detail::RaiseInvalidPropertyValue();
      vcl_detail::WriteMember(Self(o), set, target);
    };
    return *this;
  }

  // An event: a std::function typedef. The value must hold exactly that type (or nothing).
  template <class G, class S>
  TClassBuilder& Event(const char* name, G get, S set) {
    using V = vcl_detail::ValueOf<T, G>;
    static_assert(vcl_detail::IsFunction<V>::value, "Event properties are std::function types");
    TPropInfo& p = Add(name, TPropKind::Event);
    p.GetValue = [get](TObject* o) -> TPropValue {
      return std::any(V(vcl_detail::ReadMember(Self(o), get)));
    };
    p.SetValue = [set](TObject* o, const TPropValue& v) {
      const auto* a = std::get_if<std::any>(&v);
      if (!a) vcl_detail::RaiseInvalidPropertyValue();
      if (!a->has_value()) {
        vcl_detail::WriteMember(Self(o), set, V());
        return;
      }
      const V* f = std::any_cast<V>(a);
      if (!f) vcl_detail::RaiseInvalidPropertyValue();
      vcl_detail::WriteMember(Self(o), set, *f);
    };
    return *this;
  }

  // Takes back an ancestor's published property: stored forms cannot set it on this class.
  TClassBuilder& Unpublish(const char* name) {
    FInfo.Unpublished.emplace_back(name);
    return *this;
  }

  // A published method that stored forms can name as an event handler.
  template <class C, class R, class... A>
  TClassBuilder& Method(const char* name, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    FInfo.Methods.push_back(TMethodInfo{name, [method](TObject* root) -> std::any {
                                          T* self = static_cast<T*>(root);
                                          return std::function<R(A...)>(
                                              [self, method](A... args) -> R {
                                                return (self->*method)(std::forward<A>(args)...);
                                              });
                                        }});
    return *this;
  }

  // A published component field, set when an owned component of that name appears.
  template <class C, class P>
  TClassBuilder& Field(const char* name, P* C::*field) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<TComponent, P>);
    TFieldInfo f;
    f.Name = name;
    f.FieldClassOf = &P::StaticClassInfo;
    f.GetValue = [field](TObject* o) -> TComponent* { return Self(o).*field; };
    f.SetValue = [field](TObject* o, TComponent* c) { Self(o).*field = dynamic_cast<P*>(c); };
    FInfo.Fields.push_back(std::move(f));
    return *this;
  }

 private:
  static T& Self(TObject* o) { return *static_cast<T*>(o); }

  TPropInfo& Add(const char* name, TPropKind kind) {
    TPropInfo& p = FInfo.Properties.emplace_back();
    p.Name = name;
    p.Kind = kind;
    return p;
  }

  TClassInfo FInfo;
};

// ---------------------------------------------------------------------------------------------
// Reading stored forms (text form format)

// What the next value of a defined property is.
enum TValueType {
  vaNull,  // the end of a list
  vaList,
  vaInteger,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaNil,
  vaSet,
  vaCollection,
  vaBinary,
};

// The reader as components see it: TComponent::ReadState calls ReadData, and the procedures of
// DefineProperty read their value with the Read* functions (EReadError "Invalid property value"
// when the value is of another kind).
class TReader : public TFiler {
 public:
  TReader(const TReader&) = delete;
  ~TReader() override;

  TComponent* Root() const;
  TComponent* Owner() const;   // the owner of the components being created (normally Root)
  TComponent* Parent() const;  // the enclosing component of the one being read

  // Reads the stored properties, then the children, of the component being read.
  void ReadData(TComponent* Instance);

  TValueType NextValue() const;
  bool EndOfList() const;
  void ReadListBegin();
  void ReadListEnd();
  AnsiString ReadString();
  std::int64_t ReadInt64();
  int ReadInteger();
  bool ReadBoolean();
  double ReadFloat();
  AnsiString ReadIdent();
  void SkipValue();

  void DefineProperty(const AnsiString& Name, const TReaderProc& ReadData) override;
  void DefineBinaryProperty(const AnsiString& Name, const TStreamProc& ReadData) override;

 private:
  class Impl;
  friend class TPersistent;
  friend void ReadComponentText(TComponent* Root, std::string_view Text);
  friend void GlobalFixupReferences();
  explicit TReader(Impl& impl) : FImpl(impl) {}
  // Protected members reached on the components' behalf (Impl is nested and may use these).
  static void CallReadState(TComponent* Instance, TReader& Reader) { Instance->ReadState(Reader); }
  static void CallLoaded(TComponent* Instance) { Instance->Loaded(); }
  static void CallDefineProperties(TPersistent* Instance, TFiler* Filer) {
    Instance->DefineProperties(Filer);
  }
  static void IncludeState(TComponent* Instance, TComponentStateItem Item) {
    Instance->Include(Item);
  }
  static void ExcludeState(TComponent* Instance, TComponentStateItem Item) {
    Instance->Exclude(Item);
  }
  static void ForgetObject(TPersistent* Instance);

  Impl& FImpl;
};

// Reads a whole stored form into Root (which must be fully constructed, so that its class
// information is the most derived one). Components are created in stored order, owned by Root
// and parented to the enclosing object; properties are assigned in stored order inside each
// component's ReadState with csReading set; events are bound after the component's own
// properties; references are fixed up after the whole form; then Loaded runs once on every
// component read, Root first. On failure the components created so far are destroyed, Root is
// put back as it was before the read (its published properties and those of the objects it
// holds, its events, collections and stored data), and the exception reaches the caller.
void ReadComponentText(TComponent* Root, std::string_view Text);
// The same from the program's RCDATA resource ResName (EResNotFound when absent).
void ReadComponentResource(TComponent* Root, const AnsiString& ResName);

// References to components of forms that are not loaded yet ("Form2.Button1") stay pending
// (the referring component has csFixups) until a later form finishes loading.
using TFindGlobalComponent = TComponent* (*)(const AnsiString& Name);
void RegisterFindGlobalComponent(TFindGlobalComponent Proc);
void UnregisterFindGlobalComponent(TFindGlobalComponent Proc);
TComponent* FindGlobalComponent(const AnsiString& Name);
// Retries the pending references; those that now resolve are set.
void GlobalFixupReferences();
