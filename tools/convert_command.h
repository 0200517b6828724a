#pragma once

#include <iosfwd>
#include <string>

namespace velmora {

// velmora-data convert IN OUT: a data file becomes its text form, and a text form (the dump's
// output, or a form file) becomes the data file it describes; which way is chosen by IN itself,
// a data file being the one that starts with the resource header's marker byte. OUT is replaced
// whole or, on any failure, left as it was. A syntax error in a text names its line and column
// on Err. Exit status 0 on success, 2 when IN cannot be read or converted or OUT not written,
// as for the other commands that fail outright.
int RunConvertCommand(const std::string& In, const std::string& Out, std::ostream& Err);

} // namespace velmora
