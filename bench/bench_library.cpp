// The start-up load, the three saves and the freeing of the reference library, with the heap
// it takes; at its size and at four times its size, to show the growth.

#include "bench/child_output.h"
#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/cabinet_files.h"
#include "persistence/library_files.h"
#include "platform/classes/lookup.h"
#include "platform/core/desktop.h"
#include "platform/core/heap.h"
#include "platform/streaming/generations.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// Heap allocations are counted while CountingHeap is set, so that a benchmark can tell the
// live and the peak bytes of what it does; the timed runs go uncounted, since reading each
// block's usable size is the benchmark's own cost, not the program's. The load's helper threads
// allocate too, so the counts are atomic.
std::atomic<bool> CountingHeap = false;
std::atomic<std::int64_t> LiveBytes = 0;
std::atomic<std::int64_t> PeakBytes = 0;
std::atomic<std::int64_t> LiveBlocks = 0;
std::atomic<std::int64_t> Allocations = 0;

void* CountedAllocate(std::size_t Size) {
  void* Block = std::malloc(Size ? Size : 1);
  if (!Block)
    throw std::bad_alloc();
  if (CountingHeap.load(std::memory_order_relaxed)) {
    const auto Bytes = static_cast<std::int64_t>(malloc_usable_size(Block));
    const std::int64_t Live = LiveBytes.fetch_add(Bytes, std::memory_order_relaxed) + Bytes;
    LiveBlocks.fetch_add(1, std::memory_order_relaxed);
    Allocations.fetch_add(1, std::memory_order_relaxed);
    for (std::int64_t Peak = PeakBytes.load(std::memory_order_relaxed);
         Live > Peak && !PeakBytes.compare_exchange_weak(Peak, Live, std::memory_order_relaxed);) {
    }
  }
  return Block;
}

void CountedRelease(void* Block) noexcept {
  if (Block && CountingHeap.load(std::memory_order_relaxed)) {
    LiveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(Block)),
                        std::memory_order_relaxed);
    LiveBlocks.fetch_sub(1, std::memory_order_relaxed);
  }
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

// The heap a load takes, measured in a load of its own before the timed ones.
struct THeapOfLoad {
  double Loaded = 0;    // bytes held once loaded
  double Peak = 0;      // the most bytes held during the load
  double Blocks = 0;    // blocks held once loaded
  double Allocated = 0; // blocks allocated during the load
};

THeapOfLoad MeasureHeapOfLoad(const std::string& Directory) {
  LiveBytes = PeakBytes = LiveBlocks = Allocations = 0;
  CountingHeap = true;
  Load(Directory);
  THeapOfLoad Heap{static_cast<double>(LiveBytes.load()), static_cast<double>(PeakBytes.load()),
                   static_cast<double>(LiveBlocks.load()), static_cast<double>(Allocations.load())};
  FreeLibraryRoot();
  CountingHeap = false;
  return Heap;
}

void BM_Load(benchmark::State& State) {
  const std::string& Directory = References().At(static_cast<int>(State.range(0)));
  const THeapOfLoad Heap = MeasureHeapOfLoad(Directory);
  for (auto _ : State) {
    Load(Directory);
    State.PauseTiming();
    FreeLibraryRoot();
    State.ResumeTiming();
  }
  State.counters["files_MiB"] = DirectoryBytes(Directory) / MiB;
  State.counters["heap_loaded_MiB"] = Heap.Loaded / MiB;
  State.counters["heap_peak_MiB"] = Heap.Peak / MiB;
  State.counters["heap_blocks_loaded"] = Heap.Blocks;
  State.counters["allocations"] = Heap.Allocated;
}

// The argument that makes the program load a library once, as the program does when it
// starts, and print how long that took in seconds.
constexpr std::string_view LoadOnceArgument = "--load-once=";

int LoadOnce(const std::string& Directory) {
  const auto Start = std::chrono::steady_clock::now();
  Load(Directory);
  const auto Loaded = std::chrono::steady_clock::now();
  FreeLibraryRoot();
  const auto Freed = std::chrono::steady_clock::now();
  std::printf("%.9f %.9f\n", std::chrono::duration<double>(Loaded - Start).count(),
              std::chrono::duration<double>(Freed - Loaded).count());
  return 0;
}

