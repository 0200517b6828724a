/*
 * Lists the loans past their due date: the arguments become a directory and a day, RunOnLibrary
 * opens the library, and its callback writes the sorted overdue loans as tab-separated lines.
 */
#include "tools/overdue_command.h"

#include "platform/core/convert.h"
#include "platform/core/text.h"
#include "tools/desk_library.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace velmora {

TOverdueRequest ParseOverdueArguments(const std::vector<std::string>& Arguments) {
  const TCommandLine Line = SplitCommandLine(Arguments, {"--on"}, 1);
  const std::optional<std::string> On = Line.Option("--on");
  return {Line.Operands[0], On ? DayArgument(*On) : Date()};
}

namespace {

struct TOverdueLoan {
  TLoan Loan;
  std::int64_t DueDay;
};

std::vector<TOverdueLoan> OverdueLoans(const TVelmora& Root, std::int64_t Today) {
  std::vector<TOverdueLoan> Overdue;
  for (const TLoan& Loan : Loans(Root)) {
    // A date without a day number skips the loan. The test is strict: a loan due on Today is not
    // listed, and one due the day before shows 1 day overdue.
    const std::optional<std::int64_t> Due = DayNumber(Loan.ReturningDate());
    if (Due && *Due < Today)
      Overdue.push_back({Loan, *Due});
  }
  std::stable_sort(
      Overdue.begin(), Overdue.end(),
      [](const TOverdueLoan& A, const TOverdueLoan& B) { return A.DueDay < B.DueDay; });
  return Overdue;
}

} // namespace

int RunOverdueCommand(const TOverdueRequest& Request, std::ostream& Out, std::ostream& Err) {
  // Drops the time of day, so that 45000.75 becomes 45000 and the subtraction below gives whole
  // days.
  const auto Today = static_cast<std::int64_t>(std::trunc(Request.Day.Value));
  return RunOnLibrary(Request.Directory, Out, Err, [&](const TVelmora& Root) {
    for (const TOverdueLoan& Overdue : OverdueLoans(Root, Today)) {
      const TLoan& Loan = Overdue.Loan;
      Out << IsoDate(Loan.ReturningDate()) << '\t' << Today - Overdue.DueDay << '\t'
          << Printable(Loan.VisitorName()) << '\t' << Printable(Loan.PhoneNo()) << '\t'
          << Printable(Loan.BookName()) << '\t' << Printable(Loan.CabinetName()) << '\n';
    }
  });
}

} // namespace velmora
