/*
 * Runs the visitor list window under a scripted user and checks registering, editing, deleting and
 * saving visitors. The script given to OpenVisitors runs inside the list window's modal run; a
 * click there that opens the editor starts a second, nested run, whose script InEditor must have
 * registered beforehand. Results are compared in the grid's rows, in the visitors the library
 * holds and in the errors and messages the desktop recorded. The saving tests also look at the
 * file or start the library again to read it back.
 */
#include "failing_free.h"
#include "unit3_fixture.h"

#include "platform/core/exceptions.h"

namespace velmora {
namespace {

using Texts = std::vector<std::string>;

// Reported when Edit is clicked on the title row: visitors start at grid row 1, so row 0 stands
// for index -1.
const std::string IndexMinusOne = "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (-1)";
// Shown as a message, not as an error, when the visitor to delete is still referred to by a
// lending record.
const std::string Protected = "参照制約が設定されているため破棄できません";

using VisitorListWindowTest = VisitorWindowFixture;

TEST_F(VisitorListWindowTest, IsLaidOutAsDesigned) {
  TOwned<TForm3> Form(new TForm3(nullptr));
  EXPECT_EQ(Form->Caption(), "利用者リストメンテナンス");
  EXPECT_EQ(Form->Width(), 489);
  EXPECT_EQ(Form->Height(), 415);
  EXPECT_EQ(Form->Position(), TPosition::poScreenCenter);
  // Unlike the editor, this window is not scaled, so the sizes above hold without setting a pixel
  // density first.
  EXPECT_FALSE(Form->Scaled());
  EXPECT_EQ(Form->Font()->Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(Form->Font()->Charset(), 128);
  EXPECT_EQ(Form->Font()->Height(), -15);
  Texts TabOrder;
  for (const TWinControl* Control : Form->TabList())
    TabOrder.push_back(Control->Name());
  EXPECT_EQ(TabOrder,
            (Texts{"StringGrid1", "NewVisitorBtn", "EditVisitorBtn", "DelVisitorBtn", "OKBtn"}));
  // The button itself carries the result, which is what OpenVisitors returns after a click on it.
  EXPECT_EQ(Form->OKBtn->ModalResult(), mrOk);
}

TEST_F(VisitorListWindowTest, OpensWithEveryVisitorUnderTheTitlesAndTheCursorOnTheFirst) {
  AddVisitor("Sato", "Tokyo");
  AddVisitor("", "Osaka");
  AddVisitor("Suzuki", "");
  OpenVisitors([&](TForm3& Form) {
    EXPECT_EQ(Form.Caption(), "利用者リストメンテナンス");
    // Each row is its cells joined by "|", the titles first; an empty name or address still gives
    // a row.
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "Sato|Tokyo", "|Osaka", "Suzuki|"}));
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 1);
    EXPECT_EQ(Form.StringGrid1->Row(), 1);
    EXPECT_EQ(Form.StringGrid1->Col(), 0) << "the cursor in the names' column";
    Form.Close();
  });
  EXPECT_TRUE(Errors().empty());
}

TEST_F(VisitorListWindowTest, EmptyListLeavesTheTitleRowSelectableAndItNamesNoVisitor) {
  OpenVisitors([&](TForm3& Form) {
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所"}));
    // A grid needs at least one row that is not fixed, so the title row cannot be fixed while it
    // is the only one.
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 0);
    EXPECT_EQ(Form.StringGrid1->Row(), 0);
    Form.EditVisitorBtn->Click();
    Form.DelVisitorBtn->Click();
    // One error for two clicks: Edit reports the bad index, while Delete on the title row does
    // nothing.
    EXPECT_EQ(Errors(), (Texts{IndexMinusOne}));

    InEditor([](TForm3_1& Editor) {
      Editor.Edit2->SetText("Sato");
      Editor.OKBtn->Click();
    });
    Form.NewVisitorBtn->Click();
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "Sato|"}));
    // The title row stays an ordinary row, and the cursor stays on it.
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 0);
    EXPECT_EQ(Form.StringGrid1->Row(), 0);
    // The cursor is still on the title row, so Edit fails again and Delete again leaves Sato
    // alone, although there is now a visitor to pick.
    Form.EditVisitorBtn->Click();
    Form.DelVisitorBtn->Click();
    EXPECT_EQ(VisitorNames(), (Texts{"Sato"}));

    // Column first, then row: row 1 is the first visitor.
    Form.StringGrid1->UserSelectCell(0, 1);
    InEditor([](TForm3_1& Editor) {
      EXPECT_EQ(Editor.Edit2->Text(), "Sato");
      Editor.CancelBtn->Click();
    });
    Form.EditVisitorBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Errors(), (Texts{IndexMinusOne, IndexMinusOne}));
  EXPECT_TRUE(Messages().empty());
  // The list window, then the editor for New and for the last Edit; the two failed Edit clicks
  // opened none.
  EXPECT_EQ(Desk.ModalRuns(), (Texts{"TForm3", "TForm3_1", "TForm3_1"}));
}

