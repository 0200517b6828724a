// The string grid: the fixed rows it gives up, the cursor that survives refills and moves up as
// the grid shrinks, columns as string lists, batched notices and the user's cell choice.

#include "platform/ui/grid.h"
#include "platform/ui/ui_messages.h"
#include "tests/ui/data_controls_fixture.h"

#include <gtest/gtest.h>

namespace velmora::data_controls_test {
namespace {

// Gives each test a grid of two columns and two rows, with row 0 fixed as the title row, no fixed
// column and the cursor in row 1. Refill reloads it as a whole, and Peer collects the notices.
class GridTest : public DataControlTest {
protected:
  GridTest() : Grid(new TStringGrid(nullptr)) {
    // The book and visitor grids as the windows set them up.
    Grid->SetName("StringGrid1");
    Grid->SetColCount(2);
    Grid->SetFixedCols(0);
    Grid->SetRowCount(2);
    // Attached last, so the notices from setting up the grid are not recorded.
    Grid->SetPeer(&Peer);
  }
  ~GridTest() override { Grid->SetPeer(nullptr); }

  // Refills the grid the way the windows do: titles read back from row 0, then both columns.
  void Refill(const std::vector<std::pair<std::string, std::string>>& Rows) {
    // The titles are read first because Assign writes a column from row 0 down and would otherwise
    // overwrite them with the first book.
    TStringList First, Second;
    First.Add(Grid->Cells(0, 0));
    Second.Add(Grid->Cells(1, 0));
    for (const auto& [A, B] : Rows) {
      First.Add(A);
      Second.Add(B);
    }
    // One row more than there are books, for the titles. It has to be set before the columns are
    // assigned, since texts beyond the last row are dropped; no books leaves a single row.
    Grid->SetRowCount(static_cast<std::int32_t>(Rows.size()) + 1);
    Grid->Cols(0)->Assign(&First);
    Grid->Cols(1)->Assign(&Second);
  }

  std::vector<std::string> Column(int Col) {
    std::vector<std::string> Texts;
    for (int Row = 0; Row < Grid->RowCount(); ++Row)
      Texts.push_back(Grid->Cells(Col, Row));
    return Texts;
  }

  // Declared before Grid and so destroyed after it: the grid holds a plain pointer to this peer.
  TRecordingPeer Peer;
  TOwned<TStringGrid> Grid;
};

TEST_F(GridTest, CuttingToTheTitleRowGivesUpTheFixedRowForGood) {
  Grid->SetCells(0, 0, "BookName");
  Grid->SetCells(1, 0, "Auther");
  EXPECT_EQ(Grid->FixedRows(), 1);
  EXPECT_EQ(Grid->Row(), 1);

  // One row is left, and the fixed rows must stay fewer than all rows, so the fixed count drops to
  // 0 and the cursor goes up to row 0.
  Refill({});
  EXPECT_EQ(Grid->RowCount(), 1);
  EXPECT_EQ(Grid->FixedRows(), 0);
  EXPECT_EQ(Grid->Row(), 0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"BookName"}));

  // A first book: the title row stays an ordinary row and keeps the cursor.
  Refill({{"羅生門", "芥川"}});
  EXPECT_EQ(Grid->FixedRows(), 0);
  EXPECT_EQ(Grid->Row(), 0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"BookName", "羅生門"}));
  // Row 0 can be chosen now. While it was fixed, the same choice would raise the cursor-on-fixed
  // error.
  Grid->UserSelectCell(0, 1);
  Grid->UserSelectCell(0, 0);
  EXPECT_EQ(Grid->Row(), 0);
}

// The windows' grids give up their fixed column as they are read: the cursor then stands in
// column 0, so a view that brings the cursor into sight stays at the grid's left edge.
TEST_F(GridTest, SettingAFixedCountPutsTheCursorOnTheFirstCellNotFixed) {
  EXPECT_EQ(Grid->Col(), 0);
  EXPECT_EQ(Grid->Row(), 1);
  Refill({{"a", ""}, {"b", ""}, {"c", ""}});
  Grid->UserSelectCell(1, 3);
  Grid->SetFixedCols(1);
  EXPECT_EQ(Grid->Col(), 1);
  EXPECT_EQ(Grid->Row(), 1);
  Grid->SetFixedCols(0);
  Grid->SetFixedRows(0);
  EXPECT_EQ(Grid->Col(), 0);
  EXPECT_EQ(Grid->Row(), 0);
}

