#pragma once

#include "persistence/library_files.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora {

// A library loaded into LibraryRoot as the program's start-up loads it, but writing nothing:
// without a root file the fresh start stays in memory. The reader's warnings are recorded
// instead of shown. Freeing it frees LibraryRoot.
class TInspectedLibrary {
public:
  // Raises what the start-up would raise; LibraryRoot is freed again then.
  explicit TInspectedLibrary(const std::string& Directory);
  ~TInspectedLibrary();
  TInspectedLibrary(const TInspectedLibrary&) = delete;
  TInspectedLibrary& operator=(const TInspectedLibrary&) = delete;

  const TLibraryFiles& Files() const { return FFiles; }
  const std::vector<std::string>& Warnings() const { return FWarnings; }

private:
  TLibraryFiles FFiles;
  std::vector<std::string> FWarnings;
};

// velmora-data check DIR: loads the library in DIR and reports what it found. Exit status 0
// when nothing was wrong, 1 when the read gave warnings or left references unresolved, 2 when
// the library cannot be read.
int RunCheckCommand(const std::string& Directory, std::ostream& Out, std::ostream& Err);

} // namespace velmora
