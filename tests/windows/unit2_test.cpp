#include "failing_free.h"
#include "unit2_fixture.h"

#include <algorithm>

namespace velmora {
namespace {

// Comes as a message, not as an error, and so is looked for in Messages.
const std::string NoCabinet = "書架を指定してから登録して下さい";
// The range error of row 0: the title row under the cursor gives book index 0 - 1 = -1.
const std::string IndexMinusOne = "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (-1)";
// The refusal to free a lent book, or a cabinet that holds one; it too arrives as a message.
const std::string Protected = "参照制約が設定されているため破棄できません";

using StackRoomWindowTest = StackRoomFixture;

TEST_F(StackRoomWindowTest, OpensWithTheCabinetsListedNoneCurrentAndTheBookPageInFront) {
  AddBook(AddCabinet("Novels"), "Kokoro", "Soseki");
  AddCabinet("Poems");
  OpenStackRoom([&](TForm2& Form) {
    EXPECT_EQ(Form.Caption(), "書庫のメンテナンス");
    EXPECT_EQ(ListLines(Form), Texts({"Novels", "Poems"}));
    EXPECT_EQ(Form.CabinetListBox->ItemIndex(), -1);
    EXPECT_EQ(Form.PageControl1->ActivePage(), Form.TabSheet2);
    // No cabinet has been shown yet, so one blank row follows the titles; "|" is two empty cells
    // joined. That second row is what allows the title row to be fixed.
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "|"}));
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 1);
    EXPECT_EQ(Form.StringGrid1->Row(), 1);
    EXPECT_EQ(Form.StringGrid1->Col(), 0) << "the cursor in the titles' column";
    EXPECT_EQ(Form.Edit1->Text(), "");
    // A cabinet exists and is listed, but none is current, so the click must neither open an
    // editor nor add a book.
    Form.NewBookBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Messages(), Texts({NoCabinet}));
  EXPECT_EQ(BookNames(CabinetAt(0)), Texts({"Kokoro"}));
}

TEST_F(StackRoomWindowTest, SelectingACabinetShowsItsNameAndBooks) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro", "Soseki");
  AddBook(Novels, "", "Anonymous");
  AddBook(Novels, "Yukiguni", "");
  AddBook(AddCabinet("Poems"), "Haiku", "Basho");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    EXPECT_EQ(Form.Edit1->Text(), "Novels");
    // A book without a name or an author still takes up its row; leaving it out would shift the
    // rows by which the buttons find their books.
    EXPECT_EQ(GridRows(Form),
              Texts({"BookName|Auther", "Kokoro|Soseki", "|Anonymous", "Yukiguni|"}));
    Form.CabinetListBox->UserSelect(1);
    EXPECT_EQ(Form.Edit1->Text(), "Poems");
    // Going from three books to one has to shrink the grid, or rows of Novels would remain below
    // Haiku.
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "Haiku|Basho"}));
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 1);
    Form.Close();
  });
  EXPECT_TRUE(Errors().empty());
}

