#pragma once

// Run-time type information: type kinds, published properties with their accessors, published
// methods, and the per-class metadata table that the writer, the reader, the referential rules
// and the explorer all read.

#include "platform/classes/object.h"
#include "platform/core/numbers.h"

#include <any>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace velmora {

class TComponent;
class TCollection;
class TCollectionItem;

enum class TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString, // short string
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString, // long string
  tkWString,
  tkVariant,
};

enum class TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

// The platform's marker for a property that declares no default.
constexpr std::int32_t NoDefault = INT32_MIN;

// Value types that have no other home: a short string (at most 255 bytes when stored), a
// long double-width float and a variant. They exist so every type kind can be published.
struct TShortString {
  std::string Value;
  bool operator==(const TShortString&) const = default;
};
struct TExtended {
  double Value = 0.0;
  bool operator==(const TExtended&) const = default;
};
struct TVariant {
  std::string Value;
  bool operator==(const TVariant&) const = default;
};

// A set of up to 32 elements of the enumeration E, as a bit mask.
template <class E> struct TSet {
  std::uint32_t Bits = 0;
  bool Contains(E Element) const { return (Bits >> static_cast<int>(Element)) & 1u; }
  TSet& Include(E Element) {
    Bits |= 1u << static_cast<int>(Element);
    return *this;
  }
  bool operator==(const TSet&) const = default;
};

class TTypeInfo {
public:
  // Built-in and enumeration types.
  TTypeInfo(TTypeKind Kind, std::string_view Name);
  static TTypeInfo Enumeration(std::string_view Name,
                               std::initializer_list<std::string_view> Values);
  // A set of the values of an enumeration of at most 32 values.
  static TTypeInfo Set(std::string_view Name, const TTypeInfo& ElementType);
  static TTypeInfo Float(std::string_view Name, TFloatType FloatType);
  // A class type; the class is resolved on first use, so class tables may refer to each other.
  static TTypeInfo Class(TClass (*Resolve)());
  // A class type of a class already at hand.
  static TTypeInfo Class(TClass Class);
  static TTypeInfo Method(std::string_view Name);

  TTypeKind Kind() const { return FKind; }
  std::string_view Name() const; // a class type: its class's name
  const std::vector<std::string>& EnumNames() const { return FEnumNames; }
  const TTypeInfo* CompType() const { return FCompType; }
  // A set type: how many elements it has, its element type's value count. Bits from this one
  // up belong to no element.
  std::size_t ElementCount() const { return FCompType ? FCompType->FEnumNames.size() : 0; }
  TFloatType FloatType() const { return FFloatType; }
  TClass ClassType() const;

private:
  TTypeKind FKind;
  std::string FName;
  std::vector<std::string> FEnumNames;
  const TTypeInfo* FCompType = nullptr;
  TFloatType FFloatType = TFloatType::ftDouble;
  TClass (*FResolveClass)() = nullptr;
  TClass FClass = nullptr;
};

// GetTypeData: the details the listing and the streaming need of a type.
struct TTypeData {
  int PropCount = 0;                   // class types: published properties, inherited included
  const TTypeInfo* CompType = nullptr; // set types: the element type
  TClass ClassType = nullptr;          // class types: the declared class
};
TTypeData GetTypeData(const TTypeInfo* TypeInfo);

// The type information of a C++ type used as a property type. Built in for std::int32_t, bool,
// char, char16_t, std::string, TShortString, std::u16string, double, TExtended, Currency,
// TDateTime, TVariant, pointers to classes with metadata and TSet<E>; an enumeration specialises
// TTypeInfoOf with a static Get().
template <class T, class = void> struct TTypeInfoOf;

// A published method's entry: its name and a typed entry point that runs it on an instance.
struct TMethodEntry {
  std::string Name;
  const std::type_info* Signature = nullptr; // void(Args...) of the method
  // Really void(*)(const TMethodEntry& Entry, TObject* Instance, Args...): runs Handler.
  void (*Invoke)() = nullptr;
  std::any Handler; // the member function pointer, void (C::*)(Args...)
};

