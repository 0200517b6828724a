#include "platform/streaming/decoded_texts.h"

#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/resource.h"
#include "platform/streaming/streamvalue.h"

#include <algorithm>

namespace velmora {

TDecodedTexts::TDecodedTexts(std::string_view Bytes)
    : FBegin(reinterpret_cast<const std::uint8_t*>(Bytes.data())), FSize(Bytes.size()) {
  // Offsets into the file and into the decoded texts, at most half as long again, are kept in
  // 32 bits.
  if (Bytes.size() > MaxSize)
    return;
  TMemorySource Source(Bytes);
  TValueParser Parser(Source);
  try {
    ReadResourceHeader(Source);
    ReadSignature(Source);
    WalkRecord(Source, Parser, Parser.ReadByte());
  } catch (const Exception&) {
    // The reader meets the same fault where it lies, and reports it.
  }
}

void TDecodedTexts::WalkRecord(TByteSource& Source, TValueParser& Parser, std::uint8_t First) {
  TValueParser::TNesting Nesting(Parser);
  Parser.ReadRecordHeadView(First);
  WalkEntries(Source, Parser);
  for (std::uint8_t Next = Parser.ReadByte(); Next != 0; Next = Parser.ReadByte())
    WalkRecord(Source, Parser, Next);
}

void TDecodedTexts::WalkEntries(TByteSource& Source, TValueParser& Parser) {
  for (std::uint8_t Length = Parser.ReadByte(); Length != 0; Length = Parser.ReadByte()) {
    Source.Skip(Length);
    WalkValue(Source, Parser, Parser.ReadByte());
  }
}

void TDecodedTexts::WalkValue(TByteSource& Source, TValueParser& Parser, std::uint8_t Tag) {
  switch (static_cast<TValueType>(Tag)) {
  case TValueType::vaString: {
    const std::uint8_t* At = Source.Cursor();
    Add(At, false, Parser.ReadShortView());
    break;
  }
  case TValueType::vaLString: {
    const std::uint8_t* At = Source.Cursor();
    TStreamValue Value;
    Parser.ReadValue(Tag, Value);
    Add(At, true, Value.Bytes);
    break;
  }
  case TValueType::vaList: {
    TValueParser::TNesting Nesting(Parser);
    for (std::uint8_t Next = Parser.ReadByte(); Next != 0; Next = Parser.ReadByte())
      WalkValue(Source, Parser, Next);
    break;
  }
  case TValueType::vaCollection: {
    TValueParser::TNesting Nesting(Parser);
    for (std::uint8_t Next = Parser.ReadByte(); Next != 0; Next = Parser.ReadByte()) {
      Parser.ReadItemStart(Next);
      WalkEntries(Source, Parser);
    }
    break;
  }
  default:
    Parser.SkipValue(Tag);
  }
}

void TDecodedTexts::Add(const std::uint8_t* At, bool Long, std::string_view Stored) {
  if (IsAscii(Stored))
    return;
  const std::size_t Begin = FUtf8.size();
  AppendCp932AsUtf8(Stored, FUtf8);
  FTexts.push_back(
      {static_cast<std::uint32_t>(At - FBegin), static_cast<std::uint32_t>(Stored.size()), Long,
       static_cast<std::uint32_t>(Begin), static_cast<std::uint32_t>(FUtf8.size() - Begin)});
}

std::optional<std::string_view> TDecodedTexts::Find(const std::uint8_t* At, bool Long,
                                                    std::size_t StoredSize) {
  if (At < FBegin || At >= FBegin + FSize)
    return std::nullopt;
  const auto Offset = static_cast<std::size_t>(At - FBegin);
  // A value asked for out of order is searched for.
  if (FNext > 0 && FTexts[FNext - 1].Offset >= Offset)
    FNext = static_cast<std::size_t>(std::lower_bound(FTexts.begin(), FTexts.end(), Offset,
                                                      [](const TText& Text, std::size_t Wanted) {
                                                        return Text.Offset < Wanted;
                                                      }) -
                                     FTexts.begin());
  while (FNext < FTexts.size() && FTexts[FNext].Offset < Offset)
    ++FNext;
  if (FNext == FTexts.size())
    return std::nullopt;
  const TText& Text = FTexts[FNext];
  if (Text.Offset != Offset || Text.Long != Long || Text.StoredSize != StoredSize)
    return std::nullopt;
  ++FNext;
  return std::string_view(FUtf8).substr(Text.Begin, Text.Size);
}

} // namespace velmora
