/*
 * Holds one unowned pointer to the current library files, which two accessors read and
 * SetProgramFiles swaps.
 */
#include "persistence/program_files.h"

#include "platform/core/exceptions.h"

namespace velmora {

namespace {
TLibraryFiles* InstalledFiles = nullptr;
}

TLibraryFiles* ProgramFiles() {
  return InstalledFiles;
}

TLibraryFiles& OpenProgramFiles() {
  if (!InstalledFiles)
    throw Exception("The library files are not open");
  return *InstalledFiles;
}

TLibraryFiles* SetProgramFiles(TLibraryFiles* Files) {
  // Saved before the overwrite, so the caller can reinstall the former files later.
  TLibraryFiles* Replaced = InstalledFiles;
  InstalledFiles = Files;
  return Replaced;
}

} // namespace velmora
