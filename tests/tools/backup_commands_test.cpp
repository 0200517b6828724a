// velmora-data backups and restore: the generations the saves keep, listed and brought back.

#include "platform/streaming/generations.h"
#include "tests/tools/desk_fixture.h"
#include "tools/backups_command.h"
#include "tools/check_command.h"
#include "tools/copy_command.h"
#include "tools/restore_command.h"

namespace velmora {
namespace {

class BackupCommandTest : public DeskCommandTest {
protected:
  TCommandResult Backups() const {
    return Capture([&](std::ostream& Out, std::ostream& Err) {
      return RunBackupsCommand(Directory.string(), Out, Err);
    });
  }
  TCommandResult Restore(const std::string& Moment) const {
    return Capture([&](std::ostream& Out, std::ostream& Err) {
      return RunRestoreCommand(Directory.string(), Moment, Out, Err);
    });
  }
  // The moments backups lists, as it writes them.
  std::vector<std::string> Moments() const {
    std::vector<std::string> Texts;
    for (const TMomentRecord& Record : ReadMoments(TFolder(Directory.string())))
      Texts.push_back(MomentText(Record.Moment));
    return Texts;
  }
  // The data files, without the generations.
  TDirectoryContents DataFiles() const {
    TDirectoryContents Files = Contents();
    Files.erase(BackupsFolderName);
    return Files;
  }
  // Lets go of the library and its folder, as the program's end does.
  void Stop() {
    FreeLibraryRoot();
    Files.reset();
  }
};

TEST_F(BackupCommandTest, BackupsListsEachMomentOldestFirstWithTheFilesItReplaced) {
  SaveLibraryWithOneLending();
  Stop();
  EXPECT_EQ(Backups().Status, 0);
  EXPECT_EQ(Backups().Out, ""); // nothing replaced yet

  Start();
  AddCabinet("Poems");
  Files->SaveStackRoom();
  Files->SaveVisitorList();
  Stop();
  const std::vector<std::string> Kept = Moments();
  ASSERT_EQ(Kept.size(), 2u);
  const TCommandResult Result = RunProgram({"backups", Directory.string()});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, Kept[0] + "\tNovels.CBT\n" + Kept[1] + "\tVisitorList.DFM\n");
  EXPECT_EQ(Result.Err, "");

  const TCommandResult Missing = RunProgram({"backups", (Directory / "missing").string()});
  EXPECT_EQ(Missing.Status, 2);
  EXPECT_NE(Missing.Err, "");
}

TEST_F(BackupCommandTest, RestoreBringsBackEveryFileAsItStoodAndCanItselfBeUndone) {
  SaveLibraryWithOneLending();
  const TDirectoryContents Then = DataFiles();
  AddBook(As<TCabinet>(LibraryRoot->StackRoom()->Components(0)), "Mon");
  AddVisitor("Baba");
  Files->SaveStackRoom();
  Files->SaveVisitorList();
  Stop();
  const TDirectoryContents Now = DataFiles();
  const std::vector<std::string> Kept = Moments();
  ASSERT_EQ(Kept.size(), 2u);

  // Before the stack room's save: its cabinet and the visitor file saved after it, both.
  TCommandResult Result = RunProgram({"restore", Directory.string(), Kept[0]});
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(DataFiles(), Then);
  const std::vector<std::string> AfterRestore = Moments();
  ASSERT_EQ(AfterRestore.size(), 3u);
  EXPECT_EQ(Result.Out, "restored\tNovels.CBT\nrestored\tVisitorList.DFM\nundo with: velmora-data "
                        "restore " +
                            Directory.string() + " " + AfterRestore[2] + "\n");

  Result = Restore(AfterRestore[2]);
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(DataFiles(), Now);

  // Before the visitor file's save: the stack room's save stays.
  Result = Restore(Kept[1]);
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out.substr(0, Result.Out.find('\n')), "restored\tVisitorList.DFM");
  EXPECT_EQ(DataFiles().at("Novels.CBT"), Now.at("Novels.CBT"));
  EXPECT_EQ(DataFiles().at("VisitorList.DFM"), Then.at("VisitorList.DFM"));
}

