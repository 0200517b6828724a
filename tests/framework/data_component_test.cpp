/*
 * Checks how data components get their names, refer to one another and pass on errors met while
 * they are read. The name tests build a bare shelf, while many reference tests start from
 * TLentBook, whose constructor already makes Record refer to Lent, and then move, discard or query
 * that reference. A book's Referrers and the record's properties are two ends of one link, and
 * both are compared after a change. The reading tests call ReaderError directly or reach it
 * through ReadState, with a fake reader that is told beforehand whether to fail.
 */
#include "framework_fixture.h"

#include "platform/core/exceptions.h"

#include <stdexcept>

namespace velmora::test {
namespace {

// Accepts the letter N followed by exactly 32 uppercase hexadecimal digits, 33 characters in all;
// a lowercase digit is rejected.
bool IsGeneratedName(const std::string& Name) {
  if (Name.size() != 33 || Name[0] != 'N')
    return false;
  // The size check above guarantees that substr(1) holds the 32 digits.
  for (char Digit : Name.substr(1))
    if (!((Digit >= '0' && Digit <= '9') || (Digit >= 'A' && Digit <= 'F')))
      return false;
  return true;
}

using DataComponentNames = FrameworkTest;

TEST_F(DataComponentNames, ComponentsCreatedOutsideAReadGetDistinctGeneratedNames) {
  TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
  auto* First = new TTestBook(Shelf.get());
  auto* Second = new TTestBook(Shelf.get());
  EXPECT_TRUE(IsGeneratedName(Shelf->Name())) << Shelf->Name();
  EXPECT_TRUE(IsGeneratedName(First->Name())) << First->Name();
  EXPECT_NE(First->Name(), Second->Name());
}

// While its owner is loading, a component gets no generated name, because the stored one is still
// to be read. Loaded on the shelf does not make up for it either: the book created in between
// stays unnamed.
TEST_F(DataComponentNames, ComponentCreatedUnderALoadingOwnerWaitsForTheStoredName) {
  TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
  Shelf->Loading();
  auto* Book = new TTestBook(Shelf.get());
  Shelf->Loaded();
  EXPECT_EQ(Book->Name(), "");
}

using DataComponentReferences = FrameworkTest;

TEST_F(DataComponentReferences, DenyDeleteReferenceRegistersTheReferrerOnce) {
  TLentBook Library;
  // The fixture has already set this same book, so this is a second write of one reference; the
  // list must still hold Record once.
  Library.Record->SetBook(Library.Lent);
  ASSERT_FALSE(Library.Lent->Referrers().empty());
  EXPECT_EQ(Library.Lent->Referrers(), std::vector<TDataComponent*>{Library.Record});
}

// A refusal leaves both ends of the link as they were: the book stays on its shelf, the record
// still points at it and the list keeps its one entry.
TEST_F(DataComponentReferences, DiscardOfAReferencedBookIsRefusedAndChangesNothing) {
  TLentBook Library;
  TDataComponent::Discard(Library.Lent);
  EXPECT_EQ(Messages(), std::vector<std::string>{RefusalText});
  EXPECT_EQ(Library.Shelf->ComponentCount(), 1);
  EXPECT_EQ(Library.Record->Book(), Library.Lent);
  EXPECT_EQ(Library.Lent->Referrers().size(), 1u);
}

// A freed record must take itself out of the list of each book it refers to, here Lent through
// Book and Visitor through Visitor. If an entry stayed behind, the later discard of Lent would
// meet a freed record.
TEST_F(DataComponentReferences, DiscardOfTheRecordWithdrawsItAndFreesTheBook) {
  TLentBook Library;
  auto* Visitor = new TTestBook(Library.Shelf);
  Library.Record->SetVisitor(Visitor);

  TDataComponent::Discard(Library.Record);
  EXPECT_EQ(Library.Records->ComponentCount(), 0);
  EXPECT_TRUE(Library.Lent->Referrers().empty());
  EXPECT_TRUE(Visitor->Referrers().empty());

  TDataComponent::Discard(Library.Lent);
  // The one component left is Visitor, which shares the shelf with Lent.
  EXPECT_EQ(Library.Shelf->ComponentCount(), 1);
  EXPECT_TRUE(Messages().empty());
}

// Referrers may name a component that no longer refers to the book. Pointing Record at Other
// leaves its entry with Lent, so a discard cannot go by the list being non-empty; it has to depend
// on what the record holds now.
TEST_F(DataComponentReferences, MovedReferenceLeavesAStaleEntryThatDoesNotBlock) {
  TLentBook Library;
  auto* Other = new TTestBook(Library.Shelf);
  Library.Record->SetBook(Other);
  EXPECT_EQ(Library.Lent->Referrers().size(), 1u);

  TDataComponent::Discard(Library.Lent);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Library.Shelf->ComponentCount(), 1);
  EXPECT_EQ(Library.Record->Book(), Other);
}

// Record is listed twice here, stale with Lent and live with Other. Freeing it must clear both,
// although its Book property leads to Other alone.
TEST_F(DataComponentReferences, StaleEntryIsDroppedWhenTheReferrerIsFreed) {
  TLentBook Library;
  auto* Other = new TTestBook(Library.Shelf);
  Library.Record->SetBook(Other);

  TDataComponent::Discard(Library.Record);
  EXPECT_TRUE(Library.Lent->Referrers().empty());
  EXPECT_TRUE(Other->Referrers().empty());
}

TEST_F(DataComponentReferences, DiscardOfNoneDoesNothingAndOfAFreeComponentDestroysIt) {
  TDataComponent::Discard(nullptr);
  TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
  TDataComponent::Discard(new TTestBook(Shelf.get()));
  EXPECT_EQ(Shelf->ComponentCount(), 0);
  EXPECT_TRUE(Messages().empty());
}

// With the book in both Book and Visitor, the property that comes first decides, so the answer
// stays Book. The shelf is held by neither property and gives nullptr.
TEST_F(DataComponentReferences, FindReferencePropFindsTheFirstClassPropertyHoldingTheComponent) {
  TLentBook Library;
  const TPropInfo* Prop = Library.Record->FindReferenceProp(Library.Lent);
  ASSERT_NE(Prop, nullptr);
  EXPECT_EQ(Prop->Name, "Book");

  Library.Record->SetVisitor(Library.Lent);
  EXPECT_EQ(Library.Record->FindReferenceProp(Library.Lent)->Name, "Book");
  EXPECT_EQ(Library.Record->FindReferenceProp(Library.Shelf), nullptr);
}

TEST_F(DataComponentReferences, GetDataComponentChecksIndexAndClass) {
  TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
  auto* Book = new TTestBook(Shelf.get());
  // A plain TComponent takes index 1, so the index is valid but the class is wrong. Index 2 equals
  // the count and -1 lies below the range; both are list errors instead of cast errors.
  new TComponent(Shelf.get());
  EXPECT_EQ(Shelf->GetDataComponent(0), Book);
  EXPECT_THROW(Shelf->GetDataComponent(1), EInvalidCast);
  EXPECT_THROW(Shelf->GetDataComponent(2), EListError);
  EXPECT_THROW(Shelf->GetDataComponent(-1), EListError);
}

TEST_F(DataComponentReferences, GetChildrenHandsOutEveryOwnedComponentInOrder) {
  TOwned<TTestShelf> Shelf(new TTestShelf(nullptr));
  // A braced list is evaluated from left to right, so the components are created, and thus owned,
  // in the order in which they stand here.
  std::vector<TComponent*> Expected{new TTestBook(Shelf.get()), new TComponent(Shelf.get()),
                                    new TTestBook(Shelf.get())};
  std::vector<TComponent*> Children;
  Shelf->GetChildren([&Children](TComponent* Child) { Children.push_back(Child); }, nullptr);
  EXPECT_EQ(Children, Expected);
  EXPECT_EQ(Shelf->GetChildOwner(), Shelf.get());
}

// A reader that reports one error from inside the component's read, then optionally fails.
class TErrorReportingReader : public TReader {
public:
  bool FailAfterReport = false;
  bool ReportedHandled = false;

