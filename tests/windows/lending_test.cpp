/*
 * Plays a user at the lending window and checks what is shown, recorded and saved. Tests fill the
 * library in memory with AddCabinet, AddBook and AddVisitor, then Open creates TForm4 and runs the
 * lambda as the user, which ends by closing the window. Lending records outlive the window, so
 * they are read through Lending() and Record() afterwards, while Desk keeps the messages shown.
 * Library.Start reads the folder again and so tells what was saved from what was only in memory.
 * Layout and opening focus are checked for the returning window TForm5 too.
 */
#include "tests/windows/lending_fixture.h"

#include "platform/core/convert.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Kind = TRecordingDesktop::Kind;

std::vector<std::string> Column(const TStringGrid& Grid, int Col) {
  std::vector<std::string> Result;
  for (int Row = 0; Row < Grid.RowCount(); ++Row)
    Result.push_back(Grid.Cells(Col, Row));
  return Result;
}

// Picks cabinet, grid row and visitor as the user does, and presses the lend button.
void Lend(TForm4& Form, int Cabinet, int Row, int Visitor) {
  // The cabinet has to come first, since picking it fills the grid the row is chosen from. Cabinet
  // and Visitor count from 0, but grid row 0 holds the titles, so Row 1 is the cabinet's first
  // book.
  Form.CabinetComboBox->UserSelect(Cabinet);
  Form.StringGrid1->UserSelectCell(0, Row);
  Form.VisitorListBox->UserSelect(Visitor);
  Form.LendBtn->Click();
}

using LendingWindow = LendingWindowTest;

TEST_F(LendingWindow, OpensWithTitleRowEmptyGridAndBothLists) {
  AddCabinet("Novels");
  AddCabinet("Poems");
  AddVisitor("Aoki");
  AddVisitor("Baba");
  Open<TForm4>([](TForm4& Form) {
    EXPECT_EQ(Form.Caption(), "貸出");
    EXPECT_EQ(Lines(*Form.CabinetComboBox->Items()), (std::vector<std::string>{"Novels", "Poems"}));
    EXPECT_EQ(Lines(*Form.VisitorListBox->Items()), (std::vector<std::string>{"Aoki", "Baba"}));
    EXPECT_EQ(Form.CabinetComboBox->ItemIndex(), -1);
    EXPECT_EQ(Form.VisitorListBox->ItemIndex(), -1);
    // Before a cabinet is picked the grid has two rows, the titles and one blank row that stands
    // for no book.
    EXPECT_EQ(Column(*Form.StringGrid1, 0), (std::vector<std::string>{"BookName", ""}));
    EXPECT_EQ(Column(*Form.StringGrid1, 1), (std::vector<std::string>{"Auther", ""}));
    Form.Close();
  });
}

TEST_F(LendingWindow, LendsTheChosenBookToTheChosenVisitorWithTodaysDates) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro", "Soseki");
  TBook* Sanshiro = AddBook(Novels, "Sanshiro", "Soseki");
  AddVisitor("Aoki");
  TVisitor* Baba = AddVisitor("Baba");
  Open<TForm4>([](TForm4& Form) {
    // Cabinet 0 is Novels, grid row 2 is its book at index 1, Sanshiro, and visitor 1 is Baba.
    // Neither the book nor the visitor is the first of its list, so a wrong offset shows up in the
    // record.
    Lend(Form, 0, 2, 1);
    Form.Close();
  });
  EXPECT_EQ(Desk.Texts(Kind::Message),
            (std::vector<std::string>{"SanshiroをBabaさんに貸し出します"}));
  ASSERT_EQ(Lending().ComponentCount(), 1);
  EXPECT_EQ(Record(0)->Book(), Sanshiro);
  EXPECT_EQ(Record(0)->Visitor(), Baba);
  EXPECT_EQ(Record(0)->LendDate(), Date());
  EXPECT_EQ(Record(0)->ReturningDate(), TDateTime{Date().Value + 14});
  EXPECT_FALSE(Sanshiro->IsLendable());
}

TEST_F(LendingWindow, OneVisitorMayBorrowManyBooksEachWithItsOwnRecord) {
  TCabinet* Novels = AddCabinet("Novels");
  for (const char* Title : {"Kokoro", "Sanshiro", "Mon"})
    AddBook(Novels, Title);
  AddVisitor("Aoki");
  Open<TForm4>([](TForm4& Form) {
    for (int Row = 1; Row <= 3; ++Row)
      Lend(Form, 0, Row, 0);
    Form.Close();
  });
  ASSERT_EQ(Lending().ComponentCount(), 3);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(Record(I)->Book(), Novels->Components(I));
    EXPECT_EQ(Record(I)->LendDate(), Date());
    EXPECT_EQ(Record(I)->ReturningDate(), TDateTime{Date().Value + 14});
  }
}

