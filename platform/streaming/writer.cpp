/*
 * Walks a component tree through its published type information and emits it as a binary stream.
 * Each component becomes a record: class name, name, property entries, an end mark, the children's
 * records, a second end mark. Objects add values of their own by calling back: WriteOwnValues
 * passes this writer to DefineProperties, which answers through DefineProperty and the public
 * Write methods. FRoot must be set before the first record, as references and the choice of
 * children depend on it. The encoding buffers are shared, so an encoded view holds only until its
 * buffer is used again.
 */
#include "platform/streaming/writer.h"

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/scope.h"
#include "platform/core/text.h"
#include "platform/core/utf8.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/messages.h"
#include "platform/streaming/references.h"
#include "platform/streaming/resource.h"
#include "platform/streaming/streamvalue.h"

#include <limits>

namespace velmora {

using namespace streaming_messages;

namespace {

constexpr std::size_t MaxShortString = 255;

std::uint8_t Tag(TValueType Type) {
  return static_cast<std::uint8_t>(Type);
}

// A, B and C one after the other in Buffer, whose capacity is reused.
std::string_view Concat(std::string& Buffer, std::string_view A, std::string_view B,
                        std::string_view C = {}) {
  Buffer.assign(A).append(B).append(C);
  return Buffer;
}

bool IsOrdinalDefault(const TPropInfo* Prop, std::int64_t Value) {
  // Narrowing to 32 bits first lets an unsigned value match its signed default: 4294967295 becomes
  // -1 and equals a Default of -1. A property marked NoDefault is written whatever its value.
  return Prop->Default != NoDefault && static_cast<std::int32_t>(Value) == Prop->Default;
}

} // namespace

void TStreamWriter::WriteResource(TComponent* Root) {
  std::uint64_t SizeOffset = WriteResourceHeader(FSink, Root->ClassName());
  // Taken after the header, so that the patched size covers the stream alone.
  std::uint64_t Start = FSink.Position();
  WriteRootComponent(Root);
  PatchResourceSize(FSink, SizeOffset, static_cast<std::uint32_t>(FSink.Position() - Start));
}

void TStreamWriter::WriteRootComponent(TComponent* Root) {
  FRoot = Root;
  WriteRaw("TPF0", 4);
  WriteComponent(Root);
}

void TStreamWriter::WriteComponent(TComponent* Component) {
  WriteShortString(Utf8ToCp932(Component->ClassName(), FNameBytes));
  WriteShortString(Utf8ToCp932(Component->Name(), FNameBytes));
  {
    TRestore<std::string_view> Object(FObjectName, StreamObjectName(Component));
    WriteProperties(Component, {});
  }
  // The end marks are written even when there are no properties or children; a reader could not
  // otherwise tell where the record stops.
  WriteValueType(Tag(TValueType::vaNull));
  Component->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
  WriteValueType(Tag(TValueType::vaNull));
}

void TStreamWriter::WriteProperties(TObject* Instance, std::string_view Prefix) {
  for (const TPropInfo* Prop : GetPropInfos(Instance->ClassType()))
    if (Prop->Stored && Prop->IsWritable())
      WriteProperty(Instance, Prop, Prefix);
  WriteOwnValues(Instance, Prefix);
}

void TStreamWriter::WriteOwnValues(TObject* Instance, std::string_view Prefix) {
  if (!Instance->Is<TPersistent>())
    return;
  // DefineProperty has no parameter for the path, so the prefix reaches it through this member.
  // The TPersistent check above is what makes the cast below valid.
  TRestore<std::string_view> Define(FDefinePrefix, Prefix);
  static_cast<TPersistent*>(Instance)->DefineProperties(*this);
}

void TStreamWriter::WriteProperty(TObject* Instance, const TPropInfo* Prop,
                                  std::string_view Prefix) {
  const TTypeInfo* Type = Prop->PropType;
  // Most properties are the object's own: their path is their name, with nothing to join.
  std::string Joined;
  const std::string_view Path =
      Prefix.empty() ? std::string_view(Prop->Name) : Concat(Joined, Prefix, Prop->Name);
  switch (Type->Kind()) {
  case TTypeKind::tkInteger: {
    std::int64_t Value = GetOrdProp(Instance, Prop);
    if (IsOrdinalDefault(Prop, Value))
      return;
    WritePropName(Path);
    WriteInteger(static_cast<std::int32_t>(Value));
    return;
  }
  case TTypeKind::tkChar:
  case TTypeKind::tkWChar: {
    std::int64_t Value = GetOrdProp(Instance, Prop);
    if (IsOrdinalDefault(Prop, Value))
      return;
    const char Byte = static_cast<char>(Value);
    std::string Utf8;
    std::string_view Bytes(&Byte, 1);
    if (Type->Kind() == TTypeKind::tkWChar) {
      AppendUtf8(Utf8, static_cast<char32_t>(Value));
      // Encoding comes before WritePropName so that a character code page 932 lacks fails with
      // nothing of this entry in the sink. The bytes survive the name's encoding because that uses
      // FNameBytes, not FValueBytes.
      Bytes = Encode(Utf8, Path, FValueBytes);
    }
    WritePropName(Path);
    WriteStringBytes(Bytes);
    return;
  }
  case TTypeKind::tkEnumeration: {
    std::int64_t Value = GetOrdProp(Instance, Prop);
    if (IsOrdinalDefault(Prop, Value))
      return;
    WritePropName(Path);
    WriteIdent(GetEnumName(Type, static_cast<int>(Value)));
    return;
  }
  case TTypeKind::tkSet: {
    std::int64_t Value = GetOrdProp(Instance, Prop);
    if (IsOrdinalDefault(Prop, Value))
      return;
    const std::vector<std::string>& Names = GetTypeData(Type).CompType->EnumNames();
    WritePropName(Path);
    WriteValueType(Tag(TValueType::vaSet));
    // Bit n stands for the name at index n: a value of 5 writes Names[0] and Names[2]. The empty
    // string after the loop ends the list, so an empty set is the tag and that one zero byte.
    for (std::size_t Bit = 0; Bit < Type->ElementCount(); ++Bit)
      if ((static_cast<std::uint32_t>(Value) >> Bit) & 1u)
        WriteShortString(Encode(Names[Bit], Path, FValueBytes));
    WriteShortString({});
    return;
  }
  case TTypeKind::tkFloat: {
    Extended80 Value;
    // Currency does not pass through double, whose 53-bit significand cannot hold every large
    // amount exactly. Zero counts as the default for both kinds and is left out, whatever
    // Prop->Default says.
    if (Type->FloatType() == TFloatType::ftCurr) {
      Currency Amount = GetCurrProp(Instance, Prop);
      if (Amount.Count == 0)
        return;
      Value = Extended80::FromCurrency(Amount);
    } else {
      double Number = GetFloatProp(Instance, Prop);
      if (Number == 0)
        return;
      Value = Extended80::FromDouble(Number);
    }
    WritePropName(Path);
    WriteValueType(Tag(TValueType::vaExtended));
    auto Bytes = Value.ToBytes();
    WriteRaw(Bytes.data(), Bytes.size());
    return;
  }
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
  case TTypeKind::tkWString: {
    const std::string_view Text = GetStrPropView(Instance, Prop, FHeldText);
    if (Text.empty())
      return;
    std::string_view Bytes = Encode(Text, Path, FValueBytes);
    // Cut here, so that WriteStringBytes sees at most 255 bytes and picks the vaString tag instead
    // of vaLString.
    if (Type->Kind() == TTypeKind::tkString)
      Bytes = Bytes.substr(0, MaxShortString);
    WritePropName(Path);
    WriteStringBytes(Bytes);
    return;
  }
  case TTypeKind::tkClass: {
    TObject* Value = GetObjectProp(Instance, Prop);
    if (!Value)
      return;
    TClass Declared = GetTypeData(Type).ClassType;
    // The declared class decides: a property declared as a component type is stored as a reference
    // by name, not by content. The test also makes the cast to TComponent valid.
    if (Declared->InheritsFrom(&TComponent::StaticClassInfo())) {
      std::string_view Text = ReferenceText(static_cast<TComponent*>(Value), FReferenceText);
      if (Text.empty())
        return;
      WritePropName(Path);
      WriteIdent(Text);
    } else if (Value->Is<TCollection>()) {
      WritePropName(Path);
      WriteCollection(Value);
    } else {
      WriteOwnValues(Value, std::string(Path) + ".");
    }
    return;
  }
  case TTypeKind::tkMethod: {
    // The handler is stored by its published method's name, bound again to the root on reading.
    const TMethod Method = GetMethodProp(Instance, Prop);
    if (!Method.Code)
      return;
    WritePropName(Path);
    WriteIdent(Method.Code->Name);
    return;
  }
  default:
    // Variants and unknown kinds are not stored.
    return;
  }
}

void TStreamWriter::WriteCollection(TObject* Collection) {
  auto* Items = static_cast<TCollection*>(Collection);
  WriteValueType(Tag(TValueType::vaCollection));
  for (int I = 0; I < Items->Count(); ++I) {
    TCollectionItem* Item = Items->Items(I);
    // Each item is a vaList tag, its entries and an end mark; one more end mark closes the
    // collection. An empty collection is thus its tag followed directly by the end mark.
    WriteValueType(Tag(TValueType::vaList));
    {
      TRestore<std::string_view> Object(FObjectName, StreamObjectName(Item));
      WriteProperties(Item, {});
    }
    WriteValueType(Tag(TValueType::vaNull));
  }
  WriteValueType(Tag(TValueType::vaNull));
}

void TStreamWriter::DefineProperty(std::string_view Name, const std::function<void(TReader&)>&,
                                   const std::function<void(TWriter&)>& WriteData, bool HasData) {
  // An entry without data must not leave even its name, since a value has to stand behind each
  // name.
  if (!HasData || !WriteData)
    return;
  // Joined is local because Path is needed again in the handler below, after WriteData may have
  // reused the member buffers.
  std::string Joined;
  const std::string_view Path = FDefinePrefix.empty() ? Name : Concat(Joined, FDefinePrefix, Name);
  WritePropName(Path);
  try {
    WriteData(*this);
  } catch (const EEncodingError& E) {
    // WriteString does not know which property it serves, so its bare encoding error gets the
    // object and the path here. The property name is already in the sink by then.
    throw EEncodingError(Format(SPropertyWriteError, {FObjectName, Path, E.Message()}));
  }
}

void TStreamWriter::WriteListBegin() {
  WriteValueType(Tag(TValueType::vaList));
}

void TStreamWriter::WriteListEnd() {
  WriteValueType(Tag(TValueType::vaNull));
}

void TStreamWriter::WriteString(std::string_view Value) {
  WriteStringBytes(Utf8ToCp932(Value, FValueBytes));
}

void TStreamWriter::WriteInteger(std::int32_t Value) {
  if (Value >= std::numeric_limits<std::int8_t>::min() &&
      Value <= std::numeric_limits<std::int8_t>::max()) {
    WriteValueType(Tag(TValueType::vaInt8));
    auto Byte = static_cast<std::uint8_t>(Value);
    WriteRaw(&Byte, 1);
  } else if (Value >= std::numeric_limits<std::int16_t>::min() &&
             Value <= std::numeric_limits<std::int16_t>::max()) {
    WriteValueType(Tag(TValueType::vaInt16));
    // Low byte first: -129 does not fit a signed byte and goes out as vaInt16 with the bytes 7F
    // FF.
    auto Word = static_cast<std::uint16_t>(Value);
    const std::uint8_t Bytes[2] = {static_cast<std::uint8_t>(Word),
                                   static_cast<std::uint8_t>(Word >> 8)};
    WriteRaw(Bytes, 2);
  } else {
    WriteValueType(Tag(TValueType::vaInt32));
    auto Long = static_cast<std::uint32_t>(Value);
    const std::uint8_t Bytes[4] = {
        static_cast<std::uint8_t>(Long), static_cast<std::uint8_t>(Long >> 8),
        static_cast<std::uint8_t>(Long >> 16), static_cast<std::uint8_t>(Long >> 24)};
    WriteRaw(Bytes, 4);
  }
}

void TStreamWriter::WritePropName(std::string_view Name) {
  WriteShortString(Utf8ToCp932(Name, FNameBytes));
}

void TStreamWriter::WriteShortString(std::string_view Cp932) {
  const std::size_t Length = std::min(Cp932.size(), MaxShortString);
  FSink.WriteByte(static_cast<std::uint8_t>(Length));
  if (Length > 0) // an empty view may hold no pointer
    FSink.Write(Cp932.data(), Length);
}

void TStreamWriter::WriteStringBytes(std::string_view Cp932) {
  if (Cp932.size() <= MaxShortString) {
    WriteValueType(Tag(TValueType::vaString));
    WriteShortString(Cp932);
    return;
  }
  WriteValueType(Tag(TValueType::vaLString));
  auto Length = static_cast<std::uint32_t>(Cp932.size());
  const std::uint8_t Bytes[4] = {
      static_cast<std::uint8_t>(Length), static_cast<std::uint8_t>(Length >> 8),
      static_cast<std::uint8_t>(Length >> 16), static_cast<std::uint8_t>(Length >> 24)};
  WriteRaw(Bytes, 4);
  WriteRaw(Cp932.data(), Cp932.size());
}

void TStreamWriter::WriteIdent(std::string_view Ident) {
  // These three words have tags of their own, so a Boolean enumeration value is stored as just a
  // tag without text.
  if (SameText(Ident, "False")) {
    WriteValueType(Tag(TValueType::vaFalse));
  } else if (SameText(Ident, "True")) {
    WriteValueType(Tag(TValueType::vaTrue));
  } else if (SameText(Ident, "nil")) {
    WriteValueType(Tag(TValueType::vaNil));
  } else {
    WriteValueType(Tag(TValueType::vaIdent));
    WriteShortString(Utf8ToCp932(Ident, FNameBytes));
  }
}

void TStreamWriter::WriteRaw(const void* Data, std::size_t Count) {
  FSink.Write(Data, Count);
}

std::string_view TStreamWriter::ReferenceText(TComponent* Component, std::string& Buffer) const {
  // The root is tested first, then what it owns, then other owners. With root Form1, Form1 itself
  // gives Owner, its Edit1 gives Edit1, Table1 owned by Data1 gives Data1.Table1, and a Data1
  // without an owner gives Data1.Owner.
  if (Component == FRoot)
    return "Owner";
  TComponent* Owner = Component->Owner();
  if (Owner == FRoot)
    return Component->Name();
  if (Owner)
    return Concat(Buffer, Owner->Name(), ".", Component->Name());
  return Concat(Buffer, Component->Name(), ".Owner");
}

std::string_view TStreamWriter::Encode(std::string_view Text, std::string_view PropPath,
                                       std::string& Buffer) const {
  try {
    return Utf8ToCp932(Text, Buffer);
  } catch (const EEncodingError& E) {
    throw EEncodingError(Format(SPropertyWriteError, {FObjectName, PropPath, E.Message()}));
  }
}

} // namespace velmora
