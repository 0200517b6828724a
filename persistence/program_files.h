#pragma once

// The data files of the running program: the main window opens them at start-up and every
// window's Save writes through them, so that all saves share what this run read and wrote.

#include "persistence/library_files.h"

namespace velmora {

// The program's library files; none until the main window (or a test) installs them.
TLibraryFiles* ProgramFiles();
// The installed library files for a save; an Exception when none are installed.
TLibraryFiles& OpenProgramFiles();
// Installs Files (none to uninstall; the caller keeps them alive) and returns the ones replaced.
TLibraryFiles* SetProgramFiles(TLibraryFiles* Files);

} // namespace velmora
