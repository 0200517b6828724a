/*
 * Checks the library's own classes on top of the component framework: their published properties,
 * the object tree under the root, lending queries, deletion rules and the bytes of their files.
 * The fixture builds a fresh library for each test and keeps it in the global LibraryRoot, and its
 * helpers hang new objects into that tree, which then owns them. Messages go to a recording
 * desktop, so tests can count them. The file tests add a temporary folder and compare with a
 * stored fixture.
 */
#include "library/Velmora1.h"

#include "platform/classes/registry.h"
#include "platform/core/convert.h"
#include "platform/core/desktop.h"
#include "platform/streaming/datafile.h"
#include "tests/support/folder_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {
namespace {

using namespace velmora::test;
namespace fs = std::filesystem;

class Velmora1Test : public ::testing::Test {
protected:
  void SetUp() override {
    // The framework comes up before the library classes built on it, and both before the first
    // root is created.
    InitializeDataCmpo();
    InitializeVelmora1();
    LibraryRoot = new TVelmora(nullptr);
  }
  void TearDown() override {
    // The root goes first, while the framework its objects depend on is still up. One test frees
    // the root itself, so this call can also run with none left.
    FreeLibraryRoot();
    FinalizeDataCmpo();
  }

  TBook* NewBook(const std::string& Title) {
    // Each book gets a cabinet of its own, so the owner of a book made here holds exactly one
    // component.
    TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
    TBook* Book = new TBook(Cabinet);
    Book->SetBookName(Title);
    return Book;
  }
  TVisitor* NewVisitor(const std::string& Name) {
    TVisitor* Visitor = new TVisitor(LibraryRoot->VisitorList());
    Visitor->SetVisitorName(Name);
    return Visitor;
  }
  TLendInfo* Lend(TBook* Book, TVisitor* Visitor) {
    TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
    // Either argument may be null, which leaves a record without a book or visitor.
    Info->SetBook(Book);
    Info->SetVisitor(Visitor);
    return Info;
  }

