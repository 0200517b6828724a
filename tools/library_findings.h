#pragma once

// What the companion finds wrong in a library the start-up has loaded into LibraryRoot, beyond
// the read's own warnings.

#include "tools/warning_log.h"

#include <string>
#include <vector>

namespace velmora {

class TLendInfoList;
class TLibraryFiles;

// A lending record whose book or visitor did not resolve: a Save writes it without them.
struct TUnresolvedRecord {
  std::string Name;
  bool BookMissing;
  bool VisitorMissing;
};

std::vector<TUnresolvedRecord> UnresolvedRecords(const TLendInfoList& Lending);
// The references missing among Records.
int UnresolvedCount(const std::vector<TUnresolvedRecord>& Records);
// "unresolved: lending record NAME: book missing" (or "visitor missing", or both).
std::string UnresolvedText(const TUnresolvedRecord& Record);

// A cabinet file whose stored name was taken already when it was read, and the name it got.
struct TRenamedCabinet {
  std::string FileName;
  std::string StoredName;
  std::string NameTaken;
};

std::vector<TRenamedCabinet> RenamedCabinets(const TLibraryFiles& Files);

// The faults of the loaded tree, each put down to the data file that holds it: a book lent by
// more than one record, books and cabinets standing directly under the root, a CabinetName
// holding a control character, and a cabinet that took the name another cabinet file stores
// while lending records refer to its books (Renamed as RenamedCabinets gives them).
std::vector<TReadWarning> LibraryFindings(const TLibraryFiles& Files,
                                          const std::vector<TRenamedCabinet>& Renamed);

} // namespace velmora
