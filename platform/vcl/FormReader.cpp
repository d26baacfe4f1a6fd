// The reader of stored forms: walks the parsed tree, creates and fills the components, binds
// events, fixes up references and calls Loaded.
#include <algorithm>
#include <functional>
#include <memory>

#include "vcl/Bracketed.h"
#include "vcl/Classes.h"
#include "vcl/FormParser.h"
#include "win32/WinRes.h"

namespace {

// A property error already wrapped as "Error reading <component>.<path>: ..."; outer levels
// (collections around their items) pass it on unchanged.
class EPropertyReadError : public EReadError {
 public:
  using EReadError::EReadError;
};

[[noreturn]] void RaisePropertyError(const AnsiString& who, const AnsiString& path,
                                     const AnsiString& message) {
  throw EPropertyReadError(Format(SPropertyException, who, who.empty() ? "" : ".", path, message));
}

[[noreturn]] void RaiseInvalidValue() {
  throw EReadError(SInvalidPropertyValue);
}

AnsiString NameForMessages(const TComponent* component) {
  return component->Name().empty() ? component->ClassName() : component->Name();
}

// A reference that waits for a form that is not loaded yet.
struct PendingFixup {
  TComponent* component;  // gets csFixups while it waits
  TPersistent* instance;  // the object whose property is set
  const TPropInfo* prop;
  AnsiString name;
};

// Never destroyed: objects destroyed during the program's exit still look here.
std::vector<PendingFixup>& PendingFixups() {
  static auto* pending = new std::vector<PendingFixup>;
  return *pending;
}

// Set while GlobalFixupReferences walks the list, so that objects destroyed meanwhile are only
// marked, not erased.
bool& ResolvingPending() {
  static bool resolving = false;
  return resolving;
}

std::vector<TFindGlobalComponent>& GlobalFinders() {
  static std::vector<TFindGlobalComponent> finders;
  return finders;
}

// Walks "A.B.C" below `start`.
TComponent* FindPath(TComponent* start, std::string_view path) {
  while (start && !path.empty()) {
    const std::size_t dot = path.find('.');
    start = start->FindComponent(path.substr(0, dot));
    path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
  }
  return start;
}

// A dotted name is "Form.Component" with the form found globally (or as `root`).
TComponent* FindReference(const AnsiString& name, TComponent* local, TComponent* root) {
  const std::size_t dot = name.find('.');
  if (dot == AnsiString::npos) {
    for (TComponent* scope : {local, root}) {
      if (!scope) continue;
      if (TComponent* c = scope->FindComponent(name)) return c;
      if (SameText(scope->Name(), name)) return scope;
    }
    return FindGlobalComponent(name);
  }
  const std::string_view formName = std::string_view(name).substr(0, dot);
  TComponent* form =
      (root && SameText(root->Name(), formName)) ? root : FindGlobalComponent(AnsiString(formName));
  return FindPath(form, std::string_view(name).substr(dot + 1));
}

bool HasPendingFixups(const TComponent* component) {
  return std::any_of(PendingFixups().begin(), PendingFixups().end(),
                     [&](const PendingFixup& f) { return f.component == component && f.instance; });
}

// Every published property of the object's class, each name once (the most derived declaration).
std::vector<const TPropInfo*> PublishedProperties(const TPersistent* object) {
  std::vector<const TPropInfo*> found;
  const TClassInfo& info = object->ClassInfo();
  for (const TClassInfo* c = &info; c; c = c->Parent)
    for (const TPropInfo& p : c->Properties)
      if (info.FindProperty(p.Name) == &p) found.push_back(&p);
  return found;
}

// Events (std::any) cannot be compared: they count as equal, and are put back from the record of
// what the read wrote instead.
bool SameValue(const TPropValue& a, const TPropValue& b) {
  if (a.index() != b.index()) return false;
  return std::visit(
      [&](const auto& x) {
        using X = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<X, std::any>)
          return true;
        else
          return x == std::get<X>(b);
      },
      a);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

class TReader::Impl {
 public:
  explicit Impl(TComponent* root) : FFacade(*this), FRoot(root) { ActiveReaders().push_back(this); }
  ~Impl() { std::erase(ActiveReaders(), this); }
  Impl(const Impl&) = delete;

