#include "stream_test.h"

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
  const std::string File = PathOf("Novels.CBT");
  WriteDataFile(File, MakeWorkedExampleCabinet().get());
  EXPECT_EQ(ReadFileBytes(File), Fixture("cabinet-worked-example.CBT"));
  EXPECT_EQ(FileNames(), TNames{"Novels.CBT"});

  auto Cabinet = Make<TCabinet>();
  ReadDataFile(File, Cabinet.get());
  EXPECT_EQ(Cabinet->CabinetName(), "Novels");
  EXPECT_EQ(Cabinet->ComponentCount(), 1);

  TStoredRoot Stored = ReadDataFileRoot(File);
  EXPECT_EQ(Stored.ClassName, "TCabinet");
  EXPECT_EQ(Stored.Name, "N11111111222233334444555555555555");
}

TEST_F(DataFileTest, PendingFileTakesThePlaceOfTheOldOnlyWhenCommitted) {
  const std::string File = PathOf("Novels.CBT");
  std::ofstream(File) << "the old file";
  auto Cabinet = MakeWorkedExampleCabinet();
  const TFolder Folder(FDirectory.string());
  {
    TPendingDataFile Dropped(Folder, "Novels.CBT", Cabinet.get());
    EXPECT_EQ(ReadFileBytes(File), "the old file");
  }
  EXPECT_EQ(ReadFileBytes(File), "the old file");
  EXPECT_EQ(FileNames(), TNames{"Novels.CBT"});

  TPendingDataFile First(Folder, "Novels.CBT", Cabinet.get());
  TPendingDataFile Moved(std::move(First)); // what a list of files underway does
  EXPECT_EQ(ReadFileBytes(File), "the old file");
  Moved.Commit();
  EXPECT_EQ(ReadFileBytes(File), Fixture("cabinet-worked-example.CBT"));
  EXPECT_EQ(FileNames(), TNames{"Novels.CBT"});
}

TEST_F(DataFileTest, FileOfManyReadBlocksReadsBackWhole) {
  const std::string File = PathOf("Big.CBT");
  std::string Expected;
  {
    auto Cabinet = MakeWorkedExampleCabinet();
    for (int I = 0; I < 3000; ++I) {
      auto* Book = new TBook(Cabinet.get());
      Book->SetName("B" + std::to_string(I));
      Book->SetBookName("星の本 " + std::to_string(I));
      Book->SetPage(I);
    }
    WriteDataFile(File, Cabinet.get());
    Expected = WriteDataBytes(Cabinet.get());
  }
  ASSERT_GT(Expected.size(), 3u * 64 * 1024);
  auto Copy = Make<TCabinet>();
  ReadDataFile(File, Copy.get());
  EXPECT_EQ(WriteDataBytes(Copy.get()), Expected);
}

TEST_F(DataFileTest, ReplacingKeepsTheFilesPermissions) {
  const std::string File = PathOf("Novels.CBT");
  std::ofstream(File) << "old";
  ::chmod(File.c_str(), 0640);
  WriteDataFile(File, MakeWorkedExampleCabinet().get());
  struct stat Status;
  ASSERT_EQ(::stat(File.c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 0777, 0640u);
}

TEST_F(DataFileTest, WriteRefusedByTheDiskLeavesTheOldFileIntact) {
  const std::string File = PathOf("Big.CBT");
  std::ofstream(File) << "the old file";
  pid_t Child = ::fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    // The child writes a file larger than it may: the write fails with EFBIG instead of a
    // signal, and the child reports by its exit status what the write raised.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit Limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &Limit);
    auto Cabinet = Make<TCabinet>();
    for (int I = 0; I < 100; ++I)
      (new TBook(Cabinet.get()))->SetName("B" + std::to_string(I));
    int Status = 1;
    try {
      WriteDataFile(File, Cabinet.get());
    } catch (const EWriteError& E) {
      Status = E.Message() == "ｽﾄﾘｰﾑへの書き込みｴﾗｰ" ? 0 : 2;
    }
    std::_Exit(Status);
  }
  int Status = 0;
  ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
  ASSERT_TRUE(WIFEXITED(Status));
  EXPECT_EQ(WEXITSTATUS(Status), 0);
  EXPECT_EQ(ReadFileBytes(File), "the old file");
  EXPECT_EQ(FileNames(), TNames{"Big.CBT"});
}

TEST_F(DataFileTest, TextThatCodePage932CannotHoldLeavesTheOldFileIntact) {
  const std::string File = PathOf("Novels.CBT");
  std::ofstream(File) << "the old file";
  auto Cabinet = MakeWorkedExampleCabinet();
  As<TBook>(Cabinet->Components(0))->SetAuther("Ὀδυσσεύς 😀");
  try {
    WriteDataFile(File, Cabinet.get());
    ADD_FAILURE();
  } catch (const EEncodingError& E) {
    EXPECT_EQ(E.Message().rfind("N66666666777788889999AAAAAAAAAAAA.Auther の書き込み中のｴﾗｰ: ", 0),
              0u)
        << E.Message();
  }
  // The lines of an own stored value are named by their path.
  As<TBook>(Cabinet->Components(0))->SetAuther({});
  As<TBook>(Cabinet->Components(0))->Contents()->Add("😀");
  try {
    WriteDataFile(File, Cabinet.get());
    ADD_FAILURE();
  } catch (const EEncodingError& E) {
    EXPECT_EQ(E.Message().rfind(
                  "N66666666777788889999AAAAAAAAAAAA.Contents.Strings の書き込み中のｴﾗｰ: ", 0),
              0u)
        << E.Message();
  }
  EXPECT_EQ(ReadFileBytes(File), "the old file");
  EXPECT_EQ(FileNames(), TNames{"Novels.CBT"});
}

