#pragma once

#include <iosfwd>
#include <string>

namespace velmora {

// velmora-data copy DIR OUTDIR: loads the library in DIR as check does, holding DIR as the
// program does, then writes every file the Save buttons would write and a byte copy of the
// root file into a new folder beside OUTDIR, which it renames to OUTDIR at the end: OUTDIR
// (missing or an empty folder, refused otherwise) gets a whole copy or nothing. Like check, it
// names on Err what the copy cannot keep: the read's warnings (what the read left out) and the
// lending records' references that did not resolve (written as none). Exit status 0 when the
// copy holds all that DIR holds, 1 when it is written without what Err names, 2 when DIR cannot
// be read or OUTDIR not written.
int RunCopyCommand(const std::string& Directory, const std::string& OutDirectory, std::ostream& Out,
                   std::ostream& Err);

} // namespace velmora
