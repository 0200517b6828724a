/*
 * Describes types and classes at run time and reads or writes an object's properties through those
 * descriptions. Each built-in type has one descriptor, made on first use, while a class's own
 * declarations are merged with its ancestors' into tables kept in FDerived. Those tables hold
 * addresses of entries inside the class metadata, so the metadata must be complete and in its
 * final place before the first lookup. A property call goes from TPropInfo through the checks of
 * kind and writability to the stored accessor, and a mismatch raises EPropertyError. Helpers at
 * the end number declarations and convert between UTF-8 and UTF-16.
 */
#include "platform/classes/typinfo.h"

#include "platform/classes/component.h"
#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/core/utf8.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace velmora {

using namespace classes_messages;

TTypeInfo::TTypeInfo(TTypeKind Kind, std::string_view Name) : FKind(Kind), FName(Name) {}

TTypeInfo TTypeInfo::Enumeration(std::string_view Name,
                                 std::initializer_list<std::string_view> Values) {
  TTypeInfo Info(TTypeKind::tkEnumeration, Name);
  for (std::string_view Value : Values)
    Info.FEnumNames.emplace_back(Value);
  return Info;
}

// Throws std::invalid_argument unless ElementType is an enumeration of at most 32 values, one for
// each bit of TSet's mask.
TTypeInfo TTypeInfo::Set(std::string_view Name, const TTypeInfo& ElementType) {
  // A class table that declares such a set is wrong, not the data read into it.
  if (ElementType.Kind() != TTypeKind::tkEnumeration || ElementType.EnumNames().size() > 32)
    throw std::invalid_argument("a set type needs an enumeration of at most 32 values");
  TTypeInfo Info(TTypeKind::tkSet, Name);
  // Only the address is kept, so ElementType must outlive this descriptor and its copies.
  Info.FCompType = &ElementType;
  return Info;
}

TTypeInfo TTypeInfo::Float(std::string_view Name, TFloatType FloatType) {
  TTypeInfo Info(TTypeKind::tkFloat, Name);
  Info.FFloatType = FloatType;
  return Info;
}

// Storing the function instead of its result means that declaring a property of this class does
// not yet need that class's table. The name stays empty here because Name() takes it from the
// class.
TTypeInfo TTypeInfo::Class(TClass (*Resolve)()) {
  TTypeInfo Info(TTypeKind::tkClass, {});
  Info.FResolveClass = Resolve;
  return Info;
}

TTypeInfo TTypeInfo::Class(TClass Class) {
  TTypeInfo Info(TTypeKind::tkClass, {});
  Info.FClass = Class;
  return Info;
}

TTypeInfo TTypeInfo::Method(std::string_view Name) {
  return TTypeInfo(TTypeKind::tkMethod, Name);
}

// For a class type the view points into the class's own ClassName, otherwise into this descriptor,
// so it lasts only as long as its source. A class type that resolves to no class gives an empty
// name.
std::string_view TTypeInfo::Name() const {
  if (FKind == TTypeKind::tkClass) {
    TClass Class = ClassType();
    return Class ? std::string_view(Class->ClassName) : std::string_view();
  }
  return FName;
}

// A class given directly wins over the resolver. The resolver's answer is not stored, so it runs
// again at each call; types other than classes have neither and give null.
TClass TTypeInfo::ClassType() const {
  if (FClass)
    return FClass;
  return FResolveClass ? FResolveClass() : nullptr;
}

// A null TypeInfo gives the default data. For a class type, counting the properties builds that
// class's merged property table if it does not exist yet.
TTypeData GetTypeData(const TTypeInfo* TypeInfo) {
  TTypeData Data;
  if (!TypeInfo)
    return Data;
  Data.CompType = TypeInfo->CompType();
  Data.ClassType = TypeInfo->ClassType();
  if (Data.ClassType)
    Data.PropCount = static_cast<int>(Data.ClassType->Properties().size());
  return Data;
}

// Built-in property types.

