/*
 * Drives the main window through its Qt widgets inside the real application loop, and also starts
 * the built program as a separate process. The window tests create TForm1 first, queue their
 * checks with WhenReady, and then call Run, which blocks until a check closes the window. Checks
 * therefore run from a timer within the loop, and flags set there are examined after Run returns.
 * The application object and LibraryRoot are shared by the tests, so the fixture empties them
 * after each one.
 */
#include "qt_test_screen.h"

#include "explorer/ObjectExplorer.h"
#include "library/Velmora1.h"
#include "platform/classes/object.h"
#include "platform/classes/registry.h"
#include "platform/ui/application.h"
#include "windows/Unit1.h"
#include "windows/program_units.h"

#include "tests/support/folder_files.h"
#include "tests/support/temp_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Polls until Ready answers true, then runs Action from inside the event loop; gives up after
// a few seconds.
void WhenReady(std::function<bool()> Ready, std::function<void()> Action) {
  // Owned by qApp because WhenReady returns at once, while the timer lives on until a later tick
  // deletes it.
  auto* Poll = new QTimer(qApp);
  auto Waited = std::make_shared<QElapsedTimer>();
  Waited->start();
  // Ready and Action are copied into the slot, but what they capture by reference must stay alive
  // until Run has returned.
  QObject::connect(Poll, &QTimer::timeout, [=] {
    const bool TimedOut = Waited->elapsed() > 5000;
    if (!Ready() && !TimedOut)
      return;
    // Stopped before Action runs: Action may open a modal window, whose nested event loop would
    // otherwise fire this timer again.
    Poll->stop();
    Poll->deleteLater();
    // A timeout records a failure and still runs Action, so Action must cope with windows that are
    // not there and close the form, or Run would not return.
    if (TimedOut)
      ADD_FAILURE() << "the windows did not appear";
    Action();
  });
  Poll->start(5);
}

// Gives each test its own folder and makes the application take it for the folder of its
// executable.
class Unit1OnScreen : public ::testing::Test {
protected:
  void SetUp() override {
    TestScreen();
    InitializeProgramUnits();
    // Set before a test creates TForm1, since the library files are expected beside this path.
    Application->SetExeName((Folder / "Velmora").string());
  }
  void TearDown() override {
    // A test that failed before the main loop leaves its forms to the application.
    while (Application->ComponentCount() > 0)
      Free(Application->Components(Application->ComponentCount() - 1));
    FreeLibraryRoot();
    FinalizeProgramUnits();
  }
  TTempFolder Temp{"velmora-unit1-qt"};
  const fs::path Folder = Temp.Path();
};

// Checks the look of the main window on a fresh folder, then closes it by its widget and expects
// the library freed and just the root file written.
TEST_F(Unit1OnScreen, TheMainWindowAndTheExplorerOpenAndTheCloseBoxEndsTheProgram) {
  TForm1* Form = Application->CreateForm<TForm1>();
  TInspectForm* Explorer = Form->ObjInspect1->InspectForm();
  ASSERT_NE(Explorer, nullptr);
  bool Checked = false;
  WhenReady(
      [&] {
        QWidget* Main = TQtScreen::WindowOf(*Form);
        QWidget* Inspector = TQtScreen::WindowOf(*Explorer);
        return Main && Main->isVisible() && Inspector && Inspector->isVisible();
      },
      [&] {
        QWidget* Main = TQtScreen::WindowOf(*Form);
        QWidget* Inspector = TQtScreen::WindowOf(*Explorer);
        // Reached after a timeout. Closing the form ends the main loop, and Checked stays false.
        if (!Main || !Inspector) {
          Form->Close();
          return;
        }
        SaveShot(*Main, "Unit1-main");
        SaveShot(*Inspector, "Unit1-explorer");
        EXPECT_EQ(Main->windowTitle(), "Velmora");
        // The client area comes to 357 by 337.
        EXPECT_EQ(Main->size(), QSize(365 - 8, 364 - 27));
        std::vector<QString> Captions;
        for (const QPushButton* Button : Main->findChildren<QPushButton*>())
          if (Button->isVisible())
            Captions.push_back(Button->text());
        // Both lists are sorted, so the comparison does not depend on the order in which
        // findChildren returns the buttons.
        std::sort(Captions.begin(), Captions.end());
        std::vector<QString> Expected = {"書庫のメンテナンス", "利用者メンテナンス", "蔵書の貸出",
                                         "蔵書の返却"};
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(Captions, Expected);
        Checked = true;
        Main->close();
      });
  Application->Run();
  EXPECT_TRUE(Checked);
  EXPECT_EQ(LibraryRoot, nullptr);
  EXPECT_EQ(FileNames(Folder), std::vector<std::string>{"Velmora.DFM"});
}