TEST_F(LendingWindow, TheNoticeRunsTheNamesTogetherEvenWhenOneIsEmpty) {
  struct Case {
    const char* Book;
    const char* Visitor;
    const char* Notice;
  };
  // The notice is the book's name, を, the visitor's name and さんに貸し出します, with no substitute for an
  // empty name: a nameless book lent to Aoki gives をAokiさんに貸し出します.
  const Case Cases[] = {
      {"", "Aoki", "をAokiさんに貸し出します"},
      {"Kokoro", "", "Kokoroをさんに貸し出します"},
      {"こころ 上", "青木 一郎", "こころ 上を青木 一郎さんに貸し出します"},
  };
  TCabinet* Shelf = AddCabinet("Shelf");
  for (const Case& C : Cases) {
    AddBook(Shelf, C.Book);
    AddVisitor(C.Visitor);
  }
  Open<TForm4>([](TForm4& Form) {
    for (int I = 0; I < 3; ++I)
      Lend(Form, 0, I + 1, I);
    Form.Close();
  });
  std::vector<std::string> Expected;
  for (const Case& C : Cases)
    Expected.push_back(C.Notice);
  EXPECT_EQ(Desk.Texts(Kind::Message), Expected);
}

TEST_F(LendingWindow, TheLendButtonWantsACabinetABookRowAndAVisitor) {
  AddBook(AddCabinet("Novels"), "Kokoro");
  AddVisitor("Aoki");
  Open<TForm4>([](TForm4& Form) {
    Form.StringGrid1->UserSelectCell(0, 1);
    Form.VisitorListBox->UserSelect(0);
    Form.LendBtn->Click(); // no cabinet picked
    Form.CabinetComboBox->UserSelect(0);
    Form.VisitorListBox->UserSelect(-1);
    Form.LendBtn->Click(); // no visitor chosen
    Form.Close();
  });
  EXPECT_EQ(Desk.Entries().size(), 0u);
  EXPECT_EQ(Lending().ComponentCount(), 0);
}

TEST_F(LendingWindow, AnEmptyStackRoomGivesAnEmptyCabinetBoxAndNothingToLend) {
  AddVisitor("Aoki");
  Open<TForm4>([](TForm4& Form) {
    EXPECT_EQ(Form.CabinetComboBox->Items()->Count(), 0);
    Form.VisitorListBox->UserSelect(0);
    Form.LendBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Desk.Entries().size(), 0u);
  EXPECT_EQ(Lending().ComponentCount(), 0);
}

// An empty cabinet cuts the grid to its title row, which then stays an ordinary row: it can be
// chosen, the lend button ignores it, and row k still lends the cabinet's (k-1)-th book.
TEST_F(LendingWindow, AfterAnEmptyCabinetTheTitleRowIsSelectableAndIgnored) {
  AddCabinet("Empty");
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro");
  TBook* Mon = AddBook(Novels, "Mon");
  AddVisitor("Aoki");
  Open<TForm4>([&](TForm4& Form) {
    Form.CabinetComboBox->UserSelect(0);
    EXPECT_EQ(Form.StringGrid1->RowCount(), 1);
    // A grid has to keep more rows than it has fixed ones, so with the titles alone left the fixed
    // count falls to 0.
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 0);
    EXPECT_EQ(Form.StringGrid1->Row(), 0);
    Form.VisitorListBox->UserSelect(0);
    Form.LendBtn->Click();
    EXPECT_EQ(Desk.Entries().size(), 0u);

    Form.CabinetComboBox->UserSelect(1);
    EXPECT_EQ(Column(*Form.StringGrid1, 0),
              (std::vector<std::string>{"BookName", "Kokoro", "Mon"}));
    // Filling the grid again doesn't fix the title row anew, which is why the user can select cell
    // (1, 0) next.
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 0);
    Form.StringGrid1->UserSelectCell(1, 0);
    EXPECT_EQ(Form.StringGrid1->Row(), 0);
    Form.LendBtn->Click();
    EXPECT_EQ(Lending().ComponentCount(), 0);
    // Row 2 gives book index 2 - 1 = 1, Mon; the same sum for the title row gives -1, which is no
    // book.
    Form.StringGrid1->UserSelectCell(0, 2);
    Form.LendBtn->Click();
    Form.Close();
  });
  ASSERT_EQ(Lending().ComponentCount(), 1);
  EXPECT_EQ(Record(0)->Book(), Mon);
}