TEST_F(StackRoomWindowTest, BookButtonsWithoutACurrentCabinetOnlyTellTheUser) {
  AddBook(AddCabinet("Novels"), "Kokoro");
  OpenStackRoom([&](TForm2& Form) {
    Form.NewBookBtn->Click();
    Form.EditBookBtn->Click();
    Form.DelBookBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Messages(), Texts({NoCabinet, NoCabinet, NoCabinet}));
  // The stack-room window is the only modal run, so no button got as far as opening the editor.
  EXPECT_EQ(Desk.ModalRuns(), Texts({"TForm2"}));
  EXPECT_EQ(BookNames(CabinetAt(0)), Texts({"Kokoro"}));
}

TEST_F(StackRoomWindowTest, EmptyCabinetLeavesTheTitleRowSelectableAndItNamesNoBook) {
  TCabinet* Empty = AddCabinet("Empty");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther"}));
    // With the titles as the only row nothing can be fixed, since a grid needs at least one row
    // that is not. The cursor therefore rests on row 0.
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 0);
    EXPECT_EQ(Form.StringGrid1->Row(), 0);
    // Row 0 gives index -1, and the range error is raised before any editor is opened.
    Form.EditBookBtn->Click();
    Form.DelBookBtn->Click();
    EXPECT_EQ(Desk.ModalRuns(), Texts({"TForm2"}));

    InEditor([](TForm2_1& Editor) {
      Editor.Edit2->SetText("First");
      Editor.OKBtn->Click();
    });
    Form.NewBookBtn->Click();
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "First|"}));
    // The title row stays an ordinary row, and the cursor stays on it.
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 0);
    EXPECT_EQ(Form.StringGrid1->Row(), 0);
    // A book is there now, but the cursor is still on the titles: this gives the third range
    // error, and First stays.
    Form.DelBookBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Errors(), Texts({IndexMinusOne, IndexMinusOne, IndexMinusOne}));
  EXPECT_EQ(BookNames(Empty), Texts({"First"}));
}

TEST_F(StackRoomWindowTest, DeletingTheLastRowMovesTheCursorUpAndTheOnlyBookLeavesTheTitles) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "A");
  AddBook(Novels, "B");
  AddBook(Novels, "C");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    // Row 3 is the third book, C.
    Form.StringGrid1->UserSelectCell(0, 3);
    Form.DelBookBtn->Click();
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "A|", "B|"}));
    // Three rows are left, 0 to 2, so the cursor is moved from 3 up to 2, which is B.
    EXPECT_EQ(Form.StringGrid1->Row(), 2);

    Form.StringGrid1->UserSelectCell(0, 1);
    Form.DelBookBtn->Click();
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "B|"}));
    // No new selection is needed: deleting A moved B up into row 1, where the cursor still is.
    Form.DelBookBtn->Click();
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther"}));
    EXPECT_EQ(Form.StringGrid1->FixedRows(), 0);
    EXPECT_EQ(Form.StringGrid1->Row(), 0);
    Form.Close();
  });
  EXPECT_TRUE(BookNames(Novels).empty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(StackRoomWindowTest, EveryKeystrokeRenamesTheCabinetAndLeavingTheEditRefreshesTheList) {
  AddCabinet("Novels");
  AddCabinet("Poems");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    // The window opens with the book page in front, so the page is turned before the name edit
    // takes the focus.
    Form.PageControl1->UserSelectPage(0);
    Form.Edit1->SetFocus();
    for (const char* Typed : {"N", "No", "Nov"}) {
      Form.Edit1->SetText(Typed);
      // The name goes into the cabinet with each change of the text, while the list keeps the old
      // line until the edit is left.
      EXPECT_EQ(CabinetAt(0)->CabinetName(), Typed);
      EXPECT_EQ(ListLines(Form), Texts({"Novels", "Poems"}));
    }
    // Moving the focus away from the edit refills the list, and refilling drops the selection.
    Form.CabinetListBox->SetFocus();
    EXPECT_EQ(ListLines(Form), Texts({"Nov", "Poems"}));
    EXPECT_EQ(Form.CabinetListBox->ItemIndex(), -1);
    // No line is selected, so deleting does nothing; the renamed cabinet is still current.
    Form.DelCabBtn->Click();
    EXPECT_EQ(Room()->ComponentCount(), 2);
    // Shows that the cabinet stayed current without a selected line: the text still renames it,
    // from Nov back to Novels.
    Form.Edit1->SetText("Novels");
    Form.Close();
  });
  EXPECT_EQ(CabinetNames(), Texts({"Novels", "Poems"}));
}