  // Calls whatever handler is installed at the moment of the read, so the test sees which one
  // ReadState has put in place. The handler's verdict is stored before the optional throw, so it
  // can be checked after a failed read too.
  void ReadData(TComponent*) override {
    bool Handled = false;
    OnError()(*this, "プロパティ Titel は存在しません", Handled);
    ReportedHandled = Handled;
    if (FailAfterReport)
      throw std::runtime_error("stream ends");
  }
  void ReadListBegin() override {}
  bool EndOfList() override { return true; }
  void ReadListEnd() override {}
  std::string ReadString() override { return {}; }
  std::int32_t ReadInteger() override { return 0; }
};

using DataComponentReading = FrameworkTest;

// One reader error gives two desktop entries in a fixed order, the beep and then a warning box
// with a single OK button. Handled turns true so that the reader can go on.
TEST_F(DataComponentReading, ReaderErrorWarnsAndMarksTheErrorHandled) {
  TErrorReportingReader Reader;
  TOwned<TTestBook> Book(new TTestBook(nullptr));
  bool Handled = false;
  Book->ReaderError(Reader, "不正なプロパティ値です", Handled);
  EXPECT_TRUE(Handled);
  ASSERT_EQ(Desk.Entries().size(), 2u);
  EXPECT_EQ(Desk.Entries()[0].What, TRecordingDesktop::Kind::Beep);
  EXPECT_EQ(Desk.Entries()[0].Beep, TBeepKind::Exclamation);
  EXPECT_EQ(Desk.Entries()[1].What, TRecordingDesktop::Kind::Dialog);
  EXPECT_EQ(Desk.Entries()[1].Text, "不正なプロパティ値です");
  EXPECT_EQ(Desk.Entries()[1].DialogType, TMsgDlgType::mtWarning);
  EXPECT_EQ(Desk.Entries()[1].Buttons, TMsgDlgButtons({TMsgDlgBtn::mbOK}));
}

// The switch suppresses both beep and box but must not change the verdict: an unhandled error
// could end the read.
TEST_F(DataComponentReading, SilentReaderErrorsSilenceButStillHandle) {
  SilentReaderErrors = true;
  TErrorReportingReader Reader;
  TOwned<TTestBook> Book(new TTestBook(nullptr));
  bool Handled = false;
  Book->ReaderError(Reader, "不正なプロパティ値です", Handled);
  EXPECT_TRUE(Handled);
  EXPECT_TRUE(Desk.Entries().empty());
}

// ReadState puts the component's own handler in place for the length of the read and gives the
// reader its former one back afterwards, on the normal path and when an exception leaves the read.
TEST_F(DataComponentReading, ReadStateReportsThroughReaderErrorAndRestoresThePreviousHandler) {
  for (bool Fails : {false, true}) {
    SCOPED_TRACE(Fails ? "read fails" : "read succeeds");
    Desk.Clear();
    TErrorReportingReader Reader;
    Reader.FailAfterReport = Fails;
    int PreviousCalls = 0;
    Reader.SetOnError([&PreviousCalls](TReader&, const std::string&, bool&) { ++PreviousCalls; });
    TOwned<TTestBook> Book(new TTestBook(nullptr));

    if (Fails)
      EXPECT_THROW(Book->ReadState(Reader), std::runtime_error);
    else
      Book->ReadState(Reader);
    EXPECT_TRUE(Reader.ReportedHandled);
    EXPECT_EQ(Desk.Count(TRecordingDesktop::Kind::Dialog), 1u);
    // The former handler must stay silent during the read; otherwise one error would be reported
    // twice.
    EXPECT_EQ(PreviousCalls, 0);

    bool Handled = false;
    // Calling the handler by hand shows which one is installed now: the count goes from 0 to 1
    // only if the former one is back.
    Reader.OnError()(Reader, "after", Handled);
    EXPECT_EQ(PreviousCalls, 1);
  }
}

} // namespace
} // namespace velmora::test
