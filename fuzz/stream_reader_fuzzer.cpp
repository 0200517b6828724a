// Reads arbitrary bytes as a data file into a fresh root whose error handler takes every error,
// shows them in the text form, and writes back what was read.

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/lookup.h"
#include "platform/classes/registry.h"
#include "platform/classes/strings.h"
#include "platform/classes/typinfo.h"
#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/reader.h"
#include "platform/streaming/textform.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmora::stream_fuzz {

enum class TColor : std::uint8_t { clRed, clGreen, clBlue };

} // namespace velmora::stream_fuzz

namespace velmora {
template <> struct TTypeInfoOf<stream_fuzz::TColor> {
  static const TTypeInfo* Get() {
    static const TTypeInfo Info = TTypeInfo::Enumeration("TColor", {"clRed", "clGreen", "clBlue"});
    return &Info;
  }
};
} // namespace velmora

namespace velmora::stream_fuzz {

// Streams what it owns inside its own record, as a data component does.
class TNode : public TComponent {
  VELMORA_CLASS(TNode)
public:
  using TComponent::TComponent;
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int I = 0; I < ComponentCount(); ++I)
      Proc(Components(I));
  }
  TComponent* GetChildOwner() override { return this; }
};

class TRule : public TCollectionItem {
  VELMORA_CLASS(TRule)
public:
  using TCollectionItem::TCollectionItem;
  TColor Kind() const { return FKind; }
  void SetKind(TColor Value) { FKind = Value; }
  std::string PropName() const { return FPropName; }
  void SetPropName(const std::string& Value) { FPropName = Value; }
  TComponent* Target() const { return FTarget; }
  void SetTarget(TComponent* Value) { FTarget = Value; }

private:
  TColor FKind = TColor::clRed;
  std::string FPropName;
  TComponent* FTarget = nullptr;
};

class TRules : public TCollection {
  VELMORA_CLASS(TRules)
public:
  TRules() : TCollection(&TRule::StaticClassInfo()) {}
};

std::vector<TComponent*>& Modules() {
  static std::vector<TComponent*> List;
  return List;
}

TComponent* FindFuzzModule(std::string_view Name) {
  for (TComponent* Module : Modules())
    if (SameText(Module->Name(), Name))
      return Module;
  return nullptr;
}

class TCabinet : public TNode {
  VELMORA_CLASS(TCabinet)
public:
  explicit TCabinet(TComponent* Owner) : TNode(Owner) { Modules().push_back(this); }
  std::string ItemClassName() const { return FItemClassName; }
  void SetItemClassName(const std::string& Value) { FItemClassName = Value; }
  TRules* RestrictionTypes() const { return FRules.get(); }
  void SetRestrictionTypes(TRules* Value) { FRules->Assign(Value); }
  std::string CabinetName() const { return FCabinetName; }
  void SetCabinetName(const std::string& Value) { FCabinetName = Value; }

protected:
  void Destroy() override {
    TNode::Destroy();
    std::erase(Modules(), this);
  }

private:
  std::string FItemClassName, FCabinetName;
  std::unique_ptr<TRules> FRules = std::make_unique<TRules>();
};

class TBook : public TNode {
  VELMORA_CLASS(TBook)
public:
  using TNode::TNode;
  std::string BookName() const { return FBookName; }
  void SetBookName(const std::string& Value) { FBookName = Value; }
  Currency Price() const { return FPrice; }
  void SetPrice(Currency Value) { FPrice = Value; }
  TDateTime PurchasedDate() const { return FPurchasedDate; }
  void SetPurchasedDate(TDateTime Value) { FPurchasedDate = Value; }
  std::int32_t Page() const { return FPage; }
  void SetPage(std::int32_t Value) { FPage = Value; }
  std::int32_t Level() const { return FLevel; }
  void SetLevel(std::int32_t Value) { FLevel = Value; }
  TStrings* Contents() const { return FContents.get(); }
  void SetContents(TStrings* Value) { FContents->Assign(Value); }

private:
  std::string FBookName;
  Currency FPrice;
  TDateTime FPurchasedDate;
  std::int32_t FPage = 0, FLevel = 3;
  std::unique_ptr<TStringList> FContents = std::make_unique<TStringList>();
};

