#include "tools/dump_command.h"

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"

#include <ostream>

namespace velmora {

int RunDumpCommand(const std::vector<std::string>& Files, std::ostream& Out, std::ostream& Err) {
  int Status = 0;
  for (const std::string& File : Files) {
    try {
      WriteDataFileText(ReadFileBytes(File), Out);
    } catch (const Exception& E) {
      Err << "velmora-data: " << Printable(File) << ": " << Printable(E.Message()) << '\n';
      Status = 1;
    }
  }
  // Output that did not all reach its file (a full disk, a closed pipe) is a failure too.
  if (!Out.flush()) {
    Err << "velmora-data: the output cannot be written\n";
    Status = 1;
  }
  return Status;
}

} // namespace velmora
