// The program after a start-up load that stopped at a broken file: the windows' Save buttons
// leave every file the load did not read whole as it was, and the start-up's boxes name the file.

#include "unit1_fixture.h"

#include "platform/ui/standard_controls.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

#include <algorithm>

namespace velmora {
namespace {

using TKind = TRecordingDesktop::Kind;
using StoppedStartUpTest = Unit1Test;

std::string RefusalFor(const fs::path& Path) {
  return "ﾌｧｲﾙ " + Path.string() + " は起動時に読み込めなかったため保存しません";
}

TEST_F(StoppedStartUpTest, EachWindowsSaveLeavesTheFilesTheLoadDidNotReadWholeAsTheyWere) {
  SaveLibrary([] {
    TBook* Lent = AddBook(AddCabinet("A"), "Kokoro");
    AddBook(AddCabinet("B"), "Botchan");
    AddBook(AddCabinet("C"), "Sanshiro");
    Lend(Lent, AddVisitor("Aoki"));
  });
  fs::resize_file(Folder / "B.CBT", 176);
  const TFolderContents Before = Contents();

  bool StackRoomClosed = false, VisitorsClosed = false, LendingOpen = false, ReturningOpen = false;
  RunProgram([&](TForm1& Form) {
    ASSERT_EQ(Desk.Count(TKind::Error), 1u);
    Desk.Clear();
    Desk.OnModal<TForm2>([](TForm2& Window) { Window.OKBtn->Click(); });
    Form.StackRoomBtn->Click();
    StackRoomClosed = Desk.ModalRuns().size() == 1;
    Desk.OnModal<TForm3>([](TForm3& Window) { Window.OKBtn->Click(); });
    Form.VisitorBtn->Click();
    VisitorsClosed = Desk.ModalRuns().size() == 2;
    // The lending and returning windows stay open after a failed Save.
    Desk.OnModal<TForm4>([&](TForm4& Window) {
      Window.OKBtn->Click();
      LendingOpen = Window.ModalResult() == mrNone;
      Window.Close();
    });
    Form.LendBtn->Click();
    Desk.OnModal<TForm5>([&](TForm5& Window) {
      Window.OKBtn->Click();
      ReturningOpen = Window.ModalResult() == mrNone;
      Window.Close();
    });
    Form.ReturnBtn->Click();
  });
  EXPECT_TRUE(StackRoomClosed);
  EXPECT_TRUE(VisitorsClosed);
  EXPECT_TRUE(LendingOpen);
  EXPECT_TRUE(ReturningOpen);
  EXPECT_EQ(Desk.Texts(TKind::Error),
            (std::vector<std::string>{
                RefusalFor(Folder / "B.CBT"), RefusalFor(Folder / "VisitorList.DFM"),
                RefusalFor(Folder / "LendInfoList.DFM"), RefusalFor(Folder / "LendInfoList.DFM")}));
  // A, read whole, is written again; every other file is as it was.
  TFolderContents After = Contents();
  After.erase("backups"); // where A's former file is kept
  EXPECT_NE(After["A.CBT"].Changed, Before.at("A.CBT").Changed);
  EXPECT_EQ(After["A.CBT"].Bytes, Before.at("A.CBT").Bytes);
  After.erase("A.CBT");
  TFolderContents Kept = Before;
  Kept.erase("A.CBT");
  EXPECT_EQ(After, Kept);
}

TEST_F(StoppedStartUpTest, TheStartUpsBoxesNameTheFileAndComeOncePerFile) {
  SaveLibrary([] {
    TCabinet* Cabinet = AddCabinet("Novels");
    for (int I = 0; I < 100; ++I)
      AddBook(Cabinet, "Book " + std::to_string(I));
  });
  // A cabinet in the lending file's place: 101 records of the wrong kind, one box.
  fs::copy_file(Folder / "Novels.CBT", Folder / "LendInfoList.DFM",
                fs::copy_options::overwrite_existing);
  RunProgram();
  EXPECT_EQ(Desk.Count(TKind::Beep), 1u);
  const std::vector<std::string> Warnings = Desk.Texts(TKind::Dialog);
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_TRUE(Warnings[0].starts_with("ﾌｧｲﾙ " + (Folder / "LendInfoList.DFM").string() +
                                      " の読み込み中の警告 101 件:\n"))
      << Warnings[0];

  // A folder in the visitor file's place is an error naming it, not an empty visitor list.
  fs::remove(Folder / "LendInfoList.DFM");
  fs::remove(Folder / "VisitorList.DFM");
  fs::create_directory(Folder / "VisitorList.DFM");
  RunProgram();
  EXPECT_EQ(
      Desk.Texts(TKind::Error),
      std::vector<std::string>{"ﾌｧｲﾙ " + (Folder / "VisitorList.DFM").string() + " は開けません"});
}

} // namespace
} // namespace velmora
