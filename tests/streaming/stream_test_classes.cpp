/*
 * Describes the test components to the streaming code and lets it find live modules by name. Each
 * StaticClassInfo builds its description once, on first use, and ties published names to getters
 * and setters; InitializeStreamTestClasses registers those that streams create by class name.
 * Modules enter a shared list when constructed and leave it when destroyed, and FindTestModule
 * searches that list for the root of a dotted reference. While a component reads its state, its
 * error messages go to ReadWarnings.
 */
#include "stream_test_classes.h"

#include "platform/classes/lookup.h"
#include "platform/classes/registry.h"
#include "platform/core/text.h"
#include "platform/streaming/fixups.h"

#include <algorithm>

namespace velmora {

using namespace streaming_test;

const TTypeInfo* TTypeInfoOf<TTestRestriction>::Get() {
  // The names stand in the order of the enumerators, so a name's position is its ordinal:
  // rtDenyDelete is 2. A new enumerator needs its name at the same position.
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TRestrictionType", {"rtNone", "rtCascadeDelete", "rtDenyDelete"});
  return &Info;
}

const TTypeInfo* TTypeInfoOf<TTestColor>::Get() {
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TTestColor", {"clRed", "clGreen", "clBlue"});
  return &Info;
}

namespace streaming_test {

namespace {

std::vector<TTestModule*>& LiveModules() {
  // Created on first use, so it exists before the first module adds itself. It holds plain
  // pointers and owns nothing.
  static std::vector<TTestModule*> Modules;
  return Modules;
}

// Ignores case and returns the module constructed first if several live ones share the name. Null
// means that no such root is alive yet.
TComponent* FindTestModule(std::string_view Name) {
  for (TTestModule* Module : LiveModules())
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

// Passes on every owned component in index order and ignores the root, so a component writes what
// it owns itself, at whatever depth it sits.
void TTestData::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (int I = 0; I < ComponentCount(); ++I)
    Proc(Components(I));
}

void TTestData::ReadState(TReader& Reader) {
  // Kept because reads nest: a child's ReadState runs inside its owner's and must hand back the
  // owner's handler when it is done.
  TReaderError Previous = Reader.OnError();
  Reader.SetOnError([](TReader&, const std::string& Message, bool& Handled) {
    ReadWarnings().push_back(Message);
    // Marks the error as dealt with, so the read goes on after the message has been noted.
    Handled = true;
  });
  try {
    // An exception can still get past the handler, so the previous one is put back on both ways
    // out; otherwise the reader would keep this one after the read.
    TComponent::ReadState(Reader);
  } catch (...) {
    Reader.SetOnError(Previous);
    throw;
  }
  Reader.SetOnError(Previous);
}

const TClassInfo& TTestRule::StaticClassInfo() {
  // Target is published as a plain TComponent, so a component of any class fits, unlike the typed
  // references of TLendInfo.
  static const TClassInfo Info =
      TClassBuilder<TTestRule, TCollectionItem>("TTestRule")
          .Property("RestrictionType", &TTestRule::RestrictionType, &TTestRule::SetRestrictionType)
          .Property("PropName", &TTestRule::PropName, &TTestRule::SetPropName)
          .Property("Target", &TTestRule::Target, &TTestRule::SetTarget)
          .Build();
  return Info;
}

const TClassInfo& TTestRules::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TTestRules, TCollection>("TTestRules").Build();
  return Info;
}

const TClassInfo& TTestModule::StaticClassInfo() {
  // The second template argument names the parent class, whose properties the class takes over.
  // That is why a TLendInfoList record can store RestrictionTypes although its own description
  // adds nothing.
  static const TClassInfo Info =
      TClassBuilder<TTestModule, TTestData>("TTestModule")
          .Property("ItemClassName", &TTestModule::ItemClassName, &TTestModule::SetItemClassName)
          .Property("RestrictionTypes", &TTestModule::RestrictionTypes,
                    &TTestModule::SetRestrictionTypes)
          .Build();
  return Info;
}

TTestModule::TTestModule(TComponent* Owner) : TTestData(Owner) {
  // The module has no name yet at this point; it can be found by name once SetName or a read has
  // given it one.
  LiveModules().push_back(this);
}

void TTestModule::Destroy() {
  // Comes first, so that entries waiting on behalf of this root are gone before the components
  // they would set are torn down.
  RemoveFixupReferences(this);
  TTestData::Destroy();
  // The pointer is only compared, not followed, so this can come after the base class has done its
  // part.
  std::erase(LiveModules(), this);
}

const TClassInfo& TCabinet::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TCabinet, TTestModule>("TCabinet")
          .Property("CabinetName", &TCabinet::CabinetName, &TCabinet::SetCabinetName)
          .Build();
  return Info;
}

const TClassInfo& TBook::StaticClassInfo() {
  // These strings are the names found in streams, Auther included. Renaming one means that data
  // stored under the old name no longer finds its property.
  static const TClassInfo Info =
      TClassBuilder<TBook, TTestData>("TBook")
          .Property("BookName", &TBook::BookName, &TBook::SetBookName)
          .Property("Auther", &TBook::Auther, &TBook::SetAuther)
          .Property("Publisher", &TBook::Publisher, &TBook::SetPublisher)
          .Property("ISBN", &TBook::ISBN, &TBook::SetISBN)
          .Property("Price", &TBook::Price, &TBook::SetPrice)
          .Property("PurchasedDate", &TBook::PurchasedDate, &TBook::SetPurchasedDate)
          .Property("RegistrationDate", &TBook::RegistrationDate, &TBook::SetRegistrationDate)
          .Property("RegistrationNo", &TBook::RegistrationNo, &TBook::SetRegistrationNo)
          .Property("Category", &TBook::Category, &TBook::SetCategory)
          .Property("BookSize", &TBook::BookSize, &TBook::SetBookSize)
          .Property("Page", &TBook::Page, &TBook::SetPage)
          .Property("LendCount", &TBook::LendCount, &TBook::SetLendCount)
          .Property("Contents", &TBook::Contents, &TBook::SetContents)
          .Build();
  return Info;
}

const TClassInfo& TVisitor::StaticClassInfo() {
  // The default of 3 repeats the initial value of FMaxLendCount, and the two have to stay equal: a
  // property absent from a stream keeps what the constructor gave it.
  static const TClassInfo Info =
      TClassBuilder<TVisitor, TTestData>("TVisitor")
          .Property("VisitorName", &TVisitor::VisitorName, &TVisitor::SetVisitorName)
          .Property("MaxLendCount", &TVisitor::MaxLendCount, &TVisitor::SetMaxLendCount,
                    {.Default = 3})
          .Build();
  return Info;
}

const TClassInfo& TVisitorList::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TVisitorList, TTestModule>("TVisitorList").Build();
  return Info;
}

