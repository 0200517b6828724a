#pragma once

#include "platform/classes/persistent.h"

#include <vector>

namespace velmora {

class TCollection;

class TCollectionItem : public TPersistent {
  VELMORA_CLASS(TCollectionItem)
public:
  // The virtual constructor the collection's Add uses: joins Collection, when given.
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;
  TCollection* Collection() const { return FCollection; }
  int Index() const;

private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
};

// Owns its items, all of ItemClass.
class TCollection : public TPersistent {
  VELMORA_CLASS(TCollection)
public:
  explicit TCollection(TClass ItemClass);
  ~TCollection() override;

  TClass ItemClass() const { return FItemClass; }
  // Constructs an item through the item class's virtual constructor.
  TCollectionItem* Add();
  void Clear();
  void Delete(int Index);
  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError for a bad index.
  TCollectionItem* Items(int Index) const;

  // Clears, then adds and assigns one item per source item; other sources: EAssignError.
  void Assign(TPersistent* Source) override;

private:
  friend class TCollectionItem;
  TClass FItemClass;
  std::vector<TCollectionItem*> FItems;
};

} // namespace velmora
