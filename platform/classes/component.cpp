#include "platform/classes/component.h"

#include "platform/classes/messages.h"
#include "platform/classes/name_index.h"
#include "platform/classes/typinfo.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/scope.h"
#include "platform/core/text.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace velmora {

using namespace classes_messages;

namespace {

// Kept apart from the public state flags: Destroy has run or is running in the destructor.
constexpr unsigned DestroyDone = 1u << 31;

// Where a notice loop over one of an owner's lists stands; kept right when the list shrinks
// under it, so recipients may drop out or be freed while the loop runs.
struct TNoticeCursor {
  const std::vector<TComponent*>* List;
  std::size_t Next;
  TNoticeCursor* Outer;
};

} // namespace

// An owner of very many components, as a load makes and a free ends them, stays fast: an
// insertion is announced only to the components that may want it, not broadcast to all, and
// freeing them all drops the name index at once rather than name by name.
struct TComponent::TOwnedComponents {
  std::vector<TComponent*> Components;
  std::vector<TComponent*> InsertListeners; // those that may want insertion notices
  // Dropped as a whole while DestroyComponents runs; until it is back, names are looked up in
  // Components.
  TNameIndex NameIndex;
  bool NameIndexDropped = false;
  TNoticeCursor* Cursors = nullptr; // innermost running notice loop
};

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TComponent, TPersistent>("TComponent")
          .Property("Name", &TComponent::Name, &TComponent::SetName, {.Stored = false})
          .Property("Tag", &TComponent::Tag, &TComponent::SetTag, {.Default = 0})
          .Build();
  return Info;
}

TComponent::TComponent(TComponent* Owner) {
  if (!Owner)
    return;
  try {
    Owner->InsertComponent(this);
  } catch (...) {
    // No destructor runs for a component whose constructor fails.
    ReleaseSilently();
    throw;
  }
}

TComponent::~TComponent() {
  DestroyUnlessFreed();
  ReleaseSilently();
}

void TComponent::DestroyUnlessFreed() noexcept {
  if (FState & DestroyDone)
    return;
  FState |= DestroyDone;
  try {
    Destroy();
  } catch (...) {
    // The destructor goes on regardless; ReleaseSilently lets go of what is left.
  }
}

void TComponent::ReleaseSilently() noexcept {
  if (FFreeNotifies) {
    for (TComponent* Partner : *FFreeNotifies)
      Partner->RemoveFromFreeNotifications(this);
    FFreeNotifies.reset();
  }
  if (FOwned) {
    DropNameIndex();
    while (!FOwned->Components.empty()) {
      TComponent* Component = FOwned->Components.back();
      Detach(Component);
      delete Component;
    }
    FOwned.reset();
  }
  if (FOwner)
    FOwner->Remove(this);
}

void TComponent::Destroy() {
  // Each partner leaves both lists before it hears of this component, so a partner that drops
  // out or is freed meanwhile is never reached again.
  while (FFreeNotifies && !FFreeNotifies->empty()) {
    TComponent* Partner = FFreeNotifies->back();
    FFreeNotifies->pop_back();
    Partner->RemoveFromFreeNotifications(this);
    Partner->Notification(this, TOperation::opRemove);
  }
  {
    const TDestroyingState State(*this);
    DestroyComponents();
    if (FOwner)
      FOwner->RemoveComponent(this);
  }
  TPersistent::Destroy();
  FState |= DestroyDone;
}

int TComponent::ComponentCount() const {
  return FOwned ? static_cast<int>(FOwned->Components.size()) : 0;
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(Format(SListIndexError, {Index}));
  return FOwned->Components[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner)
    return -1;
  const auto& Siblings = FOwner->FOwned->Components;
  const auto It = std::find(Siblings.begin(), Siblings.end(), this);
  return static_cast<int>(It - Siblings.begin());
}

void TComponent::SetName(std::string NewName) {
  if (NewName == FName)
    return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(Format(SInvalidName, {NewName}));
  if (FOwner)
    FOwner->Rename(this, std::move(NewName));
  else
    FName = std::move(NewName);
}

