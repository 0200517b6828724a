/*
 * Runs whole starts of the program in a temporary folder and checks what start-up reads, shows and
 * writes. RunProgram creates the main window, lets the main loop play the test's script and then
 * closes the window; the library tree can be examined only inside the script, because closing
 * frees it. What outlives the run is compared afterwards: the boxes recorded by Desk and the
 * contents of the folder. Start clears Desk, so its records belong to the latest start alone.
 */
#include "unit1_fixture.h"

#include "explorer/ObjectExplorer.h"
#include "persistence/program_files.h"
#include "platform/classes/registry.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velmora {
namespace {

using TKind = TRecordingDesktop::Kind;

// Start without the main loop is enough, since only properties set at creation are read; TearDown
// frees the form that is left with the application.
TEST_F(Unit1Test, TheMainWindowIsLaidOutAsDesigned) {
  TForm1* Form = Start();
  EXPECT_EQ(Form->Caption(), "Velmora");
  EXPECT_EQ(Form->Width(), 365);
  EXPECT_EQ(Form->Height(), 364);
  EXPECT_EQ(Form->Position(), TPosition::poScreenCenter);
  EXPECT_FALSE(Form->Scaled());
  EXPECT_EQ(Form->Font()->Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(Form->Font()->Charset(), 128);
  EXPECT_EQ(Form->Font()->Height(), -15);

  struct TButtonLayout {
    TButton* Button;
    std::string Caption;
    int Top;
  };
  // The rows stand in tab order: the index of a row is the TabOrder expected below, so LendBtn in
  // the third row must have 2.
  const std::vector<TButtonLayout> Buttons = {
      {Form->StackRoomBtn, "書庫のメンテナンス", 84},
      {Form->VisitorBtn, "利用者メンテナンス", 120},
      {Form->LendBtn, "蔵書の貸出", 157},
      {Form->ReturnBtn, "蔵書の返却", 196},
  };
  for (std::size_t I = 0; I < Buttons.size(); ++I) {
    const TButtonLayout& Expected = Buttons[I];
    // ASSERT leaves the test here, as the lines below go through the pointer.
    ASSERT_NE(Expected.Button, nullptr) << Expected.Caption;
    EXPECT_EQ(Expected.Button->Caption(), Expected.Caption);
    EXPECT_EQ(Expected.Button->Left(), 95) << Expected.Caption;
    EXPECT_EQ(Expected.Button->Top(), Expected.Top) << Expected.Caption;
    EXPECT_EQ(Expected.Button->Width(), 168) << Expected.Caption;
    EXPECT_EQ(Expected.Button->Height(), 25) << Expected.Caption;
    EXPECT_EQ(Expected.Button->TabOrder(), static_cast<int>(I)) << Expected.Caption;
    EXPECT_TRUE(Expected.Button->Visible()) << Expected.Caption;
  }

  ASSERT_NE(Form->FileListBox1, nullptr);
  EXPECT_FALSE(Form->FileListBox1->Visible());
  EXPECT_EQ(Form->FileListBox1->Mask(), "*.CBT");
  ASSERT_NE(Form->ObjInspect1, nullptr);
}

// The tree is checked while the window is open and the folder after closing, so a file written
// during shutdown would be counted too.
TEST_F(Unit1Test, FirstStartInAnEmptyFolderWritesTheRootFileOnly) {
  RunProgram([this](TForm1& Form) {
    EXPECT_TRUE(Desk.IsShown(Form));
    ASSERT_NE(LibraryRoot, nullptr);
    EXPECT_EQ(LibraryRoot->Name(), "Velmora1");
    EXPECT_EQ(LibraryRoot->StackRoom()->Name(), "StackRoom");
    EXPECT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 0);
    EXPECT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 0);
    EXPECT_EQ(LibraryRoot->LendInfoList()->ComponentCount(), 0);
    // Every window's Save writes through the files the start-up read.
    ASSERT_NE(ProgramFiles(), nullptr);
    EXPECT_EQ(ProgramFiles()->PathOf("Velmora.DFM"), (Folder / "Velmora.DFM").string());
    TInspectForm* Explorer = Form.ObjInspect1->InspectForm();
    ASSERT_NE(Explorer, nullptr);
    EXPECT_TRUE(Desk.IsShown(*Explorer));
    // The explorer turns from the form to the library only when the load succeeds; after a broken
    // file it is still on the form.
    EXPECT_EQ(Explorer->Root(), LibraryRoot);
  });
  EXPECT_TRUE(Desk.Entries().empty());
  const TFolderContents Files = Contents();
  ASSERT_EQ(Files.size(), 1u);
  EXPECT_TRUE(Files.contains("Velmora.DFM"));
}

