/*
 * Runs the library's start-up and saves on a real directory and checks what comes of them, down to
 * file bytes, error texts and component names. A typical test calls Start(), fills the library
 * through LibraryRoot, saves through Files and calls Start() again, so that what it then sees came
 * from the disk. LibraryRoot, Files and Recorder are shared with the fixture; components fetched
 * before a second Start() belong to the former run and have to be fetched anew. Cabinets are
 * stored one to a file and handled in order, so several tests look at what happened before and
 * after a failing one.
 */
#include "persistence/library_files.h"

#include "persistence/cabinet_files.h"
#include "platform/core/exceptions.h"
#include "tests/support/library_directory_fixture.h"

#include <algorithm>
#include <cstdio>

namespace velmora {
namespace {

using LibraryFilesTest = LibraryDirectoryTest;

// One length byte and then the text, so "TVisitor" becomes \x08TVisitor; a text over 255 bytes
// would not fit.
std::string ShortString(const std::string& Text) {
  return char(Text.size()) + Text;
}

TEST_F(LibraryFilesTest, FirstStartInAnEmptyDirectoryWritesOnlyTheNewRootFile) {
  Start();
  ASSERT_EQ(FileNames(), std::vector<std::string>{"Velmora.DFM"});

  auto Entry = [](const std::string& Name, const std::string& Value) {
    return ShortString(Name) + Value;
  };
  const std::string NoRules = Entry("RestrictionTypes", std::string("\x0E\x00", 2));
  // Each of the two rules opens with \x01 and closes with a zero byte; one more zero closes the
  // list.
  const std::string Rule = [&] {
    std::string Rules = "\x0E";
    for (const char* Prop : {"Book", "Visitor"})
      Rules += "\x01" + Entry("RestrictionType", "\x07" + ShortString("rtDenyDelete")) +
               Entry("PropName", "\x06" + ShortString(Prop)) + std::string(1, '\0');
    return Entry("RestrictionTypes", Rules + std::string(1, '\0'));
  }();
  const std::string End(2, '\0'); // end of properties, end of children
  // These two names are taken from the running library, as they are not fixed text like "Velmora1"
  // and "StackRoom". The root's properties refer to its children by name before the children
  // follow in the stream.
  const std::string LendingName = LibraryRoot->LendInfoList()->Name();
  const std::string VisitorsName = LibraryRoot->VisitorList()->Name();

  std::string Stream = "TPF0" + ShortString("TVelmora") + ShortString("Velmora1") + NoRules +
                       Entry("StackRoom", "\x07" + ShortString("StackRoom")) +
                       Entry("LendInfoList", "\x07" + ShortString(LendingName)) +
                       Entry("VisitorList", "\x07" + ShortString(VisitorsName)) +
                       std::string(1, '\0');
  Stream += ShortString("TLendInfoList") + ShortString(LendingName) +
            Entry("ItemClassName", "\x06" + ShortString("TLendInfo")) + Rule + End;
  Stream += ShortString("TVisitorList") + ShortString(VisitorsName) +
            Entry("ItemClassName", "\x06" + ShortString("TVisitor")) + NoRules +
            Entry("VisitorIDMax", std::string("\x02\x00", 2)) + End;
  Stream += ShortString("TStackRoom") + ShortString("StackRoom") +
            Entry("ItemClassName", "\x06" + ShortString("TCabinet")) + NoRules + End;
  Stream += std::string(1, '\0');
  std::string Size(4, '\0');
  // Low byte first: a stream of 0x0123 bytes gives 23 01 00 00. The size counts from "TPF0" to the
  // final zero and leaves out the header.
  for (int I = 0; I < 4; ++I)
    Size[I] = char((Stream.size() >> (8 * I)) & 0xFF);
  std::string Header =
      std::string("\xFF\x0A\x00", 3) + "TVELMORA" + std::string(1, '\0') + "\x30\x10" + Size;
  EXPECT_EQ(ReadBytes(Directory / "Velmora.DFM"), Header + Stream);
  EXPECT_TRUE(Files->FreshStartDone());
}

TEST_F(LibraryFilesTest, SecondStartWritesNothingAndKeepsTheStoredNames) {
  Start();
  std::string Lending = LibraryRoot->LendInfoList()->Name();
  std::string Visitors = LibraryRoot->VisitorList()->Name();
  TDirectoryContents Before = Contents();
  auto Written = fs::last_write_time(Directory / "Velmora.DFM");

  Start();
  EXPECT_FALSE(Files->FreshStartDone());
  EXPECT_EQ(Contents(), Before);
  EXPECT_EQ(fs::last_write_time(Directory / "Velmora.DFM"), Written);
  EXPECT_EQ(LibraryRoot->Name(), "Velmora1");
  EXPECT_EQ(LibraryRoot->StackRoom()->Name(), "StackRoom");
  EXPECT_EQ(LibraryRoot->LendInfoList()->Name(), Lending);
  EXPECT_EQ(LibraryRoot->VisitorList()->Name(), Visitors);
}

TEST_F(LibraryFilesTest, CabinetListingTakesVisibleOrdinaryCbtFilesSortedIgnoringCase) {
  // "CBT" has no extension, the hidden file starts with a dot and d.CBT below is a folder, so
  // these stay out, while c.cbt counts because the extension matches in either case.
  for (const char* Name : {"b.CBT", "A.CBT", "c.cbt", "notes.txt", "CBT", ".hidden.CBT"})
    WriteBytes(Directory / Name, "");
  fs::create_directory(Directory / "d.CBT");
  EXPECT_EQ(ListCabinetFiles(Directory.string()),
            (std::vector<std::string>{"A.CBT", "b.CBT", "c.cbt"}));
}

TEST_F(LibraryFilesTest, CabinetsComeBackInTheOrderOfTheirFileNames) {
  Start();
  // Neither the order of creation nor a plain byte comparison gives the expected result: by bytes,
  // capitals come first and the order would be Mid, Zeta, alpha.
  for (const char* Name : {"Zeta", "alpha", "Mid"})
    AddBook(AddCabinet(Name), Name);
  Files->SaveStackRoom();
  Start();
  EXPECT_EQ(CabinetNames(), (std::vector<std::string>{"alpha", "Mid", "Zeta"}));
  EXPECT_EQ(As<TBook>(LibraryRoot->StackRoom()->Components(0)->Components(0))->BookName(), "alpha");
}

TEST_F(LibraryFilesTest, LendingReferencesResolveAfterARestart) {
  SaveLibraryWithOneLending();
  Start();
  TLendInfo* Info = OnlyLendInfo();
  ASSERT_NE(Info->Book(), nullptr);
  ASSERT_NE(Info->Visitor(), nullptr);
  EXPECT_EQ(Info->Book()->BookName(), "Kokoro");
  EXPECT_EQ(Info->Visitor()->VisitorName(), "Aoki");
  EXPECT_FALSE(Info->Book()->IsLendable());
  TDataComponent::Discard(Info->Book());
  EXPECT_EQ(Recorder.Count(TRecordingDesktop::Kind::Message), 1u); // refused: still lent
}

TEST_F(LibraryFilesTest, FreshStartReadsTheFilesPresentUnderTheNamesTheyStore) {
  SaveLibraryWithOneLending();
  std::string Visitors = LibraryRoot->VisitorList()->Name();
  // Without the root file the start counts as fresh, yet the visitor list must take the name from
  // its own file, not a newly made one.
  fs::remove(Directory / "Velmora.DFM");
  Start();
  EXPECT_TRUE(Files->FreshStartDone());
  EXPECT_EQ(LibraryRoot->VisitorList()->Name(), Visitors);
  EXPECT_NE(OnlyLendInfo()->Book(), nullptr);
  EXPECT_NE(OnlyLendInfo()->Visitor(), nullptr);
}

TEST_F(LibraryFilesTest, LendingRecordWhoseCabinetFileIsGoneComesBackWithoutItsBook) {
  SaveLibraryWithOneLending();
  fs::remove(Directory / "Novels.CBT");
  Start();
  EXPECT_EQ(OnlyLendInfo()->Book(), nullptr);
  TVisitor* Visitor = OnlyLendInfo()->Visitor();
  ASSERT_NE(Visitor, nullptr);
  EXPECT_EQ(Visitor->GetLentBooks()->Strings(0), "Invalid book");
}

TEST_F(LibraryFilesTest, LendingWithoutAVisitorFileComesBackWithoutVisitors) {
  SaveLibraryWithOneLending();
  fs::remove(Directory / "VisitorList.DFM");
  Start();
  EXPECT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 0);
  EXPECT_EQ(OnlyLendInfo()->Visitor(), nullptr);
  ASSERT_NE(OnlyLendInfo()->Book(), nullptr);
  EXPECT_FALSE(OnlyLendInfo()->Book()->IsLendable());
}

TEST_F(LibraryFilesTest, SavingAfterDeletingAllVisitorsKeepsAReadableEmptyVisitorFile) {
  Start();
  AddVisitor("Aoki");
  AddVisitor("Baba");
  Files->SaveVisitorList();
  Start();
  std::string Visitors = LibraryRoot->VisitorList()->Name();
  // Each discard shortens the list, so index 0 is the next visitor until none is left.
  while (LibraryRoot->VisitorList()->ComponentCount() > 0)
    TDataComponent::Discard(LibraryRoot->VisitorList()->GetDataComponent(0));
  // The empty list has to be written too; otherwise the file with Aoki and Baba would bring them
  // back at the next start.
  Files->SaveVisitorList();
  Start();
  EXPECT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 0);
  EXPECT_EQ(LibraryRoot->VisitorList()->Name(), Visitors);
  EXPECT_EQ(Recorder.Entries().size(), 0u);
}

