// velmora-data export on a small library saved by this process.

#include "tests/tools/desk_fixture.h"
#include "tools/desk_library.h"
#include "tools/export_command.h"

namespace velmora {
namespace {

// Exports the small desk library in this process and compares the CSV with what the fixture
// stored, byte for byte in the main test. Export passes the kind and an optional file to the
// command through Capture, so a result can be checked in the captured output or in the written
// file. Other tests remove or add files first, to see what the command leaves empty, replaces or
// refuses. The command-line tests at the end only parse arguments and need no library.
class ExportCommandTest : public DeskCommandTest {
protected:
  TProgramRun Export(TExportKind Kind, std::optional<std::string> OutFile = {}) {
    return Capture([&](std::ostream& Out, std::ostream& Err) {
      return RunExportCommand({Directory.string(), Kind, OutFile}, Out, Err);
    });
  }
};

TEST_F(ExportCommandTest, WritesEachListAsQuotedCsvWithBom) {
  SaveDeskLibrary();
  // Rows end in CR LF, while a line break inside a field stays a bare LF within quotes, and quotes
  // are doubled. The price stored as count 5505000 is in ten-thousandths and comes out as 550.5.
  // An unset price is written as 0, but an unset date as an empty field. Loans keep the order they
  // were made in, so Kokoro, due on 10 March, stands before ABC入門, due on 1 March.
  const struct {
    TExportKind Kind;
    std::string Csv;
  } Cases[] = {
      {TExportKind::Books,
       Bom + "CabinetName,BookName,Auther,Publisher,ISBN,Price,PurchasedDate,RegistrationDate,"
             "RegistrationNo,Category,BookSize,Page,LendCount,Contents\r\n"
             "Novels,Kokoro,夏目漱石,岩波書店,978-4-00-310101-8,550.5,2020-04-01,,0,,,0,0,"
             "\"第一章\n第二章\"\r\n"
             "Novels,\"Say \"\"hi\"\", then\nleave\",,,,0,,,0,,,0,0,\r\n"
             "Science,ABC入門,山田 太郎,ｶﾅ書房,,0,,,0,,,0,0,\r\n"},
      {TExportKind::Visitors, Bom +
                                  "VisitorName,Address,PhoneNo,BirthDate,VisitorID,MaxLendCount\r\n"
                                  "Aoki,東京都,03-1111-2222,1990-05-06,,3\r\n"
                                  "カナ子,大阪府,090-1234-5678,,,3\r\n"},
      {TExportKind::Loans, Bom + "CabinetName,BookName,VisitorName,LendDate,ReturningDate\r\n"
                                 "Novels,Kokoro,Aoki,2024-02-25,2024-03-10\r\n"
                                 "Science,ABC入門,カナ子,2024-02-16,2024-03-01\r\n"
                                 "Novels,\"Say \"\"hi\"\", then\nleave\",Aoki,,\r\n"},
  };
  for (const auto& Case : Cases) {
    TProgramRun Result = Export(Case.Kind);
    EXPECT_EQ(Result.Status, 0) << Result.Err;
    EXPECT_EQ(Result.Out, Case.Csv);
  }
}

TEST_F(ExportCommandTest, LoansLeaveWhatNoLongerResolvesEmpty) {
  SaveDeskLibrary();
  // The lending record still refers to a book in this cabinet, so its visitor and dates remain
  // while cabinet and book come out empty.
  fs::remove(Directory / "Science.CBT");
  EXPECT_NE(Export(TExportKind::Loans).Out.find("\r\n,,カナ子,2024-02-16,2024-03-01\r\n"),
            std::string::npos);
}

TEST_F(ExportCommandTest, PricesHaveADecimalPointWhateverTheLocale) {
  SaveDeskLibrary();
  // FormatSettings is shared by the whole process. A comma taken from it would turn 550.5 into
  // 550,5 and split the price over two CSV fields.
  FormatSettings().DecimalSeparator = ',';
  const std::string Csv = Export(TExportKind::Books).Out;
  EXPECT_EQ(FormatSettings().DecimalSeparator, ',');
  // Put back before the last check, so that later tests in this process start from the default
  // settings.
  FormatSettings() = TFormatSettings();
  EXPECT_NE(Csv.find(",978-4-00-310101-8,550.5,2020-04-01,"), std::string::npos) << Csv;
}

TEST_F(ExportCommandTest, OutWritesTheFileAndNothingElse) {
  SaveDeskLibrary();
  const fs::path Sheet = Directory / "visitors.csv";
  // An existing file that is no data file may be replaced; the old text must be gone afterwards.
  WriteBytes(Sheet, "old");
  TProgramRun Result = Export(TExportKind::Visitors, Sheet.string());
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(ReadBytes(Sheet).substr(0, Bom.size() + 11), Bom + "VisitorName");
  for (const std::string& Name : FileNames())
    EXPECT_NE(Name.front(), '.') << "left behind: " << Name;
}

TEST_F(ExportCommandTest, OutRefusesADataFileOfTheLibraryAndAFolderThatIsNotThere) {
  SaveDeskLibrary();
  const TDirectoryContents Before = Contents();
  // The match ignores case, as velmora.dfm shows, and goes by the ending for cabinets: New.cbt is
  // refused although no such file exists.
  for (const char* Name : {"VisitorList.DFM", "velmora.dfm", "Novels.CBT", "New.cbt"}) {
    TProgramRun Result = Export(TExportKind::Books, (Directory / Name).string());
    EXPECT_EQ(Result.Status, 2) << Name;
    EXPECT_EQ(Result.Err, "velmora-data export: " + (Directory / Name).string() +
                              " is a data file of the library\n");
  }
  const std::string Missing = (Directory / "no-such-folder" / "books.csv").string();
  TProgramRun Result = Export(TExportKind::Books, Missing);
  EXPECT_EQ(Result.Status, 2);
  EXPECT_NE(Result.Err.find(Missing), std::string::npos) << Result.Err;
  // One comparison covers the four refused names and the failed write into the missing folder.
  EXPECT_EQ(Contents(), Before);
}

TEST(ExportCommandLineTest, TakesAKindAndAnOutFile) {
  TExportRequest Request = ParseExportArguments({"lib", "loans", "--out", "x.csv"});
  EXPECT_EQ(Request.Directory, "lib");
  EXPECT_EQ(Request.Kind, TExportKind::Loans);
  EXPECT_EQ(Request.OutFile, "x.csv");
  // Without --out the file is nullopt, not an empty string; an empty name is refused by the next
  // test.
  EXPECT_EQ(ParseExportArguments({"lib", "visitors"}).OutFile, std::nullopt);
}

TEST(ExportCommandLineTest, RefusesAnotherKindAndAnOutWithoutAFile) {
  // Kinds are matched with their case, so "Books" is as unknown as "cards".
  const std::vector<std::vector<std::string>> Refused = {{"lib", "cards"},
                                                         {"lib", "Books"},
                                                         {"lib", "books", "--out"},
                                                         {"lib", "books", "x"},
                                                         {"lib", "books", "--out", ""}};
  for (const auto& Arguments : Refused)
    EXPECT_THROW(ParseExportArguments(Arguments), EUsageError) << Arguments.back();
}

} // namespace
} // namespace velmora
