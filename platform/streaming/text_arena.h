#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace velmora {

// A hash of a text from its length and its first and last eight bytes, which tell apart names
// and paths at a fraction of a full hash's cost.
std::uint64_t QuickHash(std::string_view Text);

// Short texts kept together in large blocks for as long as the arena, instead of one heap
// block each; a text met again soon after is kept once. A read that leaves tens of thousands
// of names waiting keeps them here.
class TTextArena {
public:
  // A text in an arena, four bytes; the default one is the empty text. Valid while the arena
  // lasts.
  class TText {
  public:
    TText() = default;

  private:
    friend class TTextArena;
    static constexpr std::uint32_t Empty = UINT32_MAX;
    explicit TText(std::uint32_t Place) : FPlace(Place) {}
    std::uint32_t FPlace = Empty; // the block's index, then the record's offset in the block
  };

  TText Add(std::string_view Text);
  std::string_view View(TText Text) const;

private:
  static constexpr unsigned OffsetBits = 16;
  static constexpr std::size_t BlockSize = std::size_t{1} << OffsetBits;
  static constexpr std::size_t MaxBlocks = std::size_t{1} << (32 - OffsetBits);

  // Where a record of Bytes goes; every record lies at an offset that fits in OffsetBits.
  TText Place(std::size_t Bytes);
  char* RecordAt(TText Text) const;

  std::vector<std::unique_ptr<char[]>> FBlocks;
  std::size_t FCurrent = 0;      // the block being filled
  std::size_t FUsed = BlockSize; // bytes used in it
  struct TRecent {
    TText Text;
    std::uint32_t Check = 0; // the rest of the text's hash
  };
  // The texts added last, by a hash of their content; enough slots that a text used again
  // within a thousand or so additions is mostly found.
  std::array<TRecent, 1024> FRecent{};
};

} // namespace velmora
