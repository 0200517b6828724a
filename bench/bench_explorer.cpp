// The Object Explorer on the reference library: the tree of the whole library headless and on
// the Qt screen, the property lines of a book, choosing nodes, and what showing the library
// costs its freeing.

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "explorer/ObjectExplorer.h"
#include "explorer/PropertyListing.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/classes/strings.h"
#include "platform/qt/screen.h"
#include "platform/ui/scripted_desktop.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/ui_classes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The reference library, written once into a temporary directory and loaded from it.
const TReferenceLibraryFolder& Reference() {
  static const TReferenceLibraryFolder Library("velmora-bench-explorer");
  return Library;
}

// An explorer opened as a form opens it, showing nothing until it is given a root.
TOwned<TObjInspect> OpenExplorer() {
  TOwned<TObjInspect> Inspect(new TObjInspect(nullptr));
  Inspect->Loaded();
  return Inspect;
}

int NodeCount(const TObjInspect& Inspect) {
  return Inspect.InspectForm()->TreeView1->Items()->Count();
}

TBook* SomeBook() {
  TComponent* Cabinet = LibraryRoot->StackRoom()->Components(0);
  return As<TBook>(Cabinet->Components(Cabinet->ComponentCount() / 2));
}

double Fastest(const std::vector<double>& Runs) {
  return *std::min_element(Runs.begin(), Runs.end());
}

void BM_SetRootHeadless(benchmark::State& State) {
  Reference().Load();
  TOwned<TObjInspect> Inspect = OpenExplorer();
  for (auto _ : State)
    Inspect->SetRoot(LibraryRoot);
  State.counters["nodes"] = NodeCount(*Inspect);
  Inspect.reset();
  FreeLibraryRoot();
}

// The window on the offscreen Qt screen, its tree a widget over the nodes; each iteration ends
// when Qt has handled what the rebuild posted.
void BM_SetRootQt(benchmark::State& State) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int Argc = 1;
  char Name[] = "bench_explorer";
  char* Argv[] = {Name, nullptr};
  TQtScreen Screen(Argc, Argv);
  Reference().Load();
  TOwned<TObjInspect> Inspect = OpenExplorer();
  QApplication::processEvents();
  for (auto _ : State) {
    Inspect->SetRoot(LibraryRoot);
    QApplication::processEvents();
  }
  State.counters["nodes"] = NodeCount(*Inspect);
  Inspect.reset();
  FreeLibraryRoot();
}

void BM_BookPropertyLines(benchmark::State& State) {
  Reference().Load();
  TBook* Book = SomeBook();
  TStringList Lines;
  for (auto _ : State) {
    Lines.Clear();
    AddPropertyLines(Book, Lines);
    benchmark::DoNotOptimize(Lines.Count());
  }
  FreeLibraryRoot();
}

// The user choosing a lending record's node and then a book's, each listed. The first record
// was freed after the rebuild, so the last one is no longer where the tree was built and is
// looked for among its 30,000 siblings.
void BM_ChooseNodes(benchmark::State& State) {
  Reference().Load();
  TOwned<TObjInspect> Inspect = OpenExplorer();
  Inspect->SetRoot(LibraryRoot);
  TInspectForm& Window = *Inspect->InspectForm();
  TComponent* Records = LibraryRoot->LendInfoList();
  TTreeNode* Record = Window.FindNode(Records->Components(Records->ComponentCount() - 1));
  TTreeNode* Book = Window.FindNode(SomeBook());
  Records->Components(0)->Free();
  for (auto _ : State) {
    Window.TreeView1->UserSelect(Record);
    Window.TreeView1->UserSelect(Book);
  }
  if (Window.Selected() != SomeBook())
    State.SkipWithError("the book was not chosen");
  Inspect.reset();
  FreeLibraryRoot();
}

// Freeing the whole library (as the program does at exit), with the explorer showing it
// (shown:1) or not (shown:0).
void BM_FreeLibrary(benchmark::State& State) {
  const bool Shown = State.range(0) != 0;
  for (auto _ : State) {
    State.PauseTiming();
    Reference().Load();
    TOwned<TObjInspect> Inspect = OpenExplorer();
    if (Shown)
      Inspect->SetRoot(LibraryRoot);
    State.ResumeTiming();
    FreeLibraryRoot();
    State.PauseTiming();
    Inspect.reset();
    State.ResumeTiming();
  }
}

void Whole(benchmark::internal::Benchmark* Benchmark) {
  Benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
  Benchmark->ComputeStatistics("min", Fastest);
}

BENCHMARK(BM_SetRootHeadless)->Apply(Whole);
BENCHMARK(BM_SetRootQt)->Apply(Whole);
BENCHMARK(BM_BookPropertyLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChooseNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeLibrary)->ArgName("shown")->Arg(0)->Arg(1)->Apply(Whole);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  velmora::RegisterUiClasses();
  velmora::RegisterObjInspectClasses();
  // The headless screen and a desktop that records boxes; the Qt benchmark puts its own in
  // place while it runs.
  velmora::TScriptedDesktop Desktop;
  return velmora::RunBenchmarks(argc, argv);
}