const TTypeInfo* TTypeInfoOf<std::int32_t>::Get() {
  // A function-local static is built on the first call and stays at one address, so the returned
  // pointer can be kept in property tables. The same holds for the other built-in types below.
  static const TTypeInfo Info(TTypeKind::tkInteger, "Integer");
  return &Info;
}
const TTypeInfo* TTypeInfoOf<bool>::Get() {
  // The order matters: a name's position is its ordinal, so False is 0 and True is 1.
  static const TTypeInfo Info = TTypeInfo::Enumeration("Boolean", {"False", "True"});
  return &Info;
}
const TTypeInfo* TTypeInfoOf<char>::Get() {
  static const TTypeInfo Info(TTypeKind::tkChar, "Char");
  return &Info;
}
const TTypeInfo* TTypeInfoOf<char16_t>::Get() {
  static const TTypeInfo Info(TTypeKind::tkWChar, "WideChar");
  return &Info;
}
const TTypeInfo* TTypeInfoOf<std::string>::Get() {
  static const TTypeInfo Info(TTypeKind::tkLString, "String");
  return &Info;
}
const TTypeInfo* TTypeInfoOf<TShortString>::Get() {
  static const TTypeInfo Info(TTypeKind::tkString, "ShortString");
  return &Info;
}
const TTypeInfo* TTypeInfoOf<std::u16string>::Get() {
  static const TTypeInfo Info(TTypeKind::tkWString, "WideString");
  return &Info;
}
const TTypeInfo* TTypeInfoOf<double>::Get() {
  static const TTypeInfo Info = TTypeInfo::Float("Double", TFloatType::ftDouble);
  return &Info;
}
const TTypeInfo* TTypeInfoOf<TExtended>::Get() {
  static const TTypeInfo Info = TTypeInfo::Float("Extended", TFloatType::ftExtended);
  return &Info;
}
const TTypeInfo* TTypeInfoOf<Currency>::Get() {
  static const TTypeInfo Info = TTypeInfo::Float("Currency", TFloatType::ftCurr);
  return &Info;
}
const TTypeInfo* TTypeInfoOf<TDateTime>::Get() {
  // Shares kind and float type with Double, so only the name or the descriptor's address tells the
  // two apart.
  static const TTypeInfo Info = TTypeInfo::Float("TDateTime", TFloatType::ftDouble);
  return &Info;
}
const TTypeInfo* TTypeInfoOf<TVariant>::Get() {
  static const TTypeInfo Info(TTypeKind::tkVariant, "Variant");
  return &Info;
}
const TTypeInfo* TTypeInfoOf<TNotifyEvent>::Get() {
  static const TTypeInfo Info = TTypeInfo::Method("TNotifyEvent");
  return &Info;
}

// Class metadata.

const std::vector<const TPropInfo*>& TClassInfo::Properties() const {
  if (!FDerived.Properties) {
    // The list is filled aside and stored only when complete, so an exception halfway leaves no
    // partial table behind.
    auto All = std::make_unique<std::vector<const TPropInfo*>>();
    if (Parent)
      *All = Parent->Properties();
    for (const TPropInfo& Prop : OwnProperties) {
      const auto Index = static_cast<std::size_t>(Prop.NameIndex);
      if (Index < All->size())
        (*All)[Index] = &Prop; // a redeclaration keeps the inherited place
      else
        All->push_back(&Prop);
    }
    FDerived.Properties = std::move(All);
  }
  return *FDerived.Properties;
}

// The descriptor stores this object's address, so it is valid only while this TClassInfo stays
// where it is.
const TTypeInfo& TClassInfo::TypeInfo() const {
  if (!FDerived.TypeInfo)
    FDerived.TypeInfo = std::make_unique<TTypeInfo>(TTypeInfo::Class(this));
  return *FDerived.TypeInfo;
}

// A class counts as inheriting from itself, and null gives false. Classes are compared by address,
// so a copy of a TClassInfo is a different class here.
bool TClassInfo::InheritsFrom(TClass Other) const {
  if (!Other)
    return false;
  for (TClass Class = this; Class; Class = Class->Parent)
    if (Class == Other)
      return true;
  return false;
}

// Names are matched ignoring case. The nearest class is searched first, so a method redeclared in
// a derived class hides the ancestor's.
const TMethodEntry* TClassInfo::MethodAddress(std::string_view Name) const {
  for (TClass Class = this; Class; Class = Class->Parent)
    for (const TMethodEntry& Entry : Class->Methods)
      if (SameText(Entry.Name, Name))
        return &Entry;
  return nullptr;
}

// Looks for the entry itself by address, not for an equal one, so an entry of an unrelated class
// gives an empty name. The view points into the entry.
std::string_view TClassInfo::MethodName(const TMethodEntry* Code) const {
  if (!Code)
    return {};
  for (TClass Class = this; Class; Class = Class->Parent)
    for (const TMethodEntry& Entry : Class->Methods)
      if (&Entry == Code)
        return Entry.Name;
  return {};
}

