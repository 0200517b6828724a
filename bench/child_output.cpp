/*
 * Takes a measurement in a child process: a pipe is wired to the child's standard output, its text
 * is read into a small buffer, and the child is reaped before its exit status decides whether the
 * text counts.
 */
#include "bench/child_output.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {

std::optional<std::string> ChildOutput(const std::vector<std::string>& Command) {
  int Pipe[2];
  if (::pipe(Pipe) != 0)
    return std::nullopt;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
  std::vector<char*> Argv;
  for (const std::string& Argument : Command)
    Argv.push_back(const_cast<char*>(Argument.c_str()));
  Argv.push_back(nullptr);
  pid_t Child = 0;
  const int Spawned = posix_spawn(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  ::close(Pipe[1]);
  // A measurement is a line of a few numbers.
  char Output[64] = {};
  std::size_t Length = 0;
  // End of file arrives only once every write end is closed, which is why the parent closed its
  // own first. At most 63 bytes are kept.
  for (ssize_t Got; Length + 1 < sizeof Output &&
                    (Got = ::read(Pipe[0], Output + Length, sizeof Output - 1 - Length)) > 0;)
    Length += static_cast<std::size_t>(Got);
  ::close(Pipe[0]);
  int Status = 0;
  if (Spawned != 0 || ::waitpid(Child, &Status, 0) != Child || Status != 0)
    return std::nullopt;
  return std::string(Output, Length);
}

} // namespace velmora
