// What the start-up load could not read whole stays as it is on disk: no save replaces it, and
// the boxes of the load name the file and show its bytes escaped.

#include "persistence/library_files.h"

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "tests/support/library_directory_fixture.h"

#include <algorithm>

namespace velmora {
namespace {

class UnreadFilesTest : public LibraryDirectoryTest {
protected:
  // Cabinets A, B and C with a book each, one visitor who has A's book: every file saved.
  void SaveThreeCabinetLibrary() {
    Start();
    TBook* Lent = AddBook(AddCabinet("A"), "Kokoro");
    AddBook(AddCabinet("B"), "Botchan");
    AddBook(AddCabinet("C"), "Sanshiro");
    Lend(Lent, AddVisitor("Aoki"));
    Files->SaveStackRoom();
    Files->SaveVisitorList();
    Files->SaveLendInfoList();
    FreeLibraryRoot();
  }
  // One run of the program whose load stops at a broken file.
  void StartBroken() {
    FreeLibraryRoot();
    Files = std::make_unique<TLibraryFiles>(Directory.string());
    EXPECT_THROW(Files->Load(), Exception);
    ASSERT_NE(LibraryRoot, nullptr);
  }
  void CutFile(const std::string& FileName, std::size_t Size) {
    fs::resize_file(Directory / FileName, Size);
  }
  std::string RefusalFor(const std::string& FileName) const {
    return "ﾌｧｲﾙ " + (Directory / FileName).string() +
           " は起動時に読み込めなかったため保存しません";
  }
  // Runs Save and answers the text of the refusal it raised, or "" when it saved.
  static std::string Refusal(void (TLibraryFiles::*Save)(), TLibraryFiles& Files) {
    try {
      (Files.*Save)();
      return "";
    } catch (const ESaveRefused& Refused) {
      return Refused.Message();
    }
  }
};

TEST_F(UnreadFilesTest, SavesAfterALoadStoppedAtACabinetReplaceNoFileItDidNotReadWhole) {
  SaveThreeCabinetLibrary();
  CutFile("B.CBT", 176);
  TDirectoryContents Before = Contents();
  StartBroken();
  EXPECT_EQ(Files->FilesNotReadWhole(),
            (std::vector<std::string>{"B.CBT", "C.CBT", "VisitorList.DFM", "LendInfoList.DFM"}));
  // The stack room holds A and what was read of B.
  ASSERT_EQ(CabinetNames(), (std::vector<std::string>{"A", "B"}));
  AddBook(As<TCabinet>(LibraryRoot->StackRoom()->Components(0)), "Mon");

  EXPECT_EQ(Refusal(&TLibraryFiles::SaveStackRoom, *Files), RefusalFor("B.CBT"));
  EXPECT_EQ(Refusal(&TLibraryFiles::SaveVisitorList, *Files), RefusalFor("VisitorList.DFM"));
  EXPECT_EQ(Refusal(&TLibraryFiles::SaveLendInfoList, *Files), RefusalFor("LendInfoList.DFM"));

  // A was read whole and is saved with its new book, its former file kept in backups; nothing
  // else changed.
  TDirectoryContents After = Contents();
  EXPECT_NE(After["A.CBT"], Before["A.CBT"]);
  After.erase("A.CBT");
  After.erase("backups");
  Before.erase("A.CBT");
  EXPECT_EQ(After, Before);
}

// Where the load stops decides which files it did not read whole: the broken one and every file
// of the steps after it.
TEST_F(UnreadFilesTest, TheFilesNotReadWholeAreTheBrokenOneAndThoseOfTheStepsSkipped) {
  struct TCase {
    std::string Broken;
    std::vector<std::string> NotReadWhole;
    bool VisitorsSaved;
    bool LendingsSaved;
  };
  const std::vector<TCase> Cases = {
      {"Velmora.DFM",
       {"Velmora.DFM", "A.CBT", "B.CBT", "C.CBT", "VisitorList.DFM", "LendInfoList.DFM"},
       false,
       false},
      {"A.CBT", {"A.CBT", "B.CBT", "C.CBT", "VisitorList.DFM", "LendInfoList.DFM"}, false, false},
      {"VisitorList.DFM", {"VisitorList.DFM", "LendInfoList.DFM"}, false, false},
      {"LendInfoList.DFM", {"LendInfoList.DFM"}, true, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Broken);
    SaveThreeCabinetLibrary();
    WriteBytes(Directory / Case.Broken, "not a data file");
    const TDirectoryContents Before = Contents();
    StartBroken();
    EXPECT_EQ(Files->FilesNotReadWhole(), Case.NotReadWhole);
    EXPECT_EQ(Refusal(&TLibraryFiles::SaveVisitorList, *Files).empty(), Case.VisitorsSaved);
    EXPECT_EQ(Refusal(&TLibraryFiles::SaveLendInfoList, *Files).empty(), Case.LendingsSaved);
    Refusal(&TLibraryFiles::SaveStackRoom, *Files);
    const TDirectoryContents After = Contents();
    for (const std::string& FileName : Case.NotReadWhole)
      EXPECT_EQ(After.at(FileName), Before.at(FileName)) << FileName;
    fs::remove_all(Directory);
    fs::create_directory(Directory);
  }
}

TEST_F(UnreadFilesTest, ANewCabinetNamedAfterAnUnreadFileIsPassedOverAndTheOthersAreWritten) {
  SaveThreeCabinetLibrary();
  WriteBytes(Directory / "Velmora.DFM", "not a data file");
  const std::string OldC = ReadBytes(Directory / "C.CBT");
  StartBroken();
  AddCabinet("C");
  AddBook(AddCabinet("D"), "Kappa");
  EXPECT_EQ(Refusal(&TLibraryFiles::SaveStackRoom, *Files), RefusalFor("C.CBT"));
  EXPECT_EQ(ReadBytes(Directory / "C.CBT"), OldC);
  EXPECT_TRUE(fs::is_regular_file(Directory / "D.CBT"));
}

TEST_F(UnreadFilesTest, ARefusedStackRoomSaveKeepsTheFormerFileOfARenamedCabinet) {
  SaveThreeCabinetLibrary();
  CutFile("B.CBT", 176);
  const std::string OldA = ReadBytes(Directory / "A.CBT");
  StartBroken();
  // A, read whole, renamed after C, which was not read: both files stay as they were.
  As<TCabinet>(LibraryRoot->StackRoom()->Components(0))->SetCabinetName("C");
  const std::string Refused = Refusal(&TLibraryFiles::SaveStackRoom, *Files);
  EXPECT_EQ(Refused, RefusalFor("C.CBT") + "\n" + RefusalFor("B.CBT"));
  EXPECT_EQ(ReadBytes(Directory / "A.CBT"), OldA);
}

TEST_F(UnreadFilesTest, AFileThatWasNotThereAtStartUpIsNoFileToKeep) {
  Start();
  AddBook(AddCabinet("A"), "Kokoro");
  AddVisitor("Aoki");
  Files->SaveStackRoom();
  WriteBytes(Directory / "A.CBT", "not a data file");
  StartBroken();
  EXPECT_EQ(Files->FilesNotReadWhole(), std::vector<std::string>{"A.CBT"});
  AddVisitor("Baba");
  EXPECT_NO_THROW(Files->SaveVisitorList());
  EXPECT_NO_THROW(Files->SaveLendInfoList());
}

TEST_F(UnreadFilesTest, AFolderAtAFixedDataFileNameIsAnErrorNamingItNotAMissingFile) {
  for (const char* Name : {"Velmora.DFM", "VisitorList.DFM", "LendInfoList.DFM"}) {
    SCOPED_TRACE(Name);
    SaveThreeCabinetLibrary();
    fs::remove(Directory / Name);
    fs::create_directory(Directory / Name);
    FreeLibraryRoot();
    TLibraryFiles Library(Directory.string());
    try {
      Library.Load(TFreshStart::InMemoryOnly);
      ADD_FAILURE() << "read as a missing file";
    } catch (const EFOpenError& Error) {
      EXPECT_EQ(Error.Message(), "ﾌｧｲﾙ " + (Directory / Name).string() + " は開けません");
    }
    EXPECT_FALSE(Library.FreshStartDone());
    FreeLibraryRoot();
    fs::remove_all(Directory);
    fs::create_directory(Directory);
  }
}

TEST_F(UnreadFilesTest, TheWarningsOfOneFileComeAsOneBoxWithTheirCountAndTheFirstFew) {
  Start();
  TCabinet* Cabinet = AddCabinet("Novels");
  for (int I = 0; I < 100; ++I)
    AddBook(Cabinet, "Book " + std::to_string(I));
  Files->SaveStackRoom();
  fs::copy_file(Directory / "Novels.CBT", Directory / "LendInfoList.DFM");
  Recorder.Clear();
  Start();
  EXPECT_EQ(LibraryRoot->LendInfoList()->ComponentCount(), 0);
  EXPECT_EQ(Recorder.Count(TRecordingDesktop::Kind::Beep), 1u);
  const std::vector<std::string> Boxes = Recorder.Texts(TRecordingDesktop::Kind::Dialog);
  ASSERT_EQ(Boxes.size(), 1u);
  const std::string Header =
      "ﾌｧｲﾙ " + (Directory / "LendInfoList.DFM").string() + " の読み込み中の警告 101 件:\n";
  EXPECT_EQ(Boxes[0].substr(0, Header.size()), Header);
  EXPECT_EQ(std::count(Boxes[0].begin(), Boxes[0].end(), '\n'), 6);
  EXPECT_TRUE(Boxes[0].ends_with("\nほか 96 件")) << Boxes[0];
}

TEST_F(UnreadFilesTest, AStartUpErrorNamesTheFileAndShowsTheBytesItQuotesEscapedAndWhole) {
  Start();
  AddCabinet("A");
  Files->SaveStackRoom();
  // The cabinet's stored name with a zero byte and a byte code page 932 does not hold.
  std::string Bytes = ReadBytes(Directory / "A.CBT");
  const std::string Head = "\x08TCabinet\x21";
  const std::size_t Name = Bytes.find(Head) + Head.size();
  const std::string StoredName = Bytes.substr(Name + 3, 30);
  Bytes.replace(Name, 3, std::string("A\0\x80", 3));
  WriteBytes(Directory / "A.CBT", Bytes);

  FreeLibraryRoot();
  Files = std::make_unique<TLibraryFiles>(Directory.string());
  try {
    Files->Load();
    FAIL() << "the broken cabinet file was read";
  } catch (const ELoadError& Error) {
    EXPECT_EQ(Error.Message(),
              "ﾌｧｲﾙ " + (Directory / "A.CBT").string() + " の読み込み中のｴﾗｰ: " +
                  Format(classes_messages::SInvalidName, {"A\\x00\\x80" + StoredName}));
    EXPECT_NE(Error.Reason().find('\0'), std::string::npos);
  }
}

} // namespace
} // namespace velmora