const std::vector<const TFieldEntry*>& TClassInfo::AllFields() const {
  if (!FDerived.Fields) {
    auto All = std::make_unique<std::vector<const TFieldEntry*>>();
    // Own fields come before the ancestors', the reverse of Properties(), because FindField()
    // takes the first match and a derived field must hide an inherited one.
    for (TClass Class = this; Class; Class = Class->Parent)
      for (const TFieldEntry& Entry : Class->Fields)
        All->push_back(&Entry);
    FDerived.Fields = std::move(All);
  }
  return *FDerived.Fields;
}

const TFieldEntry* TClassInfo::FindField(std::string_view Name) const {
  for (const TFieldEntry* Entry : AllFields())
    if (SameText(Entry->Name, Name))
      return Entry;
  return nullptr;
}

bool TFieldEntry::CanHold(const TComponent* Value) const {
  return !Value || Value->InheritsFrom(FieldClass());
}

// FSet does no check of its own, so code that calls it directly has to ask CanHold() first.
void TFieldEntry::Set(TObject* Instance, TComponent* Value) const {
  if (!CanHold(Value))
    typinfo_detail::RaisePropertyType();
  FSet(Instance, Value);
}

// Compares case exactly and scans the merged list in order, unlike FindPropertyIgnoreCase(), which
// uses the hashed table.
const TPropInfo* TClassInfo::FindProperty(std::string_view Name) const {
  for (const TPropInfo* Prop : Properties())
    if (Prop->Name == Name)
      return Prop;
  return nullptr;
}

namespace {

// The property table's key: the length and three bytes of the name, letters folded as SameText
// folds them. It costs a fraction of a full hash and still tells the few names of one class
// apart nearly always; SameText settles the rest.
std::size_t PropertyKey(std::string_view Name) {
  if (Name.empty())
    return 0;
  auto Folded = [&Name](std::size_t Index) -> std::uint64_t {
    const auto Byte = static_cast<unsigned char>(Name[Index]);
    return Byte >= 'a' && Byte <= 'z' ? Byte - ('a' - 'A') : Byte;
  };
  const std::uint64_t Key = Name.size() ^ (Folded(0) << 32) ^ (Folded(Name.size() / 2) << 40) ^
                            (Folded(Name.size() - 1) << 48);
  // The name's bytes sit at bit 32 and above, so the lower half of the product depends on the
  // length alone. Taking the upper half brings the bytes into the key.
  return static_cast<std::size_t>(Key * 0x9E3779B97F4A7C15ull >> 32);
}

} // namespace

const TPropInfo* TClassInfo::FindPropertyIgnoreCase(std::string_view Name) const {
  const std::vector<TPropertySlot>& Slots =
      FDerived.PropertySlots ? *FDerived.PropertySlots : PropertySlots();
  const std::size_t Key = PropertyKey(Name);
  const std::size_t Mask = Slots.size() - 1;
  // Probes slot after slot, wrapping at the end, until the name or a free slot turns up. The loop
  // has no other exit and relies on PropertySlots() leaving at least one slot free.
  for (std::size_t I = Key & Mask;; I = (I + 1) & Mask) {
    const TPropertySlot& Slot = Slots[I];
    if (!Slot.Prop)
      return nullptr;
    // Comparing the stored keys first spares most text comparisons; SameText then decides, since
    // different names can share a key.
    if (Slot.Key == Key && SameText(Slot.Prop->Name, Name))
      return Slot.Prop;
  }
}

const std::vector<TClassInfo::TPropertySlot>& TClassInfo::PropertySlots() const {
  if (!FDerived.PropertySlots) {
    const std::vector<const TPropInfo*>& All = Properties();
    // A power of two lets the mask replace a division, and the size exceeds twice the count, so
    // free slots remain. Three properties give bit_ceil(7), 8 slots; none gives a single free
    // slot, which ends a lookup at once.
    auto Slots = std::make_unique<std::vector<TPropertySlot>>(std::bit_ceil(2 * All.size() + 1));
    const std::size_t Mask = Slots->size() - 1;
    for (const TPropInfo* Prop : All) {
      const std::size_t Key = PropertyKey(Prop->Name);
      std::size_t I = Key & Mask;
      // Stops at a free slot or at one that already holds this name in some case.
      while ((*Slots)[I].Prop && !SameText((*Slots)[I].Prop->Name, Prop->Name))
        I = (I + 1) & Mask;
      if (!(*Slots)[I].Prop) // of names that differ only in case, the first declared wins
        (*Slots)[I] = {Key, Prop};
    }
    FDerived.PropertySlots = std::move(Slots);
  }
  return *FDerived.PropertySlots;
}

