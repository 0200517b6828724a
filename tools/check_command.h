#pragma once

#include "persistence/library_files.h"
#include "platform/core/exceptions.h"
#include "tools/warning_log.h"

#include <iosfwd>
#include <string>

namespace velmora {

// What ended the load: the start-up's error and the data file it met (empty when none was
// being read).
class EInspectionError : public Exception {
public:
  EInspectionError(std::string FileName, const std::string& Message)
      : Exception(Message), FFileName(std::move(FileName)) {}
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
};

// How the inspected library's folder is used meanwhile.
enum class TFolderUse {
  Shared, // only read: the program may go on using it
  Held,   // held as the program holds it, so that no writer changes it under the reader
};

// A library loaded into LibraryRoot as the program's start-up loads it, but writing nothing:
// without a root file the fresh start stays in memory. The reader's warnings are recorded
// instead of shown. Freeing it frees LibraryRoot.
class TInspectedLibrary {
public:
  // Raises EInspectionError with what the start-up would raise (the folder being held by
  // another, for Held); LibraryRoot is freed again then.
  explicit TInspectedLibrary(const std::string& Directory, TFolderUse Use = TFolderUse::Shared);
  ~TInspectedLibrary();
  TInspectedLibrary(const TInspectedLibrary&) = delete;
  TInspectedLibrary& operator=(const TInspectedLibrary&) = delete;

  const TLibraryFiles& Files() const { return FFiles; }
  const TWarningLog& Warnings() const { return FWarnings; }

private:
  TLibraryFiles FFiles;
  TWarningLog FWarnings;
};

// An error of the load as one report line: the file's path first, unless the message names it.
std::string InspectionErrorText(const std::string& Directory, const EInspectionError& Error);
// A warning as one report line: "warning: ", the file, ": " and the warning.
std::string WarningText(const TReadWarning& Warning);

// The folder's path without the slashes that may end it, so that its parent is its parent.
std::string WithoutTrailingSlashes(std::string Path);
// Text of a failure in the working folder Working, which is gone by the time it is shown: each
// file it names is named as it would stand in Directory.
std::string NamedInDirectory(std::string Text, const std::string& Working,
                             const std::string& Directory);

// velmora-data check DIR: loads the library in DIR and reports what it found, every stored text
// with its control characters escaped. Exit status 0 when nothing was wrong, 1 when the read
// gave warnings, the loaded tree has faults (LibraryFindings), references were left unresolved
// or cabinets were read that a Save would refuse (a bad or duplicated CabinetName), 2 when the
// library cannot be read.
int RunCheckCommand(const std::string& Directory, std::ostream& Out, std::ostream& Err);

} // namespace velmora
