#pragma once

// What the desk commands (overdue, find, export) share: their command lines, the library loaded
// and held while they read it, its objects walked in the library's order, a loan's book,
// visitor and cabinet resolved, and days written as YYYY-MM-DD.

#include "platform/core/exceptions.h"
#include "platform/core/numbers.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TBook;
class TCabinet;
class TLendInfo;
class TVelmora;
class TVisitor;

// A command line the command cannot take; velmora-data shows the message and the usage lines.
class EUsageError : public Exception {
public:
  using Exception::Exception;
};

// A command's arguments: the ones that name an option of OptionNames take the next argument as
// its value, the others are operands, of which there must be OperandCount. EUsageError for an
// option without a value or given twice, and for another number of operands.
struct TCommandLine {
  std::vector<std::string> Operands;
  std::map<std::string, std::string> Options;

  std::optional<std::string> Option(const std::string& Name) const;
};
TCommandLine SplitCommandLine(const std::vector<std::string>& Arguments,
                              const std::vector<std::string>& OptionNames,
                              std::size_t OperandCount);

// Loads the library in Directory as the program's start-up does, writing nothing and, like check,
// without holding the folder (the program may have it open), then calls Read with LibraryRoot. The
// read's warnings go to Err. Status 0; 2 with one line on Err when the library cannot be read
// (naming the file), when Read raises, or when Out cannot take what was written to it.
int RunOnLibrary(const std::string& Directory, std::ostream& Out, std::ostream& Err,
                 const std::function<void(const TVelmora& Root)>& Read);

// Every book of every cabinet, in the stack room's order and each cabinet's.
void ForEachBook(const TVelmora& Root,
                 const std::function<void(const TCabinet& Cabinet, const TBook& Book)>& Visit);
// Every visitor, in the visitor list's order.
void ForEachVisitor(const TVelmora& Root, const std::function<void(const TVisitor&)>& Visit);

// A lending record with what it refers to; a book or visitor that did not resolve is null, and
// its texts read empty.
struct TLoan {
  const TLendInfo* Record = nullptr;
  const TBook* Book = nullptr;
  const TVisitor* Visitor = nullptr;
  const TCabinet* Cabinet = nullptr; // the book's

  const std::string& BookName() const;
  const std::string& CabinetName() const;
  const std::string& VisitorName() const;
  const std::string& PhoneNo() const;
  TDateTime LendDate() const;
  TDateTime ReturningDate() const;
};
// The lending records in the lending list's order.
std::vector<TLoan> Loans(const TVelmora& Root);

// The day of a date (its whole part); none for 0, which means not set, and for a value outside
// 1 January 1 to 31 December 9999.
std::optional<std::int64_t> DayNumber(TDateTime Value);
// The date as YYYY-MM-DD; empty when DayNumber gives none.
std::string IsoDate(TDateTime Value);
// A day given on the command line as YYYY-MM-DD; EUsageError naming Text otherwise.
TDateTime DayArgument(std::string_view Text);

} // namespace velmora
