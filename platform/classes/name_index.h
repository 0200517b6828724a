#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace velmora {

class TComponent;

// An owner's components by name, ignoring case. The keys are the components' own names, so
// nothing is copied; each slot keeps its name's hash, so probing and growing hash no name twice,
// and the whole table is one block (open addressing, linear probing).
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
  struct TSlot {
    std::size_t Hash = 0;
    TComponent* Component = nullptr; // none: the slot is free
  };

  std::size_t Home(std::size_t Hash) const { return Hash & (FCapacity - 1); }
  // The slot holding Name, or else the free slot where it would go.
  std::size_t Probe(std::string_view Name, std::size_t Hash) const;
  void Grow();

  std::unique_ptr<TSlot[]> FSlots;
  std::size_t FCapacity = 0; // a power of two, or 0 before the first entry
  std::size_t FCount = 0;
};

} // namespace velmora
