// The start-up load, the three saves and the freeing of the reference library, with the heap
// it takes; at its size and at four times its size, to show the growth.

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/desktop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

// Every heap allocation is counted, so the benchmarks can tell the live and the peak bytes.
std::size_t LiveBytes = 0;
std::size_t PeakBytes = 0;
std::size_t LiveBlocks = 0;
std::size_t Allocations = 0;

void* CountedAllocate(std::size_t Size) {
  void* Block = std::malloc(Size ? Size : 1);
  if (!Block)
    throw std::bad_alloc();
  LiveBytes += malloc_usable_size(Block);
  ++LiveBlocks;
  ++Allocations;
  if (LiveBytes > PeakBytes)
    PeakBytes = LiveBytes;
  return Block;
}

void CountedRelease(void* Block) noexcept {
  if (!Block)
    return;
  LiveBytes -= malloc_usable_size(Block);
  --LiveBlocks;
  std::free(Block);
}

} // namespace

void* operator new(std::size_t Size) {
  return CountedAllocate(Size);
}
void* operator new[](std::size_t Size) {
  return CountedAllocate(Size);
}
void operator delete(void* Block) noexcept {
  CountedRelease(Block);
}
void operator delete[](void* Block) noexcept {
  CountedRelease(Block);
}
void operator delete(void* Block, std::size_t) noexcept {
  CountedRelease(Block);
}
void operator delete[](void* Block, std::size_t) noexcept {
  CountedRelease(Block);
}

