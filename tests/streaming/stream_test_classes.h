/*
 * Declares the component and collection classes that the streaming tests write to data files and
 * read back, together with the helpers that set them up. The component classes build on TTestData,
 * so children nest inside their owner's record. Simple values sit in plain fields behind getters
 * and setters, while collections and string lists are owned sub-objects that a setter fills
 * through Assign. References to other components are bare pointers and carry no ownership.
 * InitializeStreamTestClasses has to run before a test uses the classes; Make then builds the root
 * objects.
 */
#pragma once

// The streaming tests' own classes: racks that own and stream their parts and are found by name
// (a tool box of gears, a rack of spindles, a rack of couplings that refer to both), fittings
// held in a collection, and a gadget that publishes every kind of property.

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

// The stream holds these values by name, not by number: the writer tests expect ftPress as the tag
// 07 followed by the text.
enum class TTestFit : std::uint8_t { ftLoose, ftSnug, ftPress };
enum class TTestColor : std::uint8_t { clRed, clGreen, clBlue };

} // namespace velmora::streaming_test

namespace velmora {
// Specialized before the classes below, because C++ wants a specialization declared ahead of the
// first use that would instantiate the template. They sit in velmora, outside the test namespace,
// since they must be in a namespace that encloses the template.
template <> struct TTypeInfoOf<streaming_test::TTestFit> { static const TTypeInfo* Get(); };
template <> struct TTypeInfoOf<streaming_test::TTestColor> { static const TTypeInfo* Get(); };
} // namespace velmora

