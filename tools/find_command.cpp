/*
 * Searches the books and visitors of a loaded library for a text and prints each match as a
 * tab-separated line. The needle is folded once and each stored text is folded the same way before
 * the comparison. The loans are indexed by book before the walk, so that each matching book finds
 * its borrower with one lookup.
 */
#include "tools/find_command.h"

#include "library/Velmora1.h"
#include "platform/core/text.h"
#include "tools/desk_library.h"
#include "tools/search_folding.h"

#include <initializer_list>
#include <ostream>
#include <string_view>
#include <unordered_map>

namespace velmora {

TFindRequest ParseFindArguments(const std::vector<std::string>& Arguments) {
  const TCommandLine Line = SplitCommandLine(Arguments, {}, 2);
  // An empty needle is found in every text, so it would list the whole library.
  if (Line.Operands[1].empty())
    throw EUsageError("the text to find is empty");
  return {Line.Operands[0], Line.Operands[1]};
}

namespace {

// Whether texts hold the needle, both folded for the search.
class TMatcher {
public:
  explicit TMatcher(std::string_view Needle) : FNeedle(FoldForSearch(Needle)) {}

  bool AnyHolds(std::initializer_list<std::string_view> Texts) {
    for (std::string_view Text : Texts) {
      // AppendFoldedForSearch adds to the buffer. Without the clearing, text left from earlier
      // fields could match, or a match could span two of them.
      FFolded.clear();
      AppendFoldedForSearch(Text, FFolded);
      if (FFolded.find(FNeedle) != std::string::npos)
        return true;
    }
    return false;
  }

private:
  std::string FNeedle;
  std::string FFolded; // reused, so that a search allocates once
};

// The first lending record of each lent book.
std::unordered_map<const TBook*, TLoan> LoansByBook(const TVelmora& Root) {
  std::unordered_map<const TBook*, TLoan> ByBook;
  for (const TLoan& Loan : Loans(Root))
    if (Loan.Book)
      ByBook.emplace(Loan.Book, Loan);
  return ByBook;
}

void PrintLine(std::ostream& Out, std::initializer_list<std::string_view> Fields) {
  const char* Separator = "";
  for (std::string_view Field : Fields) {
    Out << Separator << Printable(Field);
    Separator = "\t";
  }
  Out << '\n';
}

} // namespace

int RunFindCommand(const TFindRequest& Request, std::ostream& Out, std::ostream& Err) {
  return RunOnLibrary(Request.Directory, Out, Err, [&](const TVelmora& Root) {
    TMatcher Matcher(Request.Text);
    const std::unordered_map<const TBook*, TLoan> Lent = LoansByBook(Root);
    ForEachBook(Root, [&](const TCabinet& Cabinet, const TBook& Book) {
      // Publisher and ISBN are searched but not printed, so a line may not show the text that
      // matched.
      if (!Matcher.AnyHolds({Book.BookName(), Book.Auther(), Book.Publisher(), Book.ISBN()}))
        return;
      auto Loan = Lent.find(&Book);
      // A loan whose visitor did not resolve still counts as found: its visitor field is empty but
      // its due date is printed.
      if (Loan == Lent.end())
        PrintLine(Out, {"book", Cabinet.CabinetName(), Book.BookName(), Book.Auther(), "", ""});
      else
        PrintLine(Out, {"book", Cabinet.CabinetName(), Book.BookName(), Book.Auther(),
                        Loan->second.VisitorName(), IsoDate(Loan->second.ReturningDate())});
    });
    ForEachVisitor(Root, [&](const TVisitor& Visitor) {
      if (Matcher.AnyHolds({Visitor.VisitorName(), Visitor.Address(), Visitor.PhoneNo()}))
        PrintLine(Out, {"visitor", "", Visitor.VisitorName(), Visitor.Address(), "", ""});
    });
  });
}

} // namespace velmora