// The load and the freeing in a process of their own, as at the program's start: the heap
// is new, so its pages are given memory as the library grows, which a load in a process that
// has loaded before does not pay.
void BM_LoadInNewProcess(benchmark::State& State) {
  const std::string& Directory = References().At(static_cast<int>(State.range(0)));
  const std::string Argument = std::string(LoadOnceArgument) + Directory;
  double FreeSeconds = 0;
  for (auto _ : State) {
    const std::optional<std::string> Output = ChildOutput({"/proc/self/exe", Argument});
    double LoadSeconds = 0;
    if (!Output || std::sscanf(Output->c_str(), "%lf %lf", &LoadSeconds, &FreeSeconds) != 2) {
      State.SkipWithError("the loading process failed");
      return;
    }
    State.SetIterationTime(LoadSeconds);
  }
  State.counters["free_ms"] = FreeSeconds * 1000;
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

// The stack-room save with the files it replaces kept as generations, against the same save
// without them, alternately in each iteration into one folder; the iteration's time is the pair's.
// The folder holds the generations of KeptMoments saves before the timed ones, so that each
// timed save also removes the oldest moment, as it does in a library long in use.
void BM_SaveStackRoomWithGenerations(benchmark::State& State) {
  using Clock = std::chrono::steady_clock;
  Load(References().At(static_cast<int>(State.range(0))));
  std::string Target = TReferenceDirectories::NewDirectory("velmora-bench-generations-XXXXXX");
  {
    const TFolderLock Lock(Target);
    const TFolder& Folder = Lock.Folder();
    const TStackRoom& StackRoom = *LibraryRoot->StackRoom();
    auto Save = [&](bool KeepGenerations) {
      std::vector<std::string> Written;
      if (!KeepGenerations) {
        WriteCabinetFiles(Folder, StackRoom, {}, Written);
        return;
      }
      TSaveGenerations Generations(Folder);
      WriteCabinetFiles(Folder, StackRoom, {}, Written, &Generations);
      Generations.CompleteSave();
    };
    Save(false);
    for (std::size_t I = 0; I < KeptMoments; ++I)
      Save(true);
    Clock::duration Without{}, With{};
    for (auto _ : State) {
      const Clock::time_point Start = Clock::now();
      Save(false);
      const Clock::time_point Middle = Clock::now();
      Save(true);
      const Clock::time_point End = Clock::now();
      Without += Middle - Start;
      With += End - Middle;
      State.SetIterationTime(std::chrono::duration<double>(End - Start).count());
    }
    const double Iterations = static_cast<double>(State.iterations());
    State.counters["without_ms"] =
        std::chrono::duration<double, std::milli>(Without).count() / Iterations;
    State.counters["with_ms"] =
        std::chrono::duration<double, std::milli>(With).count() / Iterations;
    State.counters["ratio"] = std::chrono::duration<double>(With).count() /
                              std::chrono::duration<double>(Without).count();
  }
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

// The loaded library's content as plain values, to build the same tree again without a file.
struct TLibraryContent {
  struct TBookContent {
    std::string Name, BookName, Auther, Publisher, ISBN, Category, BookSize;
    Currency Price;
    TDateTime PurchasedDate, RegistrationDate;
    std::int32_t RegistrationNo, Page, LendCount;
    std::vector<std::string> Contents;
  };
  struct TCabinetContent {
    std::string Name, CabinetName;
    std::vector<TBookContent> Books;
  };
  struct TVisitorContent {
    std::string Name, VisitorName, Address, PhoneNo, VisitorID;
    TDateTime BirthDate;
    std::int32_t MaxLendCount;
  };
  struct TLendInfoContent {
    std::string Name, BookRoot, Book, VisitorRoot, Visitor;
    TDateTime LendDate, ReturningDate;
  };
  std::vector<TCabinetContent> Cabinets;
  std::int32_t VisitorIDMax = 0;
  std::vector<TVisitorContent> Visitors;
  std::vector<TLendInfoContent> LendInfos;
};

template <class T> T* Item(const TComponent& Owner, int Index) {
  return static_cast<T*>(Owner.Components(Index));
}

TLibraryContent ContentOf(const TVelmora& Root) {
  TLibraryContent Content;
  const TStackRoom& StackRoom = *Root.StackRoom();
  for (int C = 0; C < StackRoom.ComponentCount(); ++C) {
    const auto& Cabinet = *Item<TCabinet>(StackRoom, C);
    auto& Stored = Content.Cabinets.emplace_back();
    Stored.Name = Cabinet.Name();
    Stored.CabinetName = Cabinet.CabinetName();
    for (int B = 0; B < Cabinet.ComponentCount(); ++B) {
      const auto& Book = *Item<TBook>(Cabinet, B);
      auto& Values = Stored.Books.emplace_back();
      Values.Name = Book.Name();
      Values.BookName = Book.BookName();
      Values.Auther = Book.Auther();
      Values.Publisher = Book.Publisher();
      Values.ISBN = Book.ISBN();
      Values.Category = Book.Category();
      Values.BookSize = Book.BookSize();
      Values.Price = Book.Price();
      Values.PurchasedDate = Book.PurchasedDate();
      Values.RegistrationDate = Book.RegistrationDate();
      Values.RegistrationNo = Book.RegistrationNo();
      Values.Page = Book.Page();
      Values.LendCount = Book.LendCount();
      for (int L = 0; L < Book.Contents()->Count(); ++L)
        Values.Contents.push_back(Book.Contents()->Strings(L));
    }
  }
  const TVisitorList& Visitors = *Root.VisitorList();
  Content.VisitorIDMax = Visitors.VisitorIDMax();
  for (int V = 0; V < Visitors.ComponentCount(); ++V) {
    const auto& Visitor = *Item<TVisitor>(Visitors, V);
    Content.Visitors.push_back({Visitor.Name(), Visitor.VisitorName(), Visitor.Address(),
                                Visitor.PhoneNo(), Visitor.VisitorID(), Visitor.BirthDate(),
                                Visitor.MaxLendCount()});
  }
  const TLendInfoList& LendInfos = *Root.LendInfoList();
  for (int L = 0; L < LendInfos.ComponentCount(); ++L) {
    const auto& LendInfo = *Item<TLendInfo>(LendInfos, L);
    Content.LendInfos.push_back({LendInfo.Name(), LendInfo.Book()->Owner()->Name(),
                                 LendInfo.Book()->Name(), LendInfo.Visitor()->Owner()->Name(),
                                 LendInfo.Visitor()->Name(), LendInfo.LendDate(),
                                 LendInfo.ReturningDate()});
  }
  return Content;
}

// A component made as the reader makes a child record's: under its owner, which is loading,
// loading itself, named, given its parent; noted among the components made.
template <class T>
T* MadeChild(TComponent* Owner, const std::string& Name, std::vector<TComponent*>& Made) {
  auto* Child = new T(Owner);
  Child->Loading();
  Child->SetName(Name);
  Child->SetParentComponent(Owner);
  Made.push_back(Child);
  return Child;
}

// What the load does to make the tree, without reading it: each component created under its
// owner while that loads, named, its values set through its setters, the references found by
// their roots' and their own names; Loaded for every component of a file once it is made.
// Saved, the tree gives the files it was taken from byte for byte. Kept out of line, so that
// a profile can be limited to it.
[[gnu::noinline]] void BuildLibrary(const std::string& RootOnlyDirectory,
                                    const TLibraryContent& Content) {
  TLibraryFiles Files(RootOnlyDirectory);
  Files.Load(TFreshStart::InMemoryOnly);
  // The components of the file being made, for their end of loading.
  std::vector<TComponent*> Made;
  auto Enter = [&Made](TComponent* Root) {
    Root->Loading();
    Made.push_back(Root);
  };
  auto Loaded = [&Made] {
    for (TComponent* Component : Made)
      Component->Loaded();
    Made.clear();
  };
  for (const auto& Stored : Content.Cabinets) {
    auto* Cabinet = new TCabinet(LibraryRoot->StackRoom());
    Cabinet->SetName(Stored.Name);
    Enter(Cabinet);
    Cabinet->SetCabinetName(Stored.CabinetName);
    for (const auto& Values : Stored.Books) {
      TBook* Book = MadeChild<TBook>(Cabinet, Values.Name, Made);
      Book->SetBookName(Values.BookName);
      Book->SetAuther(Values.Auther);
      Book->SetPublisher(Values.Publisher);
      Book->SetISBN(Values.ISBN);
      Book->SetPrice(Values.Price);
      Book->SetPurchasedDate(Values.PurchasedDate);
      Book->SetRegistrationDate(Values.RegistrationDate);
      Book->SetRegistrationNo(Values.RegistrationNo);
      Book->SetCategory(Values.Category);
      Book->SetBookSize(Values.BookSize);
      Book->SetPage(Values.Page);
      Book->SetLendCount(Values.LendCount);
      for (const std::string& Line : Values.Contents)
        Book->Contents()->Add(Line);
    }
    Loaded();
  }
  TVisitorList* Visitors = LibraryRoot->VisitorList();
  Enter(Visitors);
  Visitors->SetVisitorIDMax(Content.VisitorIDMax);
  for (const auto& Values : Content.Visitors) {
    TVisitor* Visitor = MadeChild<TVisitor>(Visitors, Values.Name, Made);
    Visitor->SetVisitorName(Values.VisitorName);
    Visitor->SetAddress(Values.Address);
    Visitor->SetPhoneNo(Values.PhoneNo);
    Visitor->SetBirthDate(Values.BirthDate);
    Visitor->SetVisitorID(Values.VisitorID);
    Visitor->SetMaxLendCount(Values.MaxLendCount);
  }
  Loaded();
  TLendInfoList* LendInfos = LibraryRoot->LendInfoList();
  Enter(LendInfos);
  for (const auto& Values : Content.LendInfos) {
    TLendInfo* LendInfo = MadeChild<TLendInfo>(LendInfos, Values.Name, Made);
    LendInfo->SetLendDate(Values.LendDate);
    LendInfo->SetReturningDate(Values.ReturningDate);
  }
  Loaded();
  for (int L = 0; L < LendInfos->ComponentCount(); ++L) {
    auto* LendInfo = Item<TLendInfo>(*LendInfos, L);
    const auto& Values = Content.LendInfos[static_cast<std::size_t>(L)];
    LendInfo->SetBook(
        static_cast<TBook*>(FindGlobalComponent(Values.BookRoot)->FindComponent(Values.Book)));
    LendInfo->SetVisitor(static_cast<TVisitor*>(
        FindGlobalComponent(Values.VisitorRoot)->FindComponent(Values.Visitor)));
  }
}

// The floor of the load's work on its one thread: the same tree made through the classes'
// setters from values in memory, with no file read, no value parsed, no property looked up.
void BM_BuildWithoutFiles(benchmark::State& State) {
  const std::string& Directory = References().At(static_cast<int>(State.range(0)));
  Load(Directory);
  const TLibraryContent Content = ContentOf(*LibraryRoot);
  FreeLibraryRoot();
  const std::string RootOnly = TReferenceDirectories::NewDirectory("velmora-bench-root-XXXXXX");
  fs::copy_file(fs::path(Directory) / RootFileName, fs::path(RootOnly) / RootFileName);
  for (auto _ : State) {
    BuildLibrary(RootOnly, Content);
    State.PauseTiming();
    FreeLibraryRoot();
    State.ResumeTiming();
  }
  fs::remove_all(RootOnly);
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
BENCHMARK(BM_LoadInNewProcess)
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Save<&TLibraryFiles::SaveStackRoom>)->Name("BM_SaveStackRoom")->Apply(Scales);
BENCHMARK(BM_Save<&TLibraryFiles::SaveVisitorList>)->Name("BM_SaveVisitorList")->Apply(Scales);
BENCHMARK(BM_Save<&TLibraryFiles::SaveLendInfoList>)->Name("BM_SaveLendInfoList")->Apply(Scales);
BENCHMARK(BM_Save<&TLibraryFiles::SaveStackRoom, &TLibraryFiles::SaveVisitorList,
                  &TLibraryFiles::SaveLendInfoList>)
    ->Name("BM_SaveAll")
    ->Apply(Scales);
BENCHMARK(BM_SaveStackRoomWithGenerations)
    ->ArgName("scale")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_Free)->Apply(Scales);
BENCHMARK(BM_BuildWithoutFiles)->Apply(Scales);
BENCHMARK(BM_LoadSameNamedCabinets)
    ->ArgNames({"files", "same"})
    ->ArgsProduct({{1000, 2000, 4000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->ComputeStatistics("min", Fastest);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]).starts_with(velmora::LoadOnceArgument)) {
    velmora::ConfigureHeap();
    velmora::InitializeDataCmpo();
    velmora::InitializeVelmora1();
    velmora::TRecordingDesktop Desktop;
    velmora::TDesktopScope Scope(Desktop);
    return velmora::LoadOnce(std::string(argv[1] + velmora::LoadOnceArgument.size()));
  }
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  velmora::TRecordingDesktop Desktop;
  velmora::TDesktopScope Scope(Desktop);
  return velmora::RunBenchmarks(argc, argv);
}