  // Never destroyed: objects destroyed during the program's exit still look here.
  static std::vector<Impl*>& ActiveReaders() {
    static auto* readers = new std::vector<Impl*>;
    return *readers;
  }

  void ReadRoot(const TFormObject& node) {
    RememberRoot();
    if (FRoot->Name().empty() && !node.Name.empty()) FRoot->SetName(UniqueRootName(node.Name));
    if (node.Kind == TFormObjectKind::Inline) IncludeState(FRoot, csInline);
    IncludeState(FRoot, csLoading);
    FLoaded.push_back(FRoot);
    ReadComponentState(FRoot, node, FRoot, nullptr);
    ResolveFixups();
    CallLoadedOnAll();
    GlobalFixupReferences();
  }

  // After a failure: the components this read created go; the others lose the reading marks and
  // the references still waiting for other forms; the root is put back as it was.
  void Cleanup() noexcept {
    FEvents.clear();
    FFixups.clear();
    std::vector<const TComponent*> deleted;
    while (!FCreated.empty()) {
      TComponent* c = FCreated.back();
      FCreated.pop_back();
      if (!c) continue;
      std::replace(FLoaded.begin(), FLoaded.end(), c, static_cast<TComponent*>(nullptr));
      deleted.push_back(c);
      delete c;
    }
    for (TComponent* c : FLoaded) {
      if (!c) continue;
      ExcludeState(c, csReading);
      ExcludeState(c, csLoading);
    }
    ForgetPendingFixups();
    RestoreRoot(deleted);
  }

  void Forget(const TPersistent* object) {
    auto clear = [&](auto& list) {
      for (auto& c : list)
        if (c == object) c = nullptr;
    };
    clear(FCreated);
    clear(FLoaded);
    for (PendingEvent& e : FEvents)
      if (e.instance == object) e.instance = nullptr;
    for (Fixup& f : FFixups)
      if (f.instance == object || f.component == object) f.instance = nullptr;
  }

  // --- TReader facade -------------------------------------------------------------------------

  TComponent* Root() const { return FRoot; }
  TComponent* Owner() const { return FContext ? FContext->owner : FRoot; }
  TComponent* Parent() const { return FContext ? FContext->parent : nullptr; }

  void ReadData(TComponent* instance) {
    if (!FContext || instance != FContext->instance) throw EReadError(SInvalidStreamFormat);
    Context& context = *FContext;
    if (context.dataRead) return;
    context.dataRead = true;
    const std::size_t firstEvent = FEvents.size();
    for (const TFormProperty& p : context.node->Properties)
      ReadProperty(context, *instance, instance, AnsiString(), p);
    ApplyEvents(firstEvent);
    for (const TFormObject& child : context.node->Children) ReadChild(context, child, instance);
  }

  const TFormValue* Current() const { return FContext ? FContext->value.Current() : nullptr; }

  void Advance() {
    if (FContext) FContext->value.Advance();
  }

  const TFormValue& Expect(TFormValueKind kind) const {
    const TFormValue* v = Current();
    if (!v || v->Kind != kind) RaiseInvalidValue();
    return *v;
  }

  void ReadListBegin() {
    const TFormValue& v = Expect(TFormValueKind::List);
    FContext->value.levels.push_back(ValueCursor::Level{&v.List, 0});
  }

  void ReadListEnd() {
    if (!FContext || FContext->value.levels.empty() || Current()) RaiseInvalidValue();
    FContext->value.levels.pop_back();
    Advance();
  }

  bool EndOfList() const { return Current() == nullptr; }

  void DefineProperty(const AnsiString& name, const TReaderProc& readData) {
    if (!Matches(name) || !readData) return;
    ValueCursor& value = FContext->value;
    value.definedHandled = true;
    readData(FFacade);
    if (!value.ReadWhole()) RaiseInvalidValue();
  }

  void DefineBinaryProperty(const AnsiString& name, const TStreamProc& readData) {
    if (!Matches(name) || !readData) return;
    FContext->value.definedHandled = true;
    const TFormValue& v = Expect(TFormValueKind::Binary);
    TMemoryStream stream;
    stream.WriteBuffer(v.Text.data(), static_cast<std::int64_t>(v.Text.size()));
    stream.SetPosition(0);
    Advance();
    readData(stream);
  }

