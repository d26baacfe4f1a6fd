/*
 * Keeps the tree of components that own each other, with their names, the owner's published fields
 * that point at them, and the links that warn of a partner's destruction. InsertComponent and
 * RemoveComponent keep FComponents and FOwner in agreement and announce the change through
 * Notification, which passes down the tree. Destruction marks the whole subtree first, then tells
 * the linked partners, frees the owned components and finally leaves the owner.
 */
#include <algorithm>

#include "vcl/Classes.h"

namespace {

void EraseOne(std::vector<TComponent*>& list, TComponent* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

bool Holds(const std::vector<TComponent*>& list, const TComponent* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TComponent, TPersistent>("TComponent")
                                     .Str("Name", &TComponent::Name, &TComponent::SetName)
                                     .Int("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
  return info;
}

TComponent::TComponent(TComponent* AOwner) {
  // The name is still empty here, so no name check or field binding takes place; SetName does both
  // later.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  Destroying();
  while (!FFreeNotifies.empty()) {
    TComponent* partner = FFreeNotifies.back();
    // The link is cut on both sides before the partner is told, so the list shrinks with each turn
    // and the partner holds no link back to this component.
    FFreeNotifies.pop_back();
    partner->UnlinkFreeNotification(this);
    partner->Notification(this, opRemove);
  }
  DestroyComponents();
  // Reached with an owner when the component is deleted directly; DestroyComponents clears FOwner
  // beforehand.
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::SetName(const AnsiString& NewName) {
  if (FName == NewName) return;
  // An empty name is allowed. Both checks come before any change, so a rejected name leaves the
  // old one and its field as they were.
  if (!NewName.empty() && !IsValidIdent(NewName)) RaiseFmt<EComponentError>(SInvalidName, NewName);
  if (FOwner)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  // The field is looked up by FName, so the old name's field must be cleared before the rename and
  // the new one's set after it.
  SetReference(false);
  ChangeName(NewName);
  SetReference(true);
}

void TComponent::ValidateRename(TComponent* AComponent, const AnsiString&,
                                const AnsiString& NewName) {
  if (!AComponent || NewName.empty()) return;
  TComponent* existing = FindComponent(NewName);
  // The search ignores case, so a component may find itself: renaming Button1 to BUTTON1 is no
  // duplicate.
  if (existing && existing != AComponent) RaiseFmt<EComponentError>(SDuplicateName, NewName);
}

// Keeps the owner's published field of the same name pointing at this component.
void TComponent::SetReference(bool Enable) {
  if (!FOwner || FName.empty()) return;
  const TFieldInfo* field = FOwner->ClassInfo().FindField(FName);
  if (!field) return;
  if (Enable)
    field->SetValue(FOwner, this);
  else if (field->GetValue(FOwner) == this)
    field->SetValue(FOwner, nullptr);
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) RaiseListIndexError(Index);
  return FComponents[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto it = std::find(FOwner->FComponents.begin(), FOwner->FComponents.end(), this);
  return static_cast<int>(it - FOwner->FComponents.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  const int current = ComponentIndex();
  // Out-of-range positions are clamped rather than raised: in a list of four, 9 becomes 3 and -2
  // becomes 0.
  const int target = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
  if (current == target) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + target, this);
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent) return;
  // Starts at this component and climbs, so it refuses both owning itself and owning one of its
  // own owners.
  for (const TComponent* o = this; o; o = o->FOwner)
    if (o == AComponent) throw EComponentError(SOwnerLoop);
  // Validated before the old owner lets go, so a name clash leaves the component where it was.
  ValidateRename(AComponent, AnsiString(), AComponent->FName);
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  AComponent->SetReference(true);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  // Sent while the component is still listed and owned, so handlers see it in place. Removal ends
  // ownership but does not free the component.
  Notification(AComponent, opRemove);
  // While this owner is being destroyed its derived part (and its fields) no longer exist.
  if (!FComponentState.Contains(csDestroying)) AComponent->SetReference(false);
  EraseOne(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

// Owned components leave the list before they are freed, so their siblings are not told.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* c = FComponents.back();
    // Must come before FOwner is cleared, as SetReference finds the field through the owner.
    if (!FComponentState.Contains(csDestroying)) c->SetReference(false);
    FComponents.pop_back();
    c->FOwner = nullptr;
    delete c;
  }
}

void TComponent::Destroying() {
  // The flag stops a second walk when an owned component, already marked by its owner, reaches its
  // own destructor.
  if (FComponentState.Contains(csDestroying)) return;
  Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

// The link is recorded in both components, so whichever dies first tells the other. Repeated calls
// add no second entry.
void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (!Holds(FFreeNotifies, AComponent)) FFreeNotifies.push_back(AComponent);
  if (!Holds(AComponent->FFreeNotifies, this)) AComponent->FFreeNotifies.push_back(this);
  Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  UnlinkFreeNotification(AComponent);
  AComponent->UnlinkFreeNotification(this);
}

bool TComponent::RefersTo(const TComponent*) const {
  return false;
}

// One link serves both directions, so it stays while either side still refers to the other. A
// class that keeps references has to report them through RefersTo, whose answer here is false.
void TComponent::ReleaseFreeNotification(TComponent* Old) {
  if (!Old || Old == this || RefersTo(Old) || Old->RefersTo(this)) return;
  RemoveFreeNotification(Old);
}

void TComponent::UnlinkFreeNotification(TComponent* AComponent) {
  EraseOne(FFreeNotifies, AComponent);
  if (FFreeNotifies.empty()) Exclude(csFreeNotification);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  // Drops the links to a departing component before the notice goes on to the owned ones.
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Indexed: a handler may free components of this list.
  for (std::size_t i = 0; i < FComponents.size(); ++i)
    FComponents[i]->Notification(AComponent, Operation);
}

void TComponent::Loaded() {
  Exclude(csLoading);
}

void TComponent::ReadState(TReader& Reader) {
  Reader.ReadData(this);
}

// Non-visual components keep their designer position as "Left"/"Top" without a property.
void TComponent::DefineProperties(TFiler* Filer) {
  TPersistent::DefineProperties(Filer);
  // Left takes the low 16 bits of FDesignInfo and Top the high 16, each written without touching
  // the other: Left 24 and Top 40 give 40 * 65536 + 24 = 2621464. The mask keeps a negative value,
  // such as -1 stored as 0xFFFF, from spilling into the other half.
  auto setHalf = [this](int shift, int value) {
    auto info = static_cast<std::uint32_t>(FDesignInfo);
    info = (info & ~(0xFFFFu << shift)) | ((static_cast<std::uint32_t>(value) & 0xFFFFu) << shift);
    FDesignInfo = static_cast<std::int32_t>(info);
  };
  Filer->DefineProperty("Left", [setHalf](TReader& Reader) { setHalf(0, Reader.ReadInteger()); });
  Filer->DefineProperty("Top", [setHalf](TReader& Reader) { setHalf(16, Reader.ReadInteger()); });
}

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    Include(csDesigning);
  else
    Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* c : FComponents) c->SetDesigning(Value);
}

void TComponent::SetInline(bool Value) {
  if (Value)
    Include(csInline);
  else
    Exclude(csInline);
}

AnsiString TComponent::GetNamePath() const {
  return FName;
}
