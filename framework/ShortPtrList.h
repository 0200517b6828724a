#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace velmora {

// A list of distinct pointers, never none, whose first InPlace entries live inside the list
// itself and only the rest in a block of their own: a component mostly refers to one or two
// others, and walking such lists while a library is freed should cost no separate block. The
// entries in place are packed at the front; an unused place holds none.
template <class T, std::size_t InPlace> class TShortPtrList {
public:
  bool Empty() const { return !FInPlace[0]; }
  T* Back() const {
    if (FMore)
      return FMore->back();
    std::size_t Used = InPlace;
    while (!FInPlace[Used - 1])
      --Used;
    return FInPlace[Used - 1];
  }

  bool Contains(const T* Value) const {
    bool Found = false;
    ForEach([&](T* Entry) { Found = Found || Entry == Value; });
    return Found;
  }
  // Calls Visit with every entry, in order.
  template <class TVisit> void ForEach(const TVisit& Visit) const {
    for (T* Entry : FInPlace) {
      if (!Entry)
        return;
      Visit(Entry);
    }
    if (FMore)
      for (T* Entry : *FMore)
        Visit(Entry);
  }
  std::vector<T*> Entries() const {
    std::vector<T*> List;
    ForEach([&](T* Entry) { List.push_back(Entry); });
    return List;
  }

  // Appends Value unless the list already holds it.
  void AppendOnce(T* Value) {
    if (Contains(Value))
      return;
    if (FMore) {
      FMore->push_back(Value);
      return;
    }
    for (T*& Entry : FInPlace) {
      if (!Entry) {
        Entry = Value;
        return;
      }
    }
    FMore = std::make_unique<std::vector<T*>>(1, Value);
  }

  // Removes Value, sought from the back (entries mostly go last first), keeping the order of the
  // rest; nothing when absent.
  void Erase(const T* Value) {
    if (FMore) {
      for (auto It = FMore->end(); It != FMore->begin();) {
        if (*--It != Value)
          continue;
        FMore->erase(It);
        DropEmptyMore();
        return;
      }
    }
    for (std::size_t I = InPlace; I-- > 0;) {
      if (FInPlace[I] != Value)
        continue;
      for (; I + 1 < InPlace; ++I)
        FInPlace[I] = FInPlace[I + 1];
      // The first entry of the rest moves into the last place.
      FInPlace[InPlace - 1] = FMore ? FMore->front() : nullptr;
      if (FMore) {
        FMore->erase(FMore->begin());
        DropEmptyMore();
      }
      return;
    }
  }

private:
  void DropEmptyMore() {
    if (FMore->empty())
      FMore.reset();
  }

  std::array<T*, InPlace> FInPlace{};
  std::unique_ptr<std::vector<T*>> FMore; // none until the places are full
};

} // namespace velmora
