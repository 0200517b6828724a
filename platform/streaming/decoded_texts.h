#pragma once

// The string values of a data file decoded from code page 932 ahead of its read, on another
// thread than the reader's: the reader then copies each text instead of decoding it. Only texts
// that are not all ASCII are kept; an ASCII text is its own UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TByteSource;
class TValueParser;

class TDecodedTexts {
public:
  static constexpr std::size_t MaxSize = std::size_t{1} << 30;

  // Walks the data file in Bytes (resource header, then the component stream) as the reader
  // would and decodes its string values. A part the walk cannot make sense of ends it; the
  // texts before it are kept, and the reader decodes the rest itself and meets the fault. A
  // file of more than MaxSize bytes is left to the reader whole.
  explicit TDecodedTexts(std::string_view Bytes);

  // The decoded text of the string value whose length field lies at At in Bytes (Long: a
  // four-byte field) and whose stored text is StoredSize bytes long; none when it was not
  // decoded ahead. Asked in the order the values lie in the file, a question costs a step or
  // two. The view lasts as long as this object.
  std::optional<std::string_view> Find(const std::uint8_t* At, bool Long, std::size_t StoredSize);

private:
  struct TText {
    std::uint32_t Offset;     // of the value's length field in the file
    std::uint32_t StoredSize; // of the stored text
    bool Long;
    std::uint32_t Begin; // of the decoded text in FUtf8
    std::uint32_t Size;
  };
  void WalkRecord(TByteSource& Source, TValueParser& Parser, std::uint8_t First);
  void WalkEntries(TByteSource& Source, TValueParser& Parser);
  void WalkValue(TByteSource& Source, TValueParser& Parser, std::uint8_t Tag);
  void Add(const std::uint8_t* At, bool Long, std::string_view Stored);

  const std::uint8_t* FBegin;
  std::size_t FSize;
  std::vector<TText> FTexts;
  std::string FUtf8;
  std::size_t FNext = 0; // the first text not passed by a question yet
};

} // namespace velmora
