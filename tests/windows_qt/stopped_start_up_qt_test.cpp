// On the Qt screen: after a start-up load that stopped at a broken cabinet file, the visitor
// window's Save leaves the visitor file as it was and says so in an error box.

#include "qt_test_screen.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "tests/support/folder_files.h"
#include "tests/support/library_folder.h"
#include "tests/support/temp_folder.h"
#include "windows/Unit3.h"
#include "windows/program_units.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Runs with the program units set up and a temporary library folder that both the earlier run and
// the stopped run read and write.
class StoppedStartUpOnScreen : public ::testing::Test {
protected:
  void SetUp() override {
    TestScreen();
    InitializeProgramUnits();
  }
  // The program's pointer to Files is cleared before the object it points to is destroyed, and the
  // units are finalized last, after the library is gone.
  void TearDown() override {
    SetProgramFiles(nullptr);
    FreeLibraryRoot();
    Files.reset();
    FinalizeProgramUnits();
  }

  TTempFolder Temp{"velmora-stopped-qt"};
  // Built from Temp, so it has to be declared after it: members are initialized in declaration
  // order.
  const fs::path Folder = Temp.Path();
  std::unique_ptr<TLibraryFiles> Files;
};

TEST_F(StoppedStartUpOnScreen, TheVisitorWindowsSaveKeepsTheUnreadVisitorFileAndSaysSo) {
  {
    // Plays an earlier run that saves two cabinets and one visitor. Freeing the root at the end
    // makes the next Load start from the files alone.
    TLibraryFiles Earlier(Folder.string());
    Earlier.Load();
    for (const char* Name : {"A", "B"})
      AddBook(AddCabinet(Name), "Kokoro");
    AddVisitor("青木");
    Earlier.SaveStackRoom();
    Earlier.SaveVisitorList();
    FreeLibraryRoot();
  }
  fs::resize_file(Folder / "A.CBT", 100);
  // Taken before the load that stops, so the comparison at the end covers both that load and the
  // refused Save.
  const std::string VisitorFile = ReadBytes(Folder / "VisitorList.DFM");
  Files = std::make_unique<TLibraryFiles>(Folder.string());
  EXPECT_THROW(Files->Load(), Exception);
  SetProgramFiles(Files.get());

  TOwned<TForm3> Form(new TForm3(nullptr));
  QString BoxText;
  // The outer handler gets the visitor window, the inner one the error box. Each is set before the
  // call that opens its window, because ShowModal and the OK click return only after that window
  // has closed.
  OnNextModal([&](QWidget&) {
    OnNextModal([&](QWidget& Modal) {
      auto* Box = qobject_cast<QMessageBox*>(&Modal);
      ASSERT_NE(Box, nullptr) << "the modal window is no message box";
      BoxText = Box->text();
      SaveShot(*Box, "Save-refused");
      Box->buttons().front()->click();
    });
    WidgetOf<QPushButton>(*Form->OKBtn)->click();
  });
  Form->ShowModal();

  EXPECT_EQ(BoxText, QString::fromStdString("ﾌｧｲﾙ " + (Folder / "VisitorList.DFM").string() +
                                            " は起動時に読み込めなかったため保存しません"));
  // The refused Save does not keep the window open: it still ends with mrOk.
  EXPECT_EQ(Form->ModalResult(), mrOk);
  EXPECT_EQ(ReadBytes(Folder / "VisitorList.DFM"), VisitorFile);
}

TEST_F(StoppedStartUpOnScreen, AFileFullOfWrongRecordsGivesOneWarningBox) {
  {
    TLibraryFiles Earlier(Folder.string());
    Earlier.Load();
    TCabinet* Cabinet = AddCabinet("Novels");
    for (int I = 0; I < 100; ++I)
      AddBook(Cabinet, "Book");
    Earlier.SaveStackRoom();
    FreeLibraryRoot();
  }
  // A cabinet file with 100 books takes the place of the lending list, so its records are of the
  // wrong kind for that file.
  fs::copy_file(Folder / "Novels.CBT", Folder / "LendInfoList.DFM");
  int Boxes = 0;
  // Set before Load, because the warning box appears while Load is still running.
  OnNextModal([&](QWidget& Modal) {
    auto* Box = qobject_cast<QMessageBox*>(&Modal);
    ASSERT_NE(Box, nullptr) << "the modal window is no message box";
    ++Boxes;
    SaveShot(*Box, "Load-warnings");
    Box->buttons().front()->click();
  });
  Files = std::make_unique<TLibraryFiles>(Folder.string());
  Files->Load();
  EXPECT_EQ(Boxes, 1);
}

} // namespace
} // namespace velmora::test