  TReader FFacade;

 private:
  // The value a defined property reads: one stored value, and the lists its reader has entered.
  struct ValueCursor {
    struct Level {
      const std::vector<TFormValue>* list;
      std::size_t index;
    };
    const AnsiString* definedName = nullptr;  // null outside DefineProperties
    bool definedHandled = false;
    const TFormValue* single = nullptr;
    bool singleDone = true;
    std::vector<Level> levels;

    const TFormValue* Current() const {
      if (levels.empty()) return singleDone ? nullptr : single;
      const Level& l = levels.back();
      return l.index < l.list->size() ? &(*l.list)[l.index] : nullptr;
    }
    void Advance() {
      if (levels.empty())
        singleDone = true;
      else
        ++levels.back().index;
    }
    bool ReadWhole() const { return levels.empty() && singleDone; }
  };

  // Where the reader is: the component whose state is being read, with its owner and parent,
  // and the value a defined property reads. Each level of the recursion has its own, on the
  // stack; the facade's calls (from ReadState and DefineProperties overrides) reach the
  // innermost through FContext.
  struct Context {
    const TFormObject* node;
    TComponent* instance;
    TComponent* owner;
    TComponent* parent;
    bool dataRead = false;
    ValueCursor value;
  };

  // Makes `context` the innermost one for the lifetime of the scope.
  class EnterContext {
   public:
    EnterContext(Impl& impl, Context& context) : FImpl(impl), FOuter(impl.FContext) {
      impl.FContext = &context;
    }
    ~EnterContext() { FImpl.FContext = FOuter; }
    EnterContext(const EnterContext&) = delete;
    EnterContext& operator=(const EnterContext&) = delete;

   private:
    Impl& FImpl;
    Context* FOuter;
  };

  struct PendingEvent {
    TPersistent* instance;
    const TPropInfo* prop;
    AnsiString method;  // empty for nil
    AnsiString who;
    AnsiString path;
  };

  struct Fixup {
    TComponent* component;
    TPersistent* instance;
    const TPropInfo* prop;
    AnsiString name;
    TComponent* scope;  // where a plain name is looked up first
    AnsiString who;
    AnsiString path;
  };

  AnsiString UniqueRootName(const AnsiString& stored) const {
    AnsiString name = stored;
    for (int n = 1; n < 1000; ++n) {
      TComponent* existing = FindGlobalComponent(name);
      if (!existing || existing == FRoot) break;
      name = Format("%s_%d", stored, n);
    }
    return name;
  }

  void ReadChild(const Context& context, const TFormObject& node, TComponent* parent) {
    TComponent* component = nullptr;
    if (node.Kind == TFormObjectKind::Inherited) {
      component = context.owner->FindComponent(node.Name);
      if (!component) RaiseFmt<EReadError>(SAncestorNotFound, node.Name);
    } else {
      TClass cls = FindComponentClass(context.owner, node.ClassName);
      if (!cls->CreateComponent || !cls->InheritsFrom(TComponent::StaticClassInfo()))
        RaiseFmt<EReadError>(SCannotCreateClass, cls->Name);
      component = cls->CreateComponent(context.owner);
      FCreated.push_back(component);
      if (node.Kind == TFormObjectKind::Inline) IncludeState(component, csInline);
    }
    IncludeState(component, csLoading);
    if (node.Kind != TFormObjectKind::Inherited && !node.Name.empty())
      component->SetName(node.Name);
    if (std::find(FLoaded.begin(), FLoaded.end(), component) == FLoaded.end())
      FLoaded.push_back(component);
    component->SetParentComponent(parent);
    if (node.Index >= 0) component->SetComponentIndex(node.Index);
    // An embedded frame owns what it contains.
    TComponent* childOwner = node.Kind == TFormObjectKind::Inline ? component : context.owner;
    ReadComponentState(component, node, childOwner, parent);
  }

  // Registered classes first, then the classes of the root's published fields.
  TClass FindComponentClass(const TComponent* owner, const AnsiString& name) const {
    if (TClass cls = GetClass(name)) return cls;
    for (const TComponent* scope : {owner, static_cast<const TComponent*>(FRoot)})
      for (const TClassInfo* c = &scope->ClassInfo(); c; c = c->Parent)
        for (const TFieldInfo& f : c->Fields)
          if (f.FieldClassOf && SameText(f.FieldClassOf().Name, name)) return &f.FieldClassOf();
    RaiseFmt<EClassNotFound>(SClassNotFound, name);
  }