TEST_F(LibraryFilesTest, AFailingFileEndsTheStartUpAndKeepsWhatWasRead) {
  SaveLibraryWithOneLending();
  WriteBytes(Directory / "Mysteries.CBT", "not a data file");
  FreeLibraryRoot();
  // Done by hand rather than through Start(), so that Load runs inside the try and its exception
  // can be examined.
  Files = std::make_unique<TLibraryFiles>(Directory.string());
  try {
    Files->Load();
    FAIL() << "the broken cabinet file was read";
  } catch (const ELoadError& Error) {
    const std::string Path = (Directory / "Mysteries.CBT").string();
    EXPECT_EQ(Error.Message(), "ﾌｧｲﾙ " + Path + " の読み込み中のｴﾗｰ: 不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ");
    EXPECT_EQ(Error.FilePath(), Path);
    EXPECT_EQ(Error.Reason(), "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ");
  }
  ASSERT_NE(LibraryRoot, nullptr);
  // Mysteries.CBT comes before Novels.CBT: the cabinet made for it stays, nothing after it is read.
  EXPECT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 1);
  // The visitor and lending files are well formed, but the load reads them after the cabinets and
  // so did not get to them.
  EXPECT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 0);
  EXPECT_EQ(LibraryRoot->LendInfoList()->ComponentCount(), 0);
}

