/*
 * Plays a user at the returning window TForm5 over three loans made and saved in SetUp. A script
 * picks a visitor, which lists that visitor's books, then a book, and ReturnBtn discards the
 * record behind it. LentBooks reads the records left in memory, and Library.Start reads the folder
 * again where a test asks what was saved. A book's position in the visitor's list can differ from
 * its record's position, and several tests rely on that difference.
 */
#include "tests/windows/lending_fixture.h"

#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Visitor A borrowed book 1, B book 2, then A book 3, in that order.
class ReturningWindow : public LendingWindowTest {
protected:
  void SetUp() override {
    // The base has to load the library first, as the additions below go into it.
    LendingWindowTest::SetUp();
    TCabinet* Shelf = AddCabinet("Shelf");
    Book1 = AddBook(Shelf, "Book 1");
    Book2 = AddBook(Shelf, "Book 2");
    Book3 = AddBook(Shelf, "Book 3");
    A = AddVisitor("A");
    B = AddVisitor("B");
    AddVisitor("C");
    // Records 0, 1 and 2 hold Book 1, Book 2 and Book 3, so the second entry in A's list is record
    // 2, not record 1.
    Lend(Book1, A);
    Lend(Book2, B);
    Lend(Book3, A);
    // Puts all three loans on disk, so a return that isn't saved is undone by a restart.
    Library.Files().SaveStackRoom();
    Library.Files().SaveVisitorList();
    Library.Files().SaveLendInfoList();
  }

  std::vector<TBook*> LentBooks() {
    std::vector<TBook*> Result;
    for (int I = 0; I < Lending().ComponentCount(); ++I)
      Result.push_back(Record(I)->Book());
    return Result;
  }

  // These point into the library as SetUp filled it. Library.Start reads in new objects, so checks
  // after a restart go by BookName.
  TBook *Book1, *Book2, *Book3;
  TVisitor *A, *B;
};

