// velmora-data overdue on a small library saved by this process.

#include "tests/tools/desk_fixture.h"
#include "tools/desk_library.h"
#include "tools/overdue_command.h"

namespace velmora {
namespace {

// Lists overdue loans of the small desk library for a given day and compares whole lines. Overdue
// turns the day's text into a date with DayArgument, as a command line would give it, and calls
// the command through Capture. The command-line tests only parse, so their folder "lib" need not
// exist.
class OverdueCommandTest : public DeskCommandTest {
protected:
  TProgramRun Overdue(const std::string& Day) {
    return Capture([&](std::ostream& Out, std::ostream& Err) {
      return RunOverdueCommand({Directory.string(), DayArgument(Day)}, Out, Err);
    });
  }
};

TEST_F(OverdueCommandTest, ListsLoansDueBeforeTheDayByDueDate) {
  SaveDeskLibrary();
  TProgramRun Result = Overdue("2024-03-15");
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  // Days late are the given day minus the due date: 15 - 1 = 14 and 15 - 10 = 5. The loan to Aoki
  // was made first but is due later, so it comes second.
  EXPECT_EQ(Result.Out, "2024-03-01\t14\tカナ子\t090-1234-5678\tABC入門\tScience\n"
                        "2024-03-10\t5\tAoki\t03-1111-2222\tKokoro\tNovels\n");
  EXPECT_EQ(Result.Err, "");
  // A loan due on the day itself is not overdue yet; the loan without a due date never is.
  EXPECT_EQ(Overdue("2024-03-10").Out, "2024-03-01\t9\tカナ子\t090-1234-5678\tABC入門\tScience\n");
  EXPECT_EQ(Overdue("2024-03-01").Out, "");
}

TEST_F(OverdueCommandTest, ListsALoanThatNoLongerResolvesWithEmptyFields) {
  SaveDeskLibrary();
  // Removing the cabinet empties the book fields of one loan; removing the visitor list below
  // empties name and phone in both. The lines and their order stay, since the dates are in the
  // lending records.
  fs::remove(Directory / "Science.CBT");
  EXPECT_EQ(Overdue("2024-03-15").Out, "2024-03-01\t14\tカナ子\t090-1234-5678\t\t\n"
                                       "2024-03-10\t5\tAoki\t03-1111-2222\tKokoro\tNovels\n");
  fs::remove(Directory / "VisitorList.DFM");
  EXPECT_EQ(Overdue("2024-03-15").Out, "2024-03-01\t14\t\t\t\t\n"
                                       "2024-03-10\t5\t\t\tKokoro\tNovels\n");
}

TEST(OverdueCommandLineTest, TakesTheDayAnywhereAndTodayByDefault) {
  EXPECT_EQ(ParseOverdueArguments({"lib"}).Day, Date());
  // The option may come before the folder, and 29 February is accepted because 2024 is a leap
  // year.
  TOverdueRequest Request = ParseOverdueArguments({"--on", "2024-02-29", "lib"});
  EXPECT_EQ(Request.Directory, "lib");
  EXPECT_EQ(Request.Day, EncodeDate(2024, 2, 29));
}

TEST(OverdueCommandLineTest, RefusesAnythingButOneFolderAndOneDay) {
  // The day must be a real date with two-digit month and day, which rules out 2024-3-1 and year
  // 0000; a second folder or a second --on is refused too.
  const std::vector<std::vector<std::string>> Refused = {
      {"lib", "--on"},
      {"lib", "--on", "2024-02-30"},
      {"lib", "--on", "2024-3-1"},
      {"lib", "--on", "today"},
      {"lib", "--on", "0000-01-01"},
      {"lib", "other"},
      {"lib", "--on", "2024-03-01", "--on", "2024-03-02"}};
  for (const auto& Arguments : Refused)
    EXPECT_THROW(ParseOverdueArguments(Arguments), EUsageError) << Arguments.back();
}

} // namespace
} // namespace velmora
