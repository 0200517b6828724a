#pragma once

#include <iosfwd>
#include <string>

namespace velmora {

// velmora-data copy DIR OUTDIR: loads the library in DIR as check does, holding DIR as the
// program does, then writes every file the Save buttons would write and a byte copy of the
// root file into a new folder beside OUTDIR, which it renames to OUTDIR at the end: OUTDIR
// (missing or an empty folder, refused otherwise) gets a whole copy or nothing. Exit status 0
// on success, 2 when DIR cannot be read or OUTDIR not written.
int RunCopyCommand(const std::string& Directory, const std::string& OutDirectory, std::ostream& Out,
                   std::ostream& Err);

} // namespace velmora
