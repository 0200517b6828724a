/*
 * Tests the main window in two ways: inside the test process, and as the built program run in a
 * process of its own. The fixture sets up the program's units and points the executable name into
 * a fresh folder, which is where the data file is then expected. The in-process test queues its
 * checks on a timer before entering the application's event loop, and closing the main window from
 * there lets the loop return. The other test watches the folder and the process state from
 * outside.
 */
#include "qt_test_screen.h"

#include "explorer/ObjInspect.h"
#include "library/Velmora1.h"
#include "platform/ui/application.h"
#include "windows/Unit1.h"
#include "windows/program_units.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

fs::path NewFolder(const char* Prefix) {
  // mkdtemp overwrites the six X's in place, so it needs this writable string, which then holds
  // the real folder name.
  std::string Template = (fs::temp_directory_path() / (std::string(Prefix) + "-XXXXXX")).string();
  if (!::mkdtemp(Template.data()))
    ADD_FAILURE() << "no temporary folder";
  return Template;
}

std::vector<std::string> FileNames(const fs::path& Folder) {
  std::vector<std::string> Names;
  for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
    Names.push_back(Entry.path().filename().string());
  // Directory iteration has no specified order; sorting lets callers compare with a fixed list.
  std::sort(Names.begin(), Names.end());
  return Names;
}

// Polls until Ready answers true, then runs Action from inside the event loop; gives up after
// a few seconds.
void WhenReady(std::function<bool()> Ready, std::function<void()> Action) {
  auto* Poll = new QTimer(qApp);
  // Shared because the timer's lambda keeps a copy and goes on using the clock after this function
  // has returned.
  auto Waited = std::make_shared<QElapsedTimer>();
  Waited->start();
  QObject::connect(Poll, &QTimer::timeout, [=] {
    const bool TimedOut = Waited->elapsed() > 5000;
    if (!Ready() && !TimedOut)
      return;
    // Stopped before Action, which may run event processing of its own and would otherwise be
    // entered again by the next tick. Deletion is deferred because this code runs inside the
    // timer's own signal.
    Poll->stop();
    Poll->deleteLater();
    if (TimedOut)
      ADD_FAILURE() << "the windows did not appear";
    // Reached after a time-out too, so Action must check for itself that the windows exist.
    Action();
  });
  Poll->start(5);
}

class Unit1OnScreen : public ::testing::Test {
protected:
  void SetUp() override {
    TestScreen();
    InitializeProgramUnits();
    Folder = NewFolder("velmora-unit1-qt");
    Application->SetExeName((Folder / "velmora").string());
  }
  void TearDown() override {
    FreeLibraryRoot();
    FinalizeProgramUnits();
    fs::remove_all(Folder);
  }
  fs::path Folder;
};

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
        if (!Main || !Inspector)
          return;
        SaveShot(*Main, "Unit1-main");
        SaveShot(*Inspector, "Unit1-explorer");
        EXPECT_EQ(Main->windowTitle(), "Velmora");
        // A widget's size leaves out the window frame; the expected value works out to 357 by 337.
        EXPECT_EQ(Main->size(), QSize(365 - 8, 364 - 27));
        std::vector<QString> Captions;
        for (const QPushButton* Button : Main->findChildren<QPushButton*>())
          if (Button->isVisible())
            Captions.push_back(Button->text());
        std::sort(Captions.begin(), Captions.end());
        std::vector<QString> Expected = {"書庫のメンテナンス", "利用者メンテナンス", "蔵書の貸出",
                                         "蔵書の返却"};
        std::sort(Expected.begin(), Expected.end());
        EXPECT_EQ(Captions, Expected);
        Checked = true;
        Main->close();
      });
  Application->Run();
  // Fails if the loop ended without the checks having run to their end.
  EXPECT_TRUE(Checked);
  EXPECT_EQ(LibraryRoot, nullptr);
  EXPECT_EQ(FileNames(Folder), std::vector<std::string>{"Velmora.DFM"});
}

// The built program, copied into a library folder and started from another working folder:
// its data lives beside the executable, and a request to end closes it as the close box does.
TEST(ProgramStart, TheProgramKeepsItsDataBesideItsExecutableAndEndsCleanly) {
  TestScreen();
  const fs::path Library = NewFolder("velmora-program");
  const fs::path Elsewhere = NewFolder("velmora-cwd");
  fs::copy_file(VELMORA_PROGRAM, Library / "velmora");

  QProcess Program;
  QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
  Environment.insert("QT_QPA_PLATFORM", "offscreen");
  Program.setProcessEnvironment(Environment);
  Program.setWorkingDirectory(QString::fromStdString(Elsewhere.string()));
  Program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  Program.start(QString::fromStdString((Library / "velmora").string()), {});
  ASSERT_TRUE(Program.waitForStarted(5000));

  QElapsedTimer Waited;
  Waited.start();
  // The 20 ms wait paces the loop and also lets QProcess notice an exit, since no event loop runs
  // here.
  while (!fs::exists(Library / "Velmora.DFM") && Waited.elapsed() < 10000 &&
         Program.state() == QProcess::Running)
    Program.waitForFinished(20);
  EXPECT_TRUE(fs::exists(Library / "Velmora.DFM"));
  EXPECT_EQ(Program.state(), QProcess::Running);

  Program.terminate();
  ASSERT_TRUE(Program.waitForFinished(10000));
  // On Unix terminate sends SIGTERM; a process killed by it would count as CrashExit, so this
  // shows the program ended by itself.
  EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(Program.exitCode(), 0);
  // Sorting is by byte value, so the capital V comes before the small one.
  EXPECT_EQ(FileNames(Library), (std::vector<std::string>{"Velmora.DFM", "velmora"}));
  EXPECT_TRUE(FileNames(Elsewhere).empty());

  fs::remove_all(Library);
  fs::remove_all(Elsewhere);
}

} // namespace
} // namespace velmora::test