TEST_F(LibraryFilesTest, RootFileNamingNoVisitorListFallsBackOnTheRootsOwnList) {
  Start();
  std::string Stored = LibraryRoot->VisitorList()->Name();
  std::string Root = ReadBytes(Directory / "Velmora.DFM");
  // "VisitorList", the byte \x07 and the length 0x21 (33) come before the name. That is 11 + 2 =
  // 13 bytes, hence the offset in the replace. The name is overwritten with as many Z's, since a
  // change of length would make both the length byte and the size in the header wrong.
  std::size_t Reference = Root.find("VisitorList\x07\x21" + Stored);
  ASSERT_NE(Reference, std::string::npos);
  Root.replace(Reference + 13, Stored.size(), std::string(Stored.size(), 'Z'));
  WriteBytes(Directory / "Velmora.DFM", Root);
  AddVisitor("Aoki");
  Files->SaveVisitorList();

  Start();
  ASSERT_NE(LibraryRoot->VisitorList(), nullptr);
  EXPECT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 1);
}

struct TBadCabinetName {
  // Label also becomes part of the test's name through PrintToStringParamName, so it must be
  // unique and hold letters, digits or underscores. Name is a std::string because one case has a
  // zero byte inside.
  const char* Label;
  std::string Name;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TBadCabinetName& Case, std::ostream* Out) {
  *Out << Case.Label;
}

