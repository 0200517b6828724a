/*
 * Splits command lines, loads a library for reading, walks its objects and converts days to and
 * from text. RunOnLibrary frames the rest: it loads the tree into LibraryRoot, passes it to a
 * callback and frees it afterwards, so the walks and Loans belong inside that callback. The
 * pointers in a TLoan lead into that tree and must not outlive it. Bad arguments raise
 * EUsageError, while errors of the load or the callback become status 2.
 */
#include "tools/desk_library.h"

#include "library/Velmora1.h"
#include "platform/core/convert.h"
#include "platform/core/text.h"
#include "tools/check_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace velmora {

std::optional<std::string> TCommandLine::Option(const std::string& Name) const {
  auto Found = Options.find(Name);
  if (Found == Options.end())
    return std::nullopt;
  return Found->second;
}

// With --out as the option name and two operands, the arguments lib --out x.csv books give the
// operands lib and books and the option value x.csv. An unknown option counts as an operand.
TCommandLine SplitCommandLine(const std::vector<std::string>& Arguments,
                              const std::vector<std::string>& OptionNames,
                              std::size_t OperandCount) {
  TCommandLine Line;
  for (std::size_t I = 0; I < Arguments.size(); ++I) {
    const std::string& Argument = Arguments[I];
    if (std::find(OptionNames.begin(), OptionNames.end(), Argument) == OptionNames.end()) {
      Line.Operands.push_back(Argument);
      continue;
    }
    if (I + 1 == Arguments.size())
      throw EUsageError(Argument + " needs a value");
    // The increment steps over the value, so a value that spells an option name is still taken as
    // a value. emplace keeps an existing entry and returns false, which reveals the repeat.
    if (!Line.Options.emplace(Argument, Arguments[++I]).second)
      throw EUsageError(Argument + " is given twice");
  }
  if (Line.Operands.size() != OperandCount)
    throw EUsageError("wrong number of arguments");
  return Line;
}

int RunOnLibrary(const std::string& Directory, std::ostream& Out, std::ostream& Err,
                 const std::function<void(const TVelmora& Root)>& Read) {
  try {
    // Only read, as check reads: the desk's lists are wanted while the program is open.
    TInspectedLibrary Library(Directory, TFolderUse::Shared);
    Library.Warnings().ForEach(
        [&](const TReadWarning& Warning) { Err << WarningText(Warning) << '\n'; });
    Read(*LibraryRoot);
  } catch (const EInspectionError& Error) {
    Err << InspectionErrorText(Directory, Error) << '\n';
    return 2;
  } catch (const Exception& Error) {
    Err << Printable(Error.Message()) << '\n';
    return 2;
  }
  // A failed write leaves the stream in its failed state, so this check also catches errors of
  // earlier writes.
  if (!Out.flush()) {
    Err << "velmora-data: the output could not be written\n";
    return 2;
  }
  return 0;
}

void ForEachBook(const TVelmora& Root,
                 const std::function<void(const TCabinet& Cabinet, const TBook& Book)>& Visit) {
  const TStackRoom& StackRoom = *Root.StackRoom();
  for (int C = 0; C < StackRoom.ComponentCount(); ++C) {
    const auto* Cabinet = dynamic_cast<const TCabinet*>(StackRoom.Components(C));
    if (!Cabinet)
      continue;
    for (int B = 0; B < Cabinet->ComponentCount(); ++B)
      if (const auto* Book = dynamic_cast<const TBook*>(Cabinet->Components(B)))
        Visit(*Cabinet, *Book);
  }
}

void ForEachVisitor(const TVelmora& Root, const std::function<void(const TVisitor&)>& Visit) {
  const TVisitorList& Visitors = *Root.VisitorList();
  for (int I = 0; I < Visitors.ComponentCount(); ++I)
    if (const auto* Visitor = dynamic_cast<const TVisitor*>(Visitors.Components(I)))
      Visit(*Visitor);
}

namespace {

// The text accessors return references, so the empty text needs an object that outlives the call.
const std::string NoText;

} // namespace

const std::string& TLoan::BookName() const {
  return Book ? Book->BookName() : NoText;
}
const std::string& TLoan::CabinetName() const {
  return Cabinet ? Cabinet->CabinetName() : NoText;
}
const std::string& TLoan::VisitorName() const {
  return Visitor ? Visitor->VisitorName() : NoText;
}
const std::string& TLoan::PhoneNo() const {
  return Visitor ? Visitor->PhoneNo() : NoText;
}
TDateTime TLoan::LendDate() const {
  return Record->LendDate();
}
TDateTime TLoan::ReturningDate() const {
  return Record->ReturningDate();
}

std::vector<TLoan> Loans(const TVelmora& Root) {
  std::vector<TLoan> Found;
  const TLendInfoList& Lending = *Root.LendInfoList();
  for (int I = 0; I < Lending.ComponentCount(); ++I) {
    const auto* Record = dynamic_cast<const TLendInfo*>(Lending.Components(I));
    if (!Record)
      continue;
    const TBook* Book = Record->Book();
    // A book whose owner is not a cabinet gives a loan without one, so CabinetName reads empty
    // although the book resolved.
    const auto* Cabinet = Book ? dynamic_cast<const TCabinet*>(Book->Owner()) : nullptr;
    Found.push_back({Record, Book, Record->Visitor(), Cabinet});
  }
  return Found;
}

std::optional<std::int64_t> DayNumber(TDateTime Value) {
  int Year = 0, Month = 0, Day = 0;
  DecodeDate(Value, Year, Month, Day);
  if (Value.Value == 0 || Year == 0)
    return std::nullopt;
  // Before 30 December 1899 the value is negative but its fraction still counts forward in the
  // day: -1.25 is 6:00 on day -1, which truncation gives and rounding down would turn into day -2.
  return static_cast<std::int64_t>(std::trunc(Value.Value));
}

std::string IsoDate(TDateTime Value) {
  if (!DayNumber(Value))
    return {};
  int Year = 0, Month = 0, Day = 0;
  DecodeDate(Value, Year, Month, Day);
  char Text[11];
  std::snprintf(Text, sizeof Text, "%04d-%02d-%02d", Year, Month, Day);
  return Text;
}

TDateTime DayArgument(std::string_view Text) {
  auto NotADay = [&] {
    return EUsageError("'" + std::string(Text) + "' is not a day of the form YYYY-MM-DD");
  };
  if (Text.size() != 10 || Text[4] != '-' || Text[7] != '-')
    throw NotADay();
  auto Number = [&](std::size_t From, std::size_t Count) {
    int Value = 0;
    for (char Digit : Text.substr(From, Count)) {
      if (Digit < '0' || Digit > '9')
        throw NotADay();
      Value = Value * 10 + (Digit - '0');
    }
    return Value;
  };
  try {
    // A well-formed text can still name no day: 2024-02-30 passes the digit checks, EncodeDate
    // raises EConvertError, and the caller gets the same EUsageError as for a bad form.
    return EncodeDate(Number(0, 4), Number(5, 2), Number(8, 2));
  } catch (const EConvertError&) {
    throw NotADay();
  }
}

} // namespace velmora