// The shown cabinet freed under the window (here by the test, as anything else might) leaves
// nothing to lend from.
TEST_F(LendingWindow, ACabinetFreedUnderTheWindowLendsNothing) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro");
  AddVisitor("Aoki");
  Open<TForm4>([&](TForm4& Form) {
    Form.CabinetComboBox->UserSelect(0);
    Form.StringGrid1->UserSelectCell(0, 1);
    Form.VisitorListBox->UserSelect(0);
    // Cabinet, row and visitor are all chosen before the cabinet goes, so the button is stopped by
    // the cabinet's absence and not by a missing choice.
    TDataComponent::Discard(Novels);
    Form.LendBtn->Click();
    EXPECT_EQ(Desk.Entries().size(), 0u);
    Form.Close();
  });
  EXPECT_EQ(Lending().ComponentCount(), 0);
}

TEST_F(LendingWindow, AfterSwitchingCabinetsRowsMapToTheSecondCabinet) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro", "Soseki");
  AddBook(Novels, "Mon", "Soseki");
  AddBook(Novels, "Sorekara", "Soseki");
  TCabinet* Poems = AddCabinet("Poems");
  AddBook(Poems, "Ichiaku no suna", "Takuboku");
  TBook* Midaregami = AddBook(Poems, "Midaregami", "");
  AddVisitor("Aoki");
  Open<TForm4>([](TForm4& Form) {
    Form.CabinetComboBox->UserSelect(0);
    // Row 3 is Sorekara, the last of three books. Poems has two books, so its grid ends at row 2
    // and the cursor has to move there.
    Form.StringGrid1->UserSelectCell(0, 3);
    Form.CabinetComboBox->UserSelect(1);
    EXPECT_EQ(Column(*Form.StringGrid1, 0),
              (std::vector<std::string>{"BookName", "Ichiaku no suna", "Midaregami"}));
    EXPECT_EQ(Column(*Form.StringGrid1, 1), (std::vector<std::string>{"Auther", "Takuboku", ""}));
    // The cursor row moved up to the last row of the shorter grid.
    EXPECT_EQ(Form.StringGrid1->Row(), 2);
    Form.VisitorListBox->UserSelect(0);
    // No row is picked after the switch: the moved cursor alone decides, and row 2 has to mean
    // Midaregami in Poems, not Mon, which is row 2 of Novels.
    Form.LendBtn->Click();
    Form.Close();
  });
  ASSERT_EQ(Lending().ComponentCount(), 1);
  EXPECT_EQ(Record(0)->Book(), Midaregami);
}

TEST_F(LendingWindow, ALentBookCannotBeLentAgainBeforeOrAfterSave) {
  AddBook(AddCabinet("Novels"), "Kokoro");
  AddVisitor("Aoki");
  AddVisitor("Baba");
  // The window's own save writes just the lending file, so the book and the visitors must be on
  // disk beforehand for the restart below to find them.
  Library.Files().SaveStackRoom();
  Library.Files().SaveVisitorList();
  Open<TForm4>([](TForm4& Form) {
    Lend(Form, 0, 1, 0);
    Lend(Form, 0, 1, 1);
    Form.OKBtn->Click();
  });
  EXPECT_EQ(Desk.Texts(Kind::Message), (std::vector<std::string>{"KokoroをAokiさんに貸し出します",
                                                                 "この本は貸し出しできません"}));
  EXPECT_EQ(Lending().ComponentCount(), 1);

  Library.Start();
  Desk.Clear();
  Open<TForm4>([](TForm4& Form) {
    Lend(Form, 0, 1, 1);
    Form.Close();
  });
  EXPECT_EQ(Desk.Texts(Kind::Message), (std::vector<std::string>{"この本は貸し出しできません"}));
  EXPECT_EQ(Lending().ComponentCount(), 1);
}

// The write times of every file in the folder but the lending file.
std::map<std::string, std::filesystem::file_time_type>
OtherFiles(const std::filesystem::path& Dir) {
  // Keyed by file name, so two results are equal when the same files exist with the same write
  // times; a file added, removed or rewritten makes them differ.
  std::map<std::string, std::filesystem::file_time_type> Result;
  for (const auto& Entry : std::filesystem::directory_iterator(Dir))
    if (Entry.path().filename() != LendInfoListFileName &&
        Entry.path().filename() != "backups") // where the lending file's former one is kept
      Result[Entry.path().filename().string()] = Entry.last_write_time();
  return Result;
}

