#include "platform/classes/component.h"

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <algorithm>

namespace velmora {

using namespace classes_messages;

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
  ReleaseSilently();
}

void TComponent::ReleaseSilently() noexcept {
  for (TComponent* Partner : FFreeNotifies)
    Partner->RemoveFromFreeNotifications(this);
  FFreeNotifies.clear();
  while (!FComponents.empty()) {
    TComponent* Component = FComponents.back();
    Remove(Component);
    delete Component;
  }
  if (FOwner)
    FOwner->Remove(this);
}

void TComponent::Destroy() {
  // Each partner leaves both lists before it hears of this component, so a partner that drops
  // out or is freed meanwhile is never reached again.
  while (!FFreeNotifies.empty()) {
    TComponent* Partner = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Partner->RemoveFromFreeNotifications(this);
    Partner->Notification(this, TOperation::opRemove);
  }
  Destroying();
  DestroyComponents();
  if (FOwner)
    FOwner->RemoveComponent(this);
  TPersistent::Destroy();
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(Format(SListIndexError, {Index}));
  return FComponents[static_cast<std::size_t>(Index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner)
    return -1;
  const auto& Siblings = FOwner->FComponents;
  const auto It = std::find(Siblings.begin(), Siblings.end(), this);
  return static_cast<int>(It - Siblings.begin());
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == FName)
    return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(Format(SInvalidName, {NewName}));
  if (FOwner) {
    if (!NewName.empty() && !SameText(NewName, FName) && FOwner->FindComponent(NewName))
      throw EComponentError(Format(SDuplicateName, {NewName}));
    if (!FName.empty())
      FOwner->FNameIndex.erase(FName);
    if (!NewName.empty())
      FOwner->FNameIndex.emplace(NewName, this);
  }
  FName = NewName;
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FState |= static_cast<unsigned>(TComponentStateFlag::csDesigning);
  else
    FState &= ~static_cast<unsigned>(TComponentStateFlag::csDesigning);
  for (TComponent* Component : FComponents)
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
  for (TComponent* Component : FComponents)
    Component->Destroying();
}

void TComponent::FreeNotification(TComponent* Other) {
  if (!Other || Other == this)
    return;
  // Components of one owner hear of each other's removal through that owner.
  if (FOwner && Other->FOwner == FOwner)
    return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), Other) == FFreeNotifies.end())
    FFreeNotifies.push_back(Other);
  if (std::find(Other->FFreeNotifies.begin(), Other->FFreeNotifies.end(), this) ==
      Other->FFreeNotifies.end())
    Other->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* Other) {
  if (!Other)
    return;
  RemoveFromFreeNotifications(Other);
  Other->RemoveFromFreeNotifications(this);
}

void TComponent::RemoveFromFreeNotifications(TComponent* Other) {
  const auto It = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), Other);
  if (It != FFreeNotifies.end())
    FFreeNotifies.erase(It);
}

TComponent* TComponent::FindComponent(std::string_view Name) const {
  if (Name.empty())
    return nullptr;
  const auto It = FNameIndex.find(Name);
  return It == FNameIndex.end() ? nullptr : It->second;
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
  while (!FComponents.empty()) {
    TComponent* Component = FComponents.back();
    Remove(Component);
    try {
      Component->Free();
    } catch (...) {
      // It refused to go and is still alive: it stays owned.
      Insert(Component);
      throw;
    }
  }
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

TComponent* TComponent::GetChildOwner() {
  return nullptr;
}

void TComponent::ReadState(TReader& Reader) {
  Reader.ReadData(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove && AComponent)
    RemoveFreeNotification(AComponent);
  PassOn(AComponent, Operation);
}

void TComponent::PassOn(TComponent* AComponent, TOperation Operation) {
  const bool Inserting = Operation == TOperation::opInsert;
  std::vector<TComponent*>& List = Inserting ? FInsertListeners : FComponents;
  TNoticeCursor Cursor{&List, 0, FCursors};
  FCursors = &Cursor;
  struct TPop {
    TComponent* Self;
    TNoticeCursor* Outer;
    ~TPop() { Self->FCursors = Outer; }
  } Pop{this, Cursor.Outer};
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
  FComponents.push_back(Component);
  if (Component->FWantsInsertNotices)
    FInsertListeners.push_back(Component);
  // The name was checked before; only a component put back after a failed free can meet a
  // name taken meanwhile, and it then goes unnamed rather than break the index.
  if (!Component->FName.empty() && !FNameIndex.try_emplace(Component->FName, Component).second)
    Component->FName.clear();
  Component->FOwner = this;
}

void TComponent::Remove(TComponent* Component) {
  const auto Last = std::find(FComponents.rbegin(), FComponents.rend(), Component);
  if (Last != FComponents.rend())
    EraseAt(FComponents, static_cast<std::size_t>(FComponents.rend() - Last - 1));
  const auto Listener = std::find(FInsertListeners.rbegin(), FInsertListeners.rend(), Component);
  if (Listener != FInsertListeners.rend())
    EraseAt(FInsertListeners, static_cast<std::size_t>(FInsertListeners.rend() - Listener - 1));
  if (!Component->FName.empty()) {
    const auto Entry = FNameIndex.find(Component->FName);
    if (Entry != FNameIndex.end() && Entry->second == Component)
      FNameIndex.erase(Entry);
  }
  Component->FOwner = nullptr;
}

void TComponent::EraseAt(std::vector<TComponent*>& List, std::size_t Index) {
  List.erase(List.begin() + static_cast<std::ptrdiff_t>(Index));
  for (TNoticeCursor* Cursor = FCursors; Cursor; Cursor = Cursor->Outer)
    if (Cursor->List == &List && Cursor->Next > Index)
      --Cursor->Next;
}

} // namespace velmora
