#include "persistence/library_files.h"

#include "tests/support/temp_folder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// What a library folder holds besides the program, file by file: bytes and time of last change.
using TFolderState = std::map<std::string, std::pair<std::string, fs::file_time_type>>;

TFolderState StateOf(const fs::path& Folder) {
  TFolderState State;
  for (const fs::directory_entry& Entry : fs::recursive_directory_iterator(Folder)) {
    if (Entry.path() == Folder / "Velmora")
      continue;
    std::ostringstream Bytes;
    if (Entry.is_regular_file())
      Bytes << std::ifstream(Entry.path(), std::ios::binary).rdbuf();
    State[fs::relative(Entry.path(), Folder).string()] = {Bytes.str(), Entry.last_write_time()};
  }
  return State;
}

// The built program in a library folder of its own, on the offscreen screen, with the scripted
// user preloaded: it clicks the button Click names, and reports each modal window in front.
class ProgramEnd : public ::testing::Test {
protected:
  void SetUp() override {
    Library = Root / "library";
    fs::create_directory(Library);
    fs::copy_file(VELMORA_PROGRAM, Library / "Velmora");
  }
  void TearDown() override {
    if (Program.state() != QProcess::NotRunning) {
      Program.kill();
      Program.waitForFinished(5000);
    }
  }

  void Start(const QString& Click = {}) {
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("QT_QPA_PLATFORM", "offscreen");
    Environment.insert("LD_PRELOAD", VELMORA_SCRIPTED_USER);
    // A sanitized program finds its runtime behind the preloaded library, and is fine with it.
    Environment.insert("ASAN_OPTIONS",
                       Environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
    Environment.insert("VELMORA_SCRIPTED_CLICK", Click);
    Environment.insert("VELMORA_SCRIPTED_REPORT", QString::fromStdString(ReportPath().string()));
    Environment.insert("VELMORA_SCRIPTED_NAME",
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Program.setProcessEnvironment(Environment);
    Program.setWorkingDirectory(QString::fromStdString(Root.string()));
    Program.setProcessChannelMode(QProcess::ForwardedChannels);
    Program.start(QString::fromStdString((Library / "Velmora").string()), {});
    ASSERT_TRUE(Program.waitForStarted(5000));
  }

  fs::path ReportPath() const { return Root / "front.txt"; }
  // The titles of the modal windows that came to the front, in order; "" for none up.
  QStringList Fronts() const {
    QFile File(QString::fromStdString(ReportPath().string()));
    if (!File.open(QIODevice::ReadOnly))
      return {};
    QStringList Lines = QString::fromUtf8(File.readAll()).split('\n');
    Lines.removeLast(); // after the last line's end
    return Lines;
  }
  // Waits while the program runs until the modal window in front has this title.
  bool WaitForFront(const QString& Title) {
    QElapsedTimer Waited;
    Waited.start();
    while (Waited.elapsed() < 10000 && Program.state() == QProcess::Running) {
      const QStringList Seen = Fronts();
      if (!Seen.isEmpty() && Seen.back() == Title)
        return true;
      Program.waitForFinished(20);
    }
    ADD_FAILURE() << "no window " << Title.toStdString() << " came to the front";
    return false;
  }
  void EndsWith(int Status) {
    ASSERT_TRUE(Program.waitForFinished(10000));
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program.exitCode(), Status);
  }

  TTempFolder Temp{"velmora-end"};
  const fs::path Root = Temp.Path();
  fs::path Library;
  QProcess Program;
};

// SIGTERM (a logout) and SIGINT (Ctrl+C) while the stack-room window is open close it as its
// close box would, and the program ends at once, writing nothing.
TEST_F(ProgramEnd, ARequestWhileAFunctionWindowIsOpenClosesItAndEndsWritingNothing) {
  for (const int Signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(Signal == SIGTERM ? "SIGTERM" : "SIGINT");
    fs::remove(ReportPath());
    Start("書庫のメンテナンス");
    ASSERT_TRUE(WaitForFront("書庫のメンテナンス"));
    const TFolderState Before = StateOf(Library);
    ASSERT_TRUE(Before.contains("Velmora.DFM"));
    ::kill(static_cast<pid_t>(Program.processId()), Signal);
    EndsWith(0);
    EXPECT_EQ(StateOf(Library), Before);
  }
}

// A request while a start-up box is up answers the box as its close box would; the main window
// never runs, and the program ends with status 0.
TEST_F(ProgramEnd, ARequestWhileAStartUpBoxIsUpClosesItAndEnds) {
  std::ofstream(Library / "A.CBT", std::ios::binary) << "not a data file";
  Start();
  ASSERT_TRUE(WaitForFront("Velmora"));
  const TFolderState Before = StateOf(Library);
  Program.terminate();
  EndsWith(0);
  EXPECT_EQ(StateOf(Library), Before);
}

// A second program on a folder that another holds shows its box and, once it is answered, ends
// with a failure: no main window is left behind to look usable, and nothing is written.
TEST_F(ProgramEnd, ASecondProgramOnAFolderInUseEndsWithAFailureAfterItsBox) {
  TLibraryFiles Other(Library.string());
  Other.HoldFolder();
  Start("OK");
  EndsWith(EXIT_FAILURE);
  // The box was the only window that ran.
  QStringList Windows = Fronts();
  Windows.removeAll(QString());
  EXPECT_EQ(Windows, QStringList{"Velmora"});
  EXPECT_TRUE(StateOf(Library).empty());
}

} // namespace
} // namespace velmora::test