TEST_F(GridTest, CuttingToTheFixedColumnsGivesUpOneOfThem) {
  TOwned<TStringGrid> Other(new TStringGrid(nullptr));
  Other->SetFixedCols(1);
  Other->SetColCount(1);
  EXPECT_EQ(Other->FixedCols(), 0);
  EXPECT_EQ(Other->Col(), 0);
  // A count of 0 is raised to 1 without an error, so a grid keeps at least one column.
  Other->SetColCount(0);
  EXPECT_EQ(Other->ColCount(), 1);
}

TEST_F(GridTest, CursorRowSurvivesRefillsAndMovesUpWhenTheGridShrinks) {
  struct Case {
    int Books;
    int Row;
    int BooksAfter;
    int RowAfter;
  };
  // Row 0 holds the titles, so book n is in row n and the last row equals the number of books. In
  // the last case the cursor is in row 3 of 5 rows; one book leaves rows 0 and 1, so it lands in
  // row 1.
  const Case Cases[] = {
      {4, 4, 3, 3}, // the last book deleted: up to the new last row
      {4, 2, 3, 2}, // a book above deleted: the cursor stays
      {4, 4, 4, 4}, // the same books again
      {2, 2, 6, 2}, // more books: the cursor stays
      {4, 3, 1, 1}, // many gone at once: the last row
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Books << " books, row " << C.Row);
    // The pairs are empty because only the number of rows matters here.
    Refill(std::vector<std::pair<std::string, std::string>>(static_cast<std::size_t>(C.Books)));
    // Set after the refill, as the row must exist. The cases share one grid, so each one sets its
    // own starting row.
    Grid->SetRow(C.Row);
    Refill(
        std::vector<std::pair<std::string, std::string>>(static_cast<std::size_t>(C.BooksAfter)));
    EXPECT_EQ(Grid->Row(), C.RowAfter);
    // No case goes down to zero books. That would give up the fixed row for good and spoil the
    // cases after it.
    EXPECT_EQ(Grid->FixedRows(), 1);
  }
}

TEST_F(GridTest, PeerHearsOfTheCursorWhenItMoves) {
  Refill({{"a", ""}, {"b", ""}, {"c", ""}});
  Grid->SetRow(3);
  Peer.Notices.clear();
  // Four rows become two, so the cursor moves once, from row 3 to row 1. Column 1 holds empty
  // texts before and after.
  Refill({{"z", ""}});
  EXPECT_EQ(Peer.Count(TPeerChange::Cursor), 1);
  EXPECT_EQ(Peer.Count(TPeerChange::GridLayout), 1);
  // One notice for the column whose texts changed, none for the one that kept them.
  EXPECT_EQ(Peer.Count(TPeerChange::CellsReset), 1);
  // Assigning a column is reported as one reset, not cell by cell.
  EXPECT_EQ(Peer.Count(TPeerChange::CellChanged), 0);
}

TEST_F(GridTest, ColumnAssignFillsFromRowZeroAndEmptiesTheRest) {
  Grid->SetRowCount(4);
  for (int Row = 0; Row < 4; ++Row)
    Grid->SetCells(0, Row, "old");
  TStringList Texts;
  Texts.Add("Title");
  Texts.Add("");
  Texts.Add("two");
  // Three texts for four rows: the last cell loses its "old" and does not keep it.
  Grid->Cols(0)->Assign(&Texts);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Title", "", "two", ""}));

  // Texts beyond the rows have no cell.
  for (int I = 0; I < 3; ++I)
    Texts.Add("more");
  // The list has six texts by now. Four fit, the other two are dropped without an error, and the
  // grid does not grow.
  Grid->Cols(0)->Assign(&Texts);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"Title", "", "two", "more"}));

  Grid->Cols(0)->Clear();
  EXPECT_EQ(Column(0), (std::vector<std::string>{"", "", "", ""}));
  // A column seen as a list has as many entries as the grid has rows, and a row as many as it has
  // columns. Clear empties the texts but cannot change that length.
  EXPECT_EQ(Grid->Cols(0)->Count(), 4);
  EXPECT_EQ(Grid->Rows(1)->Count(), 2);
}

