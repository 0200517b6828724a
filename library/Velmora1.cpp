/*
 * Describes the library's persistent classes to the streaming system and answers the lending
 * questions asked of them. A class's static description binds property names to getters and
 * setters; InitializeVelmora1 registers these descriptions and sets the data file names, so it
 * must run before files are read by those names. Lending state lives only in the lending records:
 * books and visitors hold no link back, and their queries climb the owner chain to a library root
 * and scan its lending list. Objects outside every library share the global LibraryRoot as a
 * fallback. Records register the objects they refer to, which is why teardown follows a set order.
 */
#include "library/Velmora1.h"

#include "framework/ReferenceGuard.h"

#include "platform/classes/registry.h"
#include "platform/core/convert.h"

#include <utility>

namespace velmora {

// Null until a load creates the root, and null again after FreeLibraryRoot. A query that falls
// back to it must accept null.
TVelmora* LibraryRoot = nullptr;
std::string RootFileName;
std::string VisitorListFileName;
std::string LendInfoListFileName;

namespace {

TLendInfo* LendInfoAt(const TLendInfoList& List, int Index) {
  return As<TLendInfo>(List.GetDataComponent(Index));
}

// The library Component belongs to: the nearest library root among its owners; LibraryRoot for
// a component outside every library.
const TVelmora* LibraryOf(const TComponent* Component) {
  // The walk starts at Component itself, so a library root is its own library. With one library
  // nested in another, the inner one wins.
  for (const TComponent* Owner = Component; Owner; Owner = Owner->Owner())
    if (Owner->Is<TVelmora>())
      return static_cast<const TVelmora*>(Owner);
  return LibraryRoot;
}

// Null when there is no library, or when the library's list reference has been set to null.
// Callers test for it in their loop conditions and then find no records.
const TLendInfoList* LendingOf(const TComponent* Component) {
  const TVelmora* Library = LibraryOf(Component);
  return Library ? Library->LendInfoList() : nullptr;
}

} // namespace

// TBook

const TClassInfo& TBook::StaticClassInfo() {
  // Built on the first call and kept for the run, so the address handed to SetItemClass and
  // RegisterClasses stays valid.
  static const TClassInfo Info =
      TClassBuilder<TBook, TDataComponent>("TBook")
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

TBook::TBook(TComponent* Owner) : TDataComponent(Owner) {}

bool TBook::IsLendable() const {
  const TLendInfoList* Lending = LendingOf(this);
  // Books are compared by address, so two copies with the same title or ISBN are lent separately.
  // Without a lending list the loop never starts and the book counts as lendable.
  for (int I = 0; Lending && I < Lending->ComponentCount(); ++I)
    if (LendInfoAt(*Lending, I)->Book() == this)
      return false;
  return true;
}

// TCabinet

const TClassInfo& TCabinet::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TCabinet, TCollectionModule>("TCabinet")
          .Property("CabinetName", &TCabinet::CabinetName, &TCabinet::SetCabinetName)
          .Build();
  return Info;
}

TCabinet::TCabinet(TComponent* Owner) : TCollectionModule(Owner) {
  SetItemClass(&TBook::StaticClassInfo());
}

// TVisitor

const TClassInfo& TVisitor::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TVisitor, TDataComponent>("TVisitor")
          .Property("VisitorName", &TVisitor::VisitorName, &TVisitor::SetVisitorName)
          .Property("Address", &TVisitor::Address, &TVisitor::SetAddress)
          .Property("PhoneNo", &TVisitor::PhoneNo, &TVisitor::SetPhoneNo)
          .Property("BirthDate", &TVisitor::BirthDate, &TVisitor::SetBirthDate)
          .Property("VisitorID", &TVisitor::VisitorID, &TVisitor::SetVisitorID)
          .Property("MaxLendCount", &TVisitor::MaxLendCount, &TVisitor::SetMaxLendCount,
                    {.Default = 3})
          .Build();
  return Info;
}

TVisitor::TVisitor(TComponent* Owner) : TDataComponent(Owner) {
  // The limit of 3 stands in three places that must agree: here, in the field's initialiser and in
  // the Default declared for the property.
  SetMaxLendCount(3);
}

// Builds a new list on each call and hands it to the caller; later lending changes do not show in
// it.
TOwned<TStringList> TVisitor::GetLentBooks() const {
  TOwned<TStringList> Books(new TStringList);
  const TLendInfoList* Lending = LendingOf(this);
  for (int I = 0; Lending && I < Lending->ComponentCount(); ++I) {
    TLendInfo* Info = LendInfoAt(*Lending, I);
    if (Info->Visitor() != this)
      continue;
    // A record whose book is gone still gives a line, so the count matches the visitor's records:
    // three records, one of them without a book, give three entries.
    if (TBook* Book = Info->Book())
      Books->AddObject(Book->BookName(), Book);
    else
      Books->Add("Invalid book");
  }
  return Books;
}

// TVisitorCard

const TClassInfo& TVisitorCard::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TVisitorCard, TDataComponent>("TVisitorCard")
          .Property("Visitor", &TVisitorCard::Visitor, &TVisitorCard::SetVisitor)
          .Property("CardNo", &TVisitorCard::CardNo, &TVisitorCard::SetCardNo)
          .Property("LibCode", &TVisitorCard::LibCode, &TVisitorCard::SetLibCode)
          .Build();
  return Info;
}

// TVisitorList

const TClassInfo& TVisitorList::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TVisitorList, TCollectionModule>("TVisitorList")
          .Property("VisitorIDMax", &TVisitorList::VisitorIDMax, &TVisitorList::SetVisitorIDMax)
          .Build();
  return Info;
}

