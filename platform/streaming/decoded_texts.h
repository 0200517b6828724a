#pragma once

// The string values of a data file decoded from code page 932 ahead of its read, on another
// thread than the reader's: the reader then copies each text instead of decoding it. Only texts
// that are not all ASCII are kept; an ASCII text is its own UTF-8. The property entries of its
// records whose values hold no list, set or collection are parsed ahead too, so that the reader
// takes each of them whole instead of byte by byte.

#include "platform/core/numbers.h"
#include "platform/streaming/streamvalue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TByteSource;

class TDecodedTexts {
public:
  static constexpr std::size_t MaxSize = std::size_t{1} << 30;

  // Walks the data file in Bytes (resource header, then the component stream) as the reader
  // would, decodes its string values and parses its records' plain entries. A part the walk
  // cannot make sense of ends it; the texts and entries before it are kept, and the reader reads
  // the rest itself and meets the fault. A file of more than MaxSize bytes is left to the
  // reader whole.
  explicit TDecodedTexts(std::string_view Bytes);

  // The decoded text of the string value whose length field lies at At in Bytes (Long: a
  // four-byte field) and whose stored text is StoredSize bytes long; none when it was not
  // decoded ahead. Asked in the order the values lie in the file, a question costs a step or
  // two. The view lasts as long as this object.
  std::optional<std::string_view> Find(const std::uint8_t* At, bool Long, std::size_t StoredSize);

  // The record's property entry whose name's length byte lies at At, when it was parsed ahead:
  // Entry becomes it, its value as the parser would read it and its views lasting as long as
  // this object. False when it was not parsed ahead. Asked in the order the entries lie in the
  // file, a question costs a step or two.
  bool TakeEntry(const std::uint8_t* At, TReadyEntry& Entry);

private:
  struct TText {
    std::uint32_t Offset;     // of the value's length field in the file
    std::uint32_t StoredSize; // of the stored text
    bool Long;
    std::uint32_t Begin; // of the decoded text in FUtf8
    std::uint32_t Size;
  };
  struct TEntry {
    Extended80 Float;
    std::uint32_t Offset;  // of the entry's name length byte in the file
    std::uint32_t End;     // of the byte after its value
    std::uint32_t BytesAt; // of a text's or binary value's stored bytes
    std::uint32_t BytesSize;
    std::int32_t Integer;
    std::uint32_t Text; // the decoded text's place in FTexts, or NoText
    std::uint8_t Tag;
    bool NameIsAscii;
  };
  static constexpr std::uint32_t NoText = 0xFFFFFFFF;

  void WalkRecord(TByteSource& Source, TValueParser& Parser, std::uint8_t First);
  // A record's entries (InRecord) or a collection item's.
  void WalkEntries(TByteSource& Source, TValueParser& Parser, bool InRecord);
  void WalkValue(TByteSource& Source, TValueParser& Parser, std::uint8_t Tag);
  // A value of the tag that holds no list, set or collection, kept as Entry's.
  void WalkPlainValue(TByteSource& Source, TValueParser& Parser, TEntry& Entry);
  // Whether the decoded text was kept.
  bool Add(const std::uint8_t* At, bool Long, std::string_view Stored);
  std::uint32_t OffsetOf(const std::uint8_t* At) const {
    return static_cast<std::uint32_t>(At - FBegin);
  }

  const std::uint8_t* FBegin;
  std::size_t FSize;
  std::vector<TText> FTexts;
  std::string FUtf8;
  std::size_t FNext = 0; // the first text not passed by a question yet
  std::vector<TEntry> FEntries;
  std::size_t FNextEntry = 0; // the first entry not passed by a question yet
};

} // namespace velmora