  void ReadComponentState(TComponent* component, const TFormObject& node, TComponent* owner,
                          TComponent* parent) {
    Context context{&node, component, owner, parent, false, {}};
    IncludeState(component, csReading);
    try {
      EnterContext enter(*this, context);
      CallReadState(component, FFacade);
    } catch (...) {
      EndReading(component);
      throw;
    }
    EndReading(component);
  }

  // The component may have been destroyed by what it read; only the list knows.
  void EndReading(TComponent* component) {
    if (std::find(FLoaded.begin(), FLoaded.end(), component) != FLoaded.end())
      ExcludeState(component, csReading);
  }

  void ReadProperty(const Context& context, TComponent& component, TPersistent* instance,
                    const AnsiString& prefix, const TFormProperty& property) {
    const AnsiString path = prefix + property.Path;
    try {
      // Every segment but the last names an object property to descend into.
      TPersistent* target = instance;
      std::string_view rest = property.Path;
      for (std::size_t dot = rest.find('.'); dot != std::string_view::npos; dot = rest.find('.')) {
        const std::string_view segment = rest.substr(0, dot);
        const TPropInfo* p = target->ClassInfo().FindProperty(segment);
        if (!p) RaiseFmt<EReadError>(SUnknownProperty, segment);
        if (p->Kind != TPropKind::Object) throw EReadError(SInvalidPropertyPath);
        target = SubObject(target, *p);
        if (!target) throw EReadError(SInvalidPropertyPath);
        rest = rest.substr(dot + 1);
      }
      if (const TPropInfo* p = target->ClassInfo().FindProperty(rest)) {
        AssignValue(context, component, target, *p, property.Value, path);
      } else {
        if (&component == FRoot) KeepObject(target);
        ReadDefinedProperty(context, target, rest, property.Value);
      }
    } catch (const EPropertyReadError&) {
      throw;
    } catch (const Exception& e) {
      RaisePropertyError(NameForMessages(&component), path, e.Message());
    }
  }

  static TPersistent* SubObject(TPersistent* owner, const TPropInfo& p) {
    const TPropValue v = p.GetValue(owner);
    const auto* object = std::get_if<TObject*>(&v);
    return object ? dynamic_cast<TPersistent*>(*object) : nullptr;
  }

  static bool IsIdent(const TFormValue& v, std::string_view word) {
    return v.Kind == TFormValueKind::Ident && SameText(v.Text, word);
  }

  static std::int64_t ElementIndex(const std::vector<AnsiString>& names, const AnsiString& name) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (SameText(names[i], name)) return static_cast<std::int64_t>(i);
    RaiseInvalidValue();
  }

