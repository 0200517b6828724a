/*
 * Tries the gate on real folders: a planned errno reaches the planned call alone, a kill leaves
 * the later calls undone, and a failed sync makes the whole write fail.
 */
#include "tests/faults/fault_gate.h"

#include "platform/core/exceptions.h"
#include "platform/streaming/datafile.h"
#include "tests/support/folder_files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Three folders made one after the other: the calls 1, 2 and 3 of the gate.
std::vector<int> MakeThreeFolders(const TTempFolder& Folder) {
  std::vector<int> Results;
  for (const char* Name : {"a", "b", "c"})
    Results.push_back(SysMkdir(Folder.PathOf(Name).c_str(), 0777) == 0 ? 0 : errno);
  return Results;
}

TEST(FileCallGate, AFailureOfCallKIsRaisedAtCallKAndNowhereElse) {
  for (int Error : {EIO, ENOSPC, EDQUOT, EROFS, EACCES}) {
    TTempFolder Folder("velmora-gate");
    // Call 2 makes "b", so its errno is the second result and "b" is absent. That "c" exists shows
    // that the gate lets the calls after the struck one through.
    TFaultGate Gate({TFaultPlan::TAction::Fail, 2, Error});
    EXPECT_EQ(MakeThreeFolders(Folder), (std::vector<int>{0, Error, 0}));
    EXPECT_EQ(FileNames(Folder.Path()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Gate.Calls(), 3);
    EXPECT_TRUE(Gate.Struck());
    EXPECT_EQ(Gate.StruckCall(), TFileCall::MakeFolder);
  }
}

TEST(FileCallGate, AKillAtCallKLeavesTheCallsAfterItUndone) {
  TTempFolder Folder("velmora-gate");
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  // The kill needs a process of its own, as the test must live on to look at the folder. The child
  // gets to _exit only if it was not killed; that ends it without running destructors or the
  // remaining tests.
  if (Child == 0) {
    TFaultGate Gate({TFaultPlan::TAction::Kill, 2, 0});
    MakeThreeFolders(Folder);
    _exit(0);
  }
  int Status = 0;
  ASSERT_EQ(waitpid(Child, &Status, 0), Child);
  EXPECT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL);
  EXPECT_EQ(FileNames(Folder.Path()), (std::vector<std::string>{"a"}));
}

// The file's sync runs on the save's helper thread; the folder's after the rename.
TEST(FileCallGate, AFailedSyncOfTheFileOrOfItsFolderFailsTheWrite) {
  for (TFileCall Sync : {TFileCall::SyncFile, TFileCall::SyncFolder}) {
    TTempFolder Folder("velmora-gate");
    const std::string File = Folder.PathOf("VisitorList.DFM");
    WriteBytes(File, "old");
    // Only makes Point 1 the first sync of the chosen kind, however many other calls the write
    // makes before it.
    TFaultGate Gate({TFaultPlan::TAction::Fail, 1, EIO, Sync});
    EXPECT_THROW(WriteFileBytes(File, "new"), EWriteError) << FileCallName(Sync);
    EXPECT_TRUE(Gate.Struck());
    EXPECT_EQ(FileNames(Folder.Path()), (std::vector<std::string>{"VisitorList.DFM"}));
    // The rename came before the folder's sync failed.
    EXPECT_EQ(ReadBytes(File), Sync == TFileCall::SyncFile ? "old" : "new");
  }
}

} // namespace
} // namespace velmora::test