TEST_F(VisitorListWindowTest, RegisteringAddsTheVisitorAtTheEndAsTheEditorLeftIt) {
  AddVisitor("Sato", "Tokyo");
  OpenVisitors([&](TForm3& Form) {
    InEditor([](TForm3_1& Editor) {
      Editor.Edit2->SetText("Suzuki");
      // The blanks around the address are there to show that the text is stored untrimmed.
      Editor.Edit3->SetText(" Kyoto ");
      Editor.Edit4->SetText("075-123");
      Editor.Edit5->SetText("4/1/1980");
      Editor.Edit6->SetText("5");
      Editor.OKBtn->Click();
    });
    Form.NewVisitorBtn->Click();
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "Sato|Tokyo", "Suzuki| Kyoto "}));
    // The cursor stays on Sato and does not move to the added row.
    EXPECT_EQ(Form.StringGrid1->Row(), 1);
    Form.Close();
  });
  // Stops the test here if the visitor is missing, since VisitorAt(1) needs a second one.
  ASSERT_EQ(VisitorNames(), (Texts{"Sato", "Suzuki"}));
  const TVisitor* Added = VisitorAt(1);
  EXPECT_EQ(Added->Address(), " Kyoto ");
  EXPECT_EQ(Added->PhoneNo(), "075-123");
  EXPECT_EQ(Added->BirthDate(), EncodeDate(1980, 4, 1));
  EXPECT_EQ(Added->MaxLendCount(), 5);
  EXPECT_EQ(Added->Owner(), Visitors());
}

// Every way of leaving the editor of a new visitor but OK removes the visitor again, also
// after an OK that failed half-way; the grid is refilled and looks as before.
TEST_F(VisitorListWindowTest, ANewVisitorLeftWithoutOkIsRemoved) {
  const std::vector<std::pair<const char*, std::function<void(TForm3_1&)>>> Leavings = {
      {"Cancel", [](TForm3_1& Editor) { Editor.CancelBtn->Click(); }},
      {"Esc", [](TForm3_1& Editor) { Editor.UserPressEsc(); }},
      {"close box", [](TForm3_1& Editor) { Editor.Close(); }},
      {"Cancel after a failed OK",
       [](TForm3_1& Editor) {
         // An empty count fails only after the fields before it are stored, so the visitor to
         // remove is already partly filled.
         Editor.Edit6->SetText("");
         Editor.OKBtn->Click();
         EXPECT_EQ(Editor.ModalResult(), mrNone);
         Editor.CancelBtn->Click();
       }},
  };
  // Added once for all the ways of leaving, so each pass must bring the list back to exactly this
  // one visitor.
  AddVisitor("Sato", "Tokyo");
  for (const auto& [Way, Leave] : Leavings) {
    SCOPED_TRACE(Way);
    // Leave is a structured binding, which a lambda cannot capture by plain reference before
    // C++20; the explicit initializer gets round that.
    OpenVisitors([&, &Leave = Leave](TForm3& Form) {
      InEditor([&](TForm3_1& Editor) {
        Editor.Edit2->SetText("Dropped");
        Leave(Editor);
      });
      Form.NewVisitorBtn->Click();
      EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "Sato|Tokyo"}));
      EXPECT_EQ(Form.StringGrid1->FixedRows(), 1);
      Form.Close();
    });
    EXPECT_EQ(VisitorNames(), (Texts{"Sato"}));
  }
}

// The editor's modal run failing leaves no half-registered visitor behind, and the error is
// reported; the visitor is discarded once, so nothing touches it after it is gone.
TEST_F(VisitorListWindowTest, AnErrorWhileRegisteringDiscardsTheNewVisitorOnce) {
  AddVisitor("Sato");
  OpenVisitors([&](TForm3& Form) {
    InEditor([](TForm3_1& Editor) {
      Editor.Edit2->SetText("Half");
      // Thrown out of the editor's modal run without any button pressed, so no modal result tells
      // the list window what to do.
      throw Exception("the screen went away");
    });
    Form.NewVisitorBtn->Click();
    // Checked while the list window is still open: the error ends neither its run nor its script.
    EXPECT_EQ(VisitorNames(), (Texts{"Sato"}));
    Form.Close();
  });
  EXPECT_EQ(Errors(), (Texts{"the screen went away"}));
  EXPECT_EQ(Visitors()->ComponentCount(), 1);
}