  void AssignValue(const Context& context, TComponent& component, TPersistent* target,
                   const TPropInfo& p, const TFormValue& v, const AnsiString& path) {
    switch (p.Kind) {
      case TPropKind::Integer:
        if (v.Kind == TFormValueKind::Integer) return p.SetValue(target, v.Integer);
        if (int n = 0; v.Kind == TFormValueKind::Ident && !p.IdentKind.empty() &&
                       FindIntegerIdent(p.IdentKind, v.Text, n))
          return p.SetValue(target, std::int64_t{n});
        break;
      case TPropKind::Boolean:
        if (IsIdent(v, "True")) return p.SetValue(target, std::int64_t{1});
        if (IsIdent(v, "False")) return p.SetValue(target, std::int64_t{0});
        break;
      case TPropKind::Enumeration:
        if (v.Kind == TFormValueKind::Ident)
          return p.SetValue(target, ElementIndex(p.ElementNames, v.Text));
        break;
      case TPropKind::Set:
        if (v.Kind == TFormValueKind::Set) {
          std::uint64_t bits = 0;
          for (const AnsiString& e : v.Elements) {
            const std::int64_t i = ElementIndex(p.ElementNames, e);
            if (i >= 64) RaiseInvalidValue();
            bits |= std::uint64_t{1} << i;
          }
          return p.SetValue(target, static_cast<std::int64_t>(bits));
        }
        break;
      case TPropKind::String:
        if (v.Kind == TFormValueKind::String) return p.SetValue(target, v.Text);
        break;
      case TPropKind::Float:
        if (v.Kind == TFormValueKind::Float) return p.SetValue(target, v.Float);
        if (v.Kind == TFormValueKind::Integer) return p.SetValue(target, v.Integer);
        break;
      case TPropKind::Object:
        if (v.Kind == TFormValueKind::Collection) {
          auto* collection = dynamic_cast<TCollection*>(SubObject(target, p));
          if (collection && &component == FRoot) KeepObject(collection);
          if (collection) return ReadCollection(context, component, collection, v, path);
        }
        break;
      case TPropKind::Component:
        if (IsIdent(v, "nil")) return p.SetValue(target, static_cast<TObject*>(nullptr));
        if (v.Kind == TFormValueKind::Ident) {
          FFixups.push_back(Fixup{&component, target, &p, v.Text, context.owner,
                                  NameForMessages(&component), path});
          return;
        }
        break;
      case TPropKind::Event:
        if (v.Kind == TFormValueKind::Ident) {
          const AnsiString method = IsIdent(v, "nil") ? AnsiString() : v.Text;
          FEvents.push_back(PendingEvent{target, &p, method, NameForMessages(&component), path});
          return;
        }
        break;
    }
    RaiseInvalidValue();
  }

  // One bracket around the whole collection: a single change notice after the last item.
  void ReadCollection(const Context& context, TComponent& component, TCollection* collection,
                      const TFormValue& v, const AnsiString& path) {
    vcl_detail::Bracketed(*collection, [&] {
      collection->Clear();
      for (std::size_t i = 0; i < v.Items.size(); ++i) {
        TCollectionItem* item = collection->Add();
        const AnsiString prefix = Format("%s[%d].", path, static_cast<int>(i));
        for (const TFormProperty& p : v.Items[i].Properties)
          ReadProperty(context, component, item, prefix, p);
      }
    });
  }

  bool Matches(const AnsiString& name) const {
    if (!FContext) return false;
    const ValueCursor& value = FContext->value;
    return value.definedName && !value.definedHandled && SameText(name, *value.definedName);
  }

  // A property the class does not publish: its DefineProperties reads it, from a context of
  // its own that holds just this value.
  void ReadDefinedProperty(const Context& context, TPersistent* target, std::string_view name,
                           const TFormValue& value) {
    const AnsiString wanted(name);
    Context defined{context.node,   context.instance, context.owner,
                    context.parent, context.dataRead, {}};
    defined.value.definedName = &wanted;
    defined.value.single = &value;
    defined.value.singleDone = false;
    {
      EnterContext enter(*this, defined);
      CallDefineProperties(target, &FFacade);
    }
    if (!defined.value.definedHandled) RaiseFmt<EReadError>(SUnknownProperty, wanted);
  }

  void ApplyEvents(std::size_t first) {
    for (std::size_t i = first; i < FEvents.size(); ++i) {
      const PendingEvent e = FEvents[i];
      if (!e.instance) continue;
      try {
        std::any handler;
        if (!e.method.empty()) {
          const TMethodInfo* m = FRoot->ClassInfo().FindMethod(e.method);
          if (!m) RaiseFmt<EMethodNotFound>(SMethodNotFound, e.method);
          handler = m->Bind(FRoot);
        }
        if (FContext && FContext->instance == FRoot) KeepValue(e.instance, e.prop);
        e.prop->SetValue(e.instance, handler);
      } catch (const Exception& ex) {
        RaisePropertyError(e.who, e.path, ex.Message());
      }
    }
    FEvents.resize(first);
  }

  void ResolveFixups() {
    for (std::size_t i = 0; i < FFixups.size(); ++i) {
      const Fixup f = FFixups[i];
      if (!f.instance) continue;
      TComponent* target = FindReference(f.name, f.scope, FRoot);
      if (!target) {
        PendingFixups().push_back(PendingFixup{f.component, f.instance, f.prop, f.name});
        FPendingAdded.push_back(PendingFixups().back());
        IncludeState(f.component, csFixups);
        continue;
      }
      try {
        if (f.component == FRoot) KeepValue(f.instance, f.prop);
        f.prop->SetValue(f.instance, static_cast<TObject*>(target));
      } catch (const Exception& ex) {
        RaisePropertyError(f.who, f.path, ex.Message());
      }
    }
    FFixups.clear();
  }

