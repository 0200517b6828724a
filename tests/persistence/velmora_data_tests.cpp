// The check and copy commands of velmora-data, run as the program beside this test.

#include "platform/core/files.h"
#include "tests/persistence/library_fixture.h"

#include <sys/wait.h>

namespace velmora {
namespace {

// Runs the built velmora-data program on libraries in a test directory and compares its exit
// status, both output streams and the files on disk with what is expected. A test that needs a
// library saves one in this process and frees it, may then alter the files, and calls Run, which
// hands back the command's result. The expected status is 0 for a sound or absent library or a
// finished copy, 1 for a check with findings, and 2 for an unreadable library or a refused copy.
struct TCommandResult {
  int Status = -1;
  std::string Out;
  std::string Err;
};

class VelmoraDataTest : public LibraryDirectoryTest {
protected:
  void SetUp() override {
    LibraryDirectoryTest::SetUp();
    Program = ExecutableDirectory() + "velmora-data";
    ASSERT_TRUE(FileExists(Program)) << Program << " is not built";
    // Only the path is set here; creating the directory is left to the copy command.
    OutDirectory = Directory / "out";
  }

  // Single quotes keep the shell from expanding or splitting the text, which must hold no single
  // quote itself.
  static std::string Quoted(const std::string& Text) { return "'" + Text + "'"; }

  TCommandResult Run(const std::vector<std::string>& Arguments) const {
    // The capture files lie beside the library directory, not in it, so they never show up in
    // Contents() or get read as part of the library.
    fs::path OutFile = Directory.parent_path() / (Directory.filename().string() + ".out");
    fs::path ErrFile = Directory.parent_path() / (Directory.filename().string() + ".err");
    std::string Command = Quoted(Program);
    for (const std::string& Argument : Arguments)
      Command += " " + Quoted(Argument);
    Command += " >" + Quoted(OutFile.string()) + " 2>" + Quoted(ErrFile.string());
    int Raw = std::system(Command.c_str());
    // A braced list is evaluated left to right, and both files are read before they are removed
    // below. A command ended by a signal gives -1, which no test expects.
    TCommandResult Result{WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, ReadBytes(OutFile),
                          ReadBytes(ErrFile)};
    fs::remove(OutFile);
    fs::remove(ErrFile);
    return Result;
  }

  // The library saved by this process, which then lets go of it for the command.
  void PrepareLibraryWithOneLending() {
    SaveLibraryWithOneLending();
    FreeLibraryRoot();
  }

  std::string Program;
  fs::path OutDirectory;
};

const std::string SoundCounts = "cabinets: 1\nbooks: 1\nvisitors: 1\nlending records: 1\n"
                                "warnings: 0\nunresolved references: 0\n";

TEST_F(VelmoraDataTest, CheckReportsASoundLibraryAndWritesNothing) {
  PrepareLibraryWithOneLending();
  TDirectoryContents Before = Contents();
  TCommandResult Result = Run({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, SoundCounts);
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(Contents(), Before);
}

TEST_F(VelmoraDataTest, CheckListsWarningsUnresolvedRecordsAndRenamedCabinets) {
  SaveLibraryWithOneLending();
  // Both names go into the expected report, so they are taken while the library is still in
  // memory.
  std::string Record = LibraryRoot->LendInfoList()->Components(0)->Name();
  std::string Stored = LibraryRoot->StackRoom()->Components(0)->Name();
  FreeLibraryRoot();
  fs::rename(Directory / "Novels.CBT", Directory / "Old.CBT");
  // Two files now store the same cabinet name; the report expects Old.CBT to keep it and Older.CBT
  // to be read with "_1" added.
  fs::copy_file(Directory / "Old.CBT", Directory / "Older.CBT");
  // A book of a class nobody registered: one warning, the book left out.
  std::string Unknown = ReadBytes(Directory / "Old.CBT");
  // The search includes the "!" after the name, but only 6 bytes are replaced, the \x05 and five
  // letters. TBool is as long as TBook, so every later byte keeps its place.
  Unknown.replace(Unknown.find("\x05TBook"
                               "!"),
                  6, "\x05TBool");
  // Older.CBT keeps its intact book, hence 2 cabinets but 1 book, and that book does not stand in
  // for the one the lending record misses.
  WriteBytes(Directory / "Old.CBT", Unknown);

  TCommandResult Result = Run({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 1) << Result.Err;
  EXPECT_EQ(Result.Out, "cabinets: 2\nbooks: 1\nvisitors: 1\nlending records: 1\n"
                        "warnings: 1\nunresolved references: 1\n"
                        "warning: ｸﾗｽ TBool が見つかりません\n"
                        "unresolved: lending record " +
                            Record +
                            ": book missing\n"
                            "renamed cabinet: Older.CBT stores " +
                            Stored + ", read as " + Stored + "_1\n");
}

TEST_F(VelmoraDataTest, CheckWithoutRootFileGoesOnAsAFreshStartInMemory) {
  TCommandResult Result = Run({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, "cabinets: 0\nbooks: 0\nvisitors: 0\nlending records: 0\n"
                        "warnings: 0\nunresolved references: 0\n"
                        "no Velmora.DFM: the program would start a new library here\n");
  EXPECT_TRUE(Contents().empty());
}

TEST_F(VelmoraDataTest, CheckOfALibraryThatCannotBeReadExitsWithTwo) {
  PrepareLibraryWithOneLending();
  // The saved files stay intact: one bad cabinet file is enough to fail the whole check, with no
  // partial counts on standard output.
  WriteBytes(Directory / "Broken.CBT", "not a data file");
  TCommandResult Result = Run({"check", Directory.string()});
  EXPECT_EQ(Result.Status, 2);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ\n");
}

TEST_F(VelmoraDataTest, CopyWritesTheSavedFilesThatReadBackIdentically) {
  PrepareLibraryWithOneLending();
  TDirectoryContents Original = Contents();
  TCommandResult Result = Run({"copy", Directory.string(), OutDirectory.string()});
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Err, "");

  TDirectoryContents Copied;
  for (const fs::directory_entry& Entry : fs::directory_iterator(OutDirectory))
    Copied[Entry.path().filename().string()] = ReadBytes(Entry.path());
  Original.erase("out");
  EXPECT_EQ(Copied, Original);
  EXPECT_EQ(Run({"check", OutDirectory.string()}).Out, SoundCounts);
}

TEST_F(VelmoraDataTest, CopyIntoTheLibrarysOwnDirectoryIsRefused) {
  PrepareLibraryWithOneLending();
  TDirectoryContents Before = Contents();
  // The added "/." spells the same directory differently, so comparing the two arguments as text
  // would not notice the match.
  TCommandResult Result = Run({"copy", Directory.string(), Directory.string() + "/."});
  EXPECT_EQ(Result.Status, 2);
  EXPECT_NE(Result.Err, "");
  EXPECT_EQ(Contents(), Before);
}

} // namespace
} // namespace velmora