TEST_F(ReturningWindow, ListsTheVisitorsAndThenTheChosenVisitorsBooks) {
  Open<TForm5>([](TForm5& Form) {
    EXPECT_EQ(Form.Caption(), "返却");
    EXPECT_EQ(Lines(*Form.VisitorListBox->Items()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Form.LendBookListBox->Items()->Count(), 0);
    Form.VisitorListBox->UserSelect(0);
    EXPECT_EQ(Lines(*Form.LendBookListBox->Items()),
              (std::vector<std::string>{"Book 1", "Book 3"}));
    EXPECT_EQ(Form.LendBookListBox->ItemIndex(), -1);
    Form.VisitorListBox->UserSelect(2);
    EXPECT_EQ(Form.LendBookListBox->Items()->Count(), 0);
    // C has borrowed nothing, so there is no entry to choose and the button leaves the three
    // records as they are.
    Form.ReturnBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Lending().ComponentCount(), 3);
}

TEST_F(ReturningWindow, ReturningTheSecondEntryDiscardsThatRecordOnly) {
  Open<TForm5>([&](TForm5& Form) {
    Form.VisitorListBox->UserSelect(0);
    Form.LendBookListBox->UserSelect(1);
    Form.ReturnBtn->Click();
    EXPECT_EQ(Lines(*Form.LendBookListBox->Items()), (std::vector<std::string>{"Book 1"}));
    EXPECT_EQ(Form.LendBookListBox->ItemIndex(), -1);
    Form.ReturnBtn->Click(); // nothing chosen since the return
    Form.Close();
  });
  EXPECT_EQ(LentBooks(), (std::vector<TBook*>{Book1, Book2}));
  EXPECT_TRUE(Book3->IsLendable());
  EXPECT_EQ(Desk.Entries().size(), 0u);
}

TEST_F(ReturningWindow, TheRecordChosenEarlierIsReturnedAfterAnotherVisitorWasPicked) {
  Open<TForm5>([](TForm5& Form) {
    Form.VisitorListBox->UserSelect(1);
    Form.LendBookListBox->UserSelect(0);
    // Picking A refills the list but doesn't drop the record chosen under B, so the press returns
    // Book 2 while A's books are shown.
    Form.VisitorListBox->UserSelect(0);
    Form.ReturnBtn->Click();
    EXPECT_EQ(Lines(*Form.LendBookListBox->Items()),
              (std::vector<std::string>{"Book 1", "Book 3"}));
    Form.Close();
  });
  EXPECT_EQ(LentBooks(), (std::vector<TBook*>{Book1, Book3}));
}

// The chosen record, and then the chosen visitor, freed under the window (here by the test, as
// anything else might) are not reached again: the return button discards nothing, and without
// a visitor the lent-book list keeps what it shows.
TEST_F(ReturningWindow, AChosenRecordOrVisitorFreedUnderTheWindowIsNotReachedAgain) {
  TLendInfo* Book3Record = Record(2);
  Open<TForm5>([&](TForm5& Form) {
    Form.VisitorListBox->UserSelect(0);
    Form.LendBookListBox->UserSelect(1);
    // Record 2 is the entry just chosen, so the window's choice now refers to a freed record; the
    // press then only lists A's remaining book again.
    TDataComponent::Discard(Book3Record);
    Form.ReturnBtn->Click();
    EXPECT_EQ(LentBooks(), (std::vector<TBook*>{Book1, Book2}));
    EXPECT_EQ(Lines(*Form.LendBookListBox->Items()), (std::vector<std::string>{"Book 1"}));

    Form.VisitorListBox->UserSelect(2);
    TDataComponent::Discard(As<TVisitor>(LibraryRoot->VisitorList()->Components(2)));
    // A line no refill would produce: if it survives the press, the list wasn't rebuilt.
    Form.LendBookListBox->Items()->Add("shown before");
    Form.ReturnBtn->Click();
    EXPECT_EQ(Lines(*Form.LendBookListBox->Items()), (std::vector<std::string>{"shown before"}));
    Form.Close();
  });
  EXPECT_EQ(LentBooks(), (std::vector<TBook*>{Book1, Book2}));
}

TEST_F(ReturningWindow, ARecordWithoutABookIsListedAsInvalidAndCanBeReturned) {
  // Becomes record 3 and the third entry for A, whose list shows Invalid book in place of a name.
  Lend(nullptr, A);
  Open<TForm5>([](TForm5& Form) {
    Form.VisitorListBox->UserSelect(0);
    EXPECT_EQ(Lines(*Form.LendBookListBox->Items()),
              (std::vector<std::string>{"Book 1", "Book 3", "Invalid book"}));
    Form.LendBookListBox->UserSelect(2);
    Form.ReturnBtn->Click();
    EXPECT_EQ(Lines(*Form.LendBookListBox->Items()),
              (std::vector<std::string>{"Book 1", "Book 3"}));
    Form.Close();
  });
  EXPECT_EQ(LentBooks(), (std::vector<TBook*>{Book1, Book2, Book3}));
}

TEST_F(ReturningWindow, AReturnStaysInMemoryUntilASave) {
  Open<TForm5>([](TForm5& Form) {
    Form.VisitorListBox->UserSelect(1);
    Form.LendBookListBox->UserSelect(0);
    Form.ReturnBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Lending().ComponentCount(), 2);
  Library.Start();
  // The return was made in memory alone, so the file still gives three records.
  EXPECT_EQ(Lending().ComponentCount(), 3);

  Open<TForm5>([&](TForm5& Form) {
    Form.VisitorListBox->UserSelect(1);
    Form.LendBookListBox->UserSelect(0);
    Form.ReturnBtn->Click();
    Form.OKBtn->Click();
    EXPECT_EQ(Form.ModalResult(), mrCancel); // closed
  });
  Library.Start();
  ASSERT_EQ(Lending().ComponentCount(), 2);
  EXPECT_EQ(Record(0)->Book()->BookName(), "Book 1");
  EXPECT_EQ(Record(1)->Book()->BookName(), "Book 3");
}

TEST_F(ReturningWindow, AFailedSaveShowsTheErrorAndKeepsTheWindowOpen) {
  // The file saved in SetUp has to go first, as a directory can't be created under a name a file
  // holds.
  std::filesystem::remove(Library.Path() / LendInfoListFileName);
  std::filesystem::create_directory(Library.Path() / LendInfoListFileName);
  Open<TForm5>([&](TForm5& Form) {
    Form.VisitorListBox->UserSelect(0);
    Form.LendBookListBox->UserSelect(0);
    Form.ReturnBtn->Click();
    Form.OKBtn->Click();
    EXPECT_EQ(Form.ModalResult(), mrNone); // still open
    Form.Close();
  });
  ASSERT_EQ(Desk.Count(TRecordingDesktop::Kind::Error), 1u);
  EXPECT_EQ(LentBooks(), (std::vector<TBook*>{Book2, Book3}));
}

// A book lent in this run, not yet saved, is returned and then lendable again.
TEST_F(ReturningWindow, ABookLentInThisRunCanBeReturnedAndLentAnew) {
  TBook* Fresh = AddBook(As<TCabinet>(LibraryRoot->StackRoom()->Components(0)), "Book 4");
  Open<TForm4>([](TForm4& Form) {
    Form.CabinetComboBox->UserSelect(0);
    // Book 4 is the fourth book of the cabinet, so it is in grid row 4, below the titles.
    Form.StringGrid1->UserSelectCell(0, 4);
    Form.VisitorListBox->UserSelect(2);
    Form.LendBtn->Click();
    Form.Close();
  });
  EXPECT_FALSE(Fresh->IsLendable());
  Open<TForm5>([](TForm5& Form) {
    Form.VisitorListBox->UserSelect(2);
    EXPECT_EQ(Lines(*Form.LendBookListBox->Items()), (std::vector<std::string>{"Book 4"}));
    Form.LendBookListBox->UserSelect(0);
    Form.ReturnBtn->Click();
    Form.Close();
  });
  EXPECT_TRUE(Fresh->IsLendable());
}

} // namespace
} // namespace velmora
