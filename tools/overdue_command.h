#pragma once

#include "platform/core/numbers.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora {

struct TOverdueRequest {
  std::string Directory;
  TDateTime Day; // loans due before this day are overdue
};

// DIR [--on YYYY-MM-DD]: the day is today's local date when --on is absent. EUsageError for
// another command line.
TOverdueRequest ParseOverdueArguments(const std::vector<std::string>& Arguments);

// velmora-data overdue: the loans of the library whose ReturningDate is before the day, one per
// line by due date (loans due the same day in the lending list's order): due date, days
// overdue, visitor name, phone number, book title, cabinet name, separated by tabs, the stored
// texts escaped as check escapes them; a book or visitor that did not resolve gives empty
// fields. A loan without a ReturningDate has no due date and is not listed. Status 0; 2 when
// the library cannot be read.
int RunOverdueCommand(const TOverdueRequest& Request, std::ostream& Out, std::ostream& Err);

} // namespace velmora
