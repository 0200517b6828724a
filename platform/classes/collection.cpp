/*
 * Items keep the collection's list themselves: the constructor appends the item and the destructor
 * erases it. The collection therefore adds by constructing and removes by freeing, without editing
 * the list directly. Assigning from another collection replaces all items with new ones.
 */
#include "platform/classes/collection.h"

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

#include <algorithm>

namespace velmora {

const TClassInfo& TCollectionItem::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TCollectionItem, TPersistent>("TCollectionItem").Build();
  return Info;
}

TCollectionItem::TCollectionItem(TCollection* Collection) : FCollection(Collection) {
  if (FCollection)
    FCollection->FItems.push_back(this);
}

TCollectionItem::~TCollectionItem() {
  if (!FCollection)
    return;
  auto& Items = FCollection->FItems;
  // Searched from the back because teardown frees the last item first, which is then found at
  // once.
  const auto It = std::find(Items.rbegin(), Items.rend(), this);
  // base() lies one past the reverse iterator, so for index 2 std::next gives 1, whose base is 2.
  if (It != Items.rend())
    Items.erase(std::next(It).base());
}

int TCollectionItem::Index() const {
  // An item outside a collection has no position.
  if (!FCollection)
    return -1;
  const auto& Items = FCollection->FItems;
  return static_cast<int>(std::find(Items.begin(), Items.end(), this) - Items.begin());
}

const TClassInfo& TCollection::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TCollection, TPersistent>("TCollection").Build();
  return Info;
}

TCollection::TCollection(TClass ItemClass) : FItemClass(ItemClass) {
  if (!ItemClass || !ItemClass->InheritsFrom(&TCollectionItem::StaticClassInfo()))
    RaiseInvalidCast();
}

TCollection::~TCollection() {
  // Each delete shortens FItems through the item's destructor, which ends the loop.
  while (!FItems.empty())
    delete FItems.back();
}

TCollectionItem* TCollection::Add() {
  if (!FItemClass->CreateItem)
    throw EInvalidCast(Format(classes_messages::SNoItemFactory, {FItemClass->ClassName}));
  return FItemClass->CreateItem(this);
}

void TCollection::Clear() {
  while (!FItems.empty())
    FItems.back()->Free();
}

void TCollection::Delete(int Index) {
  Items(Index)->Free();
}

TCollectionItem* TCollection::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format(classes_messages::SListIndexError, {Index}));
  return FItems[static_cast<std::size_t>(Index)];
}

void TCollection::Assign(TPersistent* Source) {
  // Without this, Clear would free the very items about to be copied.
  if (Source == this)
    return;
  if (Source && Source->Is<TCollection>()) {
    const auto* From = static_cast<TCollection*>(Source);
    Clear();
    for (int I = 0; I < From->Count(); ++I)
      Add()->Assign(From->Items(I));
    return;
  }
  TPersistent::Assign(Source);
}

} // namespace velmora
