/*
 * Writes tool boxes to real files and reads them back, checking the bytes and also which names are
 * left in the folder. A write goes to a temporary file first and takes the target's name only at
 * commit, so many tests plant an old file, provoke a failure and then expect the old bytes and no
 * extra name. Both entry points are covered: a plain path, and a TFolder held open with a name
 * inside it. WriteDataFile does the whole write in one call, while TPendingDataFile splits it so
 * that a test can look at the folder before Commit.
 */
#include "stream_fixture.h"

#include "platform/core/exceptions.h"
#include "platform/streaming/datafile.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::streaming_test {
namespace {

namespace fs = std::filesystem;

class DataFileTest : public FolderTest {};

using TNames = std::vector<std::string>;

TEST_F(DataFileTest, WrittenFileReadsBackAndNoTemporaryFileStays) {
  const std::string File = PathOf("Spanners.CBT");
  WriteDataFile(File, MakeWorkedExampleToolBox().get());
  EXPECT_EQ(ReadFileBytes(File), Fixture("toolbox-worked-example.BOX"));
  EXPECT_EQ(FileNames(), TNames{"Spanners.CBT"});

  auto ToolBox = Make<TToolBox>();
  ReadDataFile(File, ToolBox.get());
  EXPECT_EQ(ToolBox->ToolBoxName(), "Spanners");
  EXPECT_EQ(ToolBox->ComponentCount(), 1);

  // This call gets only the path and no object to fill, so the class and name it returns have to
  // come from the root record in the file.
  TStoredRoot Stored = ReadDataFileRoot(File);
  EXPECT_EQ(Stored.ClassName, "TToolBox");
  EXPECT_EQ(Stored.Name, "N11111111222233334444555555555555");
}

TEST_F(DataFileTest, PendingFileTakesThePlaceOfTheOldOnlyWhenCommitted) {
  const std::string File = PathOf("Spanners.CBT");
  std::ofstream(File) << "the old file";
  auto ToolBox = MakeWorkedExampleToolBox();
  const TFolder Folder(FDirectory.string());
  {
    // Never committed: leaving the inner block destroys it, which must remove its temporary file
    // and leave the target alone.
    TPendingDataFile Dropped(Folder, "Spanners.CBT", ToolBox.get());
    EXPECT_EQ(ReadFileBytes(File), "the old file");
  }
  EXPECT_EQ(ReadFileBytes(File), "the old file");
  EXPECT_EQ(FileNames(), TNames{"Spanners.CBT"});

  TPendingDataFile First(Folder, "Spanners.CBT", ToolBox.get());
  // First is still destroyed at the end of the test, so the move has to hand over the pending file
  // completely.
  TPendingDataFile Moved(std::move(First)); // what a list of files underway does
  EXPECT_EQ(ReadFileBytes(File), "the old file");
  Moved.Commit();
  EXPECT_EQ(ReadFileBytes(File), Fixture("toolbox-worked-example.BOX"));
  // Both pending objects are still alive here, so it is the commit itself, not a destructor, that
  // must leave no temporary name behind.
  EXPECT_EQ(FileNames(), TNames{"Spanners.CBT"});
}

TEST_F(DataFileTest, FileOfManyReadBlocksReadsBackWhole) {
  const std::string File = PathOf("Big.CBT");
  std::string Expected;
  {
    // The source box dies with this block; only the file and the expected bytes outlive it.
    auto ToolBox = MakeWorkedExampleToolBox();
    for (int I = 0; I < 3000; ++I) {
      auto* Gear = new TGear(ToolBox.get());
      Gear->SetName("B" + std::to_string(I));
      Gear->SetGearName("星の本 " + std::to_string(I));
      Gear->SetTeeth(I);
    }
    WriteDataFile(File, ToolBox.get());
    Expected = WriteDataBytes(ToolBox.get());
  }
  // Guards the test's own premise: below 196608 bytes, about 66 for each of the 3000 gears, the
  // file would not span more than three 64 KiB blocks.
  ASSERT_GT(Expected.size(), 3u * 64 * 1024);
  auto Copy = Make<TToolBox>();
  ReadDataFile(File, Copy.get());
  EXPECT_EQ(WriteDataBytes(Copy.get()), Expected);
}

TEST_F(DataFileTest, ReplacingKeepsTheFilesPermissions) {
  const std::string File = PathOf("Spanners.CBT");
  std::ofstream(File) << "old";
  ::chmod(File.c_str(), 0640);
  WriteDataFile(File, MakeWorkedExampleToolBox().get());
  struct stat Status;
  ASSERT_EQ(::stat(File.c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 0777, 0640u);
}

TEST_F(DataFileTest, WriteRefusedByTheDiskLeavesTheOldFileIntact) {
  const std::string File = PathOf("Big.CBT");
  std::ofstream(File) << "the old file";
  // The file size limit and the ignored signal belong to a whole process, so a child takes them on
  // and the parent can still check the folder afterwards.
  pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    // The child writes a file larger than it may: the write fails with EFBIG instead of a
    // signal, and the child reports by its exit status what the write raised.
    std::signal(SIGXFSZ, SIG_IGN);
    // The limit is 1000 bytes. A gear's record takes at least 11 or 12 bytes (class, name and two
    // end bytes), so 100 gears come to 1190 or more.
    rlimit Limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &Limit);
    auto ToolBox = Make<TToolBox>();
    for (int I = 0; I < 100; ++I)
      (new TGear(ToolBox.get()))->SetName("B" + std::to_string(I));
    // Exit codes: 1 when nothing was raised, 0 for the expected message, 2 for an EWriteError with
    // another text.
    int Status = 1;
    try {
      WriteDataFile(File, ToolBox.get());
    } catch (const EWriteError& E) {
      Status = E.Message() == "ｽﾄﾘｰﾑへの書き込みｴﾗｰ" ? 0 : 2;
    }
    // Leaves without running destructors or the fixture's teardown, which would otherwise act on
    // the folder the parent is about to inspect.
    std::_Exit(Status);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  // A child killed by a signal has no exit status to read, so this must hold before WEXITSTATUS
  // means anything.
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0);
  EXPECT_EQ(ReadFileBytes(File), "the old file");
  EXPECT_EQ(FileNames(), TNames{"Big.CBT"});
}

