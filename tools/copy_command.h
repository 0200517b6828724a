#pragma once

#include <iosfwd>
#include <string>

namespace velmora {

// velmora-data copy DIR OUTDIR: loads the library in DIR as check does, then writes into
// OUTDIR (created when missing) every file the Save buttons would write and a byte copy of the
// root file. Exit status 0 on success, 2 when DIR cannot be read or OUTDIR not written.
int RunCopyCommand(const std::string& Directory, const std::string& OutDirectory, std::ostream& Out,
                   std::ostream& Err);

} // namespace velmora