  // Root first, then in reading order. The reader also ends the loading mark, so that a
  // Loaded override that skips the inherited one cannot leave it set.
  void CallLoadedOnAll() {
    for (std::size_t i = 0; i < FLoaded.size(); ++i) {
      TComponent* c = FLoaded[i];
      if (!c) continue;
      CallLoaded(c);
      if (FLoaded[i] == c) ExcludeState(c, csLoading);
    }
  }

  // --- Putting the root back after a failure --------------------------------------------------
  //
  // A failed read must not leave a form half changed: what the read wrote on the root is put
  // back. Published values of the root and the objects it holds (its font, scroll bars...) are
  // taken before the read and set again where they differ afterwards (which also undoes what the
  // root's own ReadState or Loaded changed, such as the scaling of a form). Events, references,
  // collections and stored data cannot be compared: the read keeps a copy of each just before
  // it first replaces one, and gives it back, newest first.

  struct SavedValue {
    TPersistent* target;
    const TPropInfo* prop;
    TPropValue value;
  };

  void RememberRoot() {
    FRootDesignInfo = FRoot->DesignInfo();
    FRootWasInline = FRoot->ComponentState().Contains(csInline);
    std::vector<const TPersistent*> visited;
    RememberValues(FRoot, visited);
  }

  // Objects held by objects held by the root, and so on, each once; collections and components
  // are not descended into (the first are copied whole when read, the second are not the root's
  // state).
  void RememberValues(TPersistent* object, std::vector<const TPersistent*>& visited) {
    if (std::find(visited.begin(), visited.end(), object) != visited.end()) return;
    visited.push_back(object);
    for (const TPropInfo* p : PublishedProperties(object)) {
      try {
        if (p->Kind == TPropKind::Object) {
          TPersistent* sub = SubObject(object, *p);
          if (sub && !dynamic_cast<TCollection*>(sub) && !dynamic_cast<TComponent*>(sub))
            RememberValues(sub, visited);
        } else if (p->SetValue && p->Kind != TPropKind::Event && p->Kind != TPropKind::Component) {
          FSavedValues.push_back(SavedValue{object, p, p->GetValue(object)});
        }
      } catch (const Exception&) {
        // A value that cannot be read now cannot be put back either.
      }
    }
  }

  // The value the read is about to replace (an event or a reference).
  void KeepValue(TPersistent* target, const TPropInfo* prop) {
    try {
      FUndo.push_back(SavedValue{target, prop, prop->GetValue(target)});
    } catch (const Exception&) {
    }
  }

  // A copy of an object whose stored data or items the read is about to replace.
  void KeepObject(TPersistent* object) {
    if (object == FRoot || std::any_of(FKept.begin(), FKept.end(),
                                       [&](const KeptObject& k) { return k.object == object; }))
      return;
    try {
      std::unique_ptr<TPersistent> copy;
      if (auto* collection = dynamic_cast<TCollection*>(object))
        copy = std::make_unique<TCollection>(collection->ItemClass());
      else if (TPersistent * (*create)() = object->ClassInfo().CreateObject)
        copy.reset(create());
      if (!copy) return;
      copy->Assign(object);
      FKept.push_back(KeptObject{object, std::move(copy), FUndo.size()});
    } catch (const Exception&) {
    }
  }

  void ForgetPendingFixups() noexcept {
    if (FPendingAdded.empty()) return;
    std::vector<TComponent*> waiting;
    std::erase_if(PendingFixups(), [&](const PendingFixup& f) {
      const bool added = std::any_of(FPendingAdded.begin(), FPendingAdded.end(), [&](auto& a) {
        return a.instance == f.instance && a.prop == f.prop && a.component == f.component;
      });
      if (added && f.instance) waiting.push_back(f.component);
      return added;
    });
    FPendingAdded.clear();
    for (TComponent* c : waiting)
      if (!HasPendingFixups(c)) ExcludeState(c, csFixups);
  }

