#include "platform/classes/name_index.h"

#include "platform/classes/component.h"
#include "platform/core/text.h"

#include <stdexcept>
#include <utility>

namespace velmora {

namespace {

constexpr std::size_t MinimumCapacity = 8;

} // namespace

TComponent* TNameIndex::Find(std::string_view Name) const {
  if (FCount == 0)
    return nullptr;
  return ComponentOf(FSlots[Probe(Name, CaseInsensitiveHash{}(Name))]);
}

TComponent* TNameIndex::Add(std::string_view Name, TComponent* Component) {
  // At most half the slots are used, which keeps the probe sequences short.
  if ((FCount + 1) * 2 > FCapacity)
    Grow();
  const std::size_t Hash = CaseInsensitiveHash{}(Name);
  const std::size_t Position = Probe(Name, Hash);
  if (FSlots[Position])
    return ComponentOf(FSlots[Position]);
  FSlots[Position] = MakeSlot(Hash, Component);
  if (FWideHashes)
    FWideHashes[Position] = static_cast<std::uint32_t>(Hash);
  ++FCount;
  return nullptr;
}

void TNameIndex::Remove(std::string_view Name, const TComponent* Component) {
  if (FCount == 0)
    return;
  const std::size_t Mask = FCapacity - 1;
  std::size_t Hole = Home(CaseInsensitiveHash{}(Name));
  while (ComponentOf(FSlots[Hole]) != Component) {
    if (!FSlots[Hole])
      return;
    Hole = (Hole + 1) & Mask;
  }
  // Later entries of the run move back into the hole, unless that would put one before its
  // home slot; so every entry stays reachable from its home without tombstones.
  for (std::size_t Next = (Hole + 1) & Mask; FSlots[Next]; Next = (Next + 1) & Mask) {
    const std::size_t NextHome = HomeOf(Next);
    if (((Next - NextHome) & Mask) >= ((Next - Hole) & Mask)) {
      FSlots[Hole] = FSlots[Next];
      if (FWideHashes)
        FWideHashes[Hole] = FWideHashes[Next];
      Hole = Next;
    }
  }
  FSlots[Hole] = 0;
  --FCount;
}

void TNameIndex::Clear() {
  FSlots.reset();
  FWideHashes.reset();
  FCapacity = 0;
  FCount = 0;
}

TNameIndex::TSlot TNameIndex::MakeSlot(std::size_t Hash, TComponent* Component) {
  const auto Address = reinterpret_cast<std::uintptr_t>(Component);
  if (Address >> AddressBits)
    throw std::logic_error("a component's address uses the name index's hash bits");
  return Address | static_cast<TSlot>(Hash & StoredHashMask) << AddressBits;
}

std::size_t TNameIndex::HomeOf(std::size_t Position) const {
  return Home(FWideHashes ? FWideHashes[Position] : StoredHash(FSlots[Position]));
}

std::size_t TNameIndex::Probe(std::string_view Name, std::size_t Hash) const {
  const std::size_t Mask = FCapacity - 1;
  const std::size_t Stored = Hash & StoredHashMask;
  // The kept hashes of a large index tell apart the entries of one home slot before a name is
  // read, which the slot's own bits cannot.
  const auto Wide = static_cast<std::uint32_t>(Hash);
  for (std::size_t I = Home(Hash);; I = (I + 1) & Mask) {
    const TSlot Slot = FSlots[I];
    if (!Slot)
      return I;
    if (StoredHash(Slot) == Stored && (!FWideHashes || FWideHashes[I] == Wide) &&
        SameText(ComponentOf(Slot)->Name(), Name))
      return I;
  }
}

void TNameIndex::Grow() {
  const std::size_t Capacity = FCapacity ? FCapacity * 2 : MinimumCapacity;
  auto Slots = std::make_unique<TSlot[]>(Capacity);
  std::unique_ptr<std::uint32_t[]> WideHashes;
  if (Capacity > StoredHashMask + 1)
    WideHashes = std::make_unique_for_overwrite<std::uint32_t[]>(Capacity);
  std::swap(FSlots, Slots);
  std::swap(FWideHashes, WideHashes);
  const std::size_t Old = FCapacity;
  FCapacity = Capacity;
  const std::size_t Mask = Capacity - 1;
  for (std::size_t I = 0; I < Old; ++I) {
    if (!Slots[I])
      continue;
    // The first index past what a slot keeps takes the rest of each hash from the names.
    std::size_t Hash = StoredHash(Slots[I]);
    if (WideHashes)
      Hash = WideHashes[I];
    else if (FWideHashes)
      Hash = CaseInsensitiveHash{}(ComponentOf(Slots[I])->Name());
    std::size_t Slot = Home(Hash);
    while (FSlots[Slot])
      Slot = (Slot + 1) & Mask;
    FSlots[Slot] = Slots[I];
    if (FWideHashes)
      FWideHashes[Slot] = static_cast<std::uint32_t>(Hash);
  }
}

} // namespace velmora
