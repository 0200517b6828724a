#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

enum class TExportKind { Books, Visitors, Loans };

struct TExportRequest {
  std::string Directory;
  TExportKind Kind = TExportKind::Books;
  std::optional<std::string> OutFile; // standard output when none
};

// DIR books|visitors|loans [--out FILE]. EUsageError for another command line.
TExportRequest ParseExportArguments(const std::vector<std::string>& Arguments);

// velmora-data export: the CSV of the library's books, visitors or loans on Out, or written
// safely to the out file (a temporary file beside it, flushed and renamed over it); an out file
// that is a data file of the library's own folder is refused. UTF-8 with a byte-order mark, RFC
// 4180 (a field with a comma, a double quote, CR or LF quoted, its quotes doubled, every row
// ended by CRLF), a header row of property names, then one row per object in the library's
// order. Books: CabinetName, then their own properties, Contents one field with its lines joined
// by LF. Visitors: their properties. Loans: the book's CabinetName and BookName, the visitor's
// VisitorName, LendDate and ReturningDate, empty where a reference did not resolve. Dates as
// YYYY-MM-DD (empty when not set), prices as CurrToStr writes them with a decimal point. Status
// 0; 2 when the library cannot be read or the file not written.
int RunExportCommand(const TExportRequest& Request, std::ostream& Out, std::ostream& Err);

} // namespace velmora
