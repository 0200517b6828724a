// The windows' Save buttons keep the file each replaces as a generation of its own moment.

#include "unit1_fixture.h"

#include "platform/core/files.h"
#include "platform/streaming/generations.h"
#include "platform/ui/standard_controls.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

namespace velmora {
namespace {

using SaveGenerationsTest = Unit1Test;

TEST_F(SaveGenerationsTest, EachWindowsSaveKeepsTheFileItReplacesUnderAMomentOfItsOwn) {
  SaveLibrary([] {
    Lend(AddBook(AddCabinet("Novels"), "Kokoro"), AddVisitor("Aoki"));
    AddCabinet("Poems");
  });
  const TFolderContents Before = Contents();
  RunProgram([&](TForm1& Form) {
    // Each window's script has to be set before the button that opens it is clicked. The scripts
    // change nothing, yet each of the four saves keeps the files it replaces.
    Desk.OnModal<TForm2>([](TForm2& Window) { Window.OKBtn->Click(); });
    Form.StackRoomBtn->Click();
    Desk.OnModal<TForm3>([](TForm3& Window) { Window.OKBtn->Click(); });
    Form.VisitorBtn->Click();
    Desk.OnModal<TForm4>([](TForm4& Window) { Window.OKBtn->Click(); });
    Form.LendBtn->Click();
    Desk.OnModal<TForm5>([](TForm5& Window) { Window.OKBtn->Click(); });
    Form.ReturnBtn->Click();
  });
  EXPECT_TRUE(Desk.Entries().empty());

  const std::vector<TMomentRecord> Moments = ReadMoments(TFolder(Folder.string()));
  std::vector<std::vector<std::string>> Kept;
  for (const TMomentRecord& Moment : Moments)
    Kept.push_back(Moment.Kept);
  // The stack room's save keeps both cabinet files under one moment. LendInfoList.DFM comes twice
  // because the lending and the returning window each save it.
  EXPECT_EQ(Kept, (std::vector<std::vector<std::string>>{{"Novels.CBT", "Poems.CBT"},
                                                         {"VisitorList.DFM"},
                                                         {"LendInfoList.DFM"},
                                                         {"LendInfoList.DFM"}}));
  // Guards the indexes 0 and 2 used below.
  ASSERT_EQ(Moments.size(), 4u);
  const fs::path First = Folder / BackupsFolderName / MomentFolderName(Moments[0].Moment);
  EXPECT_EQ(ReadBytes(First / "Novels.CBT"), Before.at("Novels.CBT").Bytes);
  // Moment 2 is the lending window's save, the first to replace LendInfoList.DFM, so it holds the
  // bytes from before the run; moment 3 holds the file that save wrote.
  const fs::path Third = Folder / BackupsFolderName / MomentFolderName(Moments[2].Moment);
  EXPECT_EQ(ReadBytes(Third / "LendInfoList.DFM"), Before.at("LendInfoList.DFM").Bytes);
}

} // namespace
} // namespace velmora