TEST_F(Unit1Test, SecondStartReadsTheRootFileAndWritesNothing) {
  std::string FirstRootName;
  std::string FirstVisitorListName;
  // The name is copied out during the first run because the list is freed when that run closes. No
  // literal is expected: the second run must only bring back the same name.
  RunProgram([&](TForm1&) { FirstVisitorListName = LibraryRoot->VisitorList()->Name(); });
  const TFolderContents AfterFirst = Contents();

  RunProgram([&](TForm1&) {
    EXPECT_EQ(LibraryRoot->Name(), "Velmora1");
    EXPECT_EQ(LibraryRoot->StackRoom()->Name(), "StackRoom");
    EXPECT_EQ(LibraryRoot->VisitorList()->Name(), FirstVisitorListName);
  });
  EXPECT_TRUE(Desk.Entries().empty());
  EXPECT_EQ(Contents(), AfterFirst);
}

TEST_F(Unit1Test, StartReadsEveryCabinetFileByNameIgnoringCaseAndResolvesTheLendings) {
  SaveLibrary([] {
    // The cabinets are made in the order b, A, c and expected as A, b, c, so the order has to come
    // from the names and not from their making.
    AddCabinet("b");
    TBook* Book = AddBook(AddCabinet("A"), "こころ");
    AddCabinet("c");
    // The lending refers to a book that is stored in a cabinet file, so its reference can be
    // resolved only once that file has been read.
    Lend(Book, AddVisitor("青木"));
  });
  // Any case of the mask matches; a folder, a hidden file and other names are not cabinets.
  fs::rename(Folder / "c.CBT", Folder / "c.cbt");
  fs::create_directory(Folder / "D.CBT");
  // This is a full copy of a readable cabinet: if it were loaded, a second A would appear among
  // the names.
  fs::copy_file(Folder / "A.CBT", Folder / ".hidden.CBT");
  WriteBytes(Folder / "notes.txt", "not a cabinet");
  // Taken after the files are rearranged, so that only changes made by the run itself count.
  const TFolderContents Before = Contents();

  RunProgram([](TForm1& Form) {
    EXPECT_EQ(CabinetNames(), (std::vector<std::string>{"A", "b", "c"}));
    ASSERT_EQ(LibraryRoot->LendInfoList()->ComponentCount(), 1);
    const TLendInfo* Info = As<TLendInfo>(LibraryRoot->LendInfoList()->Components(0));
    ASSERT_NE(Info->Book(), nullptr);
    EXPECT_EQ(Info->Book()->BookName(), "こころ");
    ASSERT_NE(Info->Visitor(), nullptr);
    EXPECT_EQ(Info->Visitor()->VisitorName(), "青木");
    EXPECT_EQ(Form.ObjInspect1->InspectForm()->Root(), LibraryRoot);
  });
  // Closing frees the tree, lent books and visitors included, without a refusal and writing
  // nothing.
  EXPECT_EQ(LibraryRoot, nullptr);
  EXPECT_EQ(ProgramFiles(), nullptr);
  EXPECT_TRUE(Desk.Entries().empty());
  EXPECT_EQ(Contents(), Before);
}

TEST_F(Unit1Test, ABrokenCabinetFileEndsTheLoadWithOneErrorBoxAndTheWindowOpens) {
  // B, the file to be broken, lies between A and C, which separates what is read before the
  // failure from what is skipped after it.
  SaveLibrary([] {
    TBook* Book = AddBook(AddCabinet("A"), "Kokoro");
    AddCabinet("B");
    AddCabinet("C");
    Lend(Book, AddVisitor("Aoki"));
  });
  WriteBytes(Folder / "B.CBT", "not a data file");
  const TFolderContents Before = Contents();

  RunProgram([this](TForm1& Form) {
    EXPECT_TRUE(Desk.IsShown(Form));
    ASSERT_NE(LibraryRoot, nullptr);
    // Read up to the broken file; the cabinets after it, the visitors and the lendings not.
    const std::vector<std::string> Cabinets = CabinetNames();
    // At least one and not exactly one: whether the broken B leaves a cabinet behind is left open,
    // while A must come first and C must be missing.
    ASSERT_GE(Cabinets.size(), 1u);
    EXPECT_EQ(Cabinets.front(), "A");
    EXPECT_EQ(std::count(Cabinets.begin(), Cabinets.end(), "C"), 0);
    EXPECT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 0);
    EXPECT_EQ(LibraryRoot->LendInfoList()->ComponentCount(), 0);
    // The explorer goes on showing the main window's components.
    EXPECT_EQ(Form.ObjInspect1->InspectForm()->Root(), &Form);
  });
  EXPECT_EQ(Desk.Texts(TKind::Error),
            std::vector<std::string>{"ﾌｧｲﾙ " + (Folder / "B.CBT").string() +
                                     " の読み込み中のｴﾗｰ: 不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ"});
  // Counts entries of every kind, so neither a second error nor a message may follow the first
  // box.
  EXPECT_EQ(Desk.Entries().size(), 1u);
  EXPECT_EQ(LibraryRoot, nullptr);
  // The half-loaded library must not be written back, or the data that was not read would be lost
  // from the files.
  EXPECT_EQ(Contents(), Before);
}