void TComponent::Rename(TComponent* Component, std::string&& NewName) {
  if (FOwned->NameIndexDropped) {
    if (!NewName.empty() && !SameText(NewName, Component->FName) && FindComponent(NewName))
      throw EComponentError(Format(SDuplicateName, {NewName}));
  } else if (NewName.empty()) {
    FOwned->NameIndex.Remove(Component->FName, Component);
  } else {
    // Only the case changes when the name's holder is the component itself.
    TComponent* Holder = FOwned->NameIndex.Add(NewName, Component);
    if (Holder && Holder != Component)
      throw EComponentError(Format(SDuplicateName, {NewName}));
    if (!Holder && !Component->FName.empty())
      FOwned->NameIndex.Remove(Component->FName, Component);
  }
  Component->FName = std::move(NewName);
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FState |= static_cast<unsigned>(TComponentStateFlag::csDesigning);
  else
    FState &= ~static_cast<unsigned>(TComponentStateFlag::csDesigning);
  if (FOwned)
    for (TComponent* Component : FOwned->Components)
      Component->SetDesigning(Value);
}

void TComponent::Loading() {
  FState |= static_cast<unsigned>(TComponentStateFlag::csLoading);
}

void TComponent::Loaded() {
  FState &= ~static_cast<unsigned>(TComponentStateFlag::csLoading);
}

void TComponent::Destroying() {
  if (HasState(TComponentStateFlag::csDestroying))
    return;
  FState |= static_cast<unsigned>(TComponentStateFlag::csDestroying);
  if (FOwned)
    for (TComponent* Component : FOwned->Components)
      Component->Destroying();
}

void TComponent::CancelDestroying() noexcept {
  FState &= ~static_cast<unsigned>(TComponentStateFlag::csDestroying);
  if (FOwned)
    for (TComponent* Component : FOwned->Components)
      Component->CancelDestroying();
}

TDestroyingState::TDestroyingState(TComponent& Component)
    : FComponent(Component), FHadIt(Component.HasState(TComponentStateFlag::csDestroying)),
      // Only a state set here is taken back; the components of a tree being freed have it.
      FUncaught(FHadIt ? 0 : std::uncaught_exceptions()) {
  Component.Destroying();
}

TDestroyingState::~TDestroyingState() {
  if (!FHadIt && std::uncaught_exceptions() > FUncaught)
    FComponent.CancelDestroying();
}

void TComponent::FreeNotification(TComponent* Other) {
  if (!Other || Other == this)
    return;
  // Components of one owner hear of each other's removal through that owner.
  if (FOwner && Other->FOwner == FOwner)
    return;
  AddToFreeNotifications(Other);
  Other->AddToFreeNotifications(this);
}

void TComponent::AddToFreeNotifications(TComponent* Other) {
  if (!FFreeNotifies)
    FFreeNotifies = std::make_unique<std::vector<TComponent*>>();
  if (std::find(FFreeNotifies->begin(), FFreeNotifies->end(), Other) == FFreeNotifies->end())
    FFreeNotifies->push_back(Other);
}

void TComponent::RemoveFreeNotification(TComponent* Other) {
  if (!Other)
    return;
  RemoveFromFreeNotifications(Other);
  Other->RemoveFromFreeNotifications(this);
}

void TComponent::RemoveFromFreeNotifications(TComponent* Other) {
  if (!FFreeNotifies)
    return;
  const auto It = std::find(FFreeNotifies->begin(), FFreeNotifies->end(), Other);
  if (It != FFreeNotifies->end())
    FFreeNotifies->erase(It);
}

const std::vector<TComponent*>& TComponent::FreeNotifies() const {
  static const std::vector<TComponent*> None;
  return FFreeNotifies ? *FFreeNotifies : None;
}