TEST_F(LendingWindow, SaveWritesOnlyTheLendingFileAndCloses) {
  AddBook(AddCabinet("Novels"), "Kokoro");
  AddVisitor("Aoki");
  Library.Files().SaveStackRoom();
  Library.Files().SaveVisitorList();
  Library.Files().SaveLendInfoList();
  const auto LendingFile = Library.Path() / LendInfoListFileName;
  const auto BeforeSize = std::filesystem::file_size(LendingFile);
  const auto Others = OtherFiles(Library.Path());

  Open<TForm4>([](TForm4& Form) {
    Lend(Form, 0, 1, 0);
    Form.Close(); // the close box writes nothing
  });
  EXPECT_EQ(std::filesystem::file_size(LendingFile), BeforeSize);
  // Closing without a save leaves the file alone but also keeps the record in memory, and the next
  // window's save writes it though nothing is lent there.
  EXPECT_EQ(Lending().ComponentCount(), 1);

  Open<TForm4>([&](TForm4& Form) {
    Form.OKBtn->Click();
    // A save ends the window with the result a plain Close gives, so mrCancel doesn't mean the
    // changes were dropped.
    EXPECT_EQ(Form.ModalResult(), mrCancel); // closed
  });
  EXPECT_GT(std::filesystem::file_size(LendingFile), BeforeSize);
  EXPECT_EQ(OtherFiles(Library.Path()), Others);
  Library.Start();
  ASSERT_EQ(Lending().ComponentCount(), 1);
  // Compared by name, as the restart has read the book into a new object.
  EXPECT_EQ(Record(0)->Book()->BookName(), "Kokoro");
}

TEST_F(LendingWindow, AFailedSaveShowsTheErrorAndKeepsTheWindowAndTheRecord) {
  AddBook(AddCabinet("Novels"), "Kokoro");
  AddVisitor("Aoki");
  // A directory under the lending file's name makes it impossible to create the file, which forces
  // the save to fail.
  std::filesystem::create_directory(Library.Path() / LendInfoListFileName);
  Open<TForm4>([&](TForm4& Form) {
    Lend(Form, 0, 1, 0);
    Form.OKBtn->Click();
    EXPECT_EQ(Form.ModalResult(), mrNone); // still open
    Form.Close();
  });
  const std::vector<std::string> Errors = Desk.Texts(Kind::Error);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("を作成できません"), std::string::npos) << Errors[0];
  EXPECT_NE(Errors[0].find(LendInfoListFileName), std::string::npos) << Errors[0];
  EXPECT_EQ(Lending().ComponentCount(), 1);
}

// The controls in the order the Tab key visits them.
std::vector<std::string> TabOrderNames(const TWinControl& Window) {
  std::vector<std::string> Names;
  for (const TWinControl* Control : Window.TabList())
    Names.push_back(Control->Name());
  return Names;
}

// Caption, designed bounds, placement, font and tab order, as each window is read from its form.
TEST_F(LendingWindow, BothWindowsAreLaidOutAsDesigned) {
  struct TCase {
    TOwned<TForm> Window;
    std::string Caption;
    std::vector<int> Bounds; // left, top, width, height
    std::vector<std::string> TabOrder;
  };
  // Both windows are built but not shown, so their bounds are still those of the form, although
  // poScreenCenter will place the window anew when it is shown.
  TCase Cases[] = {
      {TOwned<TForm>(new TForm4(nullptr)),
       "貸出",
       {134, 228, 736, 412},
       {"LendBtn", "StringGrid1", "VisitorListBox", "CabinetComboBox", "OKBtn"}},
      {TOwned<TForm>(new TForm5(nullptr)),
       "返却",
       {159, 252, 676, 409},
       {"ReturnBtn", "VisitorListBox", "OKBtn", "LendBookListBox"}},
  };
  for (const TCase& Case : Cases) {
    const TForm& Window = *Case.Window;
    SCOPED_TRACE(Window.ClassName());
    EXPECT_EQ(Window.Caption(), Case.Caption);
    EXPECT_EQ((std::vector<int>{Window.Left(), Window.Top(), Window.Width(), Window.Height()}),
              Case.Bounds);
    EXPECT_EQ(Window.Position(), TPosition::poScreenCenter);
    EXPECT_FALSE(Window.Scaled());
    EXPECT_EQ(Window.Font()->Name(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(Window.Font()->Charset(), 128);
    EXPECT_EQ(Window.Font()->Height(), -15);
    EXPECT_EQ(TabOrderNames(Window), Case.TabOrder);
  }
}

} // namespace
} // namespace velmora

namespace velmora {
namespace {

// A window that opens gives the focus to the first control of its tab order.
TEST_F(LendingWindow, EachWindowOpensWithTheFocusOnItsFirstButton) {
  std::string Lending, Returning;
  Open<TForm4>([&](TForm4& Form) {
    // An empty name stands in for no active control, so that case fails the comparison below and
    // not on a null pointer.
    Lending = Form.ActiveControl() ? Form.ActiveControl()->Name() : "";
    Form.Close();
  });
  Open<TForm5>([&](TForm5& Form) {
    Returning = Form.ActiveControl() ? Form.ActiveControl()->Name() : "";
    Form.Close();
  });
  EXPECT_EQ(Lending, "LendBtn");
  EXPECT_EQ(Returning, "ReturnBtn");
}

} // namespace
} // namespace velmora
