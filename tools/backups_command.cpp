/*
 * Prints the kept generations of one folder, a line for each moment. ReadMoments finishes before
 * the first line is written, so a failure there leaves Out empty and gives only the message on Err
 * and status 2.
 */
#include "tools/backups_command.h"

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/streaming/generations.h"

#include <ostream>

namespace velmora {

int RunBackupsCommand(const std::string& Directory, std::ostream& Out, std::ostream& Err) {
  try {
    const TFolder Folder(Directory);
    for (const TMomentRecord& Moment : ReadMoments(Folder)) {
      Out << MomentText(Moment.Moment);
      for (const std::string& Name : Moment.Kept)
        Out << '\t' << Printable(Name);
      Out << '\n';
    }
    return 0;
  } catch (const Exception& Error) {
    Err << "velmora-data backups: " << Printable(Error.Message()) << '\n';
    return 2;
  }
}

} // namespace velmora