  // Declared before Scope because members are built in this order and destroyed in reverse: the
  // recorder must exist before the scope takes it and outlast it. Both are still alive during
  // TearDown.
  TRecordingDesktop Recorder;
  TDesktopScope Scope{Recorder};
};

// The file format rests on these: a property moved, retyped or given another default changes
// every data file written.
struct TExpectedProperty {
  std::string Name;
  TTypeKind Kind;
  // Stays at NoDefault unless a row gives a third value; in the table below only MaxLendCount
  // does, with 3.
  std::int32_t Default = NoDefault;
};

// OwnProperties lists only what a class adds to its parent, in published order.
struct TExpectedClass {
  TClass Class;
  std::vector<TExpectedProperty> OwnProperties;
};

TEST_F(Velmora1Test, PublishedPropertiesKeepTheirOrderTypesAndDefaults) {
  const TTypeKind Str = TTypeKind::tkLString, Int = TTypeKind::tkInteger,
                  Float = TTypeKind::tkFloat, Class = TTypeKind::tkClass;
  // An empty list is a check too: the class must publish nothing beyond its parent's properties.
  const std::vector<TExpectedClass> Classes = {
      {&TBook::StaticClassInfo(),
       {{"BookName", Str},
        {"Auther", Str},
        {"Publisher", Str},
        {"ISBN", Str},
        {"Price", Float},
        {"PurchasedDate", Float},
        {"RegistrationDate", Float},
        {"RegistrationNo", Int},
        {"Category", Str},
        {"BookSize", Str},
        {"Page", Int},
        {"LendCount", Int},
        {"Contents", Class}}},
      {&TCabinet::StaticClassInfo(), {{"CabinetName", Str}}},
      {&TVisitor::StaticClassInfo(),
       {{"VisitorName", Str},
        {"Address", Str},
        {"PhoneNo", Str},
        {"BirthDate", Float},
        {"VisitorID", Str},
        {"MaxLendCount", Int, 3}}},
      {&TVisitorCard::StaticClassInfo(), {{"Visitor", Class}, {"CardNo", Str}, {"LibCode", Str}}},
      {&TVisitorList::StaticClassInfo(), {{"VisitorIDMax", Int}}},
      {&TLendInfo::StaticClassInfo(),
       {{"Book", Class}, {"Visitor", Class}, {"LendDate", Float}, {"ReturningDate", Float}}},
      {&TLendInfoList::StaticClassInfo(), {}},
      {&TStackRoom::StaticClassInfo(), {}},
      {&TVelmora::StaticClassInfo(),
       {{"StackRoom", Class}, {"LendInfoList", Class}, {"VisitorList", Class}}},
  };
  for (const TExpectedClass& Expected : Classes) {
    SCOPED_TRACE(Expected.Class->ClassName);
    const auto& All = GetPropInfos(Expected.Class);
    const auto& Inherited = GetPropInfos(Expected.Class->Parent);
    ASSERT_EQ(All.size(), Inherited.size() + Expected.OwnProperties.size());
    for (std::size_t I = 0; I < Expected.OwnProperties.size(); ++I) {
      const TPropInfo* Prop = All[Inherited.size() + I];
      EXPECT_EQ(Prop->Name, Expected.OwnProperties[I].Name);
      EXPECT_EQ(Prop->PropType->Kind(), Expected.OwnProperties[I].Kind) << Prop->Name;
      EXPECT_EQ(Prop->Default, Expected.OwnProperties[I].Default) << Prop->Name;
      EXPECT_TRUE(Prop->IsWritable()) << Prop->Name;
    }
  }
  // Amounts and dates are both tkFloat in the table, so a Price turned into another float type
  // would pass there; its exact type is checked here.
  EXPECT_EQ(GetPropInfo(&TBook::StaticClassInfo(), "Price")->PropType->FloatType(),
            TFloatType::ftCurr);
  // The table sees only tkClass for a reference; this pins the class it points to.
  EXPECT_EQ(GetTypeData(GetPropInfo(&TLendInfo::StaticClassInfo(), "Book")->PropType).ClassType,
            &TBook::StaticClassInfo());
}

// The names differ in case from the declared ones on purpose, as in tcabinet and TBOOK. The last
// two belong to the framework, not to the library.
TEST_F(Velmora1Test, RegistrationFindsEveryClassByNameIgnoringCase) {
  for (const char* Name :
       {"tcabinet", "TBOOK", "TVisitor", "TVisitorList", "TVisitorCard", "TLendInfo",
        "TLendInfoList", "TStackRoom", "TVelmora", "TCollectionModule", "TDataComponent"})
    EXPECT_NE(GetClass(Name), nullptr) << Name;
  EXPECT_EQ(RootFileName, "Velmora.DFM");
  EXPECT_EQ(VisitorListFileName, "VisitorList.DFM");
  EXPECT_EQ(LendInfoListFileName, "LendInfoList.DFM");
}

TEST_F(Velmora1Test, NewRootIsUnnamedAndOwnsItsThreeListsInCreationOrder) {
  TVelmora* Root = LibraryRoot;
  EXPECT_EQ(Root->Name(), "");
  EXPECT_EQ(Root->ItemClassName(), "");
  EXPECT_EQ(Root->RestrictionTypes()->Count(), 0);
  ASSERT_EQ(Root->ComponentCount(), 3);
  // The order of creation is also the order of the component list, so swapping two lines in the
  // root's constructor would show here.
  EXPECT_EQ(Root->Components(0), Root->LendInfoList());
  EXPECT_EQ(Root->Components(1), Root->VisitorList());
  EXPECT_EQ(Root->Components(2), Root->StackRoom());
  // The root has no name, but the stack room keeps its generated one: 33 characters, the same
  // length as the names set by hand in the byte-for-byte test.
  EXPECT_EQ(Root->StackRoom()->Name().size(), 33u);
}

TEST_F(Velmora1Test, ModulesStartWithTheirItemClassAndOnlyTheLendingListHasRules) {
  TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
  EXPECT_EQ(Cabinet->ItemClassName(), "TBook");
  EXPECT_EQ(LibraryRoot->StackRoom()->ItemClassName(), "TCabinet");
  EXPECT_EQ(LibraryRoot->VisitorList()->ItemClassName(), "TVisitor");
  EXPECT_EQ(LibraryRoot->LendInfoList()->ItemClassName(), "TLendInfo");
  // The explicit vector type turns three different module classes into one base pointer type to
  // loop over.
  for (TCollectionModule* Module : std::vector<TCollectionModule*>{
           Cabinet, LibraryRoot->StackRoom(), LibraryRoot->VisitorList()})
    EXPECT_EQ(Module->RestrictionTypes()->Count(), 0) << Module->ClassName();

  const TRestrictionCollection& Rules = *LibraryRoot->LendInfoList()->RestrictionTypes();
  // These two rules are what makes Discard refuse a lent book or its visitor in the lending test
  // further down.
  ASSERT_EQ(Rules.Count(), 2);
  EXPECT_EQ(Rules.Items(0)->PropName(), "Book");
  EXPECT_EQ(Rules.Items(0)->RestrictionType(), TRestrictionType::rtDenyDelete);
  EXPECT_EQ(Rules.Items(1)->PropName(), "Visitor");
  EXPECT_EQ(Rules.Items(1)->RestrictionType(), TRestrictionType::rtDenyDelete);
}

TEST_F(Velmora1Test, NewObjectsHaveTheirDeclaredInitialState) {
  TVisitor* Visitor = NewVisitor("Aoki");
  // The starting value has to equal the published default: a value equal to the default is left
  // out of the file, so a reader gets it only from the constructor.
  EXPECT_EQ(Visitor->MaxLendCount(), 3);
  TBook* Book = NewBook("Kokoro");
  ASSERT_NE(Book->Contents(), nullptr);
  EXPECT_EQ(Book->Contents()->Count(), 0);
}

TEST_F(Velmora1Test, AssigningContentsReplacesTheLinesOfTheBooksOwnList) {
  TBook* Book = NewBook("Kokoro");
  TStrings* Own = Book->Contents();
  Own->Add("old");
  TStringList Given;
  Given.Add("line 1");
  Given.Add("line 2");
  Book->SetContents(&Given);
  // The same pointer as before shows that the lines were copied into the book's own list. The
  // caller keeps Given, which here lives on the stack.
  EXPECT_EQ(Book->Contents(), Own);
  EXPECT_EQ(Lines(*Own), (std::vector<std::string>{"line 1", "line 2"}));
}

TEST_F(Velmora1Test, WithoutLendingEveryBookIsLendableAndNoVisitorHasBooks) {
  TBook* Book = NewBook("Kokoro");
  TVisitor* Visitor = NewVisitor("Aoki");
  EXPECT_TRUE(Book->IsLendable());
  EXPECT_EQ(Visitor->GetLentBooks()->Count(), 0);
}

TEST_F(Velmora1Test, LentBooksListTheVisitorsRecordsInOrderWithInvalidBookForAnEmptyOne) {
  TBook* Kokoro = NewBook("Kokoro");
  TBook* Sanshiro = NewBook("Sanshiro");
  TVisitor* Aoki = NewVisitor("Aoki");
  TVisitor* Baba = NewVisitor("Baba");
  // Aoki has the first, third and fourth record. His list follows that order, keeps the repeated
  // Sanshiro, and shows the record without a book as "Invalid book" with a null object beside it.
  Lend(Sanshiro, Aoki);
  Lend(Kokoro, Baba);
  Lend(nullptr, Aoki);
  Lend(Sanshiro, Aoki);

  TOwned<TStringList> Books = Aoki->GetLentBooks();
  EXPECT_EQ(Lines(*Books), (std::vector<std::string>{"Sanshiro", "Invalid book", "Sanshiro"}));
  EXPECT_EQ(Books->Objects(0), Sanshiro);
  EXPECT_EQ(Books->Objects(1), nullptr);
  EXPECT_FALSE(Kokoro->IsLendable());
  EXPECT_FALSE(Sanshiro->IsLendable());
  // A book without a record stays lendable while others are out.
  EXPECT_TRUE(NewBook("Mon")->IsLendable());
}

TEST_F(Velmora1Test, LendingRecordProtectsItsBookAndVisitorUntilItIsReturned) {
  TBook* Book = NewBook("Kokoro");
  TVisitor* Visitor = NewVisitor("Aoki");
  TLendInfo* Info = Lend(Book, Visitor);

  TDataComponent::Discard(Book);
  TDataComponent::Discard(Visitor);
  // Each refused Discard shows one message, so two attempts give two, and both objects are still
  // in their owners' lists.
  EXPECT_EQ(Recorder.Count(TRecordingDesktop::Kind::Message), 2u);
  EXPECT_EQ(Book->Owner()->ComponentCount(), 1);
  EXPECT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 1);

