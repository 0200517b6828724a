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

namespace {

// A value whose tag holds no list, set or collection (an unknown tag is none of these either).
bool IsPlain(std::uint8_t Tag) {
  switch (static_cast<TValueType>(Tag)) {
  case TValueType::vaList:
  case TValueType::vaSet:
  case TValueType::vaCollection:
    return false;
  default:
    return Tag <= static_cast<std::uint8_t>(TValueType::vaCollection);
  }
}

// The place in Kept, ordered by offset, of the one whose offset is Offset, or Kept.size().
// Next is the first place no question has passed yet: questions asked in file order cost a
// step or two; one asked out of order is searched for.
template <class T>
std::size_t PlaceAt(const std::vector<T>& Kept, std::size_t& Next, std::size_t Offset) {
  if (Next > 0 && Kept[Next - 1].Offset >= Offset)
    Next = static_cast<std::size_t>(
        std::lower_bound(Kept.begin(), Kept.end(), Offset,
                         [](const T& One, std::size_t Wanted) { return One.Offset < Wanted; }) -
        Kept.begin());
  while (Next < Kept.size() && Kept[Next].Offset < Offset)
    ++Next;
  return Next < Kept.size() && Kept[Next].Offset == Offset ? Next : Kept.size();
}

bool HasBytes(std::uint8_t Tag) {
  switch (static_cast<TValueType>(Tag)) {
  case TValueType::vaString:
  case TValueType::vaIdent:
  case TValueType::vaLString:
  case TValueType::vaBinary:
    return true;
  default:
    return false;
  }
}

} // namespace

void TDecodedTexts::WalkRecord(TByteSource& Source, TValueParser& Parser, std::uint8_t First) {
  TValueParser::TNesting Nesting(Parser);
  Parser.ReadRecordHeadView(First);
  WalkEntries(Source, Parser, true);
  for (std::uint8_t Next = Parser.ReadByte(); Next != 0; Next = Parser.ReadByte())
    WalkRecord(Source, Parser, Next);
}

void TDecodedTexts::WalkEntries(TByteSource& Source, TValueParser& Parser, bool InRecord) {
  for (;;) {
    const std::uint8_t* Begin = Source.Cursor();
    const std::uint8_t Length = Parser.ReadByte();
    if (Length == 0)
      return;
    Source.Skip(Length);
    const std::uint8_t Tag = Parser.ReadByte();
    if (!InRecord || !IsPlain(Tag)) {
      WalkValue(Source, Parser, Tag);
      continue;
    }
    const std::string_view Name(reinterpret_cast<const char*>(Begin + 1), Length);
    TEntry Entry{{}, OffsetOf(Begin), 0, 0, 0, 0, NoText, Tag, IsAscii(Name)};
    WalkPlainValue(Source, Parser, Entry);
    Entry.End = OffsetOf(Source.Cursor());
    FEntries.push_back(Entry);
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
      WalkEntries(Source, Parser, false);
    }
    break;
  }
  default:
    Parser.SkipValue(Tag);
  }
}

void TDecodedTexts::WalkPlainValue(TByteSource& Source, TValueParser& Parser, TEntry& Entry) {
  const std::uint8_t* At = Source.Cursor();
  const auto Type = static_cast<TValueType>(Entry.Tag);
  if (Type == TValueType::vaString || Type == TValueType::vaIdent) {
    const std::string_view Stored = Parser.ReadShortView();
    Entry.BytesAt = OffsetOf(At + 1);
    Entry.BytesSize = static_cast<std::uint32_t>(Stored.size());
    if (Type == TValueType::vaString && Add(At, false, Stored))
      Entry.Text = static_cast<std::uint32_t>(FTexts.size() - 1);
    return;
  }
  // The parser's own reading, as the reader's would be; the bytes of a long string or a binary
  // value lie just before where it ends.
  TStreamValue Value;
  Parser.ReadValue(Entry.Tag, Value);
  Entry.Integer = Value.Integer;
  Entry.Float = Value.Float;
  if (HasBytes(Entry.Tag)) {
    Entry.BytesSize = static_cast<std::uint32_t>(Value.Bytes.size());
    Entry.BytesAt = OffsetOf(Source.Cursor()) - Entry.BytesSize;
  }
  if (Type == TValueType::vaLString && Add(At, true, Value.Bytes))
    Entry.Text = static_cast<std::uint32_t>(FTexts.size() - 1);
}

bool TDecodedTexts::Add(const std::uint8_t* At, bool Long, std::string_view Stored) {
  if (IsAscii(Stored))
    return false;
  const std::size_t Begin = FUtf8.size();
  AppendCp932AsUtf8(Stored, FUtf8);
  FTexts.push_back({OffsetOf(At), static_cast<std::uint32_t>(Stored.size()), Long,
                    static_cast<std::uint32_t>(Begin),
                    static_cast<std::uint32_t>(FUtf8.size() - Begin)});
  return true;
}

std::optional<std::string_view> TDecodedTexts::Find(const std::uint8_t* At, bool Long,
                                                    std::size_t StoredSize) {
  if (At < FBegin || At >= FBegin + FSize)
    return std::nullopt;
  const std::size_t Place = PlaceAt(FTexts, FNext, OffsetOf(At));
  if (Place == FTexts.size())
    return std::nullopt;
  const TText& Text = FTexts[Place];
  if (Text.Long != Long || Text.StoredSize != StoredSize)
    return std::nullopt;
  ++FNext;
  return std::string_view(FUtf8).substr(Text.Begin, Text.Size);
}

bool TDecodedTexts::TakeEntry(const std::uint8_t* At, TReadyEntry& Ready) {
  // Asked in file order, the entry is the next one.
  const bool IsNext = FNextEntry < FEntries.size() && FBegin + FEntries[FNextEntry].Offset == At;
  if (!IsNext && (At < FBegin || At >= FBegin + FSize ||
                  PlaceAt(FEntries, FNextEntry, OffsetOf(At)) == FEntries.size()))
    return false;
  const TEntry& Entry = FEntries[FNextEntry++];
  const char* Bytes = reinterpret_cast<const char*>(FBegin);
  Ready.Name = std::string_view(Bytes + Entry.Offset + 1, FBegin[Entry.Offset]);
  Ready.NameIsAscii = Entry.NameIsAscii;
  Ready.Size = Entry.End - Entry.Offset;
  // As the parser leaves a value of the tag: a tag without bytes has none kept.
  TPlainValue& Value = Ready.Value;
  Value.Type = static_cast<TValueType>(Entry.Tag);
  Value.Integer = Entry.Integer;
  Value.Float = Entry.Float;
  Value.Bytes = std::string_view(Bytes + Entry.BytesAt, Entry.BytesSize);
  if (Entry.Text == NoText) {
    Value.Decoded.reset();
  } else {
    const TText& Decoded = FTexts[Entry.Text];
    Value.Decoded = std::string_view(FUtf8).substr(Decoded.Begin, Decoded.Size);
  }
  return true;
}

} // namespace velmora