class BadCabinetNameTest : public LibraryFilesTest,
                           public ::testing::WithParamInterface<TBadCabinetName> {};

TEST_P(BadCabinetNameTest, IsRefusedAndNothingIsWrittenForItOrTheCabinetsAfterIt) {
  Start();
  // Cabinets are written in order, so "Before" reaches the disk, the bad name stops the save and
  // "After" is not written.
  AddCabinet("Before");
  AddCabinet(GetParam().Name);
  AddCabinet("After");
  try {
    Files->SaveStackRoom();
    FAIL() << "saved";
  } catch (const EFCreateError& Error) {
    EXPECT_EQ(Error.Message(),
              "ﾌｧｲﾙ " + (Directory / (GetParam().Name + ".CBT")).string() + " を作成できません");
  }
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"Before.CBT", "Velmora.DFM"}));
  // "../escape" would end up here, one level above the library, where FileNames() does not look.
  EXPECT_FALSE(fs::exists(Directory.parent_path() / "escape.CBT"));
}

// With ".CBT" added, the empty name, ".", ".." and ".hidden" start with a dot, and the cabinet
// listing skips such files: a cabinet saved so would be gone at the next start.
INSTANTIATE_TEST_SUITE_P(
    LibraryFiles, BadCabinetNameTest,
    ::testing::Values(TBadCabinetName{"Empty", ""}, TBadCabinetName{"Dot", "."},
                      TBadCabinetName{"DotDot", ".."}, TBadCabinetName{"Hidden", ".hidden"},
                      TBadCabinetName{"Slash", "a/b"}, TBadCabinetName{"Parent", "../escape"},
                      TBadCabinetName{"Backslash", "a\\b"},
                      TBadCabinetName{"Nul", std::string("a\0b", 3)}),
    ::testing::PrintToStringParamName());

TEST_F(LibraryFilesTest, CabinetNamesEqualIgnoringCaseAreRefusedBeforeAnythingIsWritten) {
  Start();
  AddCabinet("Novels");
  AddCabinet("Poems");
  AddCabinet("NOVELS");
  try {
    Files->SaveStackRoom();
    FAIL() << "saved";
  } catch (const Exception& Error) {
    // The error names the later of the two cabinets. Unlike a bad name, the clash is found before
    // the first write, so not even Novels.CBT exists.
    EXPECT_EQ(Error.Message(), "書架の名称 NOVELS が重複しているため保存できません");
  }
  EXPECT_EQ(FileNames(), std::vector<std::string>{"Velmora.DFM"});
}

TEST_F(LibraryFilesTest, SaveRemovesTheFilesOfRenamedAndDeletedCabinetsOfThisRunOnly) {
  Start();
  TCabinet* Renamed = AddCabinet("Novels");
  TCabinet* Deleted = AddCabinet("Poems");
  AddCabinet("Essays");
  Files->SaveStackRoom();
  Renamed->SetCabinetName("Fiction");
  TDataComponent::Discard(Deleted);
  Files->SaveStackRoom();
  EXPECT_EQ(FileNames(),
            (std::vector<std::string>{"Essays.CBT", "Fiction.CBT", "Velmora.DFM", "backups"}));

  Start(); // reads Essays and Fiction; Foreign.CBT appears behind its back
  fs::copy_file(Directory / "Essays.CBT", Directory / "Foreign.CBT");
  As<TCabinet>(LibraryRoot->StackRoom()->Components(0))->SetCabinetName("Prose");
  // This run neither read nor wrote Foreign.CBT, so the save must leave it, whereas Essays.CBT was
  // read at Start() and goes away once its cabinet is called Prose.
  Files->SaveStackRoom();
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"Fiction.CBT", "Foreign.CBT", "Prose.CBT",
                                                   "Velmora.DFM", "backups"}));
  fs::remove(Directory / "Foreign.CBT");
  Start();
  EXPECT_EQ(CabinetNames(), (std::vector<std::string>{"Fiction", "Prose"}));
}