  // With the record gone nothing refers to the visitor any more, so the same call that was refused
  // above now removes him.
  TDataComponent::Discard(Info);
  EXPECT_TRUE(Book->IsLendable());
  TDataComponent::Discard(Visitor);
  EXPECT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 0);
}

TEST_F(Velmora1Test, VisitorNamesComeFromTheRootsVisitorListInOrder) {
  TVisitor* Aoki = NewVisitor("Aoki");
  NewVisitor("Baba");
  // This list has no owner and no visitors of its own, so the names it returns must come from the
  // list under LibraryRoot.
  TOwned<TVisitorList> Other(new TVisitorList(nullptr));
  TOwned<TStringList> Names = Other->GetVisitorNames();
  EXPECT_EQ(Lines(*Names), (std::vector<std::string>{"Aoki", "Baba"}));
  EXPECT_EQ(Names->Objects(0), Aoki);
}

TEST_F(Velmora1Test, TwoLibrariesInOneProcessAnswerEachForItsOwnTree) {
  TBook* Kokoro = NewBook("Kokoro");
  TVisitor* Aoki = NewVisitor("Aoki");
  Lend(Kokoro, Aoki);
  // LibraryRoot still points to the first library. The second tree is filled by hand because the
  // fixture's helpers add to LibraryRoot only.
  TOwned<TVelmora> Other(new TVelmora(nullptr));
  auto* OtherBook = new TBook(new TCabinet(Other->StackRoom()));
  OtherBook->SetBookName("Sanshiro");
  auto* Baba = new TVisitor(Other->VisitorList());
  Baba->SetVisitorName("Baba");
  auto* Record = new TLendInfo(Other->LendInfoList());
  Record->SetBook(OtherBook);
  Record->SetVisitor(Baba);

  EXPECT_FALSE(Kokoro->IsLendable());
  EXPECT_FALSE(OtherBook->IsLendable());
  // Baba's answer comes from the tree he belongs to, not from LibraryRoot, where he has no
  // records.
  EXPECT_EQ(Lines(*Baba->GetLentBooks()), std::vector<std::string>{"Sanshiro"});
  EXPECT_EQ(Lines(*Aoki->GetLentBooks()), std::vector<std::string>{"Kokoro"});
  EXPECT_EQ(Lines(*Other->VisitorList()->GetVisitorNames()), std::vector<std::string>{"Baba"});
  EXPECT_EQ(Lines(*LibraryRoot->VisitorList()->GetVisitorNames()),
            std::vector<std::string>{"Aoki"});
  // Taking the book out of a record is enough to make it lendable again; the record itself stays,
  // and the other library is not affected.
  Record->SetBook(nullptr);
  EXPECT_TRUE(OtherBook->IsLendable());
  EXPECT_FALSE(Kokoro->IsLendable());

  // Without any library root the queries find nothing to report.
  FreeLibraryRoot();
  // Kokoro and Aoki were freed with their root and must not be touched from here on. Other is
  // still alive, but the two objects made here have no owner and so belong to no library.
  TOwned<TBook> Loose(new TBook(nullptr));
  EXPECT_TRUE(Loose->IsLendable());
  TOwned<TVisitor> Alone(new TVisitor(nullptr));
  EXPECT_EQ(Alone->GetLentBooks()->Count(), 0);
}

