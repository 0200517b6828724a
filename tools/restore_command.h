#pragma once

#include <iosfwd>
#include <string>

namespace velmora {

// velmora-data restore DIR MOMENT: brings back every data file of the library in DIR as it stood
// just before the save of MOMENT (as backups lists it), as one set. The folder is held first, as
// the program holds it. The set is made from the generations and loaded as check loads a library
// before anything is put in place; then each file that differs is written safely, and each file
// that did not exist at the moment is removed, every file so replaced or removed kept as a
// generation of the restore's own moment, so that a restore of that moment undoes it. Prints a
// line per file put back or removed, and the restore's moment. Status 0; 2 with one line, and
// nothing changed, while another holds the folder, for a moment backups does not list, or when
// the set would not read.
int RunRestoreCommand(const std::string& Directory, const std::string& Moment, std::ostream& Out,
                      std::ostream& Err);

} // namespace velmora
