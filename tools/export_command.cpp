/*
 * Turns a loaded library into one CSV text and sends it to a file or to the output stream. The
 * arguments are parsed into a request first; the run then refuses an out file that belongs to the
 * library, loads the library through RunOnLibrary and builds the text for the requested kind. Each
 * kind has its own function that appends a header row and the object rows, all through AppendRow,
 * which leaves the quoting to AppendField.
 */
#include "tools/export_command.h"

#include "library/Velmora1.h"
#include "persistence/cabinet_files.h"
#include "platform/core/convert.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"
#include "tools/desk_library.h"

#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <string_view>

namespace velmora {

TExportRequest ParseExportArguments(const std::vector<std::string>& Arguments) {
  const TCommandLine Line = SplitCommandLine(Arguments, {"--out"}, 2);
  const std::string& Kind = Line.Operands[1];
  TExportRequest Request{Line.Operands[0], TExportKind::Books, Line.Option("--out")};
  // Request starts out as Books, so the last branch only has to reject words that are none of the
  // three.
  if (Kind == "visitors")
    Request.Kind = TExportKind::Visitors;
  else if (Kind == "loans")
    Request.Kind = TExportKind::Loans;
  else if (Kind != "books")
    throw EUsageError("'" + Kind + "' is none of books, visitors and loans");
  if (Request.OutFile && Request.OutFile->empty())
    throw EUsageError("--out needs a file name");
  return Request;
}

namespace {

namespace fs = std::filesystem;

// A field without special characters is appended as it stands. Otherwise it is wrapped in quotes
// and each inner quote is written twice: a"b becomes "a""b".
void AppendField(std::string& Csv, std::string_view Field) {
  if (Field.find_first_of(",\"\r\n") == std::string_view::npos) {
    Csv += Field;
    return;
  }
  Csv += '"';
  for (char C : Field) {
    if (C == '"')
      Csv += '"';
    Csv += C;
  }
  Csv += '"';
}

void AppendRow(std::string& Csv, std::initializer_list<std::string_view> Fields) {
  // The separator is empty for the first field only, so an empty first field still gets its comma
  // after it and the columns stay aligned.
  const char* Separator = "";
  for (std::string_view Field : Fields) {
    Csv += Separator;
    AppendField(Csv, Field);
    Separator = ",";
  }
  Csv += "\r\n";
}

// CurrToStr with a decimal point whatever the locale's separator.
std::string PriceText(Currency Price) {
  // Locale is copied before the constructor body changes the shared settings, and the destructor
  // puts it back even when CurrToStr raises. The result is formatted before the destructor runs,
  // so it keeps the point.
  struct TDecimalPoint {
    TFormatSettings Locale = FormatSettings();
    TDecimalPoint() { FormatSettings().DecimalSeparator = '.'; }
    ~TDecimalPoint() { FormatSettings() = Locale; }
  } DecimalPoint;
  return CurrToStr(Price);
}

std::string ContentsText(const TStrings& Contents) {
  std::string Text;
  for (int I = 0; I < Contents.Count(); ++I) {
    // Testing the index and not whether Text is empty keeps blank lines at the start: an empty
    // line followed by "a" gives LF and then "a".
    if (I > 0)
      Text += '\n';
    Text += Contents.Strings(I);
  }
  return Text;
}

// The header and the row below list their columns separately and nothing compares them, so a
// column added to one must be added to the other at the same position.
void AppendBooks(std::string& Csv, const TVelmora& Root) {
  AppendRow(Csv, {"CabinetName", "BookName", "Auther", "Publisher", "ISBN", "Price",
                  "PurchasedDate", "RegistrationDate", "RegistrationNo", "Category", "BookSize",
                  "Page", "LendCount", "Contents"});
  ForEachBook(Root, [&](const TCabinet& Cabinet, const TBook& Book) {
    AppendRow(Csv, {Cabinet.CabinetName(), Book.BookName(), Book.Auther(), Book.Publisher(),
                    Book.ISBN(), PriceText(Book.Price()), IsoDate(Book.PurchasedDate()),
                    IsoDate(Book.RegistrationDate()), IntToStr(Book.RegistrationNo()),
                    Book.Category(), Book.BookSize(), IntToStr(Book.Page()),
                    IntToStr(Book.LendCount()), ContentsText(*Book.Contents())});
  });
}

void AppendVisitors(std::string& Csv, const TVelmora& Root) {
  AppendRow(Csv, {"VisitorName", "Address", "PhoneNo", "BirthDate", "VisitorID", "MaxLendCount"});
  ForEachVisitor(Root, [&](const TVisitor& Visitor) {
    AppendRow(Csv, {Visitor.VisitorName(), Visitor.Address(), Visitor.PhoneNo(),
                    IsoDate(Visitor.BirthDate()), Visitor.VisitorID(),
                    IntToStr(Visitor.MaxLendCount())});
  });
}

void AppendLoans(std::string& Csv, const TVelmora& Root) {
  AppendRow(Csv, {"CabinetName", "BookName", "VisitorName", "LendDate", "ReturningDate"});
  for (const TLoan& Loan : Loans(Root))
    AppendRow(Csv, {Loan.CabinetName(), Loan.BookName(), Loan.VisitorName(),
                    IsoDate(Loan.LendDate()), IsoDate(Loan.ReturningDate())});
}

// Whether File names a data file of the library in Directory: one of its three list files or a
// cabinet file, which the next start would read.
bool IsLibraryDataFile(const std::string& Directory, const std::string& File) {
  const fs::path Path(File);
  // A bare file name has no parent path and means the current folder.
  const fs::path Folder = Path.has_parent_path() ? Path.parent_path() : fs::path(".");
  std::error_code Error;
  // This compares the folders themselves, not their spelling, so a relative path or a link to the
  // library's folder is recognised too.
  if (!fs::equivalent(Folder, Directory, Error))
    return false;
  const std::string Name = Path.filename().string();
  return SameText(Name, RootFileName) || SameText(Name, VisitorListFileName) ||
         SameText(Name, LendInfoListFileName) || HasCabinetExtension(Name);
}

std::string LibraryCsv(const TVelmora& Root, TExportKind Kind) {
  std::string Csv = "\xEF\xBB\xBF";
  switch (Kind) {
  case TExportKind::Books:
    AppendBooks(Csv, Root);
    break;
  case TExportKind::Visitors:
    AppendVisitors(Csv, Root);
    break;
  case TExportKind::Loans:
    AppendLoans(Csv, Root);
    break;
  }
  return Csv;
}

} // namespace

int RunExportCommand(const TExportRequest& Request, std::ostream& Out, std::ostream& Err) {
  if (Request.OutFile && IsLibraryDataFile(Request.Directory, *Request.OutFile)) {
    Err << "velmora-data export: " << Printable(*Request.OutFile)
        << " is a data file of the library\n";
    return 2;
  }
  return RunOnLibrary(Request.Directory, Out, Err, [&](const TVelmora& Root) {
    // The whole text is built before anything is written, so an error while building it leaves no
    // partial output. An Exception raised by the file write becomes status 2 in RunOnLibrary.
    const std::string Csv = LibraryCsv(Root, Request.Kind);
    if (Request.OutFile)
      WriteFileBytes(*Request.OutFile, Csv);
    else
      Out << Csv;
  });
}

} // namespace velmora