TEST_F(DataFileTest, TextThatCodePage932CannotHoldLeavesTheOldFileIntact) {
  const std::string File = PathOf("Spanners.CBT");
  std::ofstream(File) << "the old file";
  auto ToolBox = MakeWorkedExampleToolBox();
  As<TGear>(ToolBox->Components(0))->SetMaker("Ὀδυσσεύς 😀");
  try {
    WriteDataFile(File, ToolBox.get());
    ADD_FAILURE();
  } catch (const EEncodingError& E) {
    // rfind with position 0 returns 0 only when the message starts with this prefix; the rest of
    // the text is left open.
    EXPECT_EQ(E.Message().rfind("N66666666777788889999AAAAAAAAAAAA.Maker の書き込み中のｴﾗｰ: ", 0),
              0u)
        << E.Message();
  }
  // The lines of an own stored value are named by their path.
  As<TGear>(ToolBox->Components(0))->SetMaker({});
  // The Maker is emptied first so that the only text the code page cannot hold is now in Notes.
  As<TGear>(ToolBox->Components(0))->Notes()->Add("😀");
  try {
    WriteDataFile(File, ToolBox.get());
    ADD_FAILURE();
  } catch (const EEncodingError& E) {
    EXPECT_EQ(
        E.Message().rfind("N66666666777788889999AAAAAAAAAAAA.Notes.Strings の書き込み中のｴﾗｰ: ", 0),
        0u)
        << E.Message();
  }
  EXPECT_EQ(ReadFileBytes(File), "the old file");
  EXPECT_EQ(FileNames(), TNames{"Spanners.CBT"});
}

TEST_F(DataFileTest, FileThatCannotBeCreatedOrOpenedIsReported) {
  const std::string Missing = PathOf("no-such-folder/Spanners.CBT");
  try {
    WriteDataFile(Missing, MakeWorkedExampleToolBox().get());
    ADD_FAILURE();
  } catch (const EFCreateError& E) {
    EXPECT_EQ(E.Message(), "ﾌｧｲﾙ " + Missing + " を作成できません");
  }
  // The second path is the folder itself. POSIX open accepts a folder for reading, so a check of
  // open alone would not report it.
  for (const std::string& Unreadable : {Missing, FDirectory.string()}) {
    auto ToolBox = Make<TToolBox>();
    try {
      ReadDataFile(Unreadable, ToolBox.get());
      ADD_FAILURE();
    } catch (const EFOpenError& E) {
      EXPECT_EQ(E.Message(), "ﾌｧｲﾙ " + Unreadable + " は開けません");
    }
  }
}

