#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace velmora {

// A list of distinct pointers whose first InPlace entries live inside the list itself and only
// the rest on the heap: a component mostly refers to one or two others, and walking such lists
// while a library is freed should not cost a separate block each.
template <class T, std::size_t InPlace> class TShortPtrList {
public:
  bool Empty() const { return FCount == 0; }
  T* Back() const { return At(FCount - 1); }

  // Appends Value unless the list already holds it.
  void AppendOnce(T* Value) {
    for (std::size_t I = 0; I < FCount; ++I)
      if (At(I) == Value)
        return;
    if (FCount < InPlace)
      FInPlace[FCount] = Value;
    else
      FMore.push_back(Value);
    ++FCount;
  }

  // Removes Value, sought from the back (entries mostly go last first); nothing when absent.
  void Erase(const T* Value) {
    for (std::size_t I = FCount; I-- > 0;) {
      if (At(I) != Value)
        continue;
      for (; I + 1 < FCount; ++I)
        At(I) = At(I + 1);
      if (FCount > InPlace)
        FMore.pop_back();
      --FCount;
      return;
    }
  }

private:
  T* const& At(std::size_t Index) const {
    return Index < InPlace ? FInPlace[Index] : FMore[Index - InPlace];
  }
  T*& At(std::size_t Index) { return Index < InPlace ? FInPlace[Index] : FMore[Index - InPlace]; }

  std::array<T*, InPlace> FInPlace{};
  std::vector<T*> FMore;
  std::size_t FCount = 0;
};

} // namespace velmora
