// velmora-data's desk commands on the reference library: find, as the person at the desk
// waits for it (the velmora-data process, its load included), beside the load alone, so that
// the search's own share shows as the difference of the two in one run.

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "platform/core/files.h"
#include "tools/check_command.h"
#include "tools/find_command.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <ostream>
#include <spawn.h>
#include <streambuf>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora {
namespace {

// Written the first time a benchmark needs it, removed at the end of the run.
const TReferenceLibraryFolder& Reference() {
  static const TReferenceLibraryFolder Folder("velmora-bench-desk");
  return Folder;
}

// Output that is counted and dropped.
class TCountingBuffer : public std::streambuf {
public:
  std::size_t Count = 0;

protected:
  int_type overflow(int_type C) override {
    ++Count;
    return traits_type::not_eof(C);
  }
  std::streamsize xsputn(const char*, std::streamsize Size) override {
    Count += static_cast<std::size_t>(Size);
    return Size;
  }
};

// A needle that many books hold (a publisher's name), and one that none holds.
constexpr const char* ManyMatch = "星海";
constexpr const char* NoneMatch = "ｶﾞＡＢＣ";

// The load as the desk commands do it (only read, nothing written) and the freeing.
void BM_Load(benchmark::State& State) {
  const std::string& Directory = Reference().Directory();
  for (auto _ : State)
    TInspectedLibrary Library(Directory, TFolderUse::Shared);
}

// RunFindCommand in this process: the load, the search, the lines and the freeing.
void BM_Find(benchmark::State& State, const char* Text) {
  const std::string& Directory = Reference().Directory();
  TCountingBuffer Buffer;
  std::ostream Out(&Buffer);
  std::ostream Err(&Buffer);
  for (auto _ : State)
    if (RunFindCommand({Directory, Text}, Out, Err) != 0)
      State.SkipWithError("find failed");
  State.counters["output_bytes"] = static_cast<double>(Buffer.Count) / State.iterations();
}

// One `velmora-data find DIR TEXT`, its output to /dev/null: the wall time from the start of the
// process to its end.
void BM_FindInNewProcess(benchmark::State& State, const char* Text) {
  const std::string& Directory = Reference().Directory();
  std::string Program = ExecutableDirectory() + "velmora-data";
  std::string Command = "find";
  std::string Needle = Text;
  for (auto _ : State) {
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char* Arguments[] = {Program.data(), Command.data(), const_cast<char*>(Directory.c_str()),
                         Needle.data(), nullptr};
    const auto Start = std::chrono::steady_clock::now();
    pid_t Child = 0;
    const int Spawned = posix_spawn(&Child, Program.c_str(), &Actions, nullptr, Arguments, environ);
    posix_spawn_file_actions_destroy(&Actions);
    int Status = 0;
    if (Spawned != 0 || ::waitpid(Child, &Status, 0) != Child || Status != 0) {
      State.SkipWithError("velmora-data find failed");
      return;
    }
    State.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
  }
}

BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, many, ManyMatch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Find, none, NoneMatch)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindInNewProcess, many, ManyMatch)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindInNewProcess, none, NoneMatch)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  return velmora::RunBenchmarks(argc, argv);
}
