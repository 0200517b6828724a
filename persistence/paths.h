#pragma once

#include <string>
#include <string_view>

namespace velmora {

// Directory joined with a file name ("/" inserted when Directory does not end with one).
std::string PathInDirectory(std::string_view Directory, std::string_view FileName);

} // namespace velmora