TEST_F(LibraryFilesTest, EverySaveWritesIntoTheHeldFolderAfterItsPathMoved) {
  Start();
  AddCabinet("Novels");
  Files->SaveStackRoom();
  As<TCabinet>(LibraryRoot->StackRoom()->Components(0))->SetCabinetName("Fiction");
  AddVisitor("Aoki");
  const fs::path Moved = Directory.string() + ".moved";
  // The hold stays with the folder itself, not with its path. A save that built paths from
  // Directory would write into the new empty folder. The renamed cabinet makes the save also
  // remove Novels.CBT and keep it in backups, so those steps are covered too.
  fs::rename(Directory, Moved);
  fs::create_directory(Directory); // another folder now stands at the library's path
  Files->SaveStackRoom();
  Files->SaveVisitorList();
  Files->SaveLendInfoList();
  std::vector<std::string> MovedNames;
  for (const fs::directory_entry& Entry : fs::directory_iterator(Moved))
    MovedNames.push_back(Entry.path().filename().string());
  std::sort(MovedNames.begin(), MovedNames.end());
  fs::remove_all(Moved);
  EXPECT_EQ(MovedNames, (std::vector<std::string>{"Fiction.CBT", "LendInfoList.DFM", "Velmora.DFM",
                                                  "VisitorList.DFM", "backups"}));
  EXPECT_EQ(FileNames(), std::vector<std::string>{});
}

TEST_F(LibraryFilesTest, ACabinetFileReadUnderAnotherCaseIsReplacedNotDoubled) {
  Start();
  AddCabinet("novels");
  Files->SaveStackRoom();
  Start();
  // The old and new names are equal ignoring case, so a comparison that ignored case would take
  // the former file for the current one and leave it.
  As<TCabinet>(LibraryRoot->StackRoom()->Components(0))->SetCabinetName("Novels");
  Files->SaveStackRoom();
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"Novels.CBT", "Velmora.DFM", "backups"}));
}

TEST_F(LibraryFilesTest, AFailedSaveLeavesTheFormerFileIntact) {
  Start();
  TBook* Book = AddBook(AddCabinet("Novels"), "Kokoro");
  Files->SaveStackRoom();
  TDirectoryContents Before = Contents();
  Book->SetBookName("\xF0\x9F\x98\x80"); // not in code page 932
  EXPECT_THROW(Files->SaveStackRoom(), EEncodingError);
  EXPECT_EQ(Contents(), Before);
}

// A cabinet saved before a later one failed was written by this run: renamed afterwards, its file
// under the former name must go, or it comes back as a second cabinet at the next start.
TEST_F(LibraryFilesTest, ACabinetSavedBeforeAFailureLeavesNoFormerFileWhenRenamed) {
  Start();
  TCabinet* Novels = AddCabinet("Novels");
  TBook* Broken = AddBook(AddCabinet("Poems"), "\xF0\x9F\x98\x80"); // not in code page 932
  EXPECT_THROW(Files->SaveStackRoom(), EEncodingError);
  Novels->SetCabinetName("Fiction");
  Broken->SetBookName("Kokoro");
  Files->SaveStackRoom();
  EXPECT_EQ(FileNames(),
            (std::vector<std::string>{"Fiction.CBT", "Poems.CBT", "Velmora.DFM", "backups"}));
}

