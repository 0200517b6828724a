#pragma once

#include <string>
#include <string_view>

namespace velmora {

// True for an existing file that is not a directory.
bool FileExists(const std::string& FileName);

// The path up to and including the last "/"; empty when there is none.
std::string ExtractFilePath(std::string_view FileName);

// The directory of the running executable, ending in "/".
std::string ExecutableDirectory();

} // namespace velmora