TVisitorList::TVisitorList(TComponent* Owner) : TCollectionModule(Owner) {
  SetItemClass(&TVisitor::StaticClassInfo());
}

TOwned<TStringList> TVisitorList::GetVisitorNames() const {
  TOwned<TStringList> Names(new TStringList);
  const TVelmora* Library = LibraryOf(this);
  // Reads the library's own list rather than this one, so a list outside every library shows the
  // visitors of LibraryRoot. Without a library or a visitor list, the result is empty.
  const TVisitorList* Visitors = Library ? Library->VisitorList() : nullptr;
  for (int I = 0; Visitors && I < Visitors->ComponentCount(); ++I) {
    TVisitor* Visitor = As<TVisitor>(Visitors->GetDataComponent(I));
    Names->AddObject(Visitor->VisitorName(), Visitor);
  }
  return Names;
}

// TLendInfo

const TClassInfo& TLendInfo::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TLendInfo, TDataComponent>("TLendInfo")
          .Property("Book", &TLendInfo::Book, &TLendInfo::SetBook)
          .Property("Visitor", &TLendInfo::Visitor, &TLendInfo::SetVisitor)
          .Property("LendDate", &TLendInfo::LendDate, &TLendInfo::SetLendDate)
          .Property("ReturningDate", &TLendInfo::ReturningDate, &TLendInfo::SetReturningDate)
          .Build();
  return Info;
}

// A book freed before its record clears this property through the setter, which is what the
// registration is for. Null therefore only empties the field and registers nothing.
void TLendInfo::SetBook(TBook* Value) {
  FBook = Value;
  if (Value)
    AddReference(Value);
}

// Follows the same rule as SetBook, so a freed visitor does not leave the record pointing at it.
void TLendInfo::SetVisitor(TVisitor* Value) {
  FVisitor = Value;
  if (Value)
    AddReference(Value);
}

TDateTime TLendInfo::DefaultReturningDate() {
  // A date's Value counts whole days, so adding 14 moves it two weeks: 45000 becomes 45014, still
  // at midnight.
  return TDateTime{Date().Value + 14};
}

// TLendInfoList

const TClassInfo& TLendInfoList::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TLendInfoList, TCollectionModule>("TLendInfoList").Build();
  return Info;
}

TLendInfoList::TLendInfoList(TComponent* Owner) : TCollectionModule(Owner) {
  SetItemClass(&TLendInfo::StaticClassInfo());
}

// TStackRoom

const TClassInfo& TStackRoom::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TStackRoom, TCollectionModule>("TStackRoom").Build();
  return Info;
}

// Completes the nesting that item classes set up: the stack room takes cabinets, and a cabinet
// takes books.
TStackRoom::TStackRoom(TComponent* Owner) : TCollectionModule(Owner) {
  SetItemClass(&TCabinet::StaticClassInfo());
}

// TVelmora

const TClassInfo& TVelmora::StaticClassInfo() {
  // The three lists are properties, so reading a root file can replace or empty the pointers the
  // constructor set; TLibraryFiles::ReadRootFile puts the constructor's lists back where one is
  // left null.
  static const TClassInfo Info =
      TClassBuilder<TVelmora, TCollectionModule>("TVelmora")
          .Property("StackRoom", &TVelmora::StackRoom, &TVelmora::SetStackRoom)
          .Property("LendInfoList", &TVelmora::LendInfoList, &TVelmora::SetLendInfoList)
          .Property("VisitorList", &TVelmora::VisitorList, &TVelmora::SetVisitorList)
          .Build();
  return Info;
}

TVelmora::TVelmora(TComponent* Owner) : TCollectionModule(Owner) {
  SetName("");
  // Passing this as the owner puts each list into the root's tree. The fields are plain pointers
  // beside that ownership, so a setter call frees nothing.
  FLendInfoList = new TLendInfoList(this);
  FVisitorList = new TVisitorList(this);
  FStackRoom = new TStackRoom(this);
}

void TVelmora::Destroy() {
  // One check for the whole tree, made before anything goes, as for any module.
  TDestructionScope Scope(*this);
  const TDestroyingState State(*this);
  // The lending records refer to the books and the visitors. Freed first, each record lets go
  // of its two targets itself, where a book or a visitor freed first would have to find its
  // referrers and clear their properties through the setters; and the blocks go back to the
  // heap in the reverse order of the load, which the heap merges at once.
  if (FLendInfoList)
    FLendInfoList->DestroyComponents();
  // Only the contents go here; the list objects are left to the inherited Destroy. The null test
  // is needed because SetVisitorList accepts null.
  if (FVisitorList)
    FVisitorList->DestroyComponents();
  TCollectionModule::Destroy();
}

void FreeLibraryRoot() {
  // LibraryRoot is already null when the tree starts to go, so a lookup made during the teardown
  // cannot reach the dying root through the global.
  Free(std::exchange(LibraryRoot, nullptr));
}

// Unit start-up

void InitializeVelmora1() {
  RegisterClasses({&TCabinet::StaticClassInfo(), &TBook::StaticClassInfo(),
                   &TVisitor::StaticClassInfo(), &TVisitorList::StaticClassInfo(),
                   &TVisitorCard::StaticClassInfo(), &TLendInfo::StaticClassInfo(),
                   &TLendInfoList::StaticClassInfo(), &TStackRoom::StaticClassInfo(),
                   &TVelmora::StaticClassInfo()});
  // These names are empty strings until this point.
  RootFileName = "Velmora.DFM";
  VisitorListFileName = "VisitorList.DFM";
  LendInfoListFileName = "LendInfoList.DFM";
}

} // namespace velmora