TEST_F(StackRoomWindowTest, MakingACabinetAddsNewCabinetAtTheEndCurrentButNotSelected) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    Form.MakeCabBtn->Click();
    EXPECT_EQ(ListLines(Form), Texts({"Novels", "NewCabinet"}));
    // The new cabinet is current although no line is selected, so the edit and the grid show it
    // while the delete button finds nothing to delete.
    EXPECT_EQ(Form.CabinetListBox->ItemIndex(), -1);
    EXPECT_EQ(Form.Edit1->Text(), "NewCabinet");
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther"}));
    Form.DelCabBtn->Click(); // no line selected
    InEditor([](TForm2_1& Editor) {
      Editor.Edit2->SetText("Fresh");
      Editor.OKBtn->Click();
    });
    // The book goes to the current cabinet, the new one, and not to Novels, which was the last one
    // selected.
    Form.NewBookBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(CabinetNames(), Texts({"Novels", "NewCabinet"}));
  EXPECT_EQ(BookNames(CabinetAt(1)), Texts({"Fresh"}));
  EXPECT_EQ(BookNames(Novels), Texts({"Kokoro"}));
}

TEST_F(StackRoomWindowTest, DeletingTheSelectedCabinetLeavesNoneCurrentAndThePagesAsTheyWere) {
  AddBook(AddCabinet("Novels"), "Kokoro", "Soseki");
  AddCabinet("Poems");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(1);
    Form.CabinetListBox->UserSelect(0);
    Form.DelCabBtn->Click();
    EXPECT_EQ(ListLines(Form), Texts({"Poems"}));
    EXPECT_EQ(Form.CabinetListBox->ItemIndex(), -1);
    EXPECT_EQ(Form.Edit1->Text(), "Novels");
    // The cells hold plain text, so they can go on showing books that have been freed with their
    // cabinet.
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "Kokoro|Soseki"}));
    Form.Edit1->SetText("Renamed"); // no cabinet is current: renames nothing
    Form.EditBookBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(CabinetNames(), Texts({"Poems"}));
  // One message, from the edit button: typing a name without a current cabinet is passed over in
  // silence.
  EXPECT_EQ(Messages(), Texts({NoCabinet}));
}

TEST_F(StackRoomWindowTest, TheListTakingTheFocusChoosesNoCabinetSoDeleteDeletesNone) {
  AddCabinet("Novels");
  AddCabinet("Poems");
  OpenStackRoom([&](TForm2& Form) {
    // Deleting goes by ItemIndex, so if the focus alone selected a line, the next click would
    // remove Novels.
    Form.CabinetListBox->SetFocus();
    EXPECT_EQ(Form.CabinetListBox->ItemIndex(), -1);
    Form.DelCabBtn->Click();
    EXPECT_EQ(ListLines(Form), Texts({"Novels", "Poems"}));
    Form.Close();
  });
  EXPECT_EQ(CabinetNames(), Texts({"Novels", "Poems"}));
}

TEST_F(StackRoomWindowTest, ACabinetHoldingALentBookIsNotDeleted) {
  TCabinet* Novels = AddCabinet("Novels");
  TBook* Lent = AddBook(Novels, "Kokoro");
  Lend(Lent);
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    Form.DelCabBtn->Click();
    EXPECT_EQ(ListLines(Form), Texts({"Novels"}));
    Form.Close();
  });
  EXPECT_EQ(Messages(), Texts({Protected}));
  ASSERT_EQ(Room()->ComponentCount(), 1);
  // Compared by address: the lending must still point at the same book, so the refusal has to come
  // before any book of the cabinet is freed.
  EXPECT_EQ(As<TLendInfo>(LibraryRoot->LendInfoList()->Components(0))->Book(), Lent);
}

TEST_F(StackRoomWindowTest, DeletingALentBookIsRefusedAndTheGridRefilled) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Free");
  Lend(AddBook(Novels, "Lent"));
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    // Row 2 is the second book, the lent one; Free is there to show that its neighbour is not
    // touched either.
    Form.StringGrid1->UserSelectCell(0, 2);
    Form.DelBookBtn->Click();
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "Free|", "Lent|"}));
    Form.Close();
  });
  EXPECT_EQ(Messages(), Texts({Protected}));
  EXPECT_EQ(BookNames(Novels), Texts({"Free", "Lent"}));
}

