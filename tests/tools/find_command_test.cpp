// velmora-data find on a small library saved by this process.

#include "tests/tools/desk_fixture.h"
#include "tools/desk_library.h"
#include "tools/find_command.h"

namespace velmora {
namespace {

// Searches the small desk library in this process and compares the complete output lines. Find
// passes the text to the command through Capture; the table then tries texts that match by case,
// width, part of a field, or not at all.
class FindCommandTest : public DeskCommandTest {
protected:
  TProgramRun Find(const std::string& Text) {
    return Capture([&](std::ostream& Out, std::ostream& Err) {
      return RunFindCommand({Directory.string(), Text}, Out, Err);
    });
  }
};

TEST_F(FindCommandTest, IgnoresCaseAndWidthInBooksAndVisitors) {
  SaveDeskLibrary();
  // Each line has six fields; a visitor's leaves the cabinet, borrower and due date empty. A match
  // in a field that is not printed, such as the ISBN or phone number, still gives the line.
  // Finding nothing is status 0 with no output.
  const struct {
    const char* Text;
    const char* Lines;
  } Cases[] = {
      {"ａｂｃ", "book\tScience\tABC入門\t山田 太郎\tカナ子\t2024-03-01\n"},
      // The publisher holds ｶﾅ, the visitor's name カナ.
      {"カナ", "book\tScience\tABC入門\t山田 太郎\tカナ子\t2024-03-01\n"
               "visitor\t\tカナ子\t大阪府\t\t\n"},
      {"KOKORO", "book\tNovels\tKokoro\t夏目漱石\tAoki\t2024-03-10\n"},
      {"310101", "book\tNovels\tKokoro\t夏目漱石\tAoki\t2024-03-10\n"},
      {"1111-2222", "visitor\t\tAoki\t東京都\t\t\n"},
      {"東京", "visitor\t\tAoki\t東京都\t\t\n"},
      // Stored control characters come escaped; a loan without a due date shows none.
      {"then", "book\tNovels\tSay \"hi\", then\\x0aleave\t\tAoki\t\n"},
      {"zzz", ""},
  };
  for (const auto& Case : Cases) {
    TProgramRun Result = Find(Case.Text);
    EXPECT_EQ(Result.Status, 0) << Case.Text << ": " << Result.Err;
    EXPECT_EQ(Result.Out, Case.Lines) << Case.Text;
  }
}

TEST_F(FindCommandTest, ShowsALentBookWhoseVisitorNoLongerResolvesWithoutOne) {
  SaveDeskLibrary();
  // The due date is kept in the lending record, so it survives the loss of the visitor's name.
  fs::remove(Directory / "VisitorList.DFM");
  EXPECT_EQ(Find("kokoro").Out, "book\tNovels\tKokoro\t夏目漱石\t\t2024-03-10\n");
}

TEST(FindCommandLineTest, TakesAnyTextButAnEmptyOne) {
  // Text that looks like an option is searched for as it stands.
  EXPECT_EQ(ParseFindArguments({"lib", "--on"}).Text, "--on");
  EXPECT_THROW(ParseFindArguments({"lib", ""}), EUsageError);
  EXPECT_THROW(ParseFindArguments({"lib", "a", "b"}), EUsageError);
}

} // namespace
} // namespace velmora
