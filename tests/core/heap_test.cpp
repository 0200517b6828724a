#include "platform/core/heap.h"

#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace {

// The helper gives memory to the heap's free top while the caller already fills it: what the
// caller wrote stays as written.
TEST(HeapTest, PrefaultLeavesWhatTheHeapHoldsAsItWas) {
  ConfigureHeap();
  constexpr std::size_t Size = std::size_t{24} << 20;
  std::unique_ptr<unsigned char[]> Block;
  {
    const THeapPrefault Prefault(2 * Size);
    Block = std::make_unique_for_overwrite<unsigned char[]>(Size);
    for (std::size_t I = 0; I < Size; ++I)
      Block[I] = static_cast<unsigned char>(I * 31 + 7);
  }
  for (std::size_t I = 0; I < Size; ++I)
    ASSERT_EQ(Block[I], static_cast<unsigned char>(I * 31 + 7)) << "at " << I;
}

} // namespace
} // namespace velmora
