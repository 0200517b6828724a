#include "persistence/program_files.h"

namespace velmora {

namespace {
TLibraryFiles* InstalledFiles = nullptr;
}

TLibraryFiles* ProgramFiles() { return InstalledFiles; }

TLibraryFiles* SetProgramFiles(TLibraryFiles* Files) {
  TLibraryFiles* Replaced = InstalledFiles;
  InstalledFiles = Files;
  return Replaced;
}

} // namespace velmora
