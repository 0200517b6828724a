// The visitor list window on the reference library's 10,000 visitors, on the Qt screen
// (offscreen): opening it, from creating the form until its window is shown and painted with
// the grid filled; and one refill of the grid while it is shown, as after every registration
// or deletion.

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/heap.h"
#include "platform/qt/screen.h"
#include "windows/Unit3.h"
#include "windows/program_units.h"

#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace velmora {
namespace {

using TClock = std::chrono::steady_clock;

// The reference library, written and loaded once for the whole run.
class TLoadedReference {
public:
  TLoadedReference() : FFolder("velmora-bench-unit3") { FFolder.Load(); }
  ~TLoadedReference() { FreeLibraryRoot(); }

private:
  TReferenceLibraryFolder FFolder;
};

TLoadedReference& EnsureLoaded() {
  static TLoadedReference Reference;
  return Reference;
}

// Runs Action once the form's modal loop runs, its window shown and painted.
void WhenShown(TCustomForm& Form, std::function<void()> Action) {
  QTimer::singleShot(0, [&Form, Action = std::move(Action)] {
    QWidget* Window = TQtScreen::WindowOf(Form);
    if (!Window || !Window->isVisible()) {
      std::fprintf(stderr, "the visitor window is not on the screen\n");
      std::abort();
    }
    Window->repaint();
    Action();
  });
}

void BM_OpenVisitorWindow(benchmark::State& State) {
  EnsureLoaded();
  int Rows = 0;
  for (auto _ : State) {
    TClock::time_point Shown;
    const TClock::time_point Start = TClock::now();
    TOwned<TForm3> Form(new TForm3(nullptr));
    WhenShown(*Form, [&] {
      Shown = TClock::now();
      Rows = Form->StringGrid1->RowCount();
      Form->Close();
    });
    Form->ShowModal();
    State.SetIterationTime(std::chrono::duration<double>(Shown - Start).count());
  }
  State.counters["rows"] = Rows;
}

void BM_RefillShownVisitorGrid(benchmark::State& State) {
  EnsureLoaded();
  TOwned<TForm3> Form(new TForm3(nullptr));
  WhenShown(*Form, [&] {
    for (auto _ : State) {
      Form->MakeVisitorGrid();
      TQtScreen::WindowOf(*Form)->repaint();
    }
    Form->Close();
  });
  Form->ShowModal();
  State.counters["rows"] = Form->StringGrid1->RowCount();
}

BENCHMARK(BM_OpenVisitorWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillShownVisitorGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  // The real screen, offscreen: a benchmark needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  velmora::ConfigureHeap();
  velmora::InitializeProgramUnits();
  int QtArgc = 1;
  char* QtArgv[] = {argv[0], nullptr};
  int Status;
  {
    velmora::TQtScreen Screen(QtArgc, QtArgv);
    Status = velmora::RunBenchmarks(argc, argv);
    // The library goes before the screen and the units.
    velmora::FreeLibraryRoot();
  }
  velmora::FinalizeProgramUnits();
  return Status;
}