namespace velmora {
namespace {

namespace fs = std::filesystem;

constexpr double MiB = 1024.0 * 1024.0;

// The reference library at a scale, written once per run into a temporary directory.
class TReferenceDirectories {
public:
  ~TReferenceDirectories() {
    for (const auto& [Scale, Directory] : FDirectories)
      fs::remove_all(Directory);
  }
  const std::string& At(int Scale) {
    auto Found = FDirectories.find(Scale);
    if (Found != FDirectories.end())
      return Found->second;
    std::string Directory = NewDirectory("velmora-bench-library-XXXXXX");
    WriteReferenceLibrary(Directory, TReferenceLibrarySize{}.Scaled(Scale));
    return FDirectories[Scale] = Directory;
  }
  static std::string NewDirectory(const char* Pattern) {
    std::string Template = (fs::temp_directory_path() / Pattern).string();
    if (!::mkdtemp(Template.data()))
      throw std::runtime_error("no temporary directory");
    return Template;
  }

private:
  std::map<int, std::string> FDirectories;
};

TReferenceDirectories& References() {
  static TReferenceDirectories Directories;
  return Directories;
}

std::uintmax_t DirectoryBytes(const std::string& Directory) {
  std::uintmax_t Bytes = 0;
  for (const fs::directory_entry& Entry : fs::directory_iterator(Directory))
    Bytes += Entry.file_size();
  return Bytes;
}

void Load(const std::string& Directory) {
  TLibraryFiles Files(Directory);
  Files.Load(TFreshStart::InMemoryOnly);
}

void BM_Load(benchmark::State& State) {
  const std::string& Directory = References().At(static_cast<int>(State.range(0)));
  std::size_t Before = LiveBytes, Loaded = 0, Peak = 0;
  std::size_t BlocksBefore = LiveBlocks, BlocksLoaded = 0;
  std::size_t AllocationsDuringLoad = 0;
  for (auto _ : State) {
    PeakBytes = LiveBytes;
    const std::size_t AllocationsBefore = Allocations;
    Load(Directory);
    State.PauseTiming();
    AllocationsDuringLoad = Allocations - AllocationsBefore;
    Loaded = LiveBytes - Before;
    Peak = PeakBytes - Before;
    BlocksLoaded = LiveBlocks - BlocksBefore;
    FreeLibraryRoot();
    State.ResumeTiming();
  }
  State.counters["files_MiB"] = DirectoryBytes(Directory) / MiB;
  State.counters["heap_loaded_MiB"] = Loaded / MiB;
  State.counters["heap_peak_MiB"] = Peak / MiB;
  State.counters["heap_blocks_loaded"] = static_cast<double>(BlocksLoaded);
  State.counters["allocations"] = static_cast<double>(AllocationsDuringLoad);
}

// One save, or all three, of the loaded library into a directory of its own.
template <void (TLibraryFiles::*... Saves)()> void BM_Save(benchmark::State& State) {
  Load(References().At(static_cast<int>(State.range(0))));
  std::string Target = TReferenceDirectories::NewDirectory("velmora-bench-save-XXXXXX");
  TLibraryFiles Files(Target);
  for (auto _ : State)
    ((Files.*Saves)(), ...);
  fs::remove_all(Target);
  FreeLibraryRoot();
}

void BM_Free(benchmark::State& State) {
  const std::string& Directory = References().At(static_cast<int>(State.range(0)));
  for (auto _ : State) {
    State.PauseTiming();
    Load(Directory);
    State.ResumeTiming();
    FreeLibraryRoot();
  }
}

// Count cabinet files of one book each, written once per run: copies of one file, so that
// every cabinet is stored under the same component name and each read after the first has to
// find a free "_n" suffix, or (Same false) files of distinct names for comparison.
class TCabinetDirectories {
public:
  ~TCabinetDirectories() {
    for (const auto& [Key, Directory] : FDirectories)
      fs::remove_all(Directory);
  }
  const std::string& At(int Count, bool Same) {
    const std::pair<int, bool> Key{Count, Same};
    auto Found = FDirectories.find(Key);
    if (Found != FDirectories.end())
      return Found->second;
    std::string Directory = TReferenceDirectories::NewDirectory("velmora-bench-cabinets-XXXXXX");
    {
      TLibraryFiles Files(Directory);
      Files.Load(TFreshStart::WriteRootFile);
      for (int I = 0; I < (Same ? 1 : Count); ++I) {
        auto* Cabinet = new TCabinet(LibraryRoot->StackRoom());
        Cabinet->SetCabinetName("C" + std::to_string(100000 + I));
        (new TBook(Cabinet))->SetBookName("Kokoro");
      }
      Files.SaveStackRoom();
      FreeLibraryRoot();
    }
    if (Same) {
      const fs::path First = fs::path(Directory) / "C100000.CBT";
      for (int I = 1; I < Count; ++I)
        fs::copy_file(First, fs::path(Directory) / ("C" + std::to_string(100000 + I) + ".CBT"));
    }
    return FDirectories[Key] = Directory;
  }

private:
  std::map<std::pair<int, bool>, std::string> FDirectories;
};

// The start-up load of a library of many cabinet files that store one component name: it
// grows with the number of files as the load of distinctly named ones does.
void BM_LoadSameNamedCabinets(benchmark::State& State) {
  static TCabinetDirectories Directories;
  const bool Same = State.range(1) != 0;
  const std::string& Directory = Directories.At(static_cast<int>(State.range(0)), Same);
  for (auto _ : State) {
    Load(Directory);
    State.PauseTiming();
    FreeLibraryRoot();
    State.ResumeTiming();
  }
  State.counters["files"] = static_cast<double>(State.range(0));
}

// On a shared machine a run is slowed now and then by others; with repetitions, the fastest
// run shows what the code itself takes.
double Fastest(const std::vector<double>& Runs) {
  return *std::min_element(Runs.begin(), Runs.end());
}

void Scales(benchmark::internal::Benchmark* Benchmark) {
  Benchmark->ArgName("scale")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
  Benchmark->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_Load)->Apply(Scales);
BENCHMARK(BM_Save<&TLibraryFiles::SaveStackRoom>)->Name("BM_SaveStackRoom")->Apply(Scales);
BENCHMARK(BM_Save<&TLibraryFiles::SaveVisitorList>)->Name("BM_SaveVisitorList")->Apply(Scales);
BENCHMARK(BM_Save<&TLibraryFiles::SaveLendInfoList>)->Name("BM_SaveLendInfoList")->Apply(Scales);
BENCHMARK(BM_Save<&TLibraryFiles::SaveStackRoom, &TLibraryFiles::SaveVisitorList,
                  &TLibraryFiles::SaveLendInfoList>)
    ->Name("BM_SaveAll")
    ->Apply(Scales);
BENCHMARK(BM_Free)->Apply(Scales);
BENCHMARK(BM_LoadSameNamedCabinets)
    ->ArgNames({"files", "same"})
    ->ArgsProduct({{1000, 2000, 4000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  velmora::TRecordingDesktop Desktop;
  velmora::TDesktopScope Scope(Desktop);
  return velmora::RunBenchmarks(argc, argv);
}