TEST_F(BackupCommandTest, RestoreOfAMomentBeforeACabinetWasMadeRemovesItsFileAndKeepsIt) {
  SaveLibraryWithOneLending();
  Files->SaveStackRoom(); // the same cabinet again: a moment before Poems
  AddBook(AddCabinet("Poems"), "Haiku");
  Files->SaveStackRoom();
  Stop();
  const TDirectoryContents WithPoems = DataFiles();
  const std::vector<std::string> Kept = Moments();
  ASSERT_EQ(Kept.size(), 2u);

  TCommandResult Result = Restore(Kept[1]);
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  // Novels.CBT stands as it stood: only Poems goes.
  EXPECT_EQ(Result.Out.substr(0, Result.Out.find('\n')), "removed\tPoems.CBT");
  EXPECT_FALSE(fs::exists(Directory / "Poems.CBT"));
  Start();
  EXPECT_EQ(CabinetNames(), std::vector<std::string>{"Novels"});
  EXPECT_EQ(OnlyLendInfo()->Book()->BookName(), "Kokoro");
  Stop();

  Result = Restore(Moments().back());
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(DataFiles(), WithPoems);
  // That restore only made a file anew: its moment keeps none, and undoing it removes the file.
  const std::string MadeOnly = Moments().back();
  EXPECT_EQ(Backups().Out.substr(Backups().Out.rfind(MadeOnly)), MadeOnly + "\n");
  EXPECT_EQ(Restore(MadeOnly).Status, 0);
  EXPECT_FALSE(fs::exists(Directory / "Poems.CBT"));
}

TEST_F(BackupCommandTest,
       RestoreIsRefusedAndChangesNothingWhileHeldForAnUnknownMomentOrABrokenSet) {
  SaveLibraryWithOneLending();
  AddVisitor("Baba");
  Files->SaveVisitorList();
  const std::string Kept = Moments().at(0);
  const TDirectoryContents Before = Contents();
  auto ExpectRefused = [&](const std::string& Moment, const std::string& Line) {
    const TCommandResult Result = Restore(Moment);
    EXPECT_EQ(Result.Status, 2) << Moment;
    EXPECT_EQ(Result.Err, "velmora-data restore: " + Line + "\n");
    EXPECT_EQ(Result.Out, "");
    EXPECT_EQ(Contents(), Before);
  };
  // The program has the folder open.
  ExpectRefused(Kept, "ﾌｫﾙﾀﾞ " + Directory.string() + " は他のﾌﾟﾛｸﾞﾗﾑが使用中です");
  Stop();

  const std::string Unknown = " (velmora-data backups lists them)";
  ExpectRefused("2001-01-01T00:00:00.000Z",
                "no moment 2001-01-01T00:00:00.000Z in " + Directory.string() + Unknown);
  ExpectRefused("yesterday", "no moment yesterday in " + Directory.string() + Unknown);

  // A generation cut short: the set would not read, so nothing is put in place.
  const fs::path Generation =
      Directory / BackupsFolderName / MomentFolderName(*ParseMomentText(Kept)) / "VisitorList.DFM";
  const std::string Whole = ReadBytes(Generation);
  fs::remove(Generation); // a link to the file of the visitor list saved first
  WriteBytes(Generation, Whole.substr(0, Whole.size() / 2));
  const TDirectoryContents Broken = Contents();
  const std::vector<std::string> Generations = test::FileNames(Directory / BackupsFolderName);
  const TCommandResult Result = Restore(Kept);
  EXPECT_EQ(Result.Status, 2);
  EXPECT_EQ(Result.Err.rfind("velmora-data restore: the library as it stood before " + Kept +
                                 " would not read: " + (Directory / "VisitorList.DFM").string(),
                             0),
            0u)
      << Result.Err;
  EXPECT_EQ(Contents(), Broken);
  EXPECT_EQ(test::FileNames(Directory / BackupsFolderName), Generations); // the set checked is gone
}

TEST_F(BackupCommandTest, CheckAndCopyLookPastTheGenerations) {
  SaveLibraryWithOneLending();
  Files->SaveStackRoom();
  Stop();
  ASSERT_EQ(Moments().size(), 1u);
  const TCommandResult Checked = Capture([&](std::ostream& Out, std::ostream& Err) {
    return RunCheckCommand(Directory.string(), Out, Err);
  });
  EXPECT_EQ(Checked.Status, 0) << Checked.Out << Checked.Err;
  EXPECT_NE(Checked.Out.find("cabinets: 1\n"), std::string::npos) << Checked.Out;

  const fs::path Copy = Directory.string() + ".copy";
  const TCommandResult Copied = Capture([&](std::ostream& Out, std::ostream& Err) {
    return RunCopyCommand(Directory.string(), Copy.string(), Out, Err);
  });
  EXPECT_EQ(Copied.Status, 0) << Copied.Err;
  EXPECT_EQ(test::FileNames(Copy), (std::vector<std::string>{"LendInfoList.DFM", "Novels.CBT",
                                                             "Velmora.DFM", "VisitorList.DFM"}));
  fs::remove_all(Copy);
}

} // namespace
} // namespace velmora