namespace velmora::streaming_test {

// Every message the test components' error handler was given.
std::vector<std::string>& ReadWarnings();

// A component that streams everything it owns inside its record and
// reports and skips what cannot be read while its own content is read.
class TTestData : public TComponent {
  VELMORA_CLASS(TTestData)
public:
  using TComponent::TComponent;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  // Makes this component, not the root, the owner of the children read inside its record. They
  // then hang where GetChildren will find them when the component is written again.
  TComponent* GetChildOwner() override { return this; }
  void ReadState(TReader& Reader) override;
};

class TTestFitting : public TCollectionItem {
  VELMORA_CLASS(TTestFitting)
public:
  using TCollectionItem::TCollectionItem;
  TTestFit Fit() const { return FFit; }
  void SetFit(TTestFit Value) { FFit = Value; }
  std::string Socket() const { return FSocket; }
  void SetSocket(const std::string& Value) { FSocket = Value; }
  // A reference held by an item, to show that items' references are resolved too.
  TComponent* Target() const { return FTarget; }
  void SetTarget(TComponent* Value) { FTarget = Value; }

private:
  // A new item's Fit is written although nobody set it: the writer tests expect ftPress in the
  // record of an item that was given a Socket alone.
  TTestFit FFit = TTestFit::ftPress;
  std::string FSocket;
  // Not owned. The setter merely stores the pointer, so the target must outlive its use here.
  // While null it leaves no entry in the item's record.
  TComponent* FTarget = nullptr;
};

class TTestFittings : public TCollection {
  VELMORA_CLASS(TTestFittings)
public:
  // Tells the base collection which item class to create. The unchecked casts in Items and Add
  // depend on this, so a different class here would make them invalid.
  TTestFittings() : TCollection(&TTestFitting::StaticClassInfo()) {}
  TTestFitting* Items(int Index) const {
    return static_cast<TTestFitting*>(TCollection::Items(Index));
  }
  TTestFitting* Add() { return static_cast<TTestFitting*>(TCollection::Add()); }
};

// A rack: found by name through the test lookup while it lives.
class TTestRack : public TTestData {
  VELMORA_CLASS(TTestRack)
public:
  explicit TTestRack(TComponent* Owner);
  std::string PartClassName() const { return FPartClassName; }
  void SetPartClassName(const std::string& Value) { FPartClassName = Value; }
  TTestFittings* Fittings() const { return FRules.get(); }
  // Goes through Assign and leaves the pointer in FRules alone, so a collection obtained from
  // Fittings() stays valid as long as the rack does, and ownership of Value does not pass to the
  // rack.
  void SetFittings(TTestFittings* Value) { FRules->Assign(Value); }

protected:
  void Destroy() override;

private:
  std::string FPartClassName;
  // Made together with the rack, so SetFittings has an object to assign into. Even when empty it
  // is written, as 0E 00.
  std::unique_ptr<TTestFittings> FRules = std::make_unique<TTestFittings>();
};

class TToolBox : public TTestRack {
  VELMORA_CLASS(TToolBox)
public:
  // A new box therefore has a non-empty PartClassName, which goes into its stream. A test that
  // wants the entry left out has to clear it first; the other racks start with it empty.
  explicit TToolBox(TComponent* Owner) : TTestRack(Owner) { SetPartClassName("TGear"); }
  std::string ToolBoxName() const { return FToolBoxName; }
  void SetToolBoxName(const std::string& Value) { FToolBoxName = Value; }

private:
  std::string FToolBoxName;
};

class TGear : public TTestData {
  VELMORA_CLASS(TGear)
public:
  using TTestData::TTestData;
// Makes getter, setter and field from one line: (std::int32_t, Teeth) gives Teeth(), SetTeeth()
// and FTeeth. The braces on the field start numbers at 0. The expansion ends with "public:"
// because it has just switched to private, and the next use or member needs public access again.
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
  // On a new gear the three integers are written as 02 00, while the empty strings, the zero Cost
  // and the zero dates are left out.
  VELMORA_TEST_FIELD(std::string, GearName)
  VELMORA_TEST_FIELD(std::string, Maker)
  VELMORA_TEST_FIELD(std::string, Vendor)
  VELMORA_TEST_FIELD(std::string, PartNo)
  VELMORA_TEST_FIELD(Currency, Cost)
  VELMORA_TEST_FIELD(TDateTime, BoughtDate)
  VELMORA_TEST_FIELD(TDateTime, FittedDate)
  VELMORA_TEST_FIELD(std::int32_t, SerialNo)
  VELMORA_TEST_FIELD(std::string, Grade)
  VELMORA_TEST_FIELD(std::string, GearSize)
  VELMORA_TEST_FIELD(std::int32_t, Teeth)
  VELMORA_TEST_FIELD(std::int32_t, TurnCount)
#undef VELMORA_TEST_FIELD
  TStrings* Notes() const {
    return FNotes.get();
  }
  void SetNotes(TStrings* Value) {
    FNotes->Assign(Value);
  }

private:
  // Created with the gear, so Notes() has a list to return and SetNotes one to assign into.
  std::unique_ptr<TStringList> FNotes = std::make_unique<TStringList>();
};

class TSpindle : public TTestData {
  VELMORA_CLASS(TSpindle)
public:
  using TTestData::TTestData;
  std::string SpindleName() const { return FSpindleName; }
  void SetSpindleName(const std::string& Value) { FSpindleName = Value; }
  std::int32_t MaxTurns() const { return FMaxTurns; }
  void SetMaxTurns(std::int32_t Value) { FMaxTurns = Value; }

private:
  std::string FSpindleName;
  // Must equal the default declared for MaxTurns. A value at its default is left out of the
  // stream, so a reader gets back whatever the constructor set; with two different numbers a
  // written 3 would return as something else.
  std::int32_t FMaxTurns = 3;
};

class TSpindleRack : public TTestRack {
  VELMORA_CLASS(TSpindleRack)
public:
  using TTestRack::TTestRack;
};

class TCoupling : public TTestData {
  VELMORA_CLASS(TCoupling)
public:
  using TTestData::TTestData;
  TGear* Gear() const { return FGear; }
  void SetGear(TGear* Value) { FGear = Value; }
  TSpindle* Spindle() const { return FSpindle; }
  void SetSpindle(TSpindle* Value) { FSpindle = Value; }

private:
  TGear* FGear = nullptr;
  TSpindle* FSpindle = nullptr;
};

class TCouplingRack : public TTestRack {
  VELMORA_CLASS(TCouplingRack)
public:
  using TTestRack::TTestRack;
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
  // Has no setter, and the streams expected of a gadget hold no entry for it.
  std::string ReadOnly() const { return "fixed"; }
  TComponent* Partner() const { return FPartner; }
  void SetPartner(TComponent* Value) { FPartner = Value; }
  TGear* Favourite() const { return FFavourite; }
  void SetFavourite(TGear* Value) { FFavourite = Value; }
  TTestFittings* Rules() const { return FRules.get(); }
  void SetRules(TTestFittings* Value) { FRules->Assign(Value); }

private:
  bool FFlag = false;
  char FLetter = 0;
  char16_t FWide = 0;
  TTestColor FColor = TTestColor::clRed;
  TSet<TTestColor> FColors;
  std::int32_t FCount = 0;
  // Matches the declared default, so Level is left out at 5 and written at 6. Count has no such
  // default and is written even at 0.
  std::int32_t FLevel = 5;
  double FRatio = 0;
  TExtended FPrecise;
  TShortString FCode;
  std::string FText;
  std::u16string FWideText;
  TComponent* FPartner = nullptr;
  TGear* FFavourite = nullptr;
  std::unique_ptr<TTestFittings> FRules = std::make_unique<TTestFittings>();
};

// Registers the test classes, installs the module lookup and clears the warnings; every test
// calls it first.
void InitializeStreamTestClasses();

// A new root for a test, freed through the component model.
template <class T> TOwned<T> Make(TComponent* Owner = nullptr) {
  // T needs a constructor taking the owner, which the classes here inherit or declare.
  return TOwned<T>(new T(Owner));
}

} // namespace velmora::streaming_test