TEST_F(DataFileTest, FileThatCannotBeCreatedOrOpenedIsReported) {
  const std::string Missing = PathOf("no-such-folder/Novels.CBT");
  try {
    WriteDataFile(Missing, MakeWorkedExampleCabinet().get());
    ADD_FAILURE();
  } catch (const EFCreateError& E) {
    EXPECT_EQ(E.Message(), "ﾌｧｲﾙ " + Missing + " を作成できません");
  }
  for (const std::string& Unreadable : {Missing, FDirectory.string()}) {
    auto Cabinet = Make<TCabinet>();
    try {
      ReadDataFile(Unreadable, Cabinet.get());
      ADD_FAILURE();
    } catch (const EFOpenError& E) {
      EXPECT_EQ(E.Message(), "ﾌｧｲﾙ " + Unreadable + " は開けません");
    }
  }
}

TEST_F(DataFileTest, RenameOntoAFolderFailsAndRemovesTheTemporaryFile) {
  fs::create_directory(PathOf("Taken.CBT"));
  EXPECT_THROW(WriteDataFile(PathOf("Taken.CBT"), MakeWorkedExampleCabinet().get()), EFCreateError);
  EXPECT_EQ(FileNames(), TNames{"Taken.CBT"});
}

TEST_F(DataFileTest, ASecondCommitIsOurOwnErrorAfterASuccessAndAfterAFailure) {
  fs::create_directory(PathOf("Taken.CBT"));
  auto Cabinet = MakeWorkedExampleCabinet();
  const TFolder Folder(FDirectory.string());
  for (const char* Name : {"Novels.CBT", "Taken.CBT"}) {
    TPendingDataFile File(Folder, Name, Cabinet.get());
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
  EXPECT_EQ(FileNames(), (TNames{"Novels.CBT", "Taken.CBT"}));
}

TEST_F(DataFileTest, AWriteThroughAHeldFolderLandsInItAfterItsPathMoved) {
  const TFolder Folder(FDirectory.string());
  const fs::path Moved = FDirectory.string() + ".moved";
  fs::rename(FDirectory, Moved);
  fs::create_directory(FDirectory); // a stranger's folder now stands at the old path
  WriteDataFile(Folder, "Novels.CBT", MakeWorkedExampleCabinet().get());
  EXPECT_EQ(ReadFileBytes((Moved / "Novels.CBT").string()), Fixture("cabinet-worked-example.CBT"));
  EXPECT_EQ(FileNames(), TNames{});
  fs::remove_all(Moved);
}

TEST_F(DataFileTest, ANameThatLeadsOutOfTheHeldFolderIsRefused) {
  fs::create_directory(PathOf("Inner"));
  const TFolder Folder(PathOf("Inner"));
  for (const std::string Name : {"../Novels.CBT", "Sub/Novels.CBT", ""}) {
    try {
      WriteDataFile(Folder, Name, MakeWorkedExampleCabinet().get());
      ADD_FAILURE() << Name << " written";
    } catch (const EFCreateError& Error) {
      EXPECT_EQ(Error.Message(), "ﾌｧｲﾙ " + PathOf("Inner") + "/" + Name + " を作成できません");
    }
  }
  EXPECT_EQ(FileNames(), TNames{"Inner"});
  EXPECT_TRUE(fs::is_empty(PathOf("Inner")));
}

TEST_F(DataFileTest, TemporaryFilesNeverGoThroughAnExistingNameOrLink) {
  // Links wait at every name an earlier version would have used and at the prefix itself.
  const fs::path Outside = FDirectory.string() + ".outside";
  std::ofstream(Outside) << "outside";
  fs::create_symlink(Outside, PathOf(TemporaryPrefix("Novels.CBT")));
  fs::create_symlink(Outside, PathOf(".Novels.CBT.copying"));
  const mode_t Mask = ::umask(022);
  WriteDataFile(PathOf("Novels.CBT"), MakeWorkedExampleCabinet().get());
  EXPECT_EQ(::umask(Mask), 022u) << "the umask was changed";
  EXPECT_EQ(ReadFileBytes(Outside.string()), "outside");
  EXPECT_EQ(ReadFileBytes(PathOf("Novels.CBT")), Fixture("cabinet-worked-example.CBT"));
  struct stat Status;
  ASSERT_EQ(::stat(PathOf("Novels.CBT").c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 07777, 0644u);
  fs::remove(Outside);
}

} // namespace
} // namespace velmora::streaming_test