// Every way of leaving the editor of a new book but OK removes the book again.
TEST_F(StackRoomWindowTest, ANewBookLeftWithoutOkIsRemoved) {
  const std::vector<std::pair<const char*, std::function<void(TForm2_1&)>>> Leavings = {
      {"Cancel", [](TForm2_1& Editor) { Editor.CancelBtn->Click(); }},
      {"Esc", [](TForm2_1& Editor) { Editor.UserPressEsc(); }},
      {"close box", [](TForm2_1& Editor) { Editor.Close(); }},
  };
  // Made once for all the ways of leaving, so a book left behind by one of them would also show up
  // in the next.
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro");
  for (const auto& [Way, Leave] : Leavings) {
    SCOPED_TRACE(Way);
    // Leave is a structured binding, which not every compiler lets a lambda capture directly; the
    // initializer gives it an ordinary reference.
    OpenStackRoom([&, &Leave = Leave](TForm2& Form) {
      Form.CabinetListBox->UserSelect(0);
      InEditor([&](TForm2_1& Editor) {
        Editor.Edit2->SetText("Dropped");
        Leave(Editor);
      });
      Form.NewBookBtn->Click();
      EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "Kokoro|"}));
      Form.Close();
    });
    EXPECT_EQ(BookNames(Novels), Texts({"Kokoro"}));
  }
}

// The editor's modal run failing leaves no half-registered book in the cabinet, and the error
// is reported.
TEST_F(StackRoomWindowTest, AnErrorWhileRegisteringDiscardsTheNewBook) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    InEditor([](TForm2_1& Editor) {
      Editor.Edit2->SetText("Half");
      // Leaves the editor's modal run as an exception. The click reports it and returns normally,
      // so the rest of this script still runs.
      throw Exception("the screen went away");
    });
    Form.NewBookBtn->Click();
    // Checked inside the script: the book must be gone when the click returns, not only when the
    // window closes.
    EXPECT_EQ(BookNames(Novels), Texts({"Kokoro"}));
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "Kokoro|"}));
    Form.Close();
  });
  EXPECT_EQ(Errors(), Texts({"the screen went away"}));
  EXPECT_EQ(BookNames(Novels), Texts({"Kokoro"}));
}

// Freeing the editor of a new book fails: the error is reported (the program goes on), and the
// new book does not stay, whether the editor was left with OK or with Cancel.
TEST_F(StackRoomWindowTest, AnErrorFreeingTheEditorIsReportedAndLeavesNoNewBook) {
  const std::vector<std::pair<const char*, std::function<void(TForm2_1&)>>> Leavings = {
      {"OK", [](TForm2_1& Editor) { Editor.OKBtn->Click(); }},
      {"Cancel", [](TForm2_1& Editor) { Editor.CancelBtn->Click(); }},
  };
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro");
  for (const auto& Leaving : Leavings) {
    SCOPED_TRACE(Leaving.first);
    const auto& Leave = Leaving.second;
    OpenStackRoom([&](TForm2& Form) {
      Form.CabinetListBox->UserSelect(0);
      InEditor([&](TForm2_1& Editor) {
        // Owned by the editor and so freed along with it, which makes the failure come after the
        // modal run has already ended with its result.
        new TFailingFirstFree(&Editor);
        Editor.Edit2->SetText("Dropped");
        Leave(Editor);
      });
      Form.NewBookBtn->Click();
      // Even after OK the book is taken out again, because registering counts as done only when
      // the editor has been freed as well.
      EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "Kokoro|"}));
      Form.Close();
    });
    EXPECT_EQ(BookNames(Novels), Texts({"Kokoro"}));
  }
  // One error for each way of leaving; Desk is not cleared between them.
  EXPECT_EQ(Errors(), Texts({"freeing failed", "freeing failed"}));
}

