// velmora-data: the command-line companion. Each subcommand is one row of the table below.

#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "platform/core/convert.h"
#include "platform/core/heap.h"
#include "platform/core/text.h"
#include "tools/backups_command.h"
#include "tools/check_command.h"
#include "tools/convert_command.h"
#include "tools/copy_command.h"
#include "tools/desk_library.h"
#include "tools/dump_command.h"
#include "tools/export_command.h"
#include "tools/find_command.h"
#include "tools/overdue_command.h"
#include "tools/restore_command.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace velmora;

using TArguments = std::vector<std::string>;

// One subcommand. The bounds count the arguments after its name, and main checks them before it
// calls Run, so Run may index the first MinArguments arguments without a check. Run is a plain
// function pointer, so the lambdas in the table cannot capture anything.
struct TCommand {
  std::string_view Name;
  std::string_view Usage; // the arguments, as the usage line shows them
  std::size_t MinArguments;
  std::size_t MaxArguments;
  int (*Run)(const TArguments& Arguments, std::ostream& Out, std::ostream& Err);
};

// The largest std::size_t, so no argument count exceeds it and the upper check in main never
// fails.
constexpr std::size_t AnyNumber = static_cast<std::size_t>(-1);
constexpr int UsageError = 2; // also a command that failed outright

// The usage text lists the rows in this order. Names have to differ, since main stops at the first
// row that matches.
const TCommand Commands[] = {
    {"dump", "FILE...", 1, AnyNumber,
     [](const TArguments& Files, std::ostream& Out, std::ostream& Err) {
       return RunDumpCommand(Files, Out, Err);
     }},
    {"check", "DIR", 1, 1,
     [](const TArguments& Arguments, std::ostream& Out, std::ostream& Err) {
       return RunCheckCommand(Arguments[0], Out, Err);
     }},
    {"copy", "DIR OUTDIR", 2, 2,
     [](const TArguments& Arguments, std::ostream& Out, std::ostream& Err) {
       return RunCopyCommand(Arguments[0], Arguments[1], Out, Err);
     }},
    {"convert", "IN OUT", 2, 2,
     [](const TArguments& Arguments, std::ostream&, std::ostream& Err) {
       return RunConvertCommand(Arguments[0], Arguments[1], Err);
     }},
    {"backups", "DIR", 1, 1,
     [](const TArguments& Arguments, std::ostream& Out, std::ostream& Err) {
       return RunBackupsCommand(Arguments[0], Out, Err);
     }},
    {"restore", "DIR MOMENT", 2, 2,
     [](const TArguments& Arguments, std::ostream& Out, std::ostream& Err) {
       return RunRestoreCommand(Arguments[0], Arguments[1], Out, Err);
     }},
    {"overdue", "DIR [--on YYYY-MM-DD]", 1, 3,
     [](const TArguments& Arguments, std::ostream& Out, std::ostream& Err) {
       // The bounds are only a coarse check: "DIR --on" has two arguments and passes them, so the
       // parser has to judge it. It runs inside Run so that its EUsageError reaches the handler in
       // main, which prints the usage.
       return RunOverdueCommand(ParseOverdueArguments(Arguments), Out, Err);
     }},
    {"find", "DIR TEXT", 2, 2,
     [](const TArguments& Arguments, std::ostream& Out, std::ostream& Err) {
       return RunFindCommand(ParseFindArguments(Arguments), Out, Err);
     }},
    {"export", "DIR books|visitors|loans [--out FILE]", 2, 4,
     [](const TArguments& Arguments, std::ostream& Out, std::ostream& Err) {
       return RunExportCommand(ParseExportArguments(Arguments), Out, Err);
     }},
};

void PrintUsage(std::ostream& Out) {
  Out << "usage:\n";
  for (const TCommand& Command : Commands)
    Out << "  velmora-data " << Command.Name << ' ' << Command.Usage << '\n';
}

} // namespace

int main(int Count, char** Values) {
  ConfigureHeap();
  const TArguments Arguments(Values + 1, Values + Count);
  // Usage that was asked for goes to standard output with status 0; after a wrong command line it
  // goes to the error stream with status 2.
  if (Arguments.size() == 1 && (Arguments[0] == "--help" || Arguments[0] == "-h")) {
    PrintUsage(std::cout);
    return 0;
  }
  for (const TCommand& Command : Commands) {
    // With no arguments each row is skipped, and the usage after the loop is printed.
    if (Arguments.empty() || Arguments[0] != Command.Name)
      continue;
    const TArguments Rest(Arguments.begin() + 1, Arguments.end());
    // The name matched but the count does not fit, as in "copy DIR" with one argument where two
    // are needed; leaving the loop leads to the general usage.
    if (Rest.size() < Command.MinArguments || Rest.size() > Command.MaxArguments)
      break;
    // Whatever escapes a command ends it with one line and status 2, never an abort.
    try {
      // What it reports follows the user's locale, as in the program; the text form of a file
      // converts nothing.
      InitFormatSettings();
      // Done only once a row and its count match, so --help and a wrong count do without this
      // setup. Inside the try, a failure here is reported like one of the command itself.
      InitializeDataCmpo();
      InitializeVelmora1();
      return Command.Run(Rest, std::cout, std::cerr);
    } catch (const EUsageError& Error) {
      std::cerr << "velmora-data " << Command.Name << ": " << Printable(Error.Message()) << '\n';
      PrintUsage(std::cerr);
      return UsageError;
    } catch (const std::bad_alloc&) {
      // std::bad_alloc is also a std::exception, so this handler has to precede the general one.
      // Its message is a fixed text that needs no string built.
      std::cerr << "velmora-data: out of memory\n";
    } catch (const std::exception& Error) {
      std::cerr << "velmora-data: " << Printable(Error.what()) << '\n';
    }
    // Reached from the two handlers above that do not return by themselves.
    return UsageError;
  }
  PrintUsage(std::cerr);
  return UsageError;
}