// Several cabinet files are on their way to the disk at once; a failure far down the list must
// still leave every cabinet before it saved and every file after it as it was.
TEST_F(LibraryFilesTest, AFailureInALongStackRoomSaveKeepsTheCabinetsBeforeItSavedOnly) {
  Start();
  std::vector<TBook*> Books;
  for (int I = 1; I <= 14; ++I) {
    // "C", two digits and the closing zero fill the array exactly. Two digits also make the name
    // order equal the numeric one, on which the comparison with "C12.CBT" rests.
    char Name[4];
    std::snprintf(Name, sizeof Name, "C%02d", I);
    Books.push_back(AddBook(AddCabinet(Name), "Kokoro"));
  }
  Files->SaveStackRoom();
  TDirectoryContents Before = Contents();
  for (TBook* Book : Books)
    Book->SetBookName("Sanshiro");
  Books[11]->SetAuther("\xF0\x9F\x98\x80"); // not in code page 932
  EXPECT_THROW(Files->SaveStackRoom(), EEncodingError);

  TDirectoryContents After = Contents();
  After.erase("backups"); // where the cabinets saved keep their former files
  ASSERT_EQ(After.size(), Before.size());
  for (const auto& [Name, Bytes] : Before) {
    // Index 11 above is cabinet C12, so C01 to C11 must have changed. C12 to C14 must not, nor
    // Velmora.DFM, which sorts after them.
    const bool Saved = Name < "C12.CBT";
    EXPECT_EQ(After[Name] != Bytes, Saved) << Name;
  }
  Start();
  EXPECT_EQ(As<TBook>(LibraryRoot->StackRoom()->Components(10)->Components(0))->BookName(),
            "Sanshiro");
  EXPECT_EQ(As<TBook>(LibraryRoot->StackRoom()->Components(11)->Components(0))->BookName(),
            "Kokoro");
}

// The first cabinet file cannot be put in place while the later ones are already under way: its
// own error is raised, once, and no temporary file is left.
TEST_F(LibraryFilesTest, AFolderInTheWayOfAnEarlyCabinetFileFailsALongSaveNamingIt) {
  Start();
  for (int I = 1; I <= 14; ++I) {
    char Name[4];
    std::snprintf(Name, sizeof Name, "C%02d", I);
    AddBook(AddCabinet(Name), "Kokoro");
  }
  fs::create_directory(Directory / "C02.CBT");
  try {
    Files->SaveStackRoom();
    FAIL() << "saved";
  } catch (const EFCreateError& Error) {
    EXPECT_EQ(Error.Message(), "ﾌｧｲﾙ " + (Directory / "C02.CBT").string() + " を作成できません");
  }
  // C02.CBT here is the folder. C01 was put in place before it; of C03 to C14 nothing may be left,
  // even if their writing had begun.
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"C01.CBT", "C02.CBT", "Velmora.DFM"}));
}

// Records of other classes in a module's file: each is a warning and left out, never an item.
TEST_F(LibraryFilesTest, ACabinetFileReadsOnlyBooks) {
  Start();
  TCabinet* Cabinet = AddCabinet("Mixed");
  AddBook(Cabinet, "Kokoro");
  // Passing Cabinet as the owner makes these its components, so the save writes them into
  // Mixed.CBT beside the book.
  new TVisitor(Cabinet);
  new TLendInfo(Cabinet);
  new TCabinet(Cabinet);
  Files->SaveStackRoom();
  Recorder.Clear();

  Start();
  ASSERT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 1);
  TComponent* Read = LibraryRoot->StackRoom()->Components(0);
  ASSERT_EQ(Read->ComponentCount(), 1);
  EXPECT_TRUE(Read->Components(0)->Is<TBook>());
  const std::string Into = " に読み込めません";
  EXPECT_EQ(Recorder.Texts(TRecordingDesktop::Kind::Dialog),
            std::vector<std::string>{"ﾌｧｲﾙ " + (Directory / "Mixed.CBT").string() +
                                     " の読み込み中の警告 3 件:\nｸﾗｽ TVisitor は " + Read->Name() +
                                     Into + "\nｸﾗｽ TLendInfo は " + Read->Name() + Into +
                                     "\nｸﾗｽ TCabinet は " + Read->Name() + Into});
}

TEST_F(LibraryFilesTest, ACabinetFileOverTheLendingFileGivesWarningsAndNoRecords) {
  SaveLibraryWithOneLending();
  // A well-formed data file of the wrong kind: the load must go on with warnings, not stop with an
  // error as it does for broken bytes.
  fs::copy_file(Directory / "Novels.CBT", Directory / "LendInfoList.DFM",
                fs::copy_options::overwrite_existing);
  Recorder.Clear();
  Start();
  EXPECT_EQ(LibraryRoot->LendInfoList()->ComponentCount(), 0);
  EXPECT_FALSE(Recorder.Texts(TRecordingDesktop::Kind::Dialog).empty());
}

} // namespace
} // namespace velmora
