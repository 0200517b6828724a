// What the campaign found, each kept as the case that shows it.

#include "tests/faults/fault_gate.h"

#include "tests/support/library_directory_fixture.h"

#include <cerrno>

namespace velmora {
namespace {

using FoundFaults = LibraryDirectoryTest;

TEST_F(FoundFaults, ASaveThatCannotRemoveARenamedCabinetsFormerFileSaysSo) {
  Start();
  AddBook(AddCabinet("Novels"), "Kokoro");
  Files->SaveStackRoom();
  Start();
  As<TCabinet>(LibraryRoot->StackRoom()->Components(0))->SetCabinetName("Poems");
  {
    // Strikes the first unlink of the save, the removal of Novels.CBT, which the message below
    // names.
    TFaultGate Gate({TFaultPlan::TAction::Fail, 1, EIO, TFileCall::Unlink});
    try {
      Files->SaveStackRoom();
      ADD_FAILURE() << "the save reports success";
    } catch (const Exception& Error) {
      EXPECT_EQ(Error.Message(),
                "ﾌｧｲﾙ " + (Directory / "Novels.CBT").string() + " を削除できません");
    }
    EXPECT_TRUE(Gate.Struck());
  }
  // Both files are there because the new one is written before the removal is tried.
  EXPECT_TRUE(Contents().contains("Novels.CBT"));
  EXPECT_TRUE(Contents().contains("Poems.CBT"));
  // The same memory is saved again without the gate: the failed save must not have forgotten the
  // file still to be removed.
  Files->SaveStackRoom();
  EXPECT_FALSE(Contents().contains("Novels.CBT"));
}

} // namespace
} // namespace velmora
