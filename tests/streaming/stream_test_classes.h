/*
 * Builds the test components in layers: TTestData streams what it owns, TTestModule adds lookup by
 * name and a collection of rules, and the concrete classes add fields. Reading goes through the
 * same setters that test code calls. Properties that hold an object come in two kinds: owned
 * collections and string lists, whose setters copy the content, and references to components,
 * whose setters keep only the pointer. InitializeStreamTestClasses has to run before a stream is
 * read, and Make then supplies the roots to read into.
 */
#pragma once

// Test classes shaped like the library's: modules that own and stream their items, a book, a
// cabinet, visitors, lending records, and a gadget that publishes every kind of property.

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/strings.h"
#include "platform/classes/typinfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::streaming_test {

// The order counts: the type information lists the names by ordinal, so a change here needs the
// same change there.
enum class TTestRestriction : std::uint8_t { rtNone, rtCascadeDelete, rtDenyDelete };
enum class TTestColor : std::uint8_t { clRed, clGreen, clBlue };

} // namespace velmora::streaming_test

namespace velmora {
// A specialisation must be declared in the template's own namespace and before its first use, so
// both stand here, ahead of the classes that publish these types.
template <> struct TTypeInfoOf<streaming_test::TTestRestriction> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<streaming_test::TTestColor> { static const TTypeInfo* Get(); };
} // namespace velmora

