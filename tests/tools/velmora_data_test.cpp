// The check and copy commands of velmora-data, run as the program beside this test.

#include "platform/core/files.h"
#include "tests/support/companion_run.h"
#include "tests/support/library_directory_fixture.h"

#include <cstdio>
#include <functional>
#include <set>
#include <sys/stat.h>

namespace velmora {
namespace {

// Runs the check, copy and dump commands as a separate process and compares exit status, both
// outputs and the files on disk. Most tests save a library with one lending, let go of it, change
// its files as the case needs and then run the command. Status 0 stands for a sound result, 1 for
// check's warnings and for a dump that could not be written, and 2 for a command that could not do
// its work. Snapshots taken before a run show that a check or a refused copy changed nothing.
class VelmoraDataTest : public LibraryDirectoryTest {
protected:
  void SetUp() override {
    LibraryDirectoryTest::SetUp();
    OutDirectory = Directory / "out";
  }

  // The library saved by this process, which then lets go of it and its folder for the command.
  void PrepareLibraryWithOneLending() {
    SaveLibraryWithOneLending();
    FreeLibraryRoot();
    // This gives up the folder; without it copy would refuse the library as in use.
    Files.reset();
  }

  fs::path OutDirectory;
};

// The complete output of check for the one-lending library, compared whole so that an extra line
// fails too.
const std::string SoundCounts = "cabinets: 1\nbooks: 1\nvisitors: 1\nlending records: 1\n"
                                "warnings: 0\nunresolved references: 0\n";

TEST_F(VelmoraDataTest, CheckReportsASoundLibraryAndWritesNothing) {
  PrepareLibraryWithOneLending();
  TDirectoryContents Before = Contents();
  TProgramRun Result = RunCompanion({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, SoundCounts);
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(Contents(), Before);
}

TEST_F(VelmoraDataTest, CheckListsWarningsUnresolvedRecordsAndRenamedCabinets) {
  SaveLibraryWithOneLending();
  // Both names are read while the library is open, because FreeLibraryRoot frees the components.
  std::string Record = LibraryRoot->LendInfoList()->Components(0)->Name();
  std::string Stored = LibraryRoot->StackRoom()->Components(0)->Name();
  FreeLibraryRoot();
  fs::rename(Directory / "Novels.CBT", Directory / "Old.CBT");
  // Both files now hold the same component name and the same CabinetName. Old.CBT keeps the
  // component name and Older.CBT is read with _1 added, while the equal CabinetName makes the
  // second one unsavable.
  fs::copy_file(Directory / "Old.CBT", Directory / "Older.CBT");
  // A book of a class nobody registered: one warning, the book left out.
  std::string Unknown = ReadBytes(Directory / "Old.CBT");
  // The search includes the byte after the class name, but just the six bytes before it are
  // replaced. TBool is as long as TBook, so the stream stays readable.
  Unknown.replace(Unknown.find("\x05TBook"
                               "!"),
                  6, "\x05TBool");
  WriteBytes(Directory / "Old.CBT", Unknown);

  TProgramRun Result = RunCompanion({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 1) << Result.Err;
  // Old.CBT loses its book, which leaves one book in two cabinets. The lending record refers to
  // the cabinet name that Old.CBT kept, so it finds no book there, although the renamed cabinet
  // still holds one.
  EXPECT_EQ(Result.Out, "cabinets: 2\nbooks: 1\nvisitors: 1\nlending records: 1\n"
                        "warnings: 1\nunresolved references: 1\n"
                        "warning: Old.CBT: ｸﾗｽ TBool が見つかりません\n"
                        "unresolved: lending record " +
                            Record +
                            ": book missing\n"
                            "renamed cabinet: Older.CBT stores " +
                            Stored + ", read as " + Stored +
                            "_1\n"
                            "unsavable cabinet: " +
                            Stored + "_1: 書架の名称 Novels が重複しているため保存できません\n");
}

TEST_F(VelmoraDataTest, CheckWithoutRootFileGoesOnAsAFreshStartInMemory) {
  // The folder is empty here. That is not an error, and the new library must not be written to
  // disk.
  TProgramRun Result = RunCompanion({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, "cabinets: 0\nbooks: 0\nvisitors: 0\nlending records: 0\n"
                        "warnings: 0\nunresolved references: 0\n"
                        "no Velmora.DFM: the program would start a new library here\n");
  EXPECT_TRUE(Contents().empty());
}

TEST_F(VelmoraDataTest, CheckOfALibraryThatCannotBeReadExitsWithTwo) {
  PrepareLibraryWithOneLending();
  WriteBytes(Directory / "Broken.CBT", "not a data file");
  TProgramRun Result = RunCompanion({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 2);
  // One unreadable file stops the check before any counts are printed.
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, (Directory / "Broken.CBT").string() + ": 不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ\n");
}

TEST_F(VelmoraDataTest, CopyWritesTheSavedFilesThatReadBackIdentically) {
  PrepareLibraryWithOneLending();
  TDirectoryContents Original = Contents();
  TProgramRun Result = RunCompanion({"copy", Directory.string(), OutDirectory.string()});
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Err, "");

  // Names map to bytes, so the comparison catches a missing file, an extra one and changed
  // contents alike.
  TDirectoryContents Copied;
  for (const fs::directory_entry& Entry : fs::directory_iterator(OutDirectory))
    Copied[Entry.path().filename().string()] = ReadBytes(Entry.path());
  Original.erase("out");
  EXPECT_EQ(Copied, Original);
  EXPECT_EQ(RunCompanion({"check", OutDirectory.string()}).Out, SoundCounts);
}

TEST_F(VelmoraDataTest, CopyIntoTheLibrarysOwnDirectoryIsRefused) {
  PrepareLibraryWithOneLending();
  TDirectoryContents Before = Contents();
  // The added "/." spells the same folder differently, so comparing the paths as text would not
  // notice it.
  TProgramRun Result = RunCompanion({"copy", Directory.string(), Directory.string() + "/."});
  EXPECT_EQ(Result.Status, 2);
  EXPECT_NE(Result.Err, "");
  EXPECT_EQ(Contents(), Before);
}

TEST_F(VelmoraDataTest, CopyOfALongStackRoomIntoAFolderWithAFolderInTheWayIsRefusedWhole) {
  Start();
  for (int I = 1; I <= 14; ++I) {
    // Room for "C", two digits and the closing zero, from C01 to C14.
    char Name[4];
    std::snprintf(Name, sizeof Name, "C%02d", I);
    AddBook(AddCabinet(Name), "Kokoro");
  }
  Files->SaveStackRoom();
  FreeLibraryRoot();
  Files.reset();
  // A folder stands where the first cabinet's file would go, and it also makes the output folder
  // not empty, which is reason enough to refuse.
  fs::create_directories(OutDirectory / "C01.CBT");
  TProgramRun Result = RunCompanion({"copy", Directory.string(), OutDirectory.string()});
  EXPECT_EQ(Result.Status, 2) << Result.Err;
  EXPECT_EQ(Result.Err, "velmora-data copy: " + OutDirectory.string() +
                            " is neither missing nor an empty folder\n");
  EXPECT_EQ(fs::directory_iterator(OutDirectory)->path().filename(), "C01.CBT");
}

TEST_F(VelmoraDataTest, CopyIntoAFolderHoldingAnythingLeavesItAsItWas) {
  PrepareLibraryWithOneLending();
  // Lies beside the library's folder and bears its name with an ending, so it is out of the
  // command's way and is removed separately below.
  const fs::path Outside = Directory.parent_path() / (Directory.filename().string() + ".target");
  WriteBytes(Outside, "outside");
  struct TTarget {
    const char* Name;
    std::function<void(const fs::path&)> Fill;
  };
  const TTarget Targets[] = {
      {"link at the old temporary name",
       [&](const fs::path& Out) { fs::create_symlink(Outside, Out / ".Velmora.DFM.copying"); }},
      {"a larger library", [&](const fs::path& Out) {
         for (const char* Name : {"A.CBT", "B.CBT", "Velmora.DFM"})
           WriteBytes(Out / Name, "old");
       }}};
  for (const TTarget& Target : Targets) {
    // Each target is filled into a fresh folder, so only its own entries can cause the refusal.
    fs::remove_all(OutDirectory);
    fs::create_directory(OutDirectory);
    Target.Fill(OutDirectory);
    // Only names are compared here; what the link points to is checked by its contents after the
    // loop.
    std::set<std::string> Before;
    for (const fs::directory_entry& Entry : fs::directory_iterator(OutDirectory))
      Before.insert(Entry.path().filename().string());
    TProgramRun Result = RunCompanion({"copy", Directory.string(), OutDirectory.string()});
    EXPECT_EQ(Result.Status, 2) << Target.Name;
    std::set<std::string> After;
    for (const fs::directory_entry& Entry : fs::directory_iterator(OutDirectory))
      After.insert(Entry.path().filename().string());
    EXPECT_EQ(After, Before) << Target.Name;
  }
  // A write that followed the link would have changed this file.
  EXPECT_EQ(ReadBytes(Outside), "outside");
  fs::remove(Outside);
}

TEST_F(VelmoraDataTest, CopyLeavesNoTemporaryFolderAndTakesAnEmptyFolder) {
  PrepareLibraryWithOneLending();
  fs::create_directory(OutDirectory);
  // With a slash at the end, std::filesystem gives an empty file name for the path, so the
  // folder's name has to be found without it.
  TProgramRun Result = RunCompanion({"copy", Directory.string(), OutDirectory.string() + "/"});
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  // The copy is built in a hidden folder beside the output folder, which is in the library's
  // folder here.
  for (const fs::directory_entry& Entry : fs::directory_iterator(Directory))
    EXPECT_NE(Entry.path().filename().string().front(), '.') << Entry.path();
  EXPECT_EQ(RunCompanion({"check", OutDirectory.string()}).Out, SoundCounts);
}

TEST_F(VelmoraDataTest, CopyOfAFolderTheProgramHoldsIsRefused) {
  SaveLibraryWithOneLending();
  // Files is kept on purpose: it still holds the folder, although the components are gone.
  FreeLibraryRoot();
  TProgramRun Result = RunCompanion({"copy", Directory.string(), OutDirectory.string()});
  EXPECT_EQ(Result.Status, 2);
  EXPECT_EQ(Result.Err, "ﾌｫﾙﾀﾞ " + Directory.string() + " は他のﾌﾟﾛｸﾞﾗﾑが使用中です\n");
  EXPECT_FALSE(fs::exists(OutDirectory));
}

TEST_F(VelmoraDataTest, AFifoAsTheVisitorFileIsAnErrorNamingIt) {
  PrepareLibraryWithOneLending();
  fs::remove(Directory / "VisitorList.DFM");
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so the
  // commands must refuse it instead of hanging.
  ASSERT_EQ(::mkfifo((Directory / "VisitorList.DFM").c_str(), 0600), 0);
  const std::string Expected =
      "ﾌｧｲﾙ " + (Directory / "VisitorList.DFM").string() + " は開けません\n";
  for (const char* Command : {"check", "copy"}) {
    TProgramRun Result = RunCompanion({Command, Directory.string(), OutDirectory.string()});
    // For check, this run with the library's folder alone replaces the result above.
    if (std::string(Command) == "check")
      Result = RunCompanion({Command, Directory.string()});
    EXPECT_EQ(Result.Status, 2) << Command;
    EXPECT_EQ(Result.Err, Expected) << Command;
  }
  EXPECT_FALSE(fs::exists(OutDirectory));
}

TEST_F(VelmoraDataTest, CheckWarnsOfCabinetsASaveWouldRefuseAndEscapesStoredText) {
  PrepareLibraryWithOneLending();
  std::string Cabinet = ReadBytes(Directory / "Novels.CBT");
  Cabinet.replace(Cabinet.find("\x06Novels"), 7, "\x06No/els");
  // The escape sequence would clear a terminal if printed raw. T, ESC, [, 2 and J make five
  // characters, which keeps the length byte right.
  Cabinet.replace(Cabinet.find("\x05TBook"
                               "!"),
                  6, "\x05T\x1b[2J");
  WriteBytes(Directory / "Novels.CBT", Cabinet);
  TProgramRun Result = RunCompanion({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 1);
  EXPECT_NE(Result.Out.find("warning: Novels.CBT: ｸﾗｽ T\\x1b[2J が見つかりません\n"),
            std::string::npos)
      << Result.Out;
  EXPECT_NE(Result.Out.find("unsavable cabinet: "), std::string::npos) << Result.Out;
  // The message has the file's full path in front, so just its end is searched for.
  EXPECT_NE(Result.Out.find("No/els.CBT を作成できません\n"), std::string::npos) << Result.Out;
  // No raw escape byte may reach the output anywhere, not only in the warning tested above.
  EXPECT_EQ(Result.Out.find('\x1b'), std::string::npos);
}

TEST_F(VelmoraDataTest, ACabinetFileOverTheLendingFileIsWarnedOfNotACastError) {
  PrepareLibraryWithOneLending();
  // The file is a well-formed stream, but it holds a book where a lending record is expected. The
  // check must skip it with a warning and go on to the counts.
  fs::copy_file(Directory / "Novels.CBT", Directory / "LendInfoList.DFM",
                fs::copy_options::overwrite_existing);
  TProgramRun Check = RunCompanion({"check", Directory.string()});
  EXPECT_EQ(Check.Status, 1) << Check.Err;
  EXPECT_NE(Check.Out.find("lending records: 0\n"), std::string::npos) << Check.Out;
  EXPECT_NE(Check.Out.find("warning: LendInfoList.DFM: ｸﾗｽ TBook は "), std::string::npos)
      << Check.Out;
  EXPECT_EQ(Check.Err, "");
}

TEST_F(VelmoraDataTest, DumpShowsControlCharactersOfStoredNamesEscaped) {
  PrepareLibraryWithOneLending();
  std::string Cabinet = ReadBytes(Directory / "Novels.CBT");
  // The new name again has five characters, one of them a line feed, which the dump shows as #10.
  Cabinet.replace(Cabinet.find("\x05TBook"
                               "!"),
                  6, "\x05T\nend");
  WriteBytes(Directory / "Novels.CBT", Cabinet);
  TProgramRun Result = RunCompanion({"dump", (Directory / "Novels.CBT").string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  // A name character the text form cannot hold shows as its code, so no line is forged.
  EXPECT_NE(Result.Out.find(": T#10end\n"), std::string::npos) << Result.Out;
}

TEST_F(VelmoraDataTest, DumpIntoAFullDeviceFails) {
  PrepareLibraryWithOneLending();
  // Writing to /dev/full fails as if the disk were full, so the dump must notice the failed write
  // and not exit with 0.
  EXPECT_EQ(RunCompanion({"dump", (Directory / "Novels.CBT").string()}, "", "/dev/full").Status, 1);
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(VELMORA_SANITIZE)
TEST_F(VelmoraDataTest, RunningOutOfMemoryIsOneLineAndStatusTwo) {
  // What the loaded library must hold: a book of 12 million lines of contents.
  std::string Lines;
  // Two bytes for each of 12,582,912 lines make a file of 24 MiB. That is far below the limit of
  // about 586 MiB, so reading the file is not what runs out; holding its lines is.
  for (int I = 0; I < 12 * 1024 * 1024; ++I)
    Lines += std::string("\x06\x00", 2);
  // Each name follows its length, such as 16 for Contents.Strings. The single zero ends the
  // cabinet's empty property list; the last four end the lines, the book's properties, its
  // children and the cabinet's children.
  const std::string Stream = std::string("TPF0") + char(8) + "TCabinet" + char(1) + "C" +
                             std::string(1, '\0') + char(5) + "TBook" + char(1) + "B" + char(16) +
                             "Contents.Strings" + char(1) + Lines + std::string(4, '\0');
  std::string Size(4, '\0');
  // The stream's size goes into the header low byte first.
  for (int I = 0; I < 4; ++I)
    Size[I] = char((Stream.size() >> (8 * I)) & 0xFF);
  WriteBytes(Directory / "Huge.CBT", std::string("\xFF\x0A\x00", 3) + "TCABINET" +
                                         std::string(1, '\0') + "\x30\x10" + Size + Stream);
  // The limit is in KiB and applies to the shell and the program it starts, not to this test,
  // which holds the data itself.
  TProgramRun Result = RunCompanion({"check", Directory.string()}, "ulimit -v 600000; ");
  EXPECT_EQ(Result.Status, 2) << Result.Err;
  // The whole error output is compared, so a crash message or a second line would fail.
  EXPECT_EQ(Result.Err, "velmora-data: out of memory\n");
}
#endif

} // namespace
} // namespace velmora