// Cancel discards the new visitor; freeing the editor then fails: the error is reported and
// the visitor, gone already, is not discarded a second time.
TEST_F(VisitorListWindowTest, AnErrorAfterCancelDoesNotDiscardTheNewVisitorAgain) {
  AddVisitor("Sato");
  OpenVisitors([&](TForm3& Form) {
    InEditor([](TForm3_1& Editor) {
      // Owned by the editor, so it fails when the editor is freed, which comes after Cancel has
      // ended the modal run.
      new TFailingFirstFree(&Editor);
      Editor.CancelBtn->Click();
    });
    Form.NewVisitorBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Errors(), (Texts{"freeing failed"}));
  // Sato staying shows that only the new visitor was taken out.
  EXPECT_EQ(VisitorNames(), (Texts{"Sato"}));
}

TEST_F(VisitorListWindowTest, EditingAVisitorChangesItAndTheGridShowsIt) {
  AddVisitor("Sato", "Tokyo");
  TVisitor* Second = AddVisitor("Suzuki", "Kyoto");
  OpenVisitors([&](TForm3& Form) {
    // The cell is in the address column; the row alone picks the visitor, here row 2 for the
    // second one.
    Form.StringGrid1->UserSelectCell(1, 2);
    InEditor([](TForm3_1& Editor) {
      EXPECT_EQ(Editor.Edit2->Text(), "Suzuki");
      Editor.Edit3->SetText("Nara");
      Editor.OKBtn->Click();
    });
    Form.EditVisitorBtn->Click();
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "Sato|Tokyo", "Suzuki|Nara"}));
    // Refilling the grid after the edit keeps the cursor on the edited visitor.
    EXPECT_EQ(Form.StringGrid1->Row(), 2);
    Form.Close();
  });
  EXPECT_EQ(Second->Address(), "Nara");
}

// The editor keeps no copy: what a failed OK stored before the failing field stays after
// Cancel, and the grid shows it.
TEST_F(VisitorListWindowTest, CancelAfterAFailedOkKeepsWhatWasStoredInAnExistingVisitor) {
  TVisitor* Sato = AddVisitor("Sato", "Tokyo");
  OpenVisitors([&](TForm3& Form) {
    InEditor([](TForm3_1& Editor) {
      Editor.Edit2->SetText("Saito");
      // The date is converted after the name is stored and before the count, so this OK stores
      // "Saito" and then stops.
      Editor.Edit5->SetText("someday");
      Editor.OKBtn->Click();
      Editor.CancelBtn->Click();
    });
    Form.EditVisitorBtn->Click();
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "Saito|Tokyo"}));
    Form.Close();
  });
  EXPECT_EQ(Errors(), (Texts{"'someday' は日付ではありません"}));
  EXPECT_EQ(Sato->VisitorName(), "Saito");
  EXPECT_EQ(Sato->MaxLendCount(), 3);
}

TEST_F(VisitorListWindowTest, DeletingTheLastRowMovesTheCursorUpAndTheOnlyVisitorLeavesTheTitles) {
  AddVisitor("A");
  AddVisitor("B");
  AddVisitor("C");
  OpenVisitors([&](TForm3& Form) {
    // Row 3 is C, the last. Once it is deleted the rows are 0 to 2, so the cursor has to move up
    // to 2.
    Form.StringGrid1->UserSelectCell(0, 3);
    Form.DelVisitorBtn->Click();
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "A|", "B|"}));
    EXPECT_EQ(Form.StringGrid1->Row(), 2);

    Form.StringGrid1->UserSelectCell(0, 1);
    Form.DelVisitorBtn->Click();
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "B|"}));
    // No new selection is needed: B has moved up into row 1, where the cursor stayed.
    Form.DelVisitorBtn->Click();
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所"}));
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 0);
    EXPECT_EQ(Form.StringGrid1->Row(), 0);
    // With only the titles left, another click must neither delete nor report anything.
    Form.DelVisitorBtn->Click();
    Form.Close();
  });
  EXPECT_TRUE(VisitorNames().empty());
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(VisitorListWindowTest, DeletingAVisitorWithLentBooksIsRefusedAndTheVisitorStays) {
  AddVisitor("Free");
  TVisitor* Borrower = AddVisitor("Borrower");
  TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
  TBook* Book = new TBook(Cabinet);
  // The lending record links a book to the borrower, and this reference is what protects the
  // visitor. The book needs a cabinet to own it, so both are made first.
  TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
  Info->SetBook(Book);
  Info->SetVisitor(Borrower);
  OpenVisitors([&](TForm3& Form) {
    Form.StringGrid1->UserSelectCell(0, 2);
    Form.DelVisitorBtn->Click();
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "Free|", "Borrower|"}));
    Form.Close();
  });
  EXPECT_EQ(Messages(), (Texts{Protected}));
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(VisitorNames(), (Texts{"Free", "Borrower"}));
  // The refused deletion must leave the record's link intact as well.
  EXPECT_EQ(Info->Visitor(), Borrower);
}