// An event handler: a published method and the instance it runs on.
struct TMethod {
  const TMethodEntry* Code = nullptr;
  TObject* Data = nullptr;
  bool operator==(const TMethod&) const = default;
};

// An event property's value: a method with the signature void(Args...).
template <class... Args> class TEvent {
public:
  TEvent() = default;
  explicit TEvent(TMethod Method) : FMethod(Method) {}
  const TMethod& Method() const { return FMethod; }
  bool Assigned() const { return FMethod.Code != nullptr; }
  // Runs the handler, if any; a handler of another signature raises EInvalidCast.
  void operator()(Args... Arguments) const;

private:
  TMethod FMethod;
};
using TNotifyEvent = TEvent<TObject* /*Sender*/>;

// One published property.
struct TPropInfo {
  std::string Name;
  const TTypeInfo* PropType = nullptr;
  int NameIndex = 0; // declaration index among the class's and its ancestors' properties
  std::int32_t Default = NoDefault;
  bool Stored = true;

  // Accessors; the ones that fit the type kind are set. A property without a setter is
  // read-only.
  std::function<std::int64_t(TObject*)> GetOrd; // integer, char, enumeration, set, wchar
  std::function<void(TObject*, std::int64_t)> SetOrd;
  std::function<std::string(TObject*)> GetStr;       // short, long and wide strings (UTF-8)
  std::function<void(TObject*, std::string)> SetStr; // takes the value over
  // A string the object holds itself, shown without a copy; none when the getter makes one.
  std::function<std::string_view(TObject*)> ViewStr;
  std::function<double(TObject*)> GetFloat; // floats; Currency as its amount
  std::function<void(TObject*, double)> SetFloat;
  std::function<Currency(TObject*)> GetCurr; // Currency, exact
  std::function<void(TObject*, Currency)> SetCurr;
  std::function<TObject*(TObject*)> GetObject; // class
  std::function<void(TObject*, TObject*)> SetObject;
  std::function<TMethod(TObject*)> GetMethod; // method
  std::function<void(TObject*, TMethod)> SetMethod;

  bool IsWritable() const;
};

// A published field: a member of the class that points to a component of its class, set by name
// when a stream creates a component the class's instance owns (a form's control fields).
struct TFieldEntry {
  std::string Name;
  TClass (*FieldClass)() = nullptr; // the class the field can hold

  TComponent* Get(TObject* Instance) const { return FGet(Instance); }
  // A component of another class raises EPropertyError; none clears the field.
  void Set(TObject* Instance, TComponent* Value) const;
  bool CanHold(const TComponent* Value) const;

  std::function<TComponent*(TObject*)> FGet;
  std::function<void(TObject*, TComponent*)> FSet; // Value already checked
};

struct TPropOptions {
  std::int32_t Default = NoDefault;
  bool Stored = true;
};

using TComponentFactory = TComponent* (*)(TComponent* Owner);
using TItemFactory = TCollectionItem* (*)(TCollection* Collection);

// The metadata of one class.
struct TClassInfo {
  std::string ClassName;
  TClass Parent = nullptr;
  TComponentFactory CreateComponent = nullptr; // classes derived from TComponent
  TItemFactory CreateItem = nullptr;           // classes derived from TCollectionItem
  std::vector<TPropInfo> OwnProperties;        // as declared by this class
  std::vector<TMethodEntry> Methods;           // published methods of this class
  std::vector<TFieldEntry> Fields;             // published fields of this class

  // All published properties, ancestors' first; a redeclared property keeps its place and the
  // derived declaration is the one used.
  const std::vector<const TPropInfo*>& Properties() const;
  const TTypeInfo& TypeInfo() const;
  bool InheritsFrom(TClass Other) const;