TEST_F(Velmora1Test, DefaultReturningDateIsTodayAtMidnightPlusFourteenDays) {
  TDateTime Due = TLendInfo::DefaultReturningDate();
  // A TDateTime counts days and keeps the time of day in its fraction, so a value equal to its
  // floor means midnight.
  EXPECT_EQ(Due.Value, std::floor(Due.Value));
  EXPECT_EQ(Due.Value, Date().Value + 14);
}

class Velmora1FileTest : public Velmora1Test {
protected:
  // Folder must stay above Directory, whose initializer asks it for the path.
  TTempFolder Folder{"velmora1"};
  const fs::path Directory = Folder.Path();
};

TEST_F(Velmora1FileTest, CabinetWithOneBookIsWrittenByteForByte) {
  TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
  // Generated names would differ from run to run, so the cabinet and the book get fixed ones to
  // make the bytes comparable.
  Cabinet->SetName("N11111111222233334444555555555555");
  Cabinet->SetCabinetName("Novels");
  TBook* Book = new TBook(Cabinet);
  Book->SetName("N66666666777788889999AAAAAAAAAAAA");
  Book->SetBookName("星");
  Book->SetPrice(Currency::FromCount(15000000));
  Book->SetPurchasedDate(EncodeDate(2024, 4, 1));
  Book->SetRegistrationNo(1);
  Book->SetPage(320);
  Book->Contents()->Add("line 1");

  fs::path Written = Directory / "Novels.CBT";
  WriteDataFile(Written.string(), Cabinet);
  // One comparison covers names, property order, value encoding and the omission of defaults
  // together; a change to any of them alters the bytes.
  EXPECT_EQ(ReadBytes(Written), FixtureBytes("streaming/cabinet-worked-example.CBT"));
}

