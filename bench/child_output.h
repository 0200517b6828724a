#pragma once

// A benchmark's measurement taken in a process of its own, which reports it on its standard
// output.

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// Runs Command (the program first, then its arguments) and gives the first bytes it wrote to
// standard output; none when it could not be started or did not end with status 0.
std::optional<std::string> ChildOutput(const std::vector<std::string>& Command);

} // namespace velmora