bool TPropInfo::IsWritable() const {
  return SetOrd || SetStr || SetFloat || SetCurr || SetObject || SetMethod;
}

// The published-property interface.

namespace {

// Refuses a missing property and one without a type, so the accessors below can use the reference
// without testing again.
const TPropInfo& Checked(const TPropInfo* Prop) {
  if (!Prop || !Prop->PropType)
    typinfo_detail::RaisePropertyType();
  return *Prop;
}

// The setter of a property whose kind has been checked; none means read-only.
template <class Setter> const Setter& Writable(const Setter& Set) {
  if (!Set)
    throw EPropertyError(SReadOnlyProperty);
  return Set;
}

// Prop, checked to be a property of the kind that has the getter KindGetter.
template <class Getter>
const TPropInfo& OfKind(const TPropInfo* Prop, Getter TPropInfo::*KindGetter) {
  const TPropInfo& P = Checked(Prop);
  if (!(P.*KindGetter))
    typinfo_detail::RaisePropertyType();
  return P;
}

} // namespace

const std::vector<const TPropInfo*>& GetPropInfos(TClass Class) {
  // A static empty list, so that the reference returned for a null class stays valid.
  static const std::vector<const TPropInfo*> None;
  return Class ? Class->Properties() : None;
}

const TPropInfo* GetPropInfo(TClass Class, std::string_view Name) {
  return Class ? Class->FindProperty(Name) : nullptr;
}

std::int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop) {
  const TPropInfo& P = Checked(Prop);
  if (P.GetOrd)
    return P.GetOrd(Instance);
  // A class property has no ordinal getter; its object's address is returned as the number, and
  // SetOrdProp() turns such a number back into a pointer.
  if (P.GetObject)
    return static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(P.GetObject(Instance)));
  typinfo_detail::RaisePropertyType();
}

void SetOrdProp(TObject* Instance, const TPropInfo* Prop, std::int64_t Value) {
  const TPropInfo& P = Checked(Prop);
  if (P.GetOrd)
    return Writable(P.SetOrd)(Instance, Value);
  if (P.GetObject)
    return Writable(P.SetObject)(Instance,
                                 reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Value)));
  typinfo_detail::RaisePropertyType();
}

std::string GetStrProp(TObject* Instance, const TPropInfo* Prop) {
  return OfKind(Prop, &TPropInfo::GetStr).GetStr(Instance);
}

// Held is written only when the property has no ViewStr; the returned view then points into Held,
// which must outlive it.
std::string_view GetStrPropView(TObject* Instance, const TPropInfo* Prop, std::string& Held) {
  const TPropInfo& P = OfKind(Prop, &TPropInfo::GetStr);
  if (P.ViewStr)
    return P.ViewStr(Instance);
  Held = P.GetStr(Instance);
  return Held;
}

void SetStrProp(TObject* Instance, const TPropInfo* Prop, std::string Value) {
  Writable(OfKind(Prop, &TPropInfo::GetStr).SetStr)(Instance, std::move(Value));
}

double GetFloatProp(TObject* Instance, const TPropInfo* Prop) {
  return OfKind(Prop, &TPropInfo::GetFloat).GetFloat(Instance);
}

void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value) {
  Writable(OfKind(Prop, &TPropInfo::GetFloat).SetFloat)(Instance, Value);
}

Currency GetCurrProp(TObject* Instance, const TPropInfo* Prop) {
  const TPropInfo& P = Checked(Prop);
  // The exact accessor is tried first because a Currency property may also offer GetFloat, and
  // going through double could lose digits. Plain float properties are converted instead.
  if (P.GetCurr)
    return P.GetCurr(Instance);
  if (P.GetFloat)
    return Currency::FromDouble(P.GetFloat(Instance));
  typinfo_detail::RaisePropertyType();
}

void SetCurrProp(TObject* Instance, const TPropInfo* Prop, Currency Value) {
  const TPropInfo& P = Checked(Prop);
  if (P.GetCurr)
    return Writable(P.SetCurr)(Instance, Value);
  if (P.GetFloat)
    return Writable(P.SetFloat)(Instance, Value.ToDouble());
  typinfo_detail::RaisePropertyType();
}

TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop) {
  return OfKind(Prop, &TPropInfo::GetObject).GetObject(Instance);
}

void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value) {
  Writable(OfKind(Prop, &TPropInfo::GetObject).SetObject)(Instance, Value);
}

TMethod GetMethodProp(TObject* Instance, const TPropInfo* Prop) {
  return OfKind(Prop, &TPropInfo::GetMethod).GetMethod(Instance);
}

void SetMethodProp(TObject* Instance, const TPropInfo* Prop, TMethod Value) {
  Writable(OfKind(Prop, &TPropInfo::GetMethod).SetMethod)(Instance, Value);
}

// The negative test comes before the cast to an unsigned index. For Boolean, 1 gives "True" and 2
// gives an empty string, as does any value for a type without value names.
std::string GetEnumName(const TTypeInfo* TypeInfo, int Value) {
  if (!TypeInfo || Value < 0 || static_cast<std::size_t>(Value) >= TypeInfo->EnumNames().size())
    return {};
  return TypeInfo->EnumNames()[static_cast<std::size_t>(Value)];
}

int GetEnumValue(const TTypeInfo* TypeInfo, std::string_view Name) {
  if (!TypeInfo)
    return -1;
  const auto& Names = TypeInfo->EnumNames();
  for (std::size_t I = 0; I < Names.size(); ++I)
    if (SameText(Names[I], Name))
      return static_cast<int>(I);
  return -1;
}

namespace typinfo_detail {

void RaisePropertyType() {
  throw EPropertyError(SPropertyType);
}
void RaisePropertyRange() {
  throw EPropertyError(SPropertyRange);
}

// Both bounds belong to the range: with 0 and 255, the value 255 passes and 256 raises
// EPropertyError.
std::int64_t CheckedOrdinal(std::int64_t Value, std::int64_t Low, std::int64_t High) {
  if (Value < Low || Value > High)
    RaisePropertyRange();
  return Value;
}

// A name known to an ancestor or declared earlier in Own, ignoring case, keeps its index. A new
// name gets the next free one, so the indexes stay without gaps and Properties() can use them as
// positions.
int DeclarationIndex(TClass Parent, const std::vector<TPropInfo>& Own, std::string_view Name) {
  const std::vector<const TPropInfo*>& Inherited = GetPropInfos(Parent);
  for (const TPropInfo* Prop : Inherited)
    if (SameText(Prop->Name, Name))
      return Prop->NameIndex;
  int Next = static_cast<int>(Inherited.size());
  for (const TPropInfo& Prop : Own) {
    if (SameText(Prop.Name, Name))
      return Prop.NameIndex;
    // Redeclarations carry low inherited indexes and must not move Next. With three inherited
    // properties, an own one with index 1 leaves Next at 3, and one with index 3 raises it to 4.
    if (Prop.NameIndex >= Next)
      Next = Prop.NameIndex + 1;
  }
  return Next;
}

std::string Utf16ToUtf8(std::u16string_view Text) {
  std::string Result;
  Result.reserve(Text.size());
  for (std::size_t I = 0; I < Text.size(); ++I) {
    char32_t Code = Text[I];
    const bool High = Code >= 0xD800 && Code <= 0xDBFF;
    if (High && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 && Text[I + 1] <= 0xDFFF)
      Code = 0x10000 + ((Code - 0xD800) << 10) + (Text[++I] - 0xDC00);
    AppendUtf8(Result, Code);
  }
  return Result;
}

std::u16string Utf8ToUtf16(std::string_view Text) {
  std::u16string Result;
  // UTF-16 needs no more units than UTF-8 needs bytes, so one reservation is enough.
  Result.reserve(Text.size());
  std::size_t I = 0;
  while (I < Text.size()) {
    const auto [Code, Length] = ReadUtf8(Text, I);
    if (Length == 0)
      throw EConvertError(SInvalidUtf8);
    // Codes beyond 16 bits are split into two surrogates: 1F600 less 10000 is F600, whose upper
    // bits 3D give D83D and lower ten bits 200 give DE00, all in hexadecimal.
    if (Code >= 0x10000) {
      Result += static_cast<char16_t>(0xD800 + ((Code - 0x10000) >> 10));
      Result += static_cast<char16_t>(0xDC00 + ((Code - 0x10000) & 0x3FF));
    } else {
      Result += static_cast<char16_t>(Code);
    }
    I += Length;
  }
  return Result;
}

} // namespace typinfo_detail

} // namespace velmora
