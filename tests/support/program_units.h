#pragma once

// The program's units set up as main() sets them up, for the window tests: under the neutral
// format settings rather than the machine's locale, so that the texts a test expects hold on any
// machine. Both are undone when the object goes.

#include "platform/core/convert.h"
#include "windows/program_units.h"

namespace velmora::test {

class TProgramUnits {
public:
  TProgramUnits() {
    InitializeProgramUnits();
    FSaved = FormatSettings();
    FormatSettings() = TFormatSettings{};
  }
  ~TProgramUnits() {
    FinalizeProgramUnits();
    FormatSettings() = FSaved;
  }
  TProgramUnits(const TProgramUnits&) = delete;
  TProgramUnits& operator=(const TProgramUnits&) = delete;

private:
  TFormatSettings FSaved;
};

} // namespace velmora::test