TEST_F(Velmora1FileTest, CabinetFileReadsBackIntoTheBooksProperties) {
  TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
  // Reads the same stored file the writing test compares with. A plain round trip would still pass
  // if writer and reader changed in the same way; a fixed file does not allow that.
  ReadDataFile(VELMORA_FIXTURES "/streaming/cabinet-worked-example.CBT", Cabinet);
  EXPECT_EQ(Cabinet->Name(), "N11111111222233334444555555555555");
  EXPECT_EQ(Cabinet->CabinetName(), "Novels");
  ASSERT_EQ(Cabinet->ComponentCount(), 1);
  TBook* Book = As<TBook>(Cabinet->Components(0));
  EXPECT_EQ(Book->BookName(), "星");
  EXPECT_EQ(Book->Price(), Currency::FromCount(15000000));
  // 45383 days after 30 December 1899 is 1 April 2024, the date passed to EncodeDate in the
  // writing test.
  EXPECT_EQ(Book->PurchasedDate().Value, 45383);
  EXPECT_EQ(Book->RegistrationNo(), 1);
  EXPECT_EQ(Book->Page(), 320);
  EXPECT_EQ(Lines(*Book->Contents()), std::vector<std::string>{"line 1"});
  // The whole file was read without a single message, dialog or beep.
  EXPECT_EQ(Recorder.Entries().size(), 0u);
}

TEST_F(Velmora1FileTest, MaxLendCountIsStoredOnlyWhenItDiffersFromThree) {
  TVisitor* Visitor = NewVisitor("Aoki");
  fs::path File = Directory / "VisitorList.DFM";
  WriteDataFile(File.string(), LibraryRoot->VisitorList());
  // A new visitor has the default of 3, so not even the property's name may appear in the file.
  EXPECT_EQ(ReadBytes(File).find("MaxLendCount"), std::string::npos);
  Visitor->SetMaxLendCount(5);
  WriteDataFile(File.string(), LibraryRoot->VisitorList());
  // Once the limit is 5 the property is written: its name, a byte for the kind of value, then the
  // 5 itself.
  EXPECT_NE(ReadBytes(File).find("MaxLendCount\x02\x05"), std::string::npos);
}

} // namespace
} // namespace velmora
