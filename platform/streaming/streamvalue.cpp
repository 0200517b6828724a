/*
 * Takes the binary component stream apart from one byte source, either building what it reads or
 * passing over it. A tag byte selects a value's layout, and a zero byte ends every open-ended run:
 * set elements, list values, collection items, property entries and child records. All methods
 * move the same cursor, so calls must follow the stream's order: signature, record head, entries,
 * then children. Nested records, lists and collections recurse and share one depth count.
 * ReadValue and SkipValue describe the same layouts twice, so a change to one needs the same
 * change in the other.
 */
#include "platform/streaming/streamvalue.h"

#include "platform/core/scope.h"
#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/decoded_texts.h"
#include "platform/streaming/messages.h"

#include <algorithm>
#include <cstring>

namespace velmora {

using namespace streaming_messages;

std::string TPlainValue::Utf8Text() const {
  // Without a text decoded ahead, each call decodes the bytes again, as the result is not kept.
  return Decoded ? std::string(*Decoded) : Cp932ToUtf8(Bytes);
}

std::optional<std::string_view> TPlainValue::IdentText() const {
  switch (Type) {
  case TValueType::vaIdent:
    // This view lasts only as long as the stored bytes, while the literals below last for the
    // whole run.
    return Bytes;
  case TValueType::vaFalse:
    return "False";
  case TValueType::vaTrue:
    return "True";
  case TValueType::vaNil:
    return "nil";
  default:
    return std::nullopt;
  }
}

void TStreamValue::Assign(const TPlainValue& Value) {
  Type = Value.Type;
  Integer = Value.Integer;
  Float = Value.Float;
  // The bytes are copied, so they outlive the view in Value; Decoded below stays a view and still
  // depends on the decoded texts.
  Bytes.assign(Value.Bytes);
  Elements.clear();
  List.clear();
  Items.clear();
  Decoded = Value.Decoded;
}

EMalformedValue::EMalformedValue() : EReadError(SInvalidPropertyValue) {}

TValueParser::TNesting::TNesting(TValueParser& Parser) : FDepth(Parser.FDepth, Parser.FDepth + 1) {
  // The depth is already raised here, so level 256 passes and level 257 fails. FDepth is fully
  // constructed by then, so the old depth comes back even when this throws.
  if (Parser.FDepth > MaxNesting)
    throw EReadError(SInvalidStreamFormat);
}

std::uint8_t TValueParser::ReadByte() {
  return FSource.ReadByte();
}

std::string TValueParser::ReadShortString() {
  return FSource.ReadBytes(FSource.ReadByte());
}

std::uint8_t TValueParser::PeekByte() {
  return FSource.PeekByte();
}

std::string_view TValueParser::ReadShortView() {
  return FSource.ReadView(FSource.ReadByte(), FScratch);
}

namespace {

// Size may be at most 4, the room in Bytes. The loop runs from the last byte down: 34 12 with Size
// 2 gives 0x12, then 0x1234.
std::uint32_t ReadLittleEndian(TByteSource& Source, int Size) {
  std::uint8_t Bytes[4];
  Source.Read(Bytes, static_cast<std::size_t>(Size));
  std::uint32_t Value = 0;
  for (int I = Size - 1; I >= 0; --I)
    Value = (Value << 8) | Bytes[I];
  return Value;
}

} // namespace

std::int32_t TValueParser::ReadInteger(std::uint8_t Tag) {
  switch (static_cast<TValueType>(Tag)) {
  case TValueType::vaInt8:
    // The narrowing cast brings back the sign before the value widens: the byte FF is read as 255,
    // becomes -1 as an int8 and stays -1.
    return static_cast<std::int8_t>(ReadLittleEndian(FSource, 1));
  case TValueType::vaInt16:
    return static_cast<std::int16_t>(ReadLittleEndian(FSource, 2));
  case TValueType::vaInt32:
    return static_cast<std::int32_t>(ReadLittleEndian(FSource, 4));
  default:
    throw EMalformedValue();
  }
}

TStreamValue TValueParser::ReadValue(std::uint8_t Tag) {
  TStreamValue Value;
  ReadValue(Tag, Value);
  return Value;
}

namespace {

// The element at Count, one already there to be used again, or a new one at the end.
template <class T> T& NextElement(std::vector<T>& Values, std::size_t Count) {
  // Growing the vector may move its elements, so a reference from an earlier call must not be kept
  // across this one.
  if (Count < Values.size())
    return Values[Count];
  return Values.emplace_back();
}

} // namespace

void TValueParser::ReadValue(std::uint8_t Tag, TStreamValue& Value) {
  Value.Type = static_cast<TValueType>(Tag);
  Value.Integer = 0;
  Value.Float = {};
  Value.Bytes.clear();
  Value.Items.clear();
  Value.Decoded.reset();
  std::size_t Elements = 0, ListValues = 0;
  // Whatever the value ends with, the old elements beyond the new ones go.
  const TScopeExit Trim([&] {
    // The count goes up before the element exists, so it can be one too high if growing fails; min
    // keeps resize from adding elements on the way out. A set of 2 read over one of 5 leaves 2.
    Value.Elements.resize(std::min(Value.Elements.size(), Elements));
    Value.List.resize(std::min(Value.List.size(), ListValues));
  });
  switch (Value.Type) {
  case TValueType::vaNull:
  case TValueType::vaFalse:
  case TValueType::vaTrue:
  case TValueType::vaNil:
    break;
  case TValueType::vaInt8:
  case TValueType::vaInt16:
  case TValueType::vaInt32:
    Value.Integer = ReadInteger(Tag);
    break;
  case TValueType::vaExtended: {
    std::uint8_t Bytes[10];
    FSource.Read(Bytes, sizeof Bytes);
    Value.Float = Extended80::FromBytes(Bytes);
    break;
  }
  case TValueType::vaString:
  case TValueType::vaIdent: {
    // The place is taken before the length is read, because Find is given the position of the
    // length, not that of the text.
    const std::uint8_t* At = FSource.Cursor();
    Value.Bytes = ReadShortView();
    if (FTexts && Value.Type == TValueType::vaString)
      Value.Decoded = FTexts->Find(At, false, Value.Bytes.size());
    break;
  }
  case TValueType::vaBinary:
  case TValueType::vaLString: {
    const std::uint8_t* At = FSource.Cursor();
    Value.Bytes = FSource.ReadBytes(ReadLittleEndian(FSource, 4));
    if (FTexts && Value.Type == TValueType::vaLString)
      Value.Decoded = FTexts->Find(At, true, Value.Bytes.size());
    break;
  }
  case TValueType::vaSet:
    // Each view is copied into its element before the next read, which may overwrite the scratch
    // text it shows.
    for (std::string_view Element = ReadShortView(); !Element.empty(); Element = ReadShortView())
      NextElement(Value.Elements, Elements++) = Element;
    break;
  case TValueType::vaList: {
    TNesting Nesting(*this);
    for (std::uint8_t Next = ReadByte(); Next != 0; Next = ReadByte())
      ReadValue(Next, NextElement(Value.List, ListValues++));
    break;
  }
  case TValueType::vaCollection: {
    TNesting Nesting(*this);
    for (std::uint8_t Next = ReadByte(); Next != 0; Next = ReadByte())
      Value.Items.push_back(ReadItem(Next));
    break;
  }
  default:
    throw EMalformedValue();
  }
}

bool TValueParser::TakeReadyEntry(TReadyEntry& Entry) {
  if (!FTexts || !FTexts->TakeEntry(FSource.Cursor(), Entry))
    return false;
  // TakeEntry only fills Entry; this skip moves the cursor over the name and the value together,
  // to the next entry's name or the zero that ends them.
  FSource.Skip(Entry.Size);
  return true;
}

TStreamItem TValueParser::ReadItem(std::uint8_t Tag) {
  TStreamItem Item;
  Item.Index = ReadItemStart(Tag);
  Item.Entries = ReadEntries();
  return Item;
}

std::optional<std::int32_t> TValueParser::ReadItemStart(std::uint8_t Tag) {
  std::optional<std::int32_t> Index;
  // Anything but a list tag must be an integer tag, or ReadInteger throws. The bytes 02 05 01 give
  // index 5, and a lone 01 gives none; both leave the cursor at the first entry's name.
  if (Tag != static_cast<std::uint8_t>(TValueType::vaList)) {
    Index = ReadInteger(Tag);
    Tag = ReadByte();
  }
  if (Tag != static_cast<std::uint8_t>(TValueType::vaList))
    throw EMalformedValue();
  return Index;
}

std::vector<TStreamEntry> TValueParser::ReadEntries() {
  std::vector<TStreamEntry> Entries;
  for (std::string Name = ReadShortString(); !Name.empty(); Name = ReadShortString()) {
    TStreamValue Value = ReadValue();
    Entries.push_back({std::move(Name), std::move(Value)});
  }
  return Entries;
}

TRecordHead TValueParser::ReadRecordHead(std::uint8_t First) {
  // The views are copied at once, since reading a child's head would overwrite them.
  const TRecordHeadView Head = ReadRecordHeadView(First);
  return {Head.Flags, Head.Position, std::string(Head.ClassName), std::string(Head.Name)};
}

TRecordHeadView TValueParser::ReadRecordHeadView(std::uint8_t First) {
  TRecordHeadView Head;
  // A first byte of F0 or above is a prefix; a lower one is already the class name's length. F2 02
  // 03 gives flags 2 and, through the vaInt8 tag, position 3; the byte after that is the length.
  if ((First & 0xF0) == 0xF0) {
    Head.Flags = First & 0x0F;
    if (Head.Flags & ffChildPos)
      Head.Position = ReadInteger(ReadByte());
    First = ReadByte();
  }
  // The class name is gathered apart so that reading the name cannot move it.
  Head.ClassName = FSource.ReadView(First, FClassNameScratch);
  // A view that does not lie in the scratch text is copied there; one that does is left alone.
  if (Head.ClassName.data() != FClassNameScratch.data()) {
    FClassNameScratch = Head.ClassName;
    Head.ClassName = FClassNameScratch;
  }
  Head.Name = FSource.ReadView(FSource.ReadByte(), FNameScratch);
  return Head;
}

// Must consume exactly the bytes ReadValue would, or everything after the value is read out of
// step. Integers are read rather than skipped, as their size depends on the tag.
void TValueParser::SkipValue(std::uint8_t Tag) {
  switch (static_cast<TValueType>(Tag)) {
  case TValueType::vaNull:
  case TValueType::vaFalse:
  case TValueType::vaTrue:
  case TValueType::vaNil:
    break;
  case TValueType::vaInt8:
  case TValueType::vaInt16:
  case TValueType::vaInt32:
    ReadInteger(Tag);
    break;
  case TValueType::vaExtended:
    FSource.Skip(10);
    break;
  case TValueType::vaString:
  case TValueType::vaIdent:
    FSource.Skip(ReadByte());
    break;
  case TValueType::vaBinary:
  case TValueType::vaLString:
    FSource.Skip(ReadLittleEndian(FSource, 4));
    break;
  case TValueType::vaSet:
    for (std::uint8_t Length = ReadByte(); Length != 0; Length = ReadByte())
      FSource.Skip(Length);
    break;
  case TValueType::vaList: {
    TNesting Nesting(*this);
    for (std::uint8_t Next = ReadByte(); Next != 0; Next = ReadByte())
      SkipValue(Next);
    break;
  }
  case TValueType::vaCollection: {
    TNesting Nesting(*this);
    for (std::uint8_t Next = ReadByte(); Next != 0; Next = ReadByte()) {
      // The index is dropped, but it must still be parsed to reach the entries.
      ReadItemStart(Next);
      SkipEntries();
    }
    break;
  }
  default:
    throw EMalformedValue();
  }
}

void TValueParser::SkipEntries() {
  for (std::uint8_t Length = ReadByte(); Length != 0; Length = ReadByte()) {
    FSource.Skip(Length);
    SkipValue(ReadByte());
  }
}

void TValueParser::SkipRecordRest() {
  // Each child record recurses, so the depth limit also bounds the call stack. Lists inside a
  // record count on top of its own level.
  TNesting Nesting(*this);
  SkipEntries();
  for (std::uint8_t Next = ReadByte(); Next != 0; Next = ReadByte()) {
    ReadRecordHeadView(Next);
    SkipRecordRest();
  }
}

void ReadSignature(TByteSource& Source) {
  char Signature[4];
  Source.Read(Signature, sizeof Signature);
  // Signature has no terminating zero, so exactly four bytes are compared.
  if (std::memcmp(Signature, "TPF0", 4) != 0)
    throw EReadError(SInvalidStreamFormat);
}

} // namespace velmora
