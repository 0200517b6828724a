#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace velmora {

class TComponent;

// An owner's components by name, ignoring case. The keys are the components' own names, so
// nothing is copied; each slot keeps the low bits of its name's hash, so probing rarely reads a
// name that is not the one looked for, and the whole table is one block (open addressing,
// linear probing).
class TNameIndex {
public:
  // The component indexed under that name; none when absent.
  TComponent* Find(std::string_view Name) const;
  // Indexes Component under Name, which must be the name it has (or is about to get), unless
  // that name is taken: then nothing changes and the component holding it is returned.
  TComponent* Add(std::string_view Name, TComponent* Component);
  // Drops the entry of Component under Name, its current name; nothing when there is none.
  void Remove(std::string_view Name, const TComponent* Component);
  void Clear();

private:
  // A slot is one word: the component's address, with the low HashBits bits of its name's hash
  // in the top bits, which no user-space address uses; zero is a free slot. An entry's home slot
  // is given by the low bits of the hash, so an index of up to 2^HashBits slots finds every
  // entry's home from its slot; a larger one keeps more of each hash beside the slots.
  using TSlot = std::uint64_t;
  static constexpr unsigned HashBits = 16;
  static constexpr unsigned AddressBits = 64 - HashBits;
  static constexpr std::size_t StoredHashMask = (std::size_t{1} << HashBits) - 1;

  static TSlot MakeSlot(std::size_t Hash, TComponent* Component);
  static TComponent* ComponentOf(TSlot Slot) {
    return reinterpret_cast<TComponent*>(Slot & ((TSlot{1} << AddressBits) - 1));
  }
  static std::size_t StoredHash(TSlot Slot) {
    return static_cast<std::size_t>(Slot >> AddressBits);
  }
  std::size_t Home(std::size_t Hash) const { return Hash & (FCapacity - 1); }
  // The home slot of the entry in the occupied slot at Position.
  std::size_t HomeOf(std::size_t Position) const;
  // The slot holding Name, or else the free slot where it would go.
  std::size_t Probe(std::string_view Name, std::size_t Hash) const;
  void Grow();

  std::unique_ptr<TSlot[]> FSlots;
  // Past 2^HashBits slots: the low 32 bits of the hash of each slot's entry.
  std::unique_ptr<std::uint32_t[]> FWideHashes;
  std::size_t FCapacity = 0; // a power of two, or 0 before the first entry
  std::size_t FCount = 0;
};

} // namespace velmora