TEST_F(Unit1OnScreen, ABrokenCabinetFileShowsOneErrorBoxTitledVelmoraAndTheMainWindowOpens) {
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // the form is created.
  std::ofstream(Folder / "A.CBT", std::ios::binary) << "not a data file";
  int Boxes = 0;
  QString Title;
  QString Text;
  // Set before CreateForm, because the box is shown during the creation of the form and not in the
  // main loop.
  OnNextModal([&](QWidget& Modal) {
    auto* Box = qobject_cast<QMessageBox*>(&Modal);
    ASSERT_NE(Box, nullptr) << "the modal window is no message box";
    ++Boxes;
    Title = Box->windowTitle();
    Text = Box->text();
    SaveShot(*Box, "Unit1-error");
    // Guards front() against an empty list. In a lambda, ASSERT leaves just the lambda, not the
    // test.
    ASSERT_FALSE(Box->buttons().isEmpty());
    Box->buttons().front()->click();
  });
  TForm1* Form = Application->CreateForm<TForm1>();
  EXPECT_EQ(Boxes, 1);
  EXPECT_EQ(Title, "Velmora");
  EXPECT_EQ(Text, QString::fromStdString("ﾌｧｲﾙ " + (Folder / "A.CBT").string() +
                                         " の読み込み中のｴﾗｰ: 不正なｽﾄﾘｰﾑ ﾌｫｰﾏｯﾄ"));

  bool Shown = false;
  WhenReady(
      [&] {
        QWidget* Main = TQtScreen::WindowOf(*Form);
        return Main && Main->isVisible();
      },
      [&] {
        QWidget* Main = TQtScreen::WindowOf(*Form);
        // Looked up again, since after a timeout the window may be absent or hidden; the form is
        // then closed directly so that Run still ends.
        Shown = Main && Main->isVisible();
        if (Shown)
          Main->close();
        else
          Form->Close();
      });
  Application->Run();
  EXPECT_TRUE(Shown);
  EXPECT_EQ(LibraryRoot, nullptr);
}

// A click on a button's widget opens its window modally on the screen; closing it comes back
// to the main window. A window not built into the program opens nothing.
TEST_F(Unit1OnScreen, EachButtonWidgetOpensItsWindowModally) {
  // One row for each button: its caption, the class of the window it opens and that window's
  // title, which can differ from the caption.
  const struct {
    QString Caption;
    const char* WindowClass;
    QString WindowCaption;
  } Openings[] = {{"書庫のメンテナンス", "TForm2", "書庫のメンテナンス"},
                  {"利用者メンテナンス", "TForm3", "利用者リストメンテナンス"},
                  {"蔵書の貸出", "TForm4", "貸出"},
                  {"蔵書の返却", "TForm5", "返却"}};
  TForm1* Form = Application->CreateForm<TForm1>();
  std::vector<QString> Seen;
  WhenReady(
      [&] {
        QWidget* Main = TQtScreen::WindowOf(*Form);
        return Main && Main->isVisible();
      },
      [&] {
        QWidget* Main = TQtScreen::WindowOf(*Form);
        for (const auto& Opening : Openings) {
          QPushButton* Button = nullptr;
          for (QPushButton* Candidate :
               Main ? Main->findChildren<QPushButton*>() : QList<QPushButton*>())
            if (Candidate->text() == Opening.Caption)
              Button = Candidate;
          if (!Button) {
            ADD_FAILURE() << "no button " << Opening.Caption.toStdString();
            continue;
          }
          // GetClass gives null for a class that is not registered, which is how the test tells
          // that a window is not built in. Setting a handler in that case would leave it waiting
          // for some later modal window.
          const bool Built = GetClass(Opening.WindowClass) != nullptr;
          if (Built)
            OnNextModal([&](QWidget& Modal) {
              Seen.push_back(Modal.windowTitle());
              SaveShot(Modal, QString("Unit1-opens-") + Opening.WindowClass);
              Modal.close();
            });
          // Returns after the handler has closed the window, so Seen already holds its title
          // below.
          Button->click();
          if (Built) {
            EXPECT_EQ(Seen.empty() ? QString() : Seen.back(), Opening.WindowCaption);
          }
          // For a built window this shows that it has closed again, for the others that the click
          // opened nothing.
          EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << Opening.WindowClass;
        }
        Form->Close();
      });
  Application->Run();
  EXPECT_EQ(LibraryRoot, nullptr);
}

// The built program, copied into a library folder and started from another working folder:
// its data lives beside the executable, and a request to end closes it as the close box does.
TEST(ProgramStart, TheProgramKeepsItsDataBesideItsExecutableAndEndsCleanly) {
  TestScreen();
  const TTempFolder LibraryFolder("velmora-program");
  const TTempFolder ElsewhereFolder("velmora-cwd");
  const fs::path& Library = LibraryFolder.Path();
  const fs::path& Elsewhere = ElsewhereFolder.Path();
  fs::copy_file(VELMORA_PROGRAM, Library / "Velmora");

  QProcess Program;
  // The child keeps the environment of the test but draws offscreen, so it needs no display.
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("QT_QPA_PLATFORM", "offscreen");
  Program.setProcessEnvironment(Environment);
  Program.setWorkingDirectory(QString::fromStdString(Elsewhere.string()));
  Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Program.start(QString::fromStdString((Library / "Velmora").string()), {});
  ASSERT_TRUE(Program.waitForStarted(5000));

  QElapsedTimer Waited;
  Waited.start();
  // Ends when the root file appears, when the program stops, or after 10 seconds. Waiting 20 ms
  // for the finish serves as the pause and also keeps the process state current.
  while (!fs::exists(Library / "Velmora.DFM") && Waited.elapsed() < 10000 &&
         Program.state() == QProcess::Running)
    Program.waitForFinished(20);
  EXPECT_TRUE(fs::exists(Library / "Velmora.DFM"));
  EXPECT_EQ(Program.state(), QProcess::Running);

  // On Unix this sends SIGTERM. Dying from the signal would be reported as a crash, so NormalExit
  // with code 0 shows that the program handled the request and left by itself.
  Program.terminate();
  ASSERT_TRUE(Program.waitForFinished(10000));
  EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Program.exitCode(), 0);
  EXPECT_EQ(FileNames(Library), (std::vector<std::string>{"Velmora", "Velmora.DFM"}));
  // The working folder must stay empty: a data file here would mean that paths were taken from the
  // current folder instead of from the executable.
  EXPECT_TRUE(FileNames(Elsewhere).empty());
}

} // namespace
} // namespace velmora::test