TComponent* TComponent::FindComponent(std::string_view Name) const {
  if (Name.empty() || !FOwned)
    return nullptr;
  if (!FOwned->NameIndexDropped)
    return FOwned->NameIndex.Find(Name);
  for (TComponent* Component : FOwned->Components)
    if (SameText(Component->FName, Name))
      return Component;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* Component) {
  if (!Component || Component->FOwner == this)
    return;
  if (!Component->FName.empty() && FindComponent(Component->FName))
    throw EComponentError(Format(SDuplicateName, {Component->FName}));
  if (Component->FOwner)
    Component->FOwner->RemoveComponent(Component);
  Insert(Component);
  Notification(Component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* Component) {
  if (!Component || Component->FOwner != this)
    return;
  // The notice goes out while the component is still owned: when a recipient raises, the
  // component stays where it was.
  Notification(Component, TOperation::opRemove);
  if (Component->FOwner == this)
    Remove(Component);
}

void TComponent::DestroyComponents() {
  if (!FOwned)
    return;
  DropNameIndex();
  while (!FOwned->Components.empty()) {
    TComponent* Component = FOwned->Components.back();
    Detach(Component);
    try {
      Component->Free();
    } catch (...) {
      // It refused to go and is still alive: it stays owned, and the rest are indexed again.
      FOwned->NameIndexDropped = false;
      for (TComponent* Remaining : FOwned->Components)
        IndexName(Remaining);
      Insert(Component);
      throw;
    }
  }
  FOwned->NameIndexDropped = false;
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

TComponent* TComponent::GetChildOwner() {
  return nullptr;
}

void TComponent::ReadState(TReader& Reader) {
  Reader.ReadData(this);
}

void TComponent::DefineProperties(TFiler& Filer) {
  TPersistent::DefineProperties(Filer);
  // A control keeps its position in published properties of its own.
  const bool Positioned = !HasParent();
  Filer.DefineProperty(
      "Left", [this](TReader& Reader) { FDesignLeft = Reader.ReadInteger(); },
      [this](TWriter& Writer) { Writer.WriteInteger(FDesignLeft); },
      Positioned && FDesignLeft != 0);
  Filer.DefineProperty(
      "Top", [this](TReader& Reader) { FDesignTop = Reader.ReadInteger(); },
      [this](TWriter& Writer) { Writer.WriteInteger(FDesignTop); }, Positioned && FDesignTop != 0);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove && AComponent)
    RemoveFreeNotification(AComponent);
  PassOn(AComponent, Operation);
}

void TComponent::PassOn(TComponent* AComponent, TOperation Operation) {
  if (!FOwned)
    return;
  const bool Inserting = Operation == TOperation::opInsert;
  std::vector<TComponent*>& List = Inserting ? FOwned->InsertListeners : FOwned->Components;
  TNoticeCursor Cursor{&List, 0, FOwned->Cursors};
  const TRestore<TNoticeCursor*> Pushed(FOwned->Cursors, &Cursor);
  while (Cursor.Next < List.size()) {
    TComponent* Recipient = List[Cursor.Next];
    if (Inserting && !Recipient->FWantsInsertNotices) {
      EraseAt(List, Cursor.Next);
      continue;
    }
    ++Cursor.Next;
    if (Recipient != AComponent || Inserting)
      Recipient->Notification(AComponent, Operation);
  }
}

void TComponent::Insert(TComponent* Component) {
  if (!FOwned)
    FOwned = std::make_unique<TOwnedComponents>();
  FOwned->Components.push_back(Component);
  if (Component->FWantsInsertNotices)
    FOwned->InsertListeners.push_back(Component);
  IndexName(Component);
  Component->FOwner = this;
}

void TComponent::IndexName(TComponent* Component) {
  // The name was checked before; only a component put back after a failed free can meet a
  // name taken meanwhile, and it then goes unnamed rather than break the index.
  if (FOwned->NameIndexDropped || Component->FName.empty())
    return;
  TComponent* Holder = FOwned->NameIndex.Add(Component->FName, Component);
  if (Holder && Holder != Component)
    Component->FName.clear();
}

void TComponent::DropNameIndex() {
  FOwned->NameIndex.Clear();
  FOwned->NameIndexDropped = true;
}

void TComponent::Remove(TComponent* Component) {
  if (!FOwned->NameIndexDropped && !Component->FName.empty())
    FOwned->NameIndex.Remove(Component->FName, Component);
  Detach(Component);
}

void TComponent::Detach(TComponent* Component) {
  std::vector<TComponent*>& Components = FOwned->Components;
  const auto Last = std::find(Components.rbegin(), Components.rend(), Component);
  if (Last != Components.rend())
    EraseAt(Components, static_cast<std::size_t>(Components.rend() - Last - 1));
  std::vector<TComponent*>& Listeners = FOwned->InsertListeners;
  const auto Listener = std::find(Listeners.rbegin(), Listeners.rend(), Component);
  if (Listener != Listeners.rend())
    EraseAt(Listeners, static_cast<std::size_t>(Listeners.rend() - Listener - 1));
  Component->FOwner = nullptr;
  ClearField(Component);
}

void TComponent::ClearField(TComponent* Component) noexcept {
  if (Component->FName.empty())
    return;
  const TClassInfo* Class = ClassType();
  if (!Class->HasFields())
    return;
  const TFieldEntry* Field = Class->FindField(Component->FName);
  if (Field && Field->Get(this) == Component)
    Field->FSet(this, nullptr);
}

void TComponent::EraseAt(std::vector<TComponent*>& List, std::size_t Index) {
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(Index));
  for (TNoticeCursor* Cursor = FOwned->Cursors; Cursor; Cursor = Cursor->Outer)
    if (Cursor->List == &List && Cursor->Next > Index)
      --Cursor->Next;
}

} // namespace velmora