TEST_F(GridTest, RowAsStringsWritesTheCellsOfThatRow) {
  // The index into a row is a column, and the index into a column is a row. Both lists work on the
  // grid's own cells, so the text is visible through each of them at once.
  Grid->Rows(1)->SetStrings(1, "Auther");
  EXPECT_EQ(Grid->Cells(1, 1), "Auther");
  EXPECT_EQ(Grid->Rows(1)->Strings(1), "Auther");
  EXPECT_EQ(Grid->Cols(1)->Strings(1), "Auther");
}

TEST_F(GridTest, CellsKeepTheirPlaceWhenColumnsComeAndGo) {
  Grid->SetCells(1, 1, "x");
  Grid->SetCells(0, 1, "y");
  // Texts belong to a column and row, not to a running number. If cells were numbered row by row,
  // the cell at column 0, row 1 would go from place 2 to place 4 here.
  Grid->SetColCount(4);
  EXPECT_EQ(Grid->Cells(1, 1), "x");
  EXPECT_EQ(Grid->Cells(0, 1), "y");
  EXPECT_EQ(Grid->Cells(3, 1), "");
  Grid->SetColCount(1);
  EXPECT_EQ(Grid->Cells(0, 1), "y");
  // Column 1 comes back empty: cutting a column discards its texts.
  Grid->SetColCount(2);
  EXPECT_EQ(Grid->Cells(1, 1), "");
}

TEST_F(GridTest, RefusesWhatTheGridCannotTake) {
  // Passes only if Do throws this type with exactly this message. An exception of another type
  // escapes and fails the test.
  const auto GridError = [](const std::function<void()>& Do, const std::string& Message) {
    try {
      Do();
      ADD_FAILURE() << "no error, expected " << Message;
    } catch (const EInvalidGridOperation& E) {
      EXPECT_EQ(E.Message(), Message);
    }
  };
  // Of the two rows, row 0 is fixed and row 2 does not exist, so row 1 is the only one the cursor
  // may take.
  GridError([&] { Grid->SetRow(0); }, ui_messages::SGridCursorOnFixed);
  GridError([&] { Grid->SetRow(2); }, ui_messages::SGridIndexOutOfRange);
  GridError([&] { Grid->SetCol(-1); }, ui_messages::SGridIndexOutOfRange);
  GridError([&] { Grid->Cells(2, 0); }, ui_messages::SGridIndexOutOfRange);
  GridError([&] { Grid->SetCells(0, 2, "x"); }, ui_messages::SGridIndexOutOfRange);
  // Asking for too many fixed rows is an error, while cutting the row count lowers the fixed count
  // silently.
  GridError([&] { Grid->SetFixedRows(2); }, ui_messages::SFixedRowTooBig);
  GridError([&] { Grid->SetFixedCols(2); }, ui_messages::SFixedColTooBig);
  GridError([&] { Grid->UserSelectCell(1, 0); }, ui_messages::SGridCursorOnFixed);
  // The grid decides the length of a column list, so adding and deleting are refused. Bad indexes
  // here raise the list's error, not the grid's.
  EXPECT_THROW(Grid->Cols(0)->Add("x"), EListError);
  EXPECT_THROW(Grid->Cols(0)->Delete(0), EListError);
  EXPECT_THROW(Grid->Cols(0)->Strings(2), EListError);
  // A refused call leaves the grid as it was.
  EXPECT_EQ(Grid->RowCount(), 2);
  EXPECT_EQ(Grid->Row(), 1);
}

