// What overdue, find and export share: the libraries they refuse, and their command lines
// through the program.

#include "tests/tools/desk_fixture.h"
#include "tools/desk_library.h"
#include "tools/export_command.h"
#include "tools/find_command.h"
#include "tools/overdue_command.h"

#include <functional>

namespace velmora {
namespace {

// Checks the behaviour that the three desk commands have in common, at two levels. The first test
// calls the command functions in this process through Capture, once on a library with an
// unreadable file and once on one that this process holds open. The second runs the companion
// program, so that argument parsing, the usage text and the choice of command are covered too.
TEST_F(DeskCommandTest, EveryCommandRefusesALibraryItCannotReadAndReadsOneTheProgramHasOpen) {
  SaveDeskLibrary();
  const std::string Dir = Directory.string();
  using TRun = std::function<int(std::ostream&, std::ostream&)>;
  const std::vector<TRun> Commands = {
      [&](std::ostream& Out, std::ostream& Err) {
        return RunOverdueCommand({Dir, EncodeDate(2024, 3, 15)}, Out, Err);
      },
      [&](std::ostream& Out, std::ostream& Err) {
        return RunFindCommand({Dir, "a"}, Out, Err);
      },
      [&](std::ostream& Out, std::ostream& Err) {
        return RunExportCommand({Dir, TExportKind::Loans, {}}, Out, Err);
      }};
  WriteBytes(Directory / "VisitorList.DFM", "not a data file");
  for (const TRun& Command : Commands) {
    TProgramRun Result = Capture(Command);
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Result.Err.find((Directory / "VisitorList.DFM").string()), std::string::npos)
        << Result.Err;
  }
  // The unreadable file goes before the second round, which then tests the held folder alone; a
  // missing visitor list is no error.
  fs::remove(Directory / "VisitorList.DFM");
  Start();
  FreeLibraryRoot(); // the program's folder lock stays
  for (const TRun& Command : Commands) {
    TProgramRun Result = Capture(Command);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Err, "");
  }
}

TEST_F(DeskCommandTest, TheProgramShowsTheUsageForALineItRefusesAndRunsTheCommands) {
  SaveDeskLibrary();
  const std::string Dir = Directory.string();
  // In turn: no folder, a day not in the calendar, an empty search text, an unknown kind, and
  // --out without its file.
  for (const std::vector<std::string>& Arguments :
       std::vector<std::vector<std::string>>{{"overdue"},
                                             {"overdue", Dir, "--on", "2024-02-30"},
                                             {"find", Dir, ""},
                                             {"export", Dir, "cards"},
                                             {"export", Dir, "books", "--out"}}) {
    TProgramRun Result = RunCompanion(Arguments);
    EXPECT_EQ(Result.Status, 2) << Arguments.back();
    EXPECT_NE(Result.Err.find("usage:\n"), std::string::npos) << Result.Err;
    EXPECT_NE(Result.Err.find("  velmora-data export DIR books|visitors|loans [--out FILE]\n"),
              std::string::npos)
        << Result.Err;
    EXPECT_EQ(Result.Out, "");
  }
  // Ten characters of date, a tab and two digits make 13; from 1 to 15 March is 14 days.
  EXPECT_EQ(RunCompanion({"overdue", Dir, "--on", "2024-03-15"}).Out.substr(0, 13),
            "2024-03-01\t14");
  // The half-width text is found in the publisher of ABC入門, and book lines come before visitor
  // lines.
  EXPECT_EQ(RunCompanion({"find", Dir, "ｶﾅ"}).Out.substr(0, 12), "book\tScience");
  EXPECT_EQ(RunCompanion({"export", Dir, "loans"}).Out.substr(0, Bom.size() + 11),
            Bom + "CabinetName");
}

} // namespace
} // namespace velmora