const TClassInfo& TLendInfo::StaticClassInfo() {
  // The getters' types, TBook and TVisitor, are what a resolved component is held against, so
  // Visitors.V1 stored as Book is reported and Book stays null.
  static const TClassInfo Info =
      TClassBuilder<TLendInfo, TTestData>("TLendInfo")
          .Property("Book", &TLendInfo::Book, &TLendInfo::SetBook)
          .Property("Visitor", &TLendInfo::Visitor, &TLendInfo::SetVisitor)
          .Build();
  return Info;
}

const TClassInfo& TLendInfoList::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TLendInfoList, TTestModule>("TLendInfoList").Build();
  return Info;
}

const TClassInfo& TGadget::StaticClassInfo() {
  // Count and Level are both integers, but only Level has a default, so both cases are covered.
  // ReadOnly is given a getter alone.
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
  // The registry outlives a test, so it is emptied first; whatever an earlier test registered does
  // not carry over.
  UnregisterAllClasses();
  // TTestModule is left out: it serves as a root that the test creates itself, not as a record to
  // be created by class name.
  RegisterClasses({&TCabinet::StaticClassInfo(), &TBook::StaticClassInfo(),
                   &TVisitor::StaticClassInfo(), &TVisitorList::StaticClassInfo(),
                   &TLendInfo::StaticClassInfo(), &TLendInfoList::StaticClassInfo(),
                   &TGadget::StaticClassInfo()});
  // Without this lookup a name such as Shelf.B1 would have no way to its root, and references
  // between modules would stay pending.
  SetFindGlobalComponent(&FindTestModule);
  ReadWarnings().clear();
}

} // namespace streaming_test
} // namespace velmora