  void RestoreRoot(const std::vector<const TComponent*>& deleted) noexcept {
    // Newest first: a collection copied before its items' data goes back after them.
    std::size_t kept = FKept.size();
    for (std::size_t i = FUndo.size() + 1; i-- > 0;) {
      while (kept > 0 && FKept[kept - 1].undoMark == i) {
        const KeptObject& k = FKept[--kept];
        try {
          k.object->Assign(k.copy.get());
        } catch (...) {
        }
      }
      if (i == 0) break;
      const SavedValue& s = FUndo[i - 1];
      const auto* ref = std::get_if<TObject*>(&s.value);
      if (ref && std::find(deleted.begin(), deleted.end(), *ref) != deleted.end()) continue;
      try {
        s.prop->SetValue(s.target, s.value);
      } catch (...) {
      }
    }
    // A value set again may move another (Width and ClientWidth, a font and ParentFont): a few
    // rounds until they all agree.
    for (int round = 0; round < 3; ++round) {
      bool changed = false;
      for (const SavedValue& s : FSavedValues) {
        try {
          if (SameValue(s.prop->GetValue(s.target), s.value)) continue;
          s.prop->SetValue(s.target, s.value);
          changed = true;
        } catch (...) {
        }
      }
      if (!changed) break;
    }
    FRoot->SetDesignInfo(FRootDesignInfo);
    if (!FRootWasInline) ExcludeState(FRoot, csInline);
  }

  struct KeptObject {
    TPersistent* object;
    std::unique_ptr<TPersistent> copy;
    std::size_t undoMark;  // how many values had been kept when it was copied
  };

  TComponent* FRoot;
  std::vector<SavedValue> FSavedValues;
  std::vector<SavedValue> FUndo;
  std::vector<KeptObject> FKept;
  std::vector<PendingFixup> FPendingAdded;
  std::int32_t FRootDesignInfo = 0;
  bool FRootWasInline = false;
  Context* FContext = nullptr;  // the innermost reading context; null between components
  // What the whole read collects: undone on failure, applied at the end.
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoaded;
  std::vector<PendingEvent> FEvents;
  std::vector<Fixup> FFixups;
};

// ---------------------------------------------------------------------------------------------
// TReader

TReader::~TReader() = default;

TComponent* TReader::Root() const {
  return FImpl.Root();
}
TComponent* TReader::Owner() const {
  return FImpl.Owner();
}
TComponent* TReader::Parent() const {
  return FImpl.Parent();
}
void TReader::ReadData(TComponent* Instance) {
  FImpl.ReadData(Instance);
}

TValueType TReader::NextValue() const {
  const TFormValue* v = FImpl.Current();
  if (!v) return vaNull;
  switch (v->Kind) {
    case TFormValueKind::Integer:
      return vaInteger;
    case TFormValueKind::Float:
      return vaExtended;
    case TFormValueKind::String:
      return vaString;
    case TFormValueKind::Ident:
      if (SameText(v->Text, "True")) return vaTrue;
      if (SameText(v->Text, "False")) return vaFalse;
      if (SameText(v->Text, "nil")) return vaNil;
      return vaIdent;
    case TFormValueKind::Set:
      return vaSet;
    case TFormValueKind::List:
      return vaList;
    case TFormValueKind::Collection:
      return vaCollection;
    case TFormValueKind::Binary:
      return vaBinary;
  }
  return vaNull;
}

bool TReader::EndOfList() const {
  return FImpl.EndOfList();
}
void TReader::ReadListBegin() {
  FImpl.ReadListBegin();
}
void TReader::ReadListEnd() {
  FImpl.ReadListEnd();
}

AnsiString TReader::ReadString() {
  AnsiString s = FImpl.Expect(TFormValueKind::String).Text;
  FImpl.Advance();
  return s;
}

std::int64_t TReader::ReadInt64() {
  const std::int64_t v = FImpl.Expect(TFormValueKind::Integer).Integer;
  FImpl.Advance();
  return v;
}

// 32-bit patterns, signed or unsigned ($FFFFFFFF is -1).
int TReader::ReadInteger() {
  const std::int64_t v = FImpl.Expect(TFormValueKind::Integer).Integer;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max())
    throw EReadError(SInvalidPropertyValue);
  FImpl.Advance();
  return static_cast<int>(static_cast<std::uint32_t>(v));
}