namespace velmora::streaming_test {

// Every message the test components' error handler was given.
std::vector<std::string>& ReadWarnings();

// A component that streams everything it owns inside its record and, like a data component,
// reports and skips what cannot be read while its own content is read.
class TTestData : public TComponent {
  VELMORA_CLASS(TTestData)
public:
  using TComponent::TComponent;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  // Children read inside this record belong to this component and not to the outermost root. In
  // the lending file R is owned by Lending, which is why Lending finds it by name.
  TComponent* GetChildOwner() override { return this; }
  // Puts its own error handler on the reader while the content is read and restores the previous
  // one afterwards, even when an exception passes through.
  void ReadState(TReader& Reader) override;
};

// An item is reached through its collection and an index, as in Rules()->Items(1), so a reference
// waiting to be set in one needs that whole path.
class TTestRule : public TCollectionItem {
  VELMORA_CLASS(TTestRule)
public:
  using TCollectionItem::TCollectionItem;
  TTestRestriction RestrictionType() const { return FRestrictionType; }
  void SetRestrictionType(TTestRestriction Value) { FRestrictionType = Value; }
  std::string PropName() const { return FPropName; }
  void SetPropName(const std::string& Value) { FPropName = Value; }
  // A reference held by an item, to show that items' references are resolved too.
  TComponent* Target() const { return FTarget; }
  void SetTarget(TComponent* Value) { FTarget = Value; }

private:
  // Not the first enumerator: an item stored without this property, such as 01 00, reads as
  // rtDenyDelete and not as rtNone.
  TTestRestriction FRestrictionType = TTestRestriction::rtDenyDelete;
  std::string FPropName;
  // Not owned, and null until it is set by code or by a resolved reference.
  TComponent* FTarget = nullptr;
};

class TTestRules : public TCollection {
  VELMORA_CLASS(TTestRules)
public:
  // Tells the base which class its items have. The casts in Items and Add rely on it.
  TTestRules() : TCollection(&TTestRule::StaticClassInfo()) {}
  TTestRule* Items(int Index) const { return static_cast<TTestRule*>(TCollection::Items(Index)); }
  TTestRule* Add() { return static_cast<TTestRule*>(TCollection::Add()); }
};

// A module: found by name through the test lookup while it lives.
class TTestModule : public TTestData {
  VELMORA_CLASS(TTestModule)
public:
  // Enters the module in the lookup. Derived classes that inherit or call this constructor are
  // therefore found by name without code of their own.
  explicit TTestModule(TComponent* Owner);
  std::string ItemClassName() const { return FItemClassName; }
  void SetItemClassName(const std::string& Value) { FItemClassName = Value; }
  TTestRules* RestrictionTypes() const { return FRules.get(); }
  // Copies the items into the module's own collection; Value stays with the caller, and pointers
  // obtained earlier from RestrictionTypes() still point at the same collection.
  void SetRestrictionTypes(TTestRules* Value) { FRules->Assign(Value); }

protected:
  // Undoes what the constructor did, so that the lookup cannot return a module that is gone, and
  // drops the references still waiting for this root.
  void Destroy() override;

private:
  std::string FItemClassName;
  // Created with the module and not replaced later, so RestrictionTypes() is not null and a read
  // can fill the collection in place.
  std::unique_ptr<TTestRules> FRules = std::make_unique<TTestRules>();
};

class TCabinet : public TTestModule {
  VELMORA_CLASS(TCabinet)
public:
  // Set before anything is read, so a stream without ItemClassName leaves TBook, while a stored
  // value replaces it.
  explicit TCabinet(TComponent* Owner) : TTestModule(Owner) { SetItemClassName("TBook"); }
  std::string CabinetName() const { return FCabinetName; }
  void SetCabinetName(const std::string& Value) { FCabinetName = Value; }

private:
  std::string FCabinetName;
};

class TBook : public TTestData {
  VELMORA_CLASS(TBook)
public:
  using TTestData::TTestData;
// For Currency and Price this makes Price(), SetPrice() and the private FPrice. The braces start
// numbers at 0 and strings empty. The macro ends in a public section, so the next use and
// Contents() stay accessible. A type with a comma of its own would be taken for two arguments.
#define VELMORA_TEST_FIELD(Type, Name)                                                             \
  Type Name() const {                                                                              \
    return F##Name;                                                                                \
  }                                                                                                \
  void Set##Name(Type Value) {                                                                     \
    F##Name = Value;                                                                               \
  }                                                                                                \
                                                                                                   \
private:                                                                                           \
  Type F##Name{};                                                                                  \
                                                                                                   \
public:
  VELMORA_TEST_FIELD(std::string, BookName)
  VELMORA_TEST_FIELD(std::string, Auther)
  VELMORA_TEST_FIELD(std::string, Publisher)
  VELMORA_TEST_FIELD(std::string, ISBN)
  VELMORA_TEST_FIELD(Currency, Price)
  VELMORA_TEST_FIELD(TDateTime, PurchasedDate)
  VELMORA_TEST_FIELD(TDateTime, RegistrationDate)
  VELMORA_TEST_FIELD(std::int32_t, RegistrationNo)
  VELMORA_TEST_FIELD(std::string, Category)
  VELMORA_TEST_FIELD(std::string, BookSize)
  VELMORA_TEST_FIELD(std::int32_t, Page)
  VELMORA_TEST_FIELD(std::int32_t, LendCount)
#undef VELMORA_TEST_FIELD
  TStrings* Contents() const {
    return FContents.get();
  }
  void SetContents(TStrings* Value) {
    // Copies the lines, so the book keeps its own list and Value can be any kind of TStrings.
    FContents->Assign(Value);
  }

private:
  // Exists from the start, so lines can be added through Contents() without a call to
  // SetContents() first.
  std::unique_ptr<TStringList> FContents = std::make_unique<TStringList>();
};

class TVisitor : public TTestData {
  VELMORA_CLASS(TVisitor)
public:
  using TTestData::TTestData;
  std::string VisitorName() const { return FVisitorName; }
  void SetVisitorName(const std::string& Value) { FVisitorName = Value; }
  std::int32_t MaxLendCount() const { return FMaxLendCount; }
  void SetMaxLendCount(std::int32_t Value) { FMaxLendCount = Value; }

private:
  std::string FVisitorName;
  // Must equal the default given in StaticClassInfo, because a record without MaxLendCount keeps
  // this value.
  std::int32_t FMaxLendCount = 3;
};

// Adds only a class name to a module. The inherited constructor still enters it in the lookup,
// which is what makes Visitors.V1 resolvable.
class TVisitorList : public TTestModule {
  VELMORA_CLASS(TVisitorList)
public:
  using TTestModule::TTestModule;
};

