/*
 * Describes the sample components to the streaming system and supplies what reading them needs.
 * Each class publishes its properties through a class info built on first use, and a derived class
 * adds to those of its parent. Racks join a shared list when constructed and leave it in Destroy;
 * the global lookup searches that list, which is how a path stored in one root reaches a component
 * in another. Errors reported by a reader collect in a shared warning list.
 * InitializeStreamTestClasses has to run before each test, as it resets the registry, the lookup
 * and the warnings.
 */
#include "stream_test_classes.h"

#include "platform/classes/lookup.h"
#include "platform/classes/registry.h"
#include "platform/core/text.h"
#include "platform/streaming/fixups.h"

#include <algorithm>

namespace velmora {

using namespace streaming_test;

// Defined here and not in streaming_test because a member of a specialization must be defined in a
// namespace that encloses the template. Only names are passed, so their order has to match the
// order of the enum's values.
const TTypeInfo* TTypeInfoOf<TTestFit>::Get() {
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TTestFit", {"ftLoose", "ftSnug", "ftPress"});
  return &Info;
}

const TTypeInfo* TTypeInfoOf<TTestColor>::Get() {
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TTestColor", {"clRed", "clGreen", "clBlue"});
  return &Info;
}

namespace streaming_test {

namespace {

// Holds racks in order of construction, without owning them. Unnamed racks are in it too.
std::vector<TTestRack*>& LiveRacks() {
  static std::vector<TTestRack*> Modules;
  return Modules;
}

TComponent* FindTestRack(std::string_view Name) {
  // The comparison ignores case, so the path shelf.b1 finds the rack Shelf. If two live racks
  // share a name, the one constructed first wins. Null means that no such root is alive, and the
  // reference then waits.
  for (TTestRack* Module : LiveRacks())
    if (SameText(Module->Name(), Name))
      return Module;
  return nullptr;
}

} // namespace

std::vector<std::string>& ReadWarnings() {
  static std::vector<std::string> Warnings;
  return Warnings;
}

const TClassInfo& TTestData::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TTestData, TComponent>("TTestData").Build();
  return Info;
}

// Hands on each owned component in index order and ignores the root argument, so ownership alone
// decides what counts as a child.
void TTestData::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (int I = 0; I < ComponentCount(); ++I)
    Proc(Components(I));
}

void TTestData::ReadState(TReader& Reader) {
  // The handler found here is put back on both ways out, so a nested or later read with the same
  // reader does not inherit this one.
  TReaderError Previous = Reader.OnError();
  Reader.SetOnError([](TReader&, const std::string& Message, bool& Handled) {
    ReadWarnings().push_back(Message);
    // Marks the error as dealt with, so that a bad property leaves a warning and need not end the
    // read. A stream that breaks off still throws EReadError.
    Handled = true;
  });
  try {
    TComponent::ReadState(Reader);
  } catch (...) {
    Reader.SetOnError(Previous);
    throw;
  }
  Reader.SetOnError(Previous);
}

const TClassInfo& TTestFitting::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TTestFitting, TCollectionItem>("TTestFitting")
          .Property("Fit", &TTestFitting::Fit, &TTestFitting::SetFit)
          .Property("Socket", &TTestFitting::Socket, &TTestFitting::SetSocket)
          .Property("Target", &TTestFitting::Target, &TTestFitting::SetTarget)
          .Build();
  return Info;
}

const TClassInfo& TTestFittings::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TTestFittings, TCollection>("TTestFittings").Build();
  return Info;
}

const TClassInfo& TTestRack::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TTestRack, TTestData>("TTestRack")
          .Property("PartClassName", &TTestRack::PartClassName, &TTestRack::SetPartClassName)
          .Property("Fittings", &TTestRack::Fittings, &TTestRack::SetFittings)
          .Build();
  return Info;
}

TTestRack::TTestRack(TComponent* Owner) : TTestData(Owner) {
  LiveRacks().push_back(this);
}

void TTestRack::Destroy() {
  // Entries that wait on behalf of this rack refer to objects about to be destroyed, so they go
  // first.
  RemoveFixupReferences(this);
  TTestData::Destroy();
  // Uses only the pointer's value and no member of the rack. A rack left in the list would have
  // FindTestRack read the name of a dead object.
  std::erase(LiveRacks(), this);
}

const TClassInfo& TToolBox::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TToolBox, TTestRack>("TToolBox")
          .Property("ToolBoxName", &TToolBox::ToolBoxName, &TToolBox::SetToolBoxName)
          .Build();
  return Info;
}