class TGadget : public TNode {
  VELMORA_CLASS(TGadget)
public:
  using TNode::TNode;
  bool Flag() const { return FFlag; }
  void SetFlag(bool Value) { FFlag = Value; }
  char Letter() const { return FLetter; }
  void SetLetter(char Value) { FLetter = Value; }
  char16_t Wide() const { return FWide; }
  void SetWide(char16_t Value) { FWide = Value; }
  TSet<TColor> Colors() const { return FColors; }
  void SetColors(TSet<TColor> Value) { FColors = Value; }
  double Ratio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  TShortString Code() const { return FCode; }
  void SetCode(TShortString Value) { FCode = Value; }
  std::u16string WideText() const { return FWideText; }
  void SetWideText(const std::u16string& Value) { FWideText = Value; }
  std::string Fixed() const { return "fixed"; }
  TComponent* Partner() const { return FPartner; }
  void SetPartner(TComponent* Value) { FPartner = Value; }
  TBook* Book() const { return FBook; }
  void SetBook(TBook* Value) { FBook = Value; }
  TRules* Rules() const { return FRules.get(); }
  void SetRules(TRules* Value) { FRules->Assign(Value); }
  TBook* Inner() const { return FInner; }

private:
  bool FFlag = false;
  char FLetter = 0;
  char16_t FWide = 0;
  TSet<TColor> FColors;
  double FRatio = 0;
  TShortString FCode;
  std::u16string FWideText;
  TComponent* FPartner = nullptr;
  TBook* FBook = nullptr;
  std::unique_ptr<TRules> FRules = std::make_unique<TRules>();
  TBook* FInner = nullptr;
};

const TClassInfo& TNode::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TNode, TComponent>("TNode").Build();
  return Info;
}

const TClassInfo& TRule::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TRule, TCollectionItem>("TRule")
                                     .Property("Kind", &TRule::Kind, &TRule::SetKind)
                                     .Property("PropName", &TRule::PropName, &TRule::SetPropName)
                                     .Property("Target", &TRule::Target, &TRule::SetTarget)
                                     .Build();
  return Info;
}

const TClassInfo& TRules::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TRules, TCollection>("TRules").Build();
  return Info;
}

const TClassInfo& TCabinet::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TCabinet, TNode>("TCabinet")
          .Property("ItemClassName", &TCabinet::ItemClassName, &TCabinet::SetItemClassName)
          .Property("RestrictionTypes", &TCabinet::RestrictionTypes, &TCabinet::SetRestrictionTypes)
          .Property("CabinetName", &TCabinet::CabinetName, &TCabinet::SetCabinetName)
          .Build();
  return Info;
}

const TClassInfo& TBook::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TBook, TNode>("TBook")
          .Property("BookName", &TBook::BookName, &TBook::SetBookName)
          .Property("Price", &TBook::Price, &TBook::SetPrice)
          .Property("PurchasedDate", &TBook::PurchasedDate, &TBook::SetPurchasedDate)
          .Property("Page", &TBook::Page, &TBook::SetPage)
          .Property("Level", &TBook::Level, &TBook::SetLevel, {.Default = 3})
          .Property("Contents", &TBook::Contents, &TBook::SetContents)
          .Build();
  return Info;
}

const TClassInfo& TGadget::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TGadget, TNode>("TGadget")
          .Property("Flag", &TGadget::Flag, &TGadget::SetFlag, {.Default = 0})
          .Property("Letter", &TGadget::Letter, &TGadget::SetLetter)
          .Property("Wide", &TGadget::Wide, &TGadget::SetWide)
          .Property("Colors", &TGadget::Colors, &TGadget::SetColors)
          .Property("Ratio", &TGadget::Ratio, &TGadget::SetRatio)
          .Property("Code", &TGadget::Code, &TGadget::SetCode)
          .Property("WideText", &TGadget::WideText, &TGadget::SetWideText)
          .Property("Fixed", &TGadget::Fixed)
          .Property("Partner", &TGadget::Partner, &TGadget::SetPartner)
          .Property("Book", &TGadget::Book, &TGadget::SetBook)
          .Property("Rules", &TGadget::Rules, &TGadget::SetRules)
          .Property("Inner", &TGadget::Inner)
          .Build();
  return Info;
}

// A module that lives through the run, so that global references can resolve into it.
TCabinet* MakeShelf() {
  auto* Shelf = new TCabinet(nullptr);
  Shelf->SetName("Shelf");
  (new TBook(Shelf))->SetName("B1");
  (new TGadget(Shelf))->SetName("G1");
  return Shelf;
}

} // namespace velmora::stream_fuzz

using namespace velmora;
using namespace velmora::stream_fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterClasses(
      {&TCabinet::StaticClassInfo(), &TBook::StaticClassInfo(), &TGadget::StaticClassInfo()});
  SetFindGlobalComponent(&FindFuzzModule);
  static TCabinet* Shelf = MakeShelf();
  (void)Shelf;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::string_view Bytes(reinterpret_cast<const char*>(Data), Size);
  try {
    DataFileToText(Bytes);
  } catch (const Exception&) {
  }
  std::unique_ptr<TCabinet, TFreeDeleter> Root(new TCabinet(nullptr));
  TMemorySource Source(Bytes);
  TStreamReader Reader(Source);
  Reader.SetOnError([](TReader&, const std::string&, bool& Handled) { Handled = true; });
  try {
    Reader.ReadResource(Root.get());
  } catch (const Exception&) {
  }
  try {
    std::unique_ptr<TCabinet, TFreeDeleter> Copy(new TCabinet(nullptr));
    ReadDataBytes(WriteDataBytes(Root.get()), Copy.get());
  } catch (const Exception&) {
  }
  return 0;
}