TEST_F(GridTest, ChangesInAnUpdateAreAnnouncedOnceAtItsEnd) {
  Grid->SetCells(1, 1, "one");
  ASSERT_EQ(Peer.Notices.size(), 1u);
  EXPECT_EQ(Peer.Notices[0].What, TPeerChange::CellChanged);
  EXPECT_EQ(Peer.Notices[0].Col, 1);
  // For a cell notice, Index is the row.
  EXPECT_EQ(Peer.Notices[0].Index, 1);

  Peer.Notices.clear();
  Grid->BeginUpdate();
  Grid->SetCells(0, 0, "a");
  Grid->BeginUpdate();
  Grid->SetCells(0, 1, "b");
  // Ends the inner update only. The notice waits for the outermost end, where two changed cells
  // give a single reset.
  Grid->EndUpdate();
  EXPECT_TRUE(Peer.Notices.empty());
  Grid->EndUpdate();
  ASSERT_EQ(Peer.Notices.size(), 1u);
  EXPECT_EQ(Peer.Notices[0].What, TPeerChange::CellsReset);

  Peer.Notices.clear();
  // An update in which nothing changed ends without a notice.
  Grid->BeginUpdate();
  Grid->EndUpdate();
  EXPECT_TRUE(Peer.Notices.empty());
}

TEST_F(GridTest, UserChoosingACellMovesTheCursorAndRunsOnClick) {
  Refill({{"a", ""}, {"b", ""}});
  Grid->SetOnClick(Handlers.Notify("Clicked"));
  // The column comes first: column 1, row 2. The handler receives the grid as its sender, hence
  // the name in the log.
  Grid->UserSelectCell(1, 2);
  EXPECT_EQ(Grid->Row(), 2);
  EXPECT_EQ(Grid->Col(), 1);
  EXPECT_EQ(Handlers.Log, (std::vector<std::string>{"Clicked StringGrid1"}));

  // A failing handler reaches the error box; the cursor has moved all the same.
  Grid->SetOnClick(Handlers.Notify("Fails"));
  Grid->UserSelectCell(0, 1);
  EXPECT_EQ(Grid->Row(), 1);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"handler failed"}));
}

TEST_F(GridTest, ColumnWidthsFollowTheDefaultUntilSet) {
  Grid->SetDefaultColWidth(175);
  EXPECT_EQ(Grid->ColWidths(1), 175);
  Grid->SetColWidths(1, 90);
  EXPECT_EQ(Grid->ColWidths(1), 90);
  EXPECT_EQ(Grid->ColWidths(0), 175);
  // A column added later has no width of its own and takes the default, while column 1 keeps its
  // 90.
  Grid->SetColCount(3);
  EXPECT_EQ(Grid->ColWidths(2), 175);
  EXPECT_THROW(Grid->ColWidths(3), EInvalidGridOperation);
}

TEST_F(GridTest, StoredSettingsReadBackInTheirOrder) {
  RegisterClasses({ClassOf<TForm>(), ClassOf<TStringGrid>()});
  TOwned<TForm> Form(new TForm(nullptr));
  Form->SetName("GridForm");
  auto* Stored = new TStringGrid(Form.get());
  Stored->SetName("StringGrid1");
  Stored->SetParent(Form.get());
  Stored->SetColCount(2);
  Stored->SetDefaultColWidth(175);
  Stored->SetFixedCols(0);
  Stored->SetRowCount(1); // the title row alone: no fixed row is left
  TGridOptions Options = Stored->Options();
  Options.Include(TGridOption::goColSizing).Include(TGridOption::goRowSelect);
  Stored->SetOptions(Options);

  const TStoredForm Written(*Form);
  EXPECT_NE(
      Written.Text.find("ColCount = 2\n    DefaultColWidth = 175\n    FixedCols = 0\n"
                        "    RowCount = 1\n    FixedRows = 0\n    Options = [goFixedVertLine, "
                        "goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, "
                        "goColSizing, goRowSelect]\n"),
      std::string::npos)
      << Written.Text;
  const TStringGrid* Read = Written.Control<TStringGrid>("StringGrid1");
  ASSERT_TRUE(Read);
  EXPECT_EQ(Read->Parent(), Written.Read.get());
  EXPECT_EQ(Read->ColCount(), 2);
  EXPECT_EQ(Read->FixedCols(), 0);
  EXPECT_EQ(Read->RowCount(), 1);
  EXPECT_EQ(Read->FixedRows(), 0);
  EXPECT_EQ(Read->DefaultColWidth(), 175);
  EXPECT_EQ(Read->Options(), Options);
  EXPECT_EQ(Read->Row(), 0);
}

} // namespace
} // namespace velmora::data_controls_test