bool TReader::ReadBoolean() {
  const TValueType type = NextValue();
  if (type != vaTrue && type != vaFalse) throw EReadError(SInvalidPropertyValue);
  FImpl.Advance();
  return type == vaTrue;
}

double TReader::ReadFloat() {
  const TFormValue* v = FImpl.Current();
  if (!v || (v->Kind != TFormValueKind::Float && v->Kind != TFormValueKind::Integer))
    throw EReadError(SInvalidPropertyValue);
  const double d = v->Kind == TFormValueKind::Float ? v->Float : static_cast<double>(v->Integer);
  FImpl.Advance();
  return d;
}

AnsiString TReader::ReadIdent() {
  AnsiString s = FImpl.Expect(TFormValueKind::Ident).Text;
  FImpl.Advance();
  return s;
}

void TReader::SkipValue() {
  if (!FImpl.Current()) throw EReadError(SInvalidPropertyValue);
  FImpl.Advance();
}

void TReader::DefineProperty(const AnsiString& Name, const TReaderProc& ReadData) {
  FImpl.DefineProperty(Name, ReadData);
}

void TReader::DefineBinaryProperty(const AnsiString& Name, const TStreamProc& ReadData) {
  FImpl.DefineBinaryProperty(Name, ReadData);
}

void TReader::ForgetObject(TPersistent* Instance) {
  for (Impl* reader : Impl::ActiveReaders()) reader->Forget(Instance);
  auto& pending = PendingFixups();
  if (pending.empty()) return;
  for (PendingFixup& f : pending)
    if (f.instance == Instance || f.component == Instance) f.instance = nullptr;
  if (!ResolvingPending())
    std::erase_if(pending, [](const PendingFixup& f) { return !f.instance; });
}

// ---------------------------------------------------------------------------------------------

void ReadComponentText(TComponent* Root, std::string_view Text) {
  if (!Root) throw EReadError(SInvalidStreamFormat);
  const TFormObject tree = ParseFormText(Text);
  TReader::Impl reader(Root);
  try {
    reader.ReadRoot(tree);
  } catch (...) {
    reader.Cleanup();
    throw;
  }
}

void ReadComponentResource(TComponent* Root, const AnsiString& ResName) {
  TResourceStream stream(MainInstance(), ResName, RT_RCDATA);
  const std::string_view text(static_cast<const char*>(stream.Memory()),
                              static_cast<std::size_t>(stream.Size()));
  // The binary form of stored forms is not supported: only the text form is embedded.
  if (text.substr(0, 4) == "TPF0") throw EReadError(SInvalidStreamFormat);
  ReadComponentText(Root, text);
}

void RegisterFindGlobalComponent(TFindGlobalComponent Proc) {
  if (Proc &&
      std::find(GlobalFinders().begin(), GlobalFinders().end(), Proc) == GlobalFinders().end())
    GlobalFinders().push_back(Proc);
}

void UnregisterFindGlobalComponent(TFindGlobalComponent Proc) {
  std::erase(GlobalFinders(), Proc);
}

TComponent* FindGlobalComponent(const AnsiString& Name) {
  for (TFindGlobalComponent finder : GlobalFinders())
    if (TComponent* c = finder(Name)) return c;
  return nullptr;
}

// A reference that resolves to a component of the wrong class is dropped: no later form can
// make it right.
void GlobalFixupReferences() {
  auto& pending = PendingFixups();
  if (pending.empty()) return;
  ResolvingPending() = true;
  try {
    for (std::size_t i = 0; i < pending.size(); ++i) {
      if (!pending[i].instance) continue;
      const PendingFixup f = pending[i];
      TComponent* target = FindReference(f.name, f.component->Owner(), nullptr);
      if (!target) continue;
      pending[i].instance = nullptr;
      // While its entry was live the component was alive; after the writer it may not be.
      if (!HasPendingFixups(f.component)) TReader::ExcludeState(f.component, csFixups);
      try {
        f.prop->SetValue(f.instance, static_cast<TObject*>(target));
      } catch (const Exception&) {
      }
    }
  } catch (...) {
    ResolvingPending() = false;
    throw;
  }
  ResolvingPending() = false;
  std::erase_if(pending, [](const PendingFixup& f) { return !f.instance; });
}