// Links a book with a visitor without owning either. In the tests both live in other modules, so
// their stored names start with the root, as in Shelf.B1.
class TLendInfo : public TTestData {
  VELMORA_CLASS(TLendInfo)
public:
  using TTestData::TTestData;
  TBook* Book() const { return FBook; }
  void SetBook(TBook* Value) { FBook = Value; }
  TVisitor* Visitor() const { return FVisitor; }
  void SetVisitor(TVisitor* Value) { FVisitor = Value; }

private:
  // Null means not set yet. Tests use this to tell a waiting or refused reference from a resolved
  // one.
  TBook* FBook = nullptr;
  TVisitor* FVisitor = nullptr;
};

class TLendInfoList : public TTestModule {
  VELMORA_CLASS(TLendInfoList)
public:
  using TTestModule::TTestModule;
};

// Every kind of property the stream knows.
class TGadget : public TTestData {
  VELMORA_CLASS(TGadget)
public:
  using TTestData::TTestData;
  bool Flag() const { return FFlag; }
  void SetFlag(bool Value) { FFlag = Value; }
  char Letter() const { return FLetter; }
  void SetLetter(char Value) { FLetter = Value; }
  char16_t Wide() const { return FWide; }
  void SetWide(char16_t Value) { FWide = Value; }
  TTestColor Color() const { return FColor; }
  void SetColor(TTestColor Value) { FColor = Value; }
  TSet<TTestColor> Colors() const { return FColors; }
  void SetColors(TSet<TTestColor> Value) { FColors = Value; }
  std::int32_t Count() const { return FCount; }
  void SetCount(std::int32_t Value) { FCount = Value; }
  std::int32_t Level() const { return FLevel; }
  void SetLevel(std::int32_t Value) { FLevel = Value; }
  double Ratio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  TExtended Precise() const { return FPrecise; }
  void SetPrecise(TExtended Value) { FPrecise = Value; }
  TShortString Code() const { return FCode; }
  void SetCode(TShortString Value) { FCode = Value; }
  std::string Text() const { return FText; }
  void SetText(const std::string& Value) { FText = Value; }
  std::u16string WideText() const { return FWideText; }
  void SetWideText(const std::u16string& Value) { FWideText = Value; }
  // Has no setter, so it stands for a published property that can be read but not assigned.
  std::string ReadOnly() const { return "fixed"; }
  TComponent* Partner() const { return FPartner; }
  // Takes a component of any class, while SetFavourite takes only a TBook, so the gadget covers
  // both loosely and strictly typed references.
  void SetPartner(TComponent* Value) { FPartner = Value; }
  TBook* Favourite() const { return FFavourite; }
  void SetFavourite(TBook* Value) { FFavourite = Value; }
  TTestRules* Rules() const { return FRules.get(); }
  // Copies the items and leaves Value with the caller, so the collection behind Rules() stays the
  // same object.
  void SetRules(TTestRules* Value) { FRules->Assign(Value); }

private:
  bool FFlag = false;
  char FLetter = 0;
  char16_t FWide = 0;
  TTestColor FColor = TTestColor::clRed;
  TSet<TTestColor> FColors;
  std::int32_t FCount = 0;
  // Agrees with the default published for Level. If only one of the two changed, a gadget read
  // from a record without Level would no longer hold the published default.
  std::int32_t FLevel = 5;
  double FRatio = 0;
  TExtended FPrecise;
  TShortString FCode;
  std::string FText;
  std::u16string FWideText;
  TComponent* FPartner = nullptr;
  TBook* FFavourite = nullptr;
  std::unique_ptr<TTestRules> FRules = std::make_unique<TTestRules>();
};

// Registers the test classes, installs the module lookup and clears the warnings; every test
// calls it first.
void InitializeStreamTestClasses();

// A new root for a test, freed through the component model.
template <class T> TOwned<T> Make(TComponent* Owner = nullptr) {
  // T needs a constructor that takes an owner. Without an Owner the result is a root whose life
  // depends on the returned handle alone, so a test ends it early with reset().
  return TOwned<T>(new T(Owner));
}

} // namespace velmora::streaming_test