  // Published methods, searching the class and then its ancestors.
  const TMethodEntry* MethodAddress(std::string_view Name) const;
  std::string_view MethodName(const TMethodEntry* Code) const; // empty when not found
  // Published fields by name ignoring case, searching the class and then its ancestors.
  const TFieldEntry* FindField(std::string_view Name) const;
  // Whether the class or an ancestor has a published field: most have none, and freeing any
  // component asks its owner's class for a field of its name.
  bool HasFields() const { return !(FDerived.Fields ? *FDerived.Fields : AllFields()).empty(); }
  // Exact (case-sensitive) property lookup; none when absent.
  const TPropInfo* FindProperty(std::string_view Name) const;
  // Case-insensitive property lookup, as the stream reader matches stored names.
  const TPropInfo* FindPropertyIgnoreCase(std::string_view Name) const;

private:
  // One entry of the case-insensitive property table: open addressing over a key of the names,
  // at most half full, so a stored name is found without comparing it to every property.
  struct TPropertySlot {
    std::size_t Key = 0;
    const TPropInfo* Prop = nullptr; // none: the slot is free
  };
  const std::vector<TPropertySlot>& PropertySlots() const;
  // The published fields of the class and then of its ancestors, in search order.
  const std::vector<const TFieldEntry*>& AllFields() const;

  // Tables derived from the fields on first use, so they refer to the final object; a copy
  // starts without them.
  struct TDerivedTables {
    TDerivedTables() = default;
    TDerivedTables(const TDerivedTables&) {}
    TDerivedTables& operator=(const TDerivedTables&) {
      Properties.reset();
      PropertySlots.reset();
      TypeInfo.reset();
      Fields.reset();
      return *this;
    }
    std::unique_ptr<std::vector<const TPropInfo*>> Properties;
    std::unique_ptr<std::vector<TPropertySlot>> PropertySlots;
    std::unique_ptr<TTypeInfo> TypeInfo;
    std::unique_ptr<std::vector<const TFieldEntry*>> Fields;
  };
  mutable TDerivedTables FDerived;
};

// Builds a class's metadata in one declaration:
//
//   const TClassInfo& TBook::StaticClassInfo() {
//     static const TClassInfo Info = TClassBuilder<TBook, TDataComponent>("TBook")
//         .Property("BookName", &TBook::BookName, &TBook::SetBookName)
//         .Property("Page", &TBook::Page, &TBook::SetPage)
//         .Build();
//     return Info;
//   }
//
// Property types are deduced from the getter's result (TTypeInfoOf); a factory is made when the
// class is a concrete TComponent or TCollectionItem.
template <class C, class Parent> class TClassBuilder;

// The published-property interface of the platform.
const std::vector<const TPropInfo*>& GetPropInfos(TClass Class);
const TPropInfo* GetPropInfo(TClass Class, std::string_view Name); // exact name
std::int64_t GetOrdProp(TObject* Instance, const TPropInfo* Prop); // class: the address
void SetOrdProp(TObject* Instance, const TPropInfo* Prop, std::int64_t Value);
std::string GetStrProp(TObject* Instance, const TPropInfo* Prop);
// The same text without a copy when the object holds it, otherwise kept in Held. The view lasts
// until the property or Held changes.
std::string_view GetStrPropView(TObject* Instance, const TPropInfo* Prop, std::string& Held);
// The value is moved into the property: a decoded string reaches its field without a copy.
void SetStrProp(TObject* Instance, const TPropInfo* Prop, std::string Value);
double GetFloatProp(TObject* Instance, const TPropInfo* Prop);
void SetFloatProp(TObject* Instance, const TPropInfo* Prop, double Value);
Currency GetCurrProp(TObject* Instance, const TPropInfo* Prop);
void SetCurrProp(TObject* Instance, const TPropInfo* Prop, Currency Value);
TObject* GetObjectProp(TObject* Instance, const TPropInfo* Prop);
// Refuses (EPropertyError) an object that is not of the property's declared class.
void SetObjectProp(TObject* Instance, const TPropInfo* Prop, TObject* Value);
TMethod GetMethodProp(TObject* Instance, const TPropInfo* Prop);
void SetMethodProp(TObject* Instance, const TPropInfo* Prop, TMethod Value);
// Accessing a property of the wrong kind or writing a read-only one raises EPropertyError.

std::string GetEnumName(const TTypeInfo* TypeInfo, int Value);      // empty when out of range
int GetEnumValue(const TTypeInfo* TypeInfo, std::string_view Name); // ignoring case; -1

} // namespace velmora

#include "platform/classes/typinfo_impl.h"
