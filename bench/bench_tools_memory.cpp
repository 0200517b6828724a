// The peak resident size of velmora-data dump and check, each in a process of its own, against
// the size of the files it reads: crafted files of 16 MB whose values cost the most memory per
// byte, and the reference library. Beside check, the load alone (this program run again with
// --load-only=DIR) shows what the loaded library itself needs.

#include "bench/child_output.h"
#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/desktop.h"
#include "platform/core/files.h"
#include "platform/core/heap.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr double MiB = 1024.0 * 1024.0;
constexpr std::size_t CraftedBytes = std::size_t{16} << 20;

std::string Short(std::string_view Text) {
  return char(Text.size()) + std::string(Text);
}

std::string DataFile(std::string_view ResourceName, const std::string& Records) {
  const std::string Stream = "TPF0" + Records;
  std::string Size(4, '\0');
  for (int I = 0; I < 4; ++I)
    Size[I] = char((Stream.size() >> (8 * I)) & 0xFF);
  return std::string("\xFF\x0A\x00", 3) + std::string(ResourceName) + std::string(1, '\0') +
         "\x30\x10" + Size + Stream;
}

std::string Repeated(std::string_view Piece, std::size_t Bytes) {
  std::string Out;
  Out.reserve(Bytes);
  while (Out.size() + Piece.size() <= Bytes)
    Out += Piece;
  return Out;
}

// A book whose list property holds 16 million one-byte values.
std::string ListOfValues() {
  return DataFile("TBOOK", Short("TBook") + Short("B") + Short("Tags") + '\x01' +
                               std::string(CraftedBytes, '\x08') + std::string(3, '\0'));
}

// A cabinet whose book holds 8 million empty lines of contents.
std::string EmptyLines() {
  return DataFile("TCABINET",
                  Short("TCabinet") + Short("C") + Short("CabinetName") + "\x06" + Short("Big") +
                      '\0' + Short("TBook") + Short("B") + Short("Contents.Strings") + '\x01' +
                      Repeated(std::string("\x06\x00", 2), CraftedBytes) + std::string(4, '\0'));
}

// A cabinet whose RestrictionTypes holds items of Item's bytes: 8 million empty ones, or 3.3
// million that each give a warning.
std::string CabinetOfItems(std::string_view Item) {
  return DataFile("TCABINET", Short("TCabinet") + Short("NBIG") + Short("RestrictionTypes") +
                                  '\x0E' + Repeated(Item, CraftedBytes) + '\0' +
                                  Short("CabinetName") + '\x06' + Short("Big") +
                                  std::string(2, '\0'));
}

// The crafted files, each in a folder of its own; gone with the program.
class TCraftedFolders {
public:
  TCraftedFolders() {
    std::string Template = (fs::temp_directory_path() / "velmora-bench-tools-XXXXXX").string();
    if (!::mkdtemp(Template.data()))
      std::abort();
    FRoot = Template;
    Put("list", "Big.CBT", ListOfValues());
    Put("lines", "Big.CBT", EmptyLines());
    Put("items", "Big.CBT", CabinetOfItems(std::string("\x01\x00", 2)));
    Put("warned-items", "Big.CBT",
        CabinetOfItems(std::string("\x01\x01"
                                   "A\x08\x00",
                                   5)));
  }
  ~TCraftedFolders() { fs::remove_all(FRoot); }

  std::string Folder(const std::string& Name) const { return (FRoot / Name).string(); }
  std::string File(const std::string& Name) const { return (FRoot / Name / "Big.CBT").string(); }

private:
  void Put(const std::string& Folder, const std::string& Name, const std::string& Bytes) {
    fs::create_directory(FRoot / Folder);
    std::ofstream(FRoot / Folder / Name, std::ios::binary) << Bytes;
  }

  fs::path FRoot;
};

const TCraftedFolders& Crafted() {
  static const TCraftedFolders Folders;
  return Folders;
}

const TReferenceLibraryFolder& Reference() {
  static const TReferenceLibraryFolder Folder("velmora-bench-tools-reference");
  return Folder;
}

std::uintmax_t BytesUnder(const std::string& Path) {
  if (!fs::is_directory(Path))
    return fs::file_size(Path);
  std::uintmax_t Bytes = 0;
  for (const fs::directory_entry& Entry : fs::directory_iterator(Path))
    Bytes += Entry.file_size();
  return Bytes;
}