TEST_F(DataFileTest, RenameOntoAFolderFailsAndRemovesTheTemporaryFile) {
  fs::create_directory(PathOf("Taken.CBT"));
  // A file cannot be renamed onto a folder, so this write gets as far as its last step before it
  // fails.
  EXPECT_THROW(WriteDataFile(PathOf("Taken.CBT"), MakeWorkedExampleToolBox().get()), EFCreateError);
  EXPECT_EQ(FileNames(), TNames{"Taken.CBT"});
}

TEST_F(DataFileTest, ASecondCommitIsOurOwnErrorAfterASuccessAndAfterAFailure) {
  fs::create_directory(PathOf("Taken.CBT"));
  auto ToolBox = MakeWorkedExampleToolBox();
  const TFolder Folder(FDirectory.string());
  // The first name commits; the second is taken by a folder, so its first Commit raises the
  // EFCreateError swallowed below. Either way the file counts as finished.
  for (const char* Name : {"Spanners.CBT", "Taken.CBT"}) {
    TPendingDataFile File(Folder, Name, ToolBox.get());
    try {
      File.Commit();
    } catch (const EFCreateError&) {
    }
    try {
      File.Commit();
      ADD_FAILURE() << Name << " committed twice";
    } catch (const Exception& Error) {
      EXPECT_EQ(Error.Message(), "ﾌｧｲﾙ " + PathOf(Name) + " の書き込みは終わっています");
    }
  }
  EXPECT_EQ(FileNames(), (TNames{"Spanners.CBT", "Taken.CBT"}));
}

TEST_F(DataFileTest, AWriteThroughAHeldFolderLandsInItAfterItsPathMoved) {
  const TFolder Folder(FDirectory.string());
  const fs::path Moved = FDirectory.string() + ".moved";
  // The folder is renamed while Folder still holds it, so a writer that went back to the path
  // would end up in the new folder made below.
  fs::rename(FDirectory, Moved);
  fs::create_directory(FDirectory); // a stranger's folder now stands at the old path
  WriteDataFile(Folder, "Spanners.CBT", MakeWorkedExampleToolBox().get());
  EXPECT_EQ(ReadFileBytes((Moved / "Spanners.CBT").string()),
            Fixture("toolbox-worked-example.BOX"));
  EXPECT_EQ(FileNames(), TNames{});
  fs::remove_all(Moved);
}

TEST_F(DataFileTest, ANameThatLeadsOutOfTheHeldFolderIsRefused) {
  fs::create_directory(PathOf("Inner"));
  const TFolder Folder(PathOf("Inner"));
  // The first name would land beside Inner and the second in a folder below it; a held folder
  // takes only names directly inside itself.
  for (const std::string Name : {"../Spanners.CBT", "Sub/Spanners.CBT", ""}) {
    try {
      WriteDataFile(Folder, Name, MakeWorkedExampleToolBox().get());
      ADD_FAILURE() << Name << " written";
    } catch (const EFCreateError& Error) {
      EXPECT_EQ(Error.Message(), "ﾌｧｲﾙ " + PathOf("Inner") + "/" + Name + " を作成できません");
    }
  }
  // The outer folder is listed as well, because that is where "../Spanners.CBT" would have
  // appeared.
  EXPECT_EQ(FileNames(), TNames{"Inner"});
  EXPECT_TRUE(fs::is_empty(PathOf("Inner")));
}

TEST_F(DataFileTest, TemporaryFilesNeverGoThroughAnExistingNameOrLink) {
  // Links wait at every name an earlier version would have used and at the prefix itself.
  const fs::path Outside = FDirectory.string() + ".outside";
  std::ofstream(Outside) << "outside";
  fs::create_symlink(Outside, PathOf(TemporaryPrefix("Spanners.CBT")));
  fs::create_symlink(Outside, PathOf(".Spanners.CBT.copying"));
  // Fixes the mask so the mode of a new file is predictable: 0666 without 022 gives the 0644
  // expected below.
  const mode_t Mask = ::umask(022);
  WriteDataFile(PathOf("Spanners.CBT"), MakeWorkedExampleToolBox().get());
  // umask returns the previous mask as it sets one, so this single call restores the old mask and
  // shows that the write left 022 in place.
  EXPECT_EQ(::umask(Mask), 022u) << "the umask was changed";
  // Opening either link for writing would have changed this file, which both of them point to.
  EXPECT_EQ(ReadFileBytes(Outside.string()), "outside");
  EXPECT_EQ(ReadFileBytes(PathOf("Spanners.CBT")), Fixture("toolbox-worked-example.BOX"));
  struct stat Status;
  ASSERT_EQ(::stat(PathOf("Spanners.CBT").c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 07777, 0644u);
  fs::remove(Outside);
}

} // namespace
} // namespace velmora::streaming_test