TEST_F(Unit1Test, AFolderInTheRootFilesPlaceIsReportedNotTakenForANewLibrary) {
  // The name exists but cannot be opened as a file. If that were treated like a missing file,
  // start-up would begin a new library.
  fs::create_directory(Folder / "Velmora.DFM");
  RunProgram([this](TForm1& Form) {
    EXPECT_TRUE(Desk.IsShown(Form));
    EXPECT_EQ(Form.ObjInspect1->InspectForm()->Root(), &Form);
  });
  EXPECT_EQ(
      Desk.Texts(TKind::Error),
      std::vector<std::string>{"ﾌｧｲﾙ " + (Folder / "Velmora.DFM").string() + " は開けません"});
  EXPECT_EQ(Desk.Entries().size(), 1u);
  EXPECT_EQ(LibraryRoot, nullptr);
}

// Another program works on the folder: after the box the program ends with a failure, its main
// window never shown and nothing written.
TEST_F(Unit1Test, AFolderInUseByAnotherProgramIsReportedAndTheProgramEndsWithAFailure) {
  // Other lives to the end of the test, so the folder stays held through both Start and Run.
  TLibraryFiles Other(Folder.string());
  Other.HoldFolder();
  // Start and Run are called apart here because the program is already ending before the main loop
  // is reached.
  Start();
  EXPECT_EQ(Desk.Texts(TKind::Error),
            std::vector<std::string>{"ﾌｫﾙﾀﾞ " + Folder.string() + "/ は他のﾌﾟﾛｸﾞﾗﾑが使用中です"});
  EXPECT_EQ(Desk.Entries().size(), 1u);
  EXPECT_TRUE(Application->Ending());
  EXPECT_NE(Application->ExitCode(), 0);
  EXPECT_EQ(LibraryRoot, nullptr);

  // Run frees the main window and resets Ending but keeps the exit code, which still has to tell
  // the caller of the failure.
  Application->Run();
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_FALSE(Application->Ending());
  EXPECT_NE(Application->ExitCode(), 0);
  EXPECT_TRUE(Desk.ModalRuns().empty());
  EXPECT_EQ(Desk.Entries().size(), 1u);
  EXPECT_TRUE(Contents().empty());
}

// Each button opens its window by class name, owned by the main window, modally, and frees it;
// a window that is not built into the program opens nothing. The windows open as well on a
// library whose start-up stopped at a broken cabinet file.
TEST_F(Unit1Test, EachButtonOpensItsWindowModallyAndFreesIt) {
  // A pointer to member lets one table serve the main windows of both runs, neither of which
  // exists yet.
  struct TOpening {
    TButton* TForm1::*Button;
    std::string WindowClass;
  };
  const std::vector<TOpening> Openings = {
      {&TForm1::StackRoomBtn, "TForm2"},
      {&TForm1::VisitorBtn, "TForm3"},
      {&TForm1::LendBtn, "TForm4"},
      {&TForm1::ReturnBtn, "TForm5"},
  };
  auto OpenEach = [&](TForm1& Form) {
    for (const TOpening& Opening : Openings) {
      // The counts are taken before each click because Desk goes on adding up over the four
      // openings.
      const int ComponentsBefore = Form.ComponentCount();
      const std::size_t RunsBefore = Desk.ModalRuns().size();
      const std::size_t BoxesBefore = Desk.Entries().size();
      // The registry decides what to expect: with the class registered the click adds one modal
      // run, otherwise none.
      const bool Built = GetClass(Opening.WindowClass) != nullptr;
      if (Built)
        Desk.OnModal(Opening.WindowClass, [&](TCustomForm& Window) {
          EXPECT_EQ(Window.Owner(), &Form);
          Window.Close();
        });
      (Form.*Opening.Button)->Click();
      EXPECT_EQ(Desk.ModalRuns().size(), RunsBefore + (Built ? 1 : 0)) << Opening.WindowClass;
      // The opened window was a component of the main window, so an unchanged count shows that it
      // was freed.
      EXPECT_EQ(Form.ComponentCount(), ComponentsBefore) << Opening.WindowClass;
      EXPECT_EQ(Desk.Entries().size(), BoxesBefore) << Opening.WindowClass;
    }
  };

  RunProgram(OpenEach);
  EXPECT_TRUE(Desk.Entries().empty());

  SaveLibrary([] {
    Lend(AddBook(AddCabinet("A"), "Kokoro"), AddVisitor("Aoki"));
    AddCabinet("B");
  });
  // Breaks the second cabinet, so the next run opens the windows on a library that was loaded only
  // in part.
  WriteBytes(Folder / "B.CBT", "not a data file");
  RunProgram(OpenEach);
  // The one error is the load's own; OpenEach has already checked that no click added a box.
  EXPECT_EQ(Desk.Count(TKind::Error), 1u);
}

} // namespace
} // namespace velmora