// Freeing the editor of an existing book fails: the error is reported and the book keeps what
// the editor stored.
TEST_F(StackRoomWindowTest, AnErrorFreeingTheEditorOfABookIsReportedAndTheEditsStay) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Snow");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    InEditor([](TForm2_1& Editor) {
      new TFailingFirstFree(&Editor);
      Editor.Edit2->SetText("Yukiguni");
      // OK writes the name into the book before the editor is freed, so the failure that follows
      // cannot undo it. Unlike a new book, an existing one is kept.
      Editor.OKBtn->Click();
    });
    Form.EditBookBtn->Click();
    Form.Close();
  });
  EXPECT_EQ(Errors(), Texts({"freeing failed"}));
  EXPECT_EQ(BookNames(Novels), Texts({"Yukiguni"}));
}

// The current cabinet freed under the window (here by the test, as anything else might) is
// current no more: the book buttons ask for a cabinet and the name edit renames nothing.
TEST_F(StackRoomWindowTest, ACurrentCabinetFreedUnderTheWindowIsCurrentNoMore) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    // Frees the cabinet without the window's delete button, so the window has to learn of it in
    // some other way than through its own handler.
    TDataComponent::Discard(Novels);
    // A pointer still held by the window would make this write into a freed cabinet.
    Form.Edit1->SetText("Renamed");
    Form.NewBookBtn->Click();
    Form.EditBookBtn->Click();
    Form.DelBookBtn->Click();
    EXPECT_EQ(Messages(), Texts({NoCabinet, NoCabinet, NoCabinet}));
    Form.Close();
  });
  EXPECT_EQ(Room()->ComponentCount(), 0);
}

TEST_F(StackRoomWindowTest, EditingABookChangesItAndTheGridShowsIt) {
  TCabinet* Novels = AddCabinet("Novels");
  AddBook(Novels, "Kokoro", "Soseki");
  TBook* Second = AddBook(Novels, "Snow", "Kawabata");
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    // Column 1 is chosen to show that only the row counts: row 2 is index 1, Snow.
    Form.StringGrid1->UserSelectCell(1, 2);
    InEditor([](TForm2_1& Editor) {
      EXPECT_EQ(Editor.Edit2->Text(), "Snow");
      Editor.Edit2->SetText("Yukiguni");
      Editor.OKBtn->Click();
    });
    Form.EditBookBtn->Click();
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "Kokoro|Soseki", "Yukiguni|Kawabata"}));
    Form.Close();
  });
  EXPECT_EQ(Second->BookName(), "Yukiguni");
}

TEST_F(StackRoomWindowTest, SaveWithAnEmptyStackRoomWritesNoCabinetFileAndCloses) {
  EXPECT_EQ(OpenStackRoom([](TForm2& Form) { Form.OKBtn->Click(); }), mrOk);
  std::vector<std::string> Names;
  for (const auto& Entry : std::filesystem::directory_iterator(Library.Path()))
    Names.push_back(Entry.path().filename().string());
  // The whole folder is compared, so a stray file under any name would be noticed.
  EXPECT_EQ(Names, Texts({"Velmora.DFM"}));
  EXPECT_TRUE(Errors().empty());
}

TEST_F(StackRoomWindowTest, SavedCabinetsAndBooksComeBackAtTheNextStart) {
  AddBook(AddCabinet("Novels"), "Kokoro", "Soseki");
  OpenStackRoom([&](TForm2& Form) {
    // The new cabinet becomes current, so both the name typed below and the new book go to it and
    // not to Novels.
    Form.MakeCabBtn->Click();
    Form.PageControl1->UserSelectPage(0);
    Form.Edit1->SetFocus();
    Form.Edit1->SetText("Poems");
    Form.PageControl1->UserSelectPage(1);
    Form.StringGrid1->SetFocus();
    InEditor([](TForm2_1& Editor) {
      Editor.Edit2->SetText("Haiku");
      Editor.Edit3->SetText("Basho");
      Editor.Edit6->SetText("1200.5");
      Editor.Edit7->SetText("4/1/24");
      Editor.ContentsMemo->Lines()->Add("Spring");
      Editor.OKBtn->Click();
    });
    Form.NewBookBtn->Click();
    Form.OKBtn->Click();
  });
  EXPECT_TRUE(FileThere("Novels.CBT"));
  EXPECT_TRUE(FileThere("Poems.CBT"));

  // Reads the folder again. What follows is reached through CabinetAt, as pointers from before
  // belong to the earlier tree.
  Library.Start();
  ASSERT_EQ(CabinetNames(), Texts({"Novels", "Poems"}));
  ASSERT_EQ(BookNames(CabinetAt(1)), Texts({"Haiku"}));
  const TBook* Haiku = As<TBook>(CabinetAt(1)->Components(0));
  EXPECT_EQ(Haiku->Auther(), "Basho");
  EXPECT_EQ(Haiku->Price(), StrToCurr("1200.5"));
  // "4/1/24" was typed under the default format, month first, and so means 1 April 2024.
  EXPECT_EQ(Haiku->PurchasedDate(), EncodeDate(2024, 4, 1));
  EXPECT_EQ(Haiku->Contents()->Text(), "Spring\n");
}