// Runs Program with Arguments, its output dropped, and gives its exit status and its peak
// resident size.
bool RunMeasured(const std::vector<std::string>& Arguments, int& Status, long& PeakKiB) {
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> Argv;
  for (const std::string& Argument : Arguments)
    Argv.push_back(const_cast<char*>(Argument.c_str()));
  Argv.push_back(nullptr);
  pid_t Child = 0;
  const int Spawned = posix_spawn(&Child, Argv[0], &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  rusage Usage{};
  if (Spawned != 0 || ::wait4(Child, &Status, 0, &Usage) != Child)
    return false;
  PeakKiB = Usage.ru_maxrss;
  return true;
}

constexpr std::string_view MeasureArgument = "--measure";

// A child's peak resident size counts the memory of the process it was started from, until it
// runs its own program: the benchmark, which holds the crafted files, starts a new small
// process of itself (MeasureArgument) that starts Program and prints its peak.
double PeakResidentMiB(const std::string& Program, const std::vector<std::string>& Arguments) {
  std::vector<std::string> Command{"/proc/self/exe", std::string(MeasureArgument), Program};
  Command.insert(Command.end(), Arguments.begin(), Arguments.end());
  const std::optional<std::string> Output = ChildOutput(Command);
  long PeakKiB = 0;
  if (!Output || std::sscanf(Output->c_str(), "%ld", &PeakKiB) != 1)
    return -1;
  return static_cast<double>(PeakKiB) * 1024 / MiB;
}

// The measuring process: starts the program, prints its peak resident size in KiB; fails when
// the program did (other than with status 1, which check gives for a damaged library).
int Measure(const std::vector<std::string>& Arguments) {
  int Status = 0;
  long PeakKiB = 0;
  if (!RunMeasured(Arguments, Status, PeakKiB) || !WIFEXITED(Status) || WEXITSTATUS(Status) > 1)
    return 1;
  std::printf("%ld\n", PeakKiB);
  return 0;
}

constexpr std::string_view LoadOnlyArgument = "--load-only=";

// The start-up load of Directory alone, its warnings dropped: what the loaded library needs.
int LoadOnly(const std::string& Directory) {
  TLibraryFiles Files(Directory);
  Files.SetOnReadWarning([](const std::string&, const std::string&) {});
  Files.Load(TFreshStart::InMemoryOnly);
  return 0;
}

void Report(benchmark::State& State, const std::string& Read, double PeakMiB) {
  if (PeakMiB < 0) {
    State.SkipWithError("the process failed");
    return;
  }
  const double FileMiB = static_cast<double>(BytesUnder(Read)) / MiB;
  State.counters["file_MiB"] = FileMiB;
  State.counters["peak_rss_MiB"] = PeakMiB;
  State.counters["times_file"] = PeakMiB / FileMiB;
}

std::string VelmoraData() {
  return ExecutableDirectory() + "velmora-data";
}

void BM_Dump(benchmark::State& State, const std::string& Name) {
  const std::string File = Crafted().File(Name);
  double Peak = -1;
  for (auto _ : State)
    Peak = PeakResidentMiB(VelmoraData(), {"dump", File});
  Report(State, File, Peak);
}

// Directory: a crafted folder's name, or empty for the reference library.
std::string FolderOf(const std::string& Name) {
  return Name.empty() ? Reference().Directory() : Crafted().Folder(Name);
}

void BM_Check(benchmark::State& State, const std::string& Name) {
  const std::string Folder = FolderOf(Name);
  double Peak = -1;
  for (auto _ : State)
    Peak = PeakResidentMiB(VelmoraData(), {"check", Folder});
  Report(State, Folder, Peak);
}

void BM_LoadOnly(benchmark::State& State, const std::string& Name) {
  const std::string Folder = FolderOf(Name);
  double Peak = -1;
  for (auto _ : State)
    Peak = PeakResidentMiB("/proc/self/exe", {std::string(LoadOnlyArgument) + Folder});
  Report(State, Folder, Peak);
}

#define VELMORA_MEMORY_BENCHMARK(Function, Name, Folder)                                           \
  BENCHMARK_CAPTURE(Function, Name, std::string(Folder))                                           \
      ->Iterations(1)                                                                              \
      ->Unit(benchmark::kMillisecond)                                                              \
      ->UseRealTime()

VELMORA_MEMORY_BENCHMARK(BM_Dump, list_of_16M_values, "list");
VELMORA_MEMORY_BENCHMARK(BM_Dump, contents_of_8M_empty_lines, "lines");
VELMORA_MEMORY_BENCHMARK(BM_Dump, collection_of_8M_items, "items");
VELMORA_MEMORY_BENCHMARK(BM_Check, collection_of_8M_items, "items");
VELMORA_MEMORY_BENCHMARK(BM_LoadOnly, collection_of_8M_items, "items");
VELMORA_MEMORY_BENCHMARK(BM_Check, collection_of_3M_warned_items, "warned-items");
VELMORA_MEMORY_BENCHMARK(BM_LoadOnly, collection_of_3M_warned_items, "warned-items");
VELMORA_MEMORY_BENCHMARK(BM_Check, contents_of_8M_empty_lines, "lines");
VELMORA_MEMORY_BENCHMARK(BM_LoadOnly, contents_of_8M_empty_lines, "lines");
VELMORA_MEMORY_BENCHMARK(BM_Check, reference_library, "");
VELMORA_MEMORY_BENCHMARK(BM_LoadOnly, reference_library, "");

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  if (argc > 2 && argv[1] == velmora::MeasureArgument)
    return velmora::Measure(std::vector<std::string>(argv + 2, argv + argc));
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  velmora::TRecordingDesktop Desktop;
  velmora::TDesktopScope Scope(Desktop);
  if (argc == 2 && std::string_view(argv[1]).starts_with(velmora::LoadOnlyArgument)) {
    velmora::ConfigureHeap();
    return velmora::LoadOnly(std::string(argv[1] + velmora::LoadOnlyArgument.size()));
  }
  return velmora::RunBenchmarks(argc, argv);
}