const TClassInfo& TGear::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TGear, TTestData>("TGear")
          .Property("GearName", &TGear::GearName, &TGear::SetGearName)
          .Property("Maker", &TGear::Maker, &TGear::SetMaker)
          .Property("Vendor", &TGear::Vendor, &TGear::SetVendor)
          .Property("PartNo", &TGear::PartNo, &TGear::SetPartNo)
          .Property("Cost", &TGear::Cost, &TGear::SetCost)
          .Property("BoughtDate", &TGear::BoughtDate, &TGear::SetBoughtDate)
          .Property("FittedDate", &TGear::FittedDate, &TGear::SetFittedDate)
          .Property("SerialNo", &TGear::SerialNo, &TGear::SetSerialNo)
          .Property("Grade", &TGear::Grade, &TGear::SetGrade)
          .Property("GearSize", &TGear::GearSize, &TGear::SetGearSize)
          .Property("Teeth", &TGear::Teeth, &TGear::SetTeeth)
          .Property("TurnCount", &TGear::TurnCount, &TGear::SetTurnCount)
          .Property("Notes", &TGear::Notes, &TGear::SetNotes)
          .Build();
  return Info;
}

const TClassInfo& TSpindle::StaticClassInfo() {
  // The default belongs to the class info and sets nothing on an object, so a new spindle's
  // MaxTurns has to start at 3 by itself.
  static const TClassInfo Info =
      TClassBuilder<TSpindle, TTestData>("TSpindle")
          .Property("SpindleName", &TSpindle::SpindleName, &TSpindle::SetSpindleName)
          .Property("MaxTurns", &TSpindle::MaxTurns, &TSpindle::SetMaxTurns, {.Default = 3})
          .Build();
  return Info;
}

const TClassInfo& TSpindleRack::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TSpindleRack, TTestRack>("TSpindleRack").Build();
  return Info;
}

const TClassInfo& TCoupling::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TCoupling, TTestData>("TCoupling")
          .Property("Gear", &TCoupling::Gear, &TCoupling::SetGear)
          .Property("Spindle", &TCoupling::Spindle, &TCoupling::SetSpindle)
          .Build();
  return Info;
}

// Adds no property of its own; the Fittings that a coupling rack's data may hold come from
// TTestRack.
const TClassInfo& TCouplingRack::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TCouplingRack, TTestRack>("TCouplingRack").Build();
  return Info;
}

const TClassInfo& TGadget::StaticClassInfo() {
  // Covers many kinds of value in one class. ReadOnly is registered with a getter alone, and
  // Color's default of 0 stands for the first name of its enumeration, clRed.
  static const TClassInfo Info =
      TClassBuilder<TGadget, TTestData>("TGadget")
          .Property("Flag", &TGadget::Flag, &TGadget::SetFlag, {.Default = 0})
          .Property("Letter", &TGadget::Letter, &TGadget::SetLetter, {.Default = 0})
          .Property("Wide", &TGadget::Wide, &TGadget::SetWide, {.Default = 0})
          .Property("Color", &TGadget::Color, &TGadget::SetColor, {.Default = 0})
          .Property("Colors", &TGadget::Colors, &TGadget::SetColors, {.Default = 0})
          .Property("Count", &TGadget::Count, &TGadget::SetCount)
          .Property("Level", &TGadget::Level, &TGadget::SetLevel, {.Default = 5})
          .Property("Ratio", &TGadget::Ratio, &TGadget::SetRatio)
          .Property("Precise", &TGadget::Precise, &TGadget::SetPrecise)
          .Property("Code", &TGadget::Code, &TGadget::SetCode)
          .Property("Text", &TGadget::Text, &TGadget::SetText)
          .Property("WideText", &TGadget::WideText, &TGadget::SetWideText)
          .Property("ReadOnly", &TGadget::ReadOnly)
          .Property("Partner", &TGadget::Partner, &TGadget::SetPartner)
          .Property("Favourite", &TGadget::Favourite, &TGadget::SetFavourite)
          .Property("Rules", &TGadget::Rules, &TGadget::SetRules)
          .Build();
  return Info;
}

void InitializeStreamTestClasses() {
  // The registry outlasts a single test, so it is emptied before the same classes are registered
  // again.
  UnregisterAllClasses();
  // TTestRack is not registered, so a test that reads one passes in a root it has already made.
  RegisterClasses({&TToolBox::StaticClassInfo(), &TGear::StaticClassInfo(),
                   &TSpindle::StaticClassInfo(), &TSpindleRack::StaticClassInfo(),
                   &TCoupling::StaticClassInfo(), &TCouplingRack::StaticClassInfo(),
                   &TGadget::StaticClassInfo()});
  SetFindGlobalComponent(&FindTestRack);
  // The list is static and would otherwise carry warnings from one test into the next. LiveRacks
  // is not cleared here: a rack leaves it only through Destroy.
  ReadWarnings().clear();
}

} // namespace streaming_test
} // namespace velmora
