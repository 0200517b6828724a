#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace velmora {

// velmora-data dump FILE...: the text form of each data file on Out, in order. A file that
// cannot be read gives one line on Err naming it and the reason, and the others are still
// shown. Exit status 0 when every file was shown, 1 otherwise (also when Out could not take it
// all).
int RunDumpCommand(const std::vector<std::string>& Files, std::ostream& Out, std::ostream& Err);

} // namespace velmora
