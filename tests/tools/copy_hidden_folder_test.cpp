// The hidden folder that velmora-data copy builds its copy in: its name, what a killed copy left,
// and the failures that happen in it. The program runs beside this test.

#include "platform/core/files.h"
#include "tests/support/companion_run.h"
#include "tests/support/library_directory_fixture.h"

namespace velmora {
namespace {

// Runs the copy command as a separate process and checks which hidden folders remain in the
// library's folder afterwards. SetUp saves a library with one lending and lets go of it, because a
// copy is refused while this process holds the folder. The tests then lay out TFolderBeside
// folders as other copies would leave them, or damage a cabinet file, before they call Copy and
// look at HiddenEntries.
class CopyHiddenFolderTest : public LibraryDirectoryTest {
protected:
  TProgramRun Copy(const fs::path& OutDirectory) const {
    return RunCompanion({"copy", Directory.string(), OutDirectory.string()});
  }

  void SetUp() override {
    LibraryDirectoryTest::SetUp();
    SaveLibraryWithOneLending();
    FreeLibraryRoot();
    // FreeLibraryRoot alone leaves the folder held; dropping Files releases it for the copy's
    // process.
    Files.reset();
  }

  // The hidden entries of the library's folder, where the copies to its "out" are built.
  std::vector<std::string> HiddenEntries() const {
    std::vector<std::string> Hidden;
    for (const std::string& Name : FileNames())
      if (Name.front() == '.')
        Hidden.push_back(Name);
    return Hidden;
  }

  const fs::path OutDirectory = Directory / "out";
};

TEST_F(CopyHiddenFolderTest, ACopyRemovesTheFolderAKilledCopyToTheSameOutDirLeftAndNoOther) {
  std::string Killed;
  {
    // A killed copy's folder: its lock went with its process, its marker and files stayed.
    const TFolderBeside Folder(OutDirectory.string());
    WriteBytes(fs::path(Folder.Path()) / "Novels.CBT", "half written");
    Killed = Folder.Path();
  }
  std::string OtherOutDirectory;
  {
    const TFolderBeside Folder((Directory / "elsewhere").string());
    OtherOutDirectory = Folder.Path();
  }
  // Unmarked and Running stay alive across the copy, one without its marker and one with marker
  // and lock, so neither may be taken for a killed copy's folder.
  TFolderBeside Unmarked(OutDirectory.string());
  Unmarked.Unmark();
  const TFolderBeside Running(OutDirectory.string());

  const TProgramRun Result = Copy(OutDirectory);
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_FALSE(fs::exists(Killed));
  EXPECT_TRUE(fs::is_directory(OtherOutDirectory));
  EXPECT_TRUE(fs::is_directory(Unmarked.Path()));
  EXPECT_TRUE(fs::is_directory(Running.Path()));
  // The folder for "elsewhere", Unmarked and Running make three; a fourth would be Killed or the
  // copy's own.
  EXPECT_EQ(HiddenEntries().size(), 3u);
  EXPECT_TRUE(fs::is_regular_file(OutDirectory / "Novels.CBT"));
}

TEST_F(CopyHiddenFolderTest, ACopyRemovesTheFolderOfACopyKilledWhileItPutItsMarkerInPlace) {
  std::string Killed;
  {
    const TFolderBeside Folder(OutDirectory.string());
    Killed = Folder.Path();
    // A marker still under its temporary name and 10 bytes long stands for a kill between writing
    // the marker and renaming it.
    fs::rename(fs::path(Killed) / ".in-progress", fs::path(Killed) / ".in-progress.new");
    fs::resize_file(fs::path(Killed) / ".in-progress.new", 10);
  }
  const TProgramRun Result = Copy(OutDirectory);
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_FALSE(fs::exists(Killed));
  EXPECT_TRUE(HiddenEntries().empty());
}

TEST_F(CopyHiddenFolderTest, ACopyToAnOutDirWithA245ByteNameIsWrittenWhole) {
  // Linux file systems commonly cap a name at 255 bytes, so a hidden name that added more than 10
  // bytes to this one could not be created.
  const fs::path LongOutDirectory = Directory / std::string(245, 'o');
  const TProgramRun Result = Copy(LongOutDirectory);
  ASSERT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(test::FileNames(LongOutDirectory),
            (std::vector<std::string>{"LendInfoList.DFM", "Novels.CBT", "Velmora.DFM",
                                      "VisitorList.DFM"}));
  EXPECT_TRUE(HiddenEntries().empty());
}

TEST_F(CopyHiddenFolderTest, ACopyThatFailsNamesTheFileAsItWouldStandInOutDir) {
  std::string Cabinet = ReadBytes(Directory / "Novels.CBT");
  // The length byte 6 and six letters are swapped for seven other bytes, so the stream stays
  // readable and the slash fails only when the file is created.
  Cabinet.replace(Cabinet.find("\x06Novels"), 7, "\x06No/els");
  WriteBytes(Directory / "Novels.CBT", Cabinet);
  const TProgramRun Result = Copy(OutDirectory);
  EXPECT_EQ(Result.Status, 2);
  EXPECT_EQ(Result.Err, "ﾌｧｲﾙ " + (OutDirectory / "No/els.CBT").string() + " を作成できません\n");
  EXPECT_FALSE(fs::exists(OutDirectory));
  EXPECT_TRUE(HiddenEntries().empty());
}

} // namespace
} // namespace velmora
