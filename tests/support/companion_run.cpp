/*
 * Runs velmora-data through the shell with its output and error sent to files, then hands back the
 * exit status and what those files hold.
 */
#include "tests/support/companion_run.h"

#include "platform/core/files.h"
#include "tests/support/folder_files.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>

namespace velmora::test {

namespace {

std::string Quoted(const std::string& Text) {
  return "'" + Text + "'";
}

} // namespace

TProgramRun RunCompanion(const std::vector<std::string>& Arguments, const std::string& Shell,
                         const std::string& OutTo) {
  const std::string Program = ExecutableDirectory() + "velmora-data";
  if (!FileExists(Program))
    throw std::runtime_error(Program + " is not built");
  // Lives until the return value is built, so both files are read before the folder is removed.
  const TTempFolder Scratch("velmora-companion-run");
  const std::string OutFile = Scratch.PathOf("out"), ErrFile = Scratch.PathOf("err");
  std::string Command = Shell + Quoted(Program);
  for (const std::string& Argument : Arguments)
    Command += " " + Quoted(Argument);
  Command += " >" + Quoted(OutTo.empty() ? OutFile : OutTo) + " 2>" + Quoted(ErrFile);
  const int Raw = std::system(Command.c_str());
  // std::system gives a wait status, from which WEXITSTATUS takes the exit code; a shell that did
  // not exit normally gives -1.
  return {WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, OutTo.empty() ? ReadBytes(OutFile) : "",
          ReadBytes(ErrFile)};
}

} // namespace velmora::test
