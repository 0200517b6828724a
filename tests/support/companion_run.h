#pragma once

// velmora-data run as a program of its own, as a person runs it, and what it gave back.

#include <string>
#include <vector>

namespace velmora::test {

struct TProgramRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

// velmora-data, built beside the test program, with Arguments. Shell comes before it in the shell's
// command line (a limit such as "ulimit -v 300000; "); OutTo takes its standard output instead of
// Out when given.
TProgramRun RunCompanion(const std::vector<std::string>& Arguments, const std::string& Shell = "",
                         const std::string& OutTo = "");

} // namespace velmora::test
