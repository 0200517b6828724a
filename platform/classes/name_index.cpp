#include "platform/classes/name_index.h"

#include "platform/classes/component.h"
#include "platform/core/text.h"

#include <utility>

namespace velmora {

namespace {

constexpr std::size_t MinimumCapacity = 8;

} // namespace

TComponent* TNameIndex::Find(std::string_view Name) const {
  if (FCount == 0)
    return nullptr;
  return FSlots[Probe(Name, CaseInsensitiveHash{}(Name))].Component;
}

TComponent* TNameIndex::Add(std::string_view Name, TComponent* Component) {
  // At most half the slots are used, which keeps the probe sequences short.
  if ((FCount + 1) * 2 > FCapacity)
    Grow();
  const std::size_t Hash = CaseInsensitiveHash{}(Name);
  TSlot& Slot = FSlots[Probe(Name, Hash)];
  if (Slot.Component)
    return Slot.Component;
  Slot = {Hash, Component};
  ++FCount;
  return nullptr;
}

void TNameIndex::Remove(std::string_view Name, const TComponent* Component) {
  if (FCount == 0)
    return;
  const std::size_t Hash = CaseInsensitiveHash{}(Name);
  const std::size_t Mask = FCapacity - 1;
  std::size_t Hole = Home(Hash);
  while (FSlots[Hole].Component != Component || FSlots[Hole].Hash != Hash) {
    if (!FSlots[Hole].Component)
      return;
    Hole = (Hole + 1) & Mask;
  }
  // Later entries of the run move back into the hole, unless that would put one before its
  // home slot; so every entry stays reachable from its home without tombstones.
  for (std::size_t Next = (Hole + 1) & Mask; FSlots[Next].Component; Next = (Next + 1) & Mask) {
    const std::size_t NextHome = Home(FSlots[Next].Hash);
    if (((Next - NextHome) & Mask) >= ((Next - Hole) & Mask)) {
      FSlots[Hole] = FSlots[Next];
      Hole = Next;
    }
  }
  FSlots[Hole] = {};
  --FCount;
}

void TNameIndex::Clear() {
  FSlots.reset();
  FCapacity = 0;
  FCount = 0;
}

std::size_t TNameIndex::Probe(std::string_view Name, std::size_t Hash) const {
  const std::size_t Mask = FCapacity - 1;
  for (std::size_t I = Home(Hash);; I = (I + 1) & Mask) {
    const TSlot& Slot = FSlots[I];
    if (!Slot.Component || (Slot.Hash == Hash && SameText(Slot.Component->Name(), Name)))
      return I;
  }
}

void TNameIndex::Grow() {
  const std::size_t Capacity = FCapacity ? FCapacity * 2 : MinimumCapacity;
  auto Slots = std::make_unique<TSlot[]>(Capacity);
  std::swap(FSlots, Slots);
  const std::size_t Old = FCapacity;
  FCapacity = Capacity;
  const std::size_t Mask = Capacity - 1;
  for (std::size_t I = 0; I < Old; ++I) {
    if (!Slots[I].Component)
      continue;
    std::size_t Slot = Home(Slots[I].Hash);
    while (FSlots[Slot].Component)
      Slot = (Slot + 1) & Mask;
    FSlots[Slot] = Slots[I];
  }
}

} // namespace velmora