TEST_F(VisitorListWindowTest, SavedVisitorsComeBackAtTheNextStart) {
  AddVisitor("Sato", "Tokyo");
  OpenVisitors([&](TForm3& Form) {
    InEditor([](TForm3_1& Editor) {
      Editor.Edit2->SetText("鈴木");
      Editor.Edit3->SetText("京都");
      Editor.Edit4->SetText("075-123");
      Editor.Edit5->SetText("4/1/1980");
      Editor.Edit6->SetText("-2");
      Editor.OKBtn->Click();
    });
    Form.NewVisitorBtn->Click();
    // Saves the list and closes the window, so the script needs no Close.
    Form.OKBtn->Click();
  });
  EXPECT_TRUE(std::filesystem::exists(Library.Path() / "VisitorList.DFM"));

  // Starting again reads the folder anew; from here on visitors are looked up afresh rather than
  // through earlier pointers.
  Library.Start();
  ASSERT_EQ(VisitorNames(), (Texts{"Sato", "鈴木"}));
  const TVisitor* Suzuki = VisitorAt(1);
  EXPECT_EQ(Suzuki->Address(), "京都");
  EXPECT_EQ(Suzuki->PhoneNo(), "075-123");
  EXPECT_EQ(Suzuki->BirthDate(), EncodeDate(1980, 4, 1));
  // A negative count has to survive the file as well as the editor.
  EXPECT_EQ(Suzuki->MaxLendCount(), -2);
  OpenVisitors([&](TForm3& Form) {
    EXPECT_EQ(GridRows(Form), (Texts{"氏名|住所", "Sato|Tokyo", "鈴木|京都"}));
    Form.Close();
  });
}

TEST_F(VisitorListWindowTest, SavingAnEmptiedListLeavesAFileThatIsReadAgain) {
  AddVisitor("Sato");
  // The file first holds Sato, so a save that skipped the empty list would bring him back after
  // the restart.
  Library.Files().SaveVisitorList();
  // Copied as a string, to be compared after the restart with the name of the list read from the
  // file.
  const std::string ListName = Visitors()->Name();
  OpenVisitors([&](TForm3& Form) {
    Form.DelVisitorBtn->Click();
    Form.OKBtn->Click();
  });
  Library.Start();
  EXPECT_TRUE(VisitorNames().empty());
  EXPECT_EQ(Visitors()->Name(), ListName);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(VisitorListWindowTest, ClosingWithoutSaveWritesNothingAndKeepsTheChangesInMemory) {
  EXPECT_EQ(OpenVisitors([&](TForm3& Form) {
              // OK on an untouched editor is enough to register a visitor, with an empty name and
              // the default values.
              InEditor([](TForm3_1& Editor) { Editor.OKBtn->Click(); });
              Form.NewVisitorBtn->Click();
              Form.Close();
            }),
            mrCancel);
  EXPECT_FALSE(std::filesystem::exists(Library.Path() / "VisitorList.DFM"));
  // The visitor is still in memory even though closing wrote no file.
  EXPECT_EQ(Visitors()->ComponentCount(), 1);
}

// Save sets the window's modal result before it writes, so a save that fails is reported and
// the window closes all the same.
TEST_F(VisitorListWindowTest, SaveThatCannotCreateTheFileReportsAndClosesAllTheSame) {
  AddVisitor("Sato");
  // Removed only after the fixture has started the library, so that the save is the step that
  // fails.
  std::filesystem::remove_all(Library.Path());
  EXPECT_EQ(OpenVisitors([](TForm3& Form) { Form.OKBtn->Click(); }), mrOk);
  EXPECT_EQ(Errors(),
            (Texts{"ﾌｧｲﾙ " + Library.Files().PathOf("VisitorList.DFM") + " を作成できません"}));
  // Puts the folder back before TearDown stops the library.
  std::filesystem::create_directory(Library.Path());
}

} // namespace
} // namespace velmora