TEST_F(StackRoomWindowTest, SaveRemovesTheFileOfARenamedOrDeletedCabinet) {
  AddCabinet("Novels");
  AddCabinet("Poems");
  // Writes Novels.CBT and Poems.CBT first, so that the later save has old files to remove.
  Library.Files().SaveStackRoom();
  OpenStackRoom([&](TForm2& Form) {
    Form.CabinetListBox->UserSelect(0);
    // The cabinet keeps its place in the room, but its file name follows its new name, which
    // leaves Novels.CBT without an owner.
    Form.Edit1->SetText("Stories");
    Form.CabinetListBox->UserSelect(1);
    Form.DelCabBtn->Click();
    Form.OKBtn->Click();
  });
  EXPECT_TRUE(FileThere("Stories.CBT"));
  EXPECT_FALSE(FileThere("Novels.CBT"));
  EXPECT_FALSE(FileThere("Poems.CBT"));
}

// A save that fails reports its error and the window closes all the same; the cabinets before
// the failing one are written, the later ones not.
TEST_F(StackRoomWindowTest, SaveRefusingACabinetNameReportsAndCloses) {
  struct Case {
    const char* Why;
    std::vector<std::string> Names;
    std::string Error; // empty: the file named by the bad name cannot be created
    std::vector<std::string> FilesAfter;
  };
  // Equal names are found before anything is written, so not even Novels.CBT appears. A name that
  // cannot be created is met only on the way: Novels is already written, and Stories is not
  // reached.
  const std::vector<Case> Cases = {
      {"names equal ignoring case",
       {"Novels", "NOVELS"},
       "書架の名称 NOVELS が重複しているため保存できません",
       {"Velmora.DFM"}},
      {"name leaving the folder",
       {"Novels", "../Poems", "Stories"},
       "",
       {"Novels.CBT", "Velmora.DFM"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Why);
    // Empties the folder and starts a new library in it, so that neither files nor cabinets of the
    // previous case count in this one.
    std::filesystem::remove_all(Library.Path());
    std::filesystem::create_directory(Library.Path());
    Library.Start();
    Desk.Clear();
    for (const std::string& Name : C.Names)
      AddCabinet(Name);
    EXPECT_EQ(OpenStackRoom([](TForm2& Form) { Form.OKBtn->Click(); }), mrOk);
    // The path in the message depends on the temporary folder, so this text cannot stand in the
    // table.
    const std::string Expected =
        C.Error.empty() ? "ﾌｧｲﾙ " + Library.Files().PathOf("../Poems.CBT") + " を作成できません"
                        : C.Error;
    EXPECT_EQ(Errors(), Texts({Expected}));
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(Library.Path()))
      Names.push_back(Entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before comparing.
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(Names, C.FilesAfter);
    // "../Poems" would land beside the library folder, which the listing above does not cover.
    EXPECT_FALSE(std::filesystem::exists(Library.Path().parent_path() / "Poems.CBT"));
  }
}

} // namespace
} // namespace velmora
