#include "platform/streaming/text_arena.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmora {

namespace {

// A record: the text's length, then its bytes.
constexpr std::size_t LengthSize = sizeof(std::uint32_t);

} // namespace

std::uint64_t QuickHash(std::string_view Text) {
  // An empty view may have no bytes to copy from at all.
  if (Text.empty())
    return 0;
  std::uint64_t Head = 0, Tail = 0;
  const std::size_t Part = std::min<std::size_t>(Text.size(), sizeof Head);
  std::memcpy(&Head, Text.data(), Part);
  std::memcpy(&Tail, Text.data() + Text.size() - Part, Part);
  return (Head * 0x9E3779B97F4A7C15u) ^ (Tail * 0xC2B2AE3D27D4EB4Fu) ^ Text.size();
}

TTextArena::TText TTextArena::Add(std::string_view Text) {
  if (Text.empty())
    return {};
  const std::uint64_t Hash = QuickHash(Text);
  TRecent& Recent = FRecent[(Hash >> 32) % FRecent.size()];
  // The check keeps most texts that differ from being read back from their block.
  const auto Check = static_cast<std::uint32_t>(Hash);
  if (Recent.Text.FPlace != TText::Empty && Recent.Check == Check && View(Recent.Text) == Text)
    return Recent.Text;
  const TText Added = Place(LengthSize + Text.size());
  char* Record = RecordAt(Added);
  const auto Length = static_cast<std::uint32_t>(Text.size());
  std::memcpy(Record, &Length, LengthSize);
  std::memcpy(Record + LengthSize, Text.data(), Text.size());
  Recent = {Added, Check};
  return Added;
}

std::string_view TTextArena::View(TText Text) const {
  if (Text.FPlace == TText::Empty)
    return {};
  const char* Record = RecordAt(Text);
  std::uint32_t Length;
  std::memcpy(&Length, Record, LengthSize);
  return {Record + LengthSize, Length};
}

TTextArena::TText TTextArena::Place(std::size_t Bytes) {
  if (FBlocks.size() >= MaxBlocks)
    throw std::length_error("too many texts for one arena");
  if (Bytes > BlockSize / 4) {
    // A long text gets a block of its own; the block being filled stays so.
    FBlocks.push_back(std::make_unique_for_overwrite<char[]>(Bytes));
    // The offset is 0, so the record may be longer than offsets can reach.
    return TText(static_cast<std::uint32_t>((FBlocks.size() - 1) << OffsetBits));
  }
  if (FUsed + Bytes > BlockSize) {
    FBlocks.push_back(std::make_unique_for_overwrite<char[]>(BlockSize));
    FCurrent = FBlocks.size() - 1;
    FUsed = 0;
  }
  // A record takes at least five bytes, so none starts at offset 65535 and no place equals Empty.
  const TText Placed(static_cast<std::uint32_t>(FCurrent << OffsetBits | FUsed));
  FUsed += Bytes;
  return Placed;
}

char* TTextArena::RecordAt(TText Text) const {
  return FBlocks[Text.FPlace >> OffsetBits].get() + (Text.FPlace & (BlockSize - 1));
}

} // namespace velmora
