#pragma once

#include <iosfwd>
#include <string>

namespace velmora {

// velmora-data backups DIR: one line per moment whose generations the library in DIR keeps,
// oldest first: the moment as restore takes it, then the files replaced or removed at that
// moment, separated by tabs, the names escaped as check escapes them. Nothing for a library
// without generations. Only reads, so it may run beside the program. Status 0; 2 when DIR or its
// generations cannot be read.
int RunBackupsCommand(const std::string& Directory, std::ostream& Out, std::ostream& Err);

} // namespace velmora
