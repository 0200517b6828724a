#include "platform/streaming/reader.h"

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/lookup.h"
#include "platform/classes/messages.h"
#include "platform/classes/registry.h"
#include "platform/classes/typinfo.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/core/scope.h"
#include "platform/core/text.h"
#include "platform/core/utf8.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/fixups.h"
#include "platform/streaming/messages.h"
#include "platform/streaming/resource.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

namespace velmora {

using namespace streaming_messages;
using namespace classes_messages;

namespace {

// An error that ends the read whatever the error event would say: one the event has declined
// already, or one that is never offered to it.
class EReadAborted : public EReadError {
public:
  using EReadError::EReadError;
};

// An error inside an object's own stored values; it ends the read.
class EOwnValueError : public Exception {
public:
  using Exception::Exception;
};

// Runs a step that reads an own value's bytes from the stream: the stream's own failures (its
// end, nesting too deep) end the read as they would have had the value been read whole; a
// malformed value stays the own value's error.
template <class Step> auto FromStream(const Step& Read) {
  try {
    return Read();
  } catch (const EMalformedValue&) {
    throw;
  } catch (const EReadAborted&) {
    throw;
  } catch (const EReadError& E) {
    throw EReadAborted(E.Message());
  }
}

// A component owned by Owner under that name; "Owner" not found there means Owner itself.
TComponent* FindOwned(TComponent* Owner, std::string_view Name) {
  if (TComponent* Found = Owner->FindComponent(Name))
    return Found;
  return SameText(Name, "Owner") ? Owner : nullptr;
}

// Component itself or one of the components it owns, directly or further down.
bool IsOwnedBy(TComponent* Component, TComponent* Owner) {
  for (; Component; Component = Component->Owner())
    if (Component == Owner)
      return true;
  return false;
}

// The kinds of property that take a value holding no list, set or collection, and no
// reference or event.
bool TakesPlainValue(TTypeKind Kind) {
  switch (Kind) {
  case TTypeKind::tkInteger:
  case TTypeKind::tkChar:
  case TTypeKind::tkWChar:
  case TTypeKind::tkEnumeration:
  case TTypeKind::tkFloat:
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
  case TTypeKind::tkWString:
    return true;
  default:
    return false;
  }
}

[[noreturn]] void InvalidValue() {
  throw EReadError(SInvalidPropertyValue);
}

bool IsSubclass(TClass Class, const TClassInfo& Base) {
  return Class && Class->InheritsFrom(&Base);
}

// The one UTF-16 code unit that a wide character property holds.
std::int64_t WideCharValue(const std::string& Utf8) {
  const TUtf8Char Char = ReadUtf8(Utf8, 0);
  if (Char.Length == 0 || Char.Length != Utf8.size() || Char.CodePoint >= 0x10000)
    InvalidValue();
  return Char.CodePoint;
}

} // namespace

void TStreamReader::ReadResource(TComponent* Root) {
  ReadResourceHeader(FSource);
  ReadRootComponent(Root);
}

void TStreamReader::ReadRootComponent(TComponent* Root) {
  ReadSignature(FSource);
  FRoot = Root;
  try {
    TRecordHead Head = FParser.ReadRecordHead(FParser.ReadByte());
    NameRoot(Root, Cp932ToUtf8(Head.Name));
    Root->Loading();
    FLoaded.push_back({Root, false});
    Root->ReadState(*this);
    EndLoading();
    // Every object read has had its end of loading: the list goes before the references are
    // set, which is when the read holds the most.
    FLoaded = std::vector<TLoadedObject>();
    FLoadedDone = 0;
    ResolveGlobalReferences();
  } catch (...) {
    RemoveFixupReferences(Root);
    // What stays of a failed read must not stay loading: a data component created in it
    // later would take no name.
    EndLoading();
    throw;
  }
}

void TStreamReader::NameRoot(TComponent* Root, const std::string& StoredName) {
  if (!IsValidIdent(StoredName))
    throw EComponentError(Format(SInvalidName, {StoredName}));
  // The root already bearing the stored name keeps it: the files that refer to it were
  // written with that name.
  auto IsFree = [Root](const std::string& Candidate) {
    TComponent* Found = FindGlobalComponent(Candidate);
    return !Found || Found == Root;
  };
  if (IsFree(StoredName)) {
    Root->SetName(StoredName);
    return;
  }
  // The search for the next free suffix goes on where the last one for this name ended, so
  // that N roots stored under one name cost N lookups, not N squared. "_1" is tried first all
  // the same: once the earlier roots are gone the numbering starts again.
  static std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual> NextSuffix;
  auto WithSuffix = [&StoredName](int Suffix) { return Format("%s_%d", {StoredName, Suffix}); };
  int& Next = NextSuffix[StoredName];
  int Suffix = 1;
  if (!IsFree(WithSuffix(1)))
    for (Suffix = std::max(Next, 2); !IsFree(WithSuffix(Suffix)); ++Suffix) {
    }
  Next = Suffix + 1;
  Root->SetName(WithSuffix(Suffix));
}

void TStreamReader::ReadData(TComponent* Instance) {
  TValueParser::TNesting Nesting(FParser);
  const bool IsRoot = Instance == FRoot;
  if (IsRoot)
    FRootHandler = OnError();
  {
    TRestore<TComponent*> Current(FCurrent, Instance);
    ReadProperties(Instance);
    ReadChildren(Instance);
  }
  if (IsRoot)
    ResolveLocalReferences();
}

void TStreamReader::ReadProperties(TComponent* Instance) {
  // The members' storage serves record after record; a record read inside this one takes
  // storage of its own.
  std::string ObjectName = std::move(FObjectName);
  TStreamValue Value = std::move(FValue);
  const TScopeExit GiveBack([&] {
    FObjectName = std::move(ObjectName);
    FValue = std::move(Value);
  });
  // A copy: an entry may rename the component.
  ObjectName.assign(StreamObjectName(Instance));
  // The record's paths start at its component.
  TRestore<std::size_t> PathBase(FPathBase, FPath.size());
  TRestore<std::size_t> NextDeclared(FNextDeclared, 0);
  // An entry's name is kept apart before its value is read, which moves on from the bytes the
  // view shows. A name all ASCII, as property names are, is its own UTF-8 and is only copied.
  char AsciiName[std::numeric_limits<std::uint8_t>::max()];
  TReadyEntry Ready;
  for (;;) {
    if (FParser.TakeReadyEntry(Ready)) {
      ReadReadyEntry(Instance, ObjectName, Ready, Value);
      continue;
    }
    const std::string_view Stored = FParser.ReadShortView();
    if (Stored.empty())
      break;
    if (IsAscii(Stored)) {
      std::memcpy(AsciiName, Stored.data(), Stored.size());
      ReadStoredEntry(Instance, ObjectName, std::string_view(AsciiName, Stored.size()), Value);
    } else {
      ReadStoredEntry(Instance, ObjectName, Cp932ToUtf8(Stored), Value);
    }
  }
}

template <class Step>
void TStreamReader::GuardEntry(std::string_view ObjectName, std::string_view PropPath,
                               const Step& Read) {
  try {
    Read();
  } catch (const EReadAborted&) {
    throw;
  } catch (const EOwnValueError& E) {
    throw EReadAborted(Format(SPropertyReadError, {ObjectName, PropPath, E.Message()}));
  } catch (const Exception& E) {
    PropertyError(Format(SPropertyReadError, {ObjectName, PropPath, E.Message()}));
  }
}

void TStreamReader::ReadReadyEntry(TComponent* Instance, const std::string& ObjectName,
                                   const TReadyEntry& Entry, TStreamValue& Value) {
  // Most entries set a property of the component itself that takes a plain value: it is set
  // from the entry as it lies. A name with a path finds no property here.
  if (Entry.NameIsAscii) {
    const TPropInfo* Prop = FindProperty(Instance, Entry.Name);
    if (Prop && Prop->IsWritable() && TakesPlainValue(Prop->PropType->Kind())) {
      GuardEntry(ObjectName, Entry.Name, [&] { SetPlainProperty(Instance, Prop, Entry.Value); });
      return;
    }
  }
  // Anything else goes to ReadEntry as ReadStoredEntry would hand it over: the value holds no
  // list, set or collection.
  Value.Assign(Entry.Value);
  if (Entry.NameIsAscii)
    ReadEntry(Instance, ObjectName, Entry.Name, Value);
  else
    ReadEntry(Instance, ObjectName, Cp932ToUtf8(Entry.Name), Value);
}

const TPropInfo* TStreamReader::FindProperty(TObject* Object, std::string_view Name) {
  const TClass Class = Object->ClassType();
  if (Object != FCurrent)
    return Class->FindPropertyIgnoreCase(Name);
  // The record's own entries: those declared after the property named last are tried first,
  // then that one again (an entry's taker is asked before the entry is read).
  const std::vector<const TPropInfo*>& Declared = Class->Properties();
  for (std::size_t I = FNextDeclared; I < Declared.size(); ++I) {
    if (Declared[I]->Name == Name) {
      FNextDeclared = I + 1;
      return Declared[I];
    }
  }
  if (FNextDeclared > 0 && FNextDeclared <= Declared.size() &&
      Declared[FNextDeclared - 1]->Name == Name)
    return Declared[FNextDeclared - 1];
  const TPropInfo* Prop = Class->FindPropertyIgnoreCase(Name);
  if (Prop)
    FNextDeclared = static_cast<std::size_t>(Prop->NameIndex) + 1;
  return Prop;
}

void TStreamReader::ReadStoredEntry(TObject* Instance, const std::string& ObjectName,
                                    std::string_view PropPath, TStreamValue& Value) {
  // Only a list, a collection or a set can cost more memory than its bytes. One that nothing
  // takes is passed over unbuilt, and so is a list taken by a property, which takes no list; a
  // list that an own value takes, and a collection, are read from the stream as they are used.
  static const TStreamValue Skipped;
  auto Unread = [](TValueType Type) {
    TStreamValue Marker;
    Marker.Type = Type;
    return Marker;
  };
  static const TStreamValue UnreadList = Unread(TValueType::vaList);
  static const TStreamValue UnreadCollection = Unread(TValueType::vaCollection);
  auto Read = [&](const auto& Step) {
    try {
      return FromStream(Step);
    } catch (const EMalformedValue& E) {
      // The value's end cannot be found, so neither can the next entry.
      throw EReadAborted(Format(SPropertyReadError, {ObjectName, PropPath, E.Message()}));
    }
  };
  const std::uint8_t Tag = Read([this] { return FParser.ReadByte(); });
  const auto Type = static_cast<TValueType>(Tag);
  const TEntryTaker Taker =
      Type == TValueType::vaList || Type == TValueType::vaCollection || Type == TValueType::vaSet
          ? EntryTaker(Instance, PropPath)
          : TEntryTaker::Property;
  if ((Type == TValueType::vaList && Taker != TEntryTaker::None) ||
      (Type == TValueType::vaCollection && Taker == TEntryTaker::Property)) {
    TRestore<std::optional<std::uint8_t>> Left(FUnreadTag, Tag);
    ReadEntry(Instance, ObjectName, PropPath,
              Type == TValueType::vaList ? UnreadList : UnreadCollection);
    // What the entry's taker refused stays to be passed over.
    if (FUnreadTag)
      Read([&] { FParser.SkipValue(*FUnreadTag); });
    return;
  }
  Read([&] {
    if (Taker != TEntryTaker::None)
      FParser.ReadValue(Tag, Value);
    else
      FParser.SkipValue(Tag);
  });
  ReadEntry(Instance, ObjectName, PropPath, Taker != TEntryTaker::None ? Value : Skipped);
}

TStreamReader::TEntryTaker TStreamReader::EntryTaker(TObject* Instance, std::string_view PropPath) {
  TObject* Object = Instance;
  std::string_view Rest = PropPath;
  for (std::size_t Dot = Rest.find('.'); Dot != std::string_view::npos; Dot = Rest.find('.')) {
    const TPropInfo* Prop = Object->ClassType()->FindPropertyIgnoreCase(Rest.substr(0, Dot));
    if (!Prop || Prop->PropType->Kind() != TTypeKind::tkClass)
      return TEntryTaker::None;
    Object = GetObjectProp(Object, Prop);
    if (!Object)
      return TEntryTaker::None;
    Rest.remove_prefix(Dot + 1);
  }
  if (FindProperty(Object, Rest))
    return TEntryTaker::Property;
  if (!Object->Is<TPersistent>())
    return TEntryTaker::None;
  TDefineRequest Request{Rest, nullptr};
  TRestore<TDefineRequest*> Define(FDefine, &Request);
  static_cast<TPersistent*>(Object)->DefineProperties(*this);
  return Request.Taken ? TEntryTaker::OwnValue : TEntryTaker::None;
}

void TStreamReader::ReadEntry(TObject* Instance, std::string_view ObjectName,
                              std::string_view PropPath, const TStreamValue& Value) {
  const TScopeExit BackToMark([this, Mark = FPath.size()] { FPath.resize(Mark); });
  GuardEntry(ObjectName, PropPath, [&] {
    TObject* Object = Instance;
    std::string_view Rest = PropPath;
    for (std::size_t Dot = Rest.find('.'); Dot != std::string_view::npos; Dot = Rest.find('.')) {
      const TPropInfo* Prop = Object->ClassType()->FindPropertyIgnoreCase(Rest.substr(0, Dot));
      if (!Prop)
        throw EPropertyError(SUnknownProperty);
      TObject* Next =
          Prop->PropType->Kind() == TTypeKind::tkClass ? GetObjectProp(Object, Prop) : nullptr;
      if (!Next)
        throw EPropertyError(SInvalidPropertyPath);
      FPath.push_back({Prop->Name});
      Object = Next;
      Rest.remove_prefix(Dot + 1);
    }
    const std::string_view Last = Rest;
    if (const TPropInfo* Prop = FindProperty(Object, Last)) {
      if (!Prop->IsWritable())
        throw EPropertyError(SReadOnlyProperty);
      SetProperty(Object, Prop, Value, TEntryPlace{ObjectPath(), ObjectName, PropPath});
    } else if (!ReadOwnValue(Object, Last, Value)) {
      throw EPropertyError(SUnknownProperty);
    }
  });
}

void TStreamReader::SetProperty(TObject* Instance, const TPropInfo* Prop, const TStreamValue& Value,
                                const TEntryPlace& Place) {
  const TTypeInfo* Type = Prop->PropType;
  if (TakesPlainValue(Type->Kind())) {
    SetPlainProperty(Instance, Prop, Value.Plain());
    return;
  }
  switch (Type->Kind()) {
  case TTypeKind::tkSet: {
    if (Value.Type != TValueType::vaSet)
      InvalidValue();
    const TTypeInfo* Element = GetTypeData(Type).CompType;
    std::uint32_t Bits = 0;
    for (const std::string& Name : Value.Elements) {
      int Ordinal = GetEnumValue(Element, Cp932ToUtf8(Name));
      if (Ordinal < 0 || Ordinal >= 32)
        InvalidValue();
      Bits |= 1u << Ordinal;
    }
    SetOrdProp(Instance, Prop, Bits);
    return;
  }
  case TTypeKind::tkClass: {
    TClass Declared = GetTypeData(Type).ClassType;
    if (IsSubclass(Declared, TComponent::StaticClassInfo()))
      SetReference(Instance, Prop, Value, Place);
    else if (IsSubclass(Declared, TCollection::StaticClassInfo()))
      ReadCollection(Instance, Prop, Value, Place);
    else
      InvalidValue();
    return;
  }
  case TTypeKind::tkMethod:
    SetMethod(Instance, Prop, Value);
    return;
  default:
    InvalidValue();
  }
}

void TStreamReader::SetPlainProperty(TObject* Instance, const TPropInfo* Prop,
                                     const TPlainValue& Value) {
  const TTypeInfo* Type = Prop->PropType;
  switch (Type->Kind()) {
  case TTypeKind::tkInteger:
    if (!Value.IsInteger())
      InvalidValue();
    SetOrdProp(Instance, Prop, Value.Integer);
    return;
  case TTypeKind::tkChar:
    if (!Value.IsString() || Value.Bytes.size() != 1)
      InvalidValue();
    SetOrdProp(Instance, Prop, static_cast<std::uint8_t>(Value.Bytes[0]));
    return;
  case TTypeKind::tkWChar:
    if (!Value.IsString())
      InvalidValue();
    SetOrdProp(Instance, Prop, WideCharValue(Value.Utf8Text()));
    return;
  case TTypeKind::tkEnumeration: {
    const std::optional<std::string_view> Ident = Value.IdentText();
    if (!Ident)
      InvalidValue();
    int Ordinal = GetEnumValue(Type, Cp932ToUtf8(*Ident));
    if (Ordinal < 0)
      InvalidValue();
    SetOrdProp(Instance, Prop, Ordinal);
    return;
  }
  case TTypeKind::tkFloat: {
    Extended80 Number;
    if (Value.Type == TValueType::vaExtended)
      Number = Value.Float;
    else if (Value.IsInteger())
      Number = Extended80::FromDouble(Value.Integer);
    else
      InvalidValue();
    if (Type->FloatType() == TFloatType::ftCurr)
      SetCurrProp(Instance, Prop, Number.ToCurrency());
    else
      SetFloatProp(Instance, Prop, Number.ToDouble());
    return;
  }
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
  case TTypeKind::tkWString:
    if (!Value.IsString())
      InvalidValue();
    SetStrProp(Instance, Prop, Value.Utf8Text());
    return;
  default:
    InvalidValue();
  }
}

void TStreamReader::SetMethod(TObject* Instance, const TPropInfo* Prop, const TStreamValue& Value) {
  if (Value.Type == TValueType::vaNil) {
    SetMethodProp(Instance, Prop, {});
    return;
  }
  if (Value.Type != TValueType::vaIdent)
    InvalidValue();
  const std::string Name = Cp932ToUtf8(Value.Bytes);
  const TMethodEntry* Code = FRoot->ClassType()->MethodAddress(Name);
  if (!Code)
    throw EReadError(Format(SMethodNotFound, {Name}));
  SetMethodProp(Instance, Prop, {Code, FRoot});
}

void TStreamReader::SetReference(TObject* Instance, const TPropInfo* Prop,
                                 const TStreamValue& Value, const TEntryPlace& Place) {
  if (Value.Type == TValueType::vaNil) {
    SetObjectProp(Instance, Prop, nullptr);
    return;
  }
  if (Value.Type != TValueType::vaIdent)
    InvalidValue();
  // Decoded into one buffer for the whole read: the pending list keeps a copy of its own.
  std::string& Text = FReferenceText;
  Text.clear();
  AppendCp932AsUtf8(Value.Bytes, Text);
  const std::size_t Dot = Text.find('.');
  if (Dot == std::string::npos) {
    FLocalReferences.push_back({FCurrent, TObjectPath(Place.Path.begin(), Place.Path.end()),
                                Prop->Name, std::string(Place.ObjectName),
                                std::string(Place.PropPath), Text});
    return;
  }
  const std::string_view Reference = Text;
  AddPendingReference({FRoot,
                       {FCurrent, Place.Path, Prop->Name, Place.ObjectName, Place.PropPath},
                       Reference.substr(0, Dot),
                       Reference.substr(Dot + 1)});
}

void TStreamReader::ReadCollection(TObject* Instance, const TPropInfo* Prop,
                                   const TStreamValue& Value, const TEntryPlace& Place) {
  if (Value.Type != TValueType::vaCollection || !FUnreadTag)
    InvalidValue();
  TObject* Held = GetObjectProp(Instance, Prop);
  if (!Held || !Held->Is<TCollection>())
    InvalidValue();
  auto* Collection = static_cast<TCollection*>(Held);
  FUnreadTag.reset();
  auto Read = [&](const auto& Step) {
    try {
      return FromStream(Step);
    } catch (const EMalformedValue& E) {
      throw EReadAborted(
          Format(SPropertyReadError, {Place.ObjectName, Place.PropPath, E.Message()}));
    }
  };
  std::optional<TValueParser::TNesting> Nesting;
  Read([&] { Nesting.emplace(FParser); });
  TStreamValue EntryValue;
  // The stored items replace the existing ones, so the item at position I is the I-th read.
  // FPath leads to Instance; an item's entries lead on through the collection to the item.
  for (int I = 0;; ++I) {
    const std::uint8_t Next = Read([this] { return FParser.ReadByte(); });
    if (Next == 0)
      break;
    Read([&] { FParser.ReadItemStart(Next); });
    if (I == 0)
      Collection->Clear();
    TCollectionItem* Item = Collection->Add();
    const TScopeExit BackToMark([this, Mark = FPath.size()] { FPath.resize(Mark); });
    FPath.push_back({Prop->Name});
    FPath.push_back({{}, I});
    const std::string ItemName(StreamObjectName(Item));
    for (;;) {
      const std::string Name =
          Cp932ToUtf8(Read([this] { return std::string(FParser.ReadShortView()); }));
      if (Name.empty())
        break;
      ReadStoredEntry(Item, ItemName, Name, EntryValue);
    }
  }
}

bool TStreamReader::ReadOwnValue(TObject* Instance, std::string_view Name,
                                 const TStreamValue& Value) {
  if (!Instance->Is<TPersistent>())
    return false;
  TDefineRequest Request{Name, &Value};
  TRestore<TDefineRequest*> Define(FDefine, &Request);
  static_cast<TPersistent*>(Instance)->DefineProperties(*this);
  return Request.Taken;
}

void TStreamReader::DefineProperty(std::string_view Name,
                                   const std::function<void(TReader&)>& ReadData,
                                   const std::function<void(TWriter&)>&, bool) {
  if (!FDefine || FDefine->Taken || !ReadData || !SameText(Name, FDefine->Name))
    return;
  FDefine->Taken = true;
  if (!FDefine->Value)
    return; // only asked whether the name is taken
  TValueCursor Cursor;
  Cursor.Value = FDefine->Value;
  if (FUnreadTag) {
    Cursor.FirstTag = *FUnreadTag;
    FUnreadTag.reset();
  }
  TRestore<TValueCursor*> Scoped(FCursor, &Cursor);
  try {
    ReadData(*this);
    if (Cursor.FirstTag)
      SkipUnread(Cursor);
  } catch (const EReadAborted&) {
    throw;
  } catch (const Exception& E) {
    throw EOwnValueError(E.Message());
  }
}

void TStreamReader::SkipUnread(TValueCursor& Cursor) {
  FromStream([&] {
    if (!Cursor.Taken) {
      FParser.SkipValue(*Cursor.FirstTag);
      return;
    }
    for (; Cursor.OpenLists > 0; --Cursor.OpenLists)
      for (std::uint8_t Next = FParser.ReadByte(); Next != 0; Next = FParser.ReadByte())
        FParser.SkipValue(Next);
  });
}

const TStreamValue& TStreamReader::NextUnreadValue(TValueCursor& Cursor) {
  if (Cursor.ListAhead)
    InvalidValue(); // a list that was not entered
  std::uint8_t Tag;
  if (Cursor.OpenLists == 0) {
    if (Cursor.Taken)
      InvalidValue();
    Cursor.Taken = true;
    Tag = *Cursor.FirstTag;
  } else {
    Tag = FromStream([this] { return FParser.ReadByte(); });
    if (Tag == 0)
      InvalidValue(); // past the end of the list
  }
  if (static_cast<TValueType>(Tag) == TValueType::vaList) {
    // Its elements stay in the stream until ReadListBegin enters it.
    Cursor.Scratch = TStreamValue();
    Cursor.Scratch.Type = TValueType::vaList;
    Cursor.ListAhead = true;
    return Cursor.Scratch;
  }
  FromStream([&] { FParser.ReadValue(Tag, Cursor.Scratch); });
  return Cursor.Scratch;
}

const TStreamValue& TStreamReader::NextValue() {
  if (!FCursor)
    InvalidValue();
  if (FCursor->FirstTag)
    return NextUnreadValue(*FCursor);
  if (!FCursor->Lists.empty()) {
    auto& [List, Index] = FCursor->Lists.back();
    if (Index >= List->size())
      InvalidValue();
    return (*List)[Index++];
  }
  if (FCursor->Taken)
    InvalidValue();
  FCursor->Taken = true;
  return *FCursor->Value;
}

void TStreamReader::ReadListBegin() {
  const TStreamValue& Value = NextValue();
  if (Value.Type != TValueType::vaList)
    InvalidValue();
  if (FCursor->FirstTag) {
    if (FCursor->OpenLists >= TValueParser::MaxNesting)
      throw EReadAborted(SInvalidStreamFormat);
    FCursor->ListAhead = false;
    ++FCursor->OpenLists;
    return;
  }
  FCursor->Lists.push_back({&Value.List, 0});
}

bool TStreamReader::EndOfList() {
  if (FCursor && FCursor->FirstTag) {
    if (FCursor->OpenLists == 0 || FCursor->ListAhead)
      InvalidValue();
    return FromStream([this] { return FParser.PeekByte(); }) == 0;
  }
  if (!FCursor || FCursor->Lists.empty())
    InvalidValue();
  const auto& [List, Index] = FCursor->Lists.back();
  return Index >= List->size();
}

void TStreamReader::ReadListEnd() {
  if (!EndOfList())
    InvalidValue();
  if (FCursor->FirstTag) {
    FromStream([this] { return FParser.ReadByte(); });
    --FCursor->OpenLists;
    return;
  }
  FCursor->Lists.pop_back();
}

std::string TStreamReader::ReadString() {
  const TStreamValue& Value = NextValue();
  if (!Value.IsString())
    InvalidValue();
  return Value.Utf8Text();
}

std::int32_t TStreamReader::ReadInteger() {
  const TStreamValue& Value = NextValue();
  if (!Value.IsInteger())
    InvalidValue();
  return Value.Integer;
}

void TStreamReader::ReadChildren(TComponent* Instance) {
  for (std::uint8_t First = FParser.ReadByte(); First != 0; First = FParser.ReadByte())
    ReadChild(Instance, First);
}

void TStreamReader::ReadChild(TComponent* Parent, std::uint8_t First) {
  const TRecordHeadView Head = FParser.ReadRecordHeadView(First);
  std::string Name = Cp932ToUtf8(Head.Name);
  TComponent* Child = nullptr;
  bool Created = false;
  try {
    if (Head.Flags & ffInherited) {
      Child = FRoot->FindComponent(Name);
      if (!Child)
        throw EReadError(Format(SAncestorNotFound, {Name}));
    } else {
      TClass Class = RecordClass(Head.ClassName);
      if (!Class || !Class->CreateComponent)
        throw EClassNotFound(Format(SClassNotFound, {Cp932ToUtf8(Head.ClassName)}));
      TComponent* Owner = Parent->GetChildOwner();
      if (!Owner)
        Owner = FRoot;
      if (!Owner->AcceptsChildClass(Class))
        throw EReadError(Format(SChildClassRefused, {Cp932ToUtf8(Head.ClassName), Owner->Name()}));
      Child = Class->CreateComponent(Owner);
      Created = true;
      Child->Loading();
      Child->SetName(std::move(Name));
      BindField(Child);
      Child->SetParentComponent(Parent);
    }
  } catch (const EReadAborted&) {
    throw;
  } catch (const Exception& E) {
    if (Created)
      Child->Free();
    bool Handled = false;
    if (OnError())
      OnError()(*this, E.Message(), Handled);
    if (!Handled)
      throw;
    FParser.SkipRecordRest();
    return;
  }
  const bool Loading = Created || !Child->HasState(TComponentStateFlag::csLoading);
  if (!Created && Loading)
    Child->Loading();
  const std::size_t Mark = FLoaded.size();
  try {
    Child->ReadState(*this);
  } catch (...) {
    if (Created)
      FreeFailedChild(Child, Mark);
    throw;
  }
  if (Loading)
    FLoaded.push_back({Child, Created});
}

TClass TStreamReader::RecordClass(std::string_view StoredName) {
  if (!FLastClass.Class || StoredName != FLastClass.StoredName) {
    FLastClass.StoredName.assign(StoredName);
    FLastClass.Class = GetClass(Cp932ToUtf8(StoredName));
  }
  return FLastClass.Class;
}

void TStreamReader::BindField(TComponent* Child) {
  if (Child->Owner() != FRoot)
    return;
  const TFieldEntry* Field = FRoot->ClassType()->FindField(Child->Name());
  if (!Field)
    return;
  if (!Field->CanHold(Child))
    throw EReadError(Format(SFieldClassMismatch, {Field->Name}));
  Field->Set(FRoot, Child);
}

void TStreamReader::FreeFailedChild(TComponent* Child, std::size_t LoadedMark) {
  // Everything created after the mark was created inside the child's record. What of it the
  // child does not own (controls owned by the form, parented by the child) goes with it,
  // innermost first as the list holds them.
  std::vector<TComponent*> Freed;
  for (std::size_t I = LoadedMark; I < FLoaded.size(); ++I)
    if (FLoaded[I].Created && !IsOwnedBy(FLoaded[I].Component, Child))
      Freed.push_back(FLoaded[I].Component);
  Freed.push_back(Child);
  auto InFreed = [&Freed](TComponent* Component) {
    return std::any_of(Freed.begin(), Freed.end(),
                       [Component](TComponent* Top) { return IsOwnedBy(Component, Top); });
  };
  FLoaded.erase(std::remove_if(FLoaded.begin() + static_cast<std::ptrdiff_t>(LoadedMark),
                               FLoaded.end(),
                               [](const TLoadedObject& Loaded) { return Loaded.Created; }),
                FLoaded.end());
  std::erase_if(FLocalReferences,
                [&](const TLocalReference& Reference) { return InFreed(Reference.Guard); });
  DropPendingReferencesOf(InFreed);
  for (TComponent* Component : Freed)
    Component->Free();
}

void TStreamReader::StoreReference(const TReferenceSite& Site, TObject* Instance,
                                   const TPropInfo* Prop, TComponent* Target) {
  try {
    SetObjectProp(Instance, Prop, Target);
  } catch (const EReadAborted&) {
    throw;
  } catch (const Exception& E) {
    PropertyError(Format(SPropertyReadError, {Site.ObjectName, Site.PropPath, E.Message()}));
  }
}

void TStreamReader::ResolveLocalReferences() {
  std::vector<TLocalReference> References = std::move(FLocalReferences);
  FLocalReferences.clear();
  for (const TLocalReference& Reference : References) {
    const TReferenceSite Site = Reference.Site();
    TObject* Instance = ResolveSiteObject(Site);
    if (!Instance)
      continue;
    if (const TPropInfo* Prop = ResolveSiteProperty(Instance, Site))
      StoreReference(Site, Instance, Prop, FindOwned(FRoot, Reference.Name));
  }
}

void TStreamReader::ResolveGlobalReferences() {
  // Errors of references go to the handler that the root's content was read with.
  const TScopeExit RestoreHandler(
      [this, Saved = OnError()]() mutable { SetOnError(std::move(Saved)); });
  SetOnError(FRootHandler);
  ResolvePendingReferences([this](const TPendingReference& Reference) {
    TObject* Instance = ResolveSiteObject(Reference.Site);
    if (!Instance)
      return true;
    const TPropInfo* Prop = ResolveSiteProperty(Instance, Reference.Site);
    if (!Prop)
      return true;
    TComponent* Owner = FindGlobalComponent(Reference.RootName);
    if (!Owner)
      return GetObjectProp(Instance, Prop) != nullptr;
    StoreReference(Reference.Site, Instance, Prop, FindOwned(Owner, Reference.Name));
    return true;
  });
}

void TStreamReader::EndLoading() {
  while (FLoadedDone < FLoaded.size())
    FLoaded[FLoadedDone++].Component->Loaded();
}

void TStreamReader::PropertyError(const std::string& Message) {
  bool Handled = false;
  if (OnError())
    OnError()(*this, Message, Handled);
  if (!Handled)
    throw EReadAborted(Message);
}

} // namespace velmora
