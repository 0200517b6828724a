// The stack-room window on the reference library: opening it (the form read, the cabinet list
// made, the modal run entered and left), and selecting a cabinet of 1,000 books (the grid
// filled). Each is measured twice: headless, the window's own work, and on the Qt screen
// offscreen, up to the window painted (the widgets made, the grid's rows laid out). Each is
// meant to stay under 50 ms.

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/qt/screen.h"
#include "platform/ui/scripted_desktop.h"
#include "platform/ui/ui_classes.h"
#include "windows/Unit2.h"

#include <QCoreApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace velmora {
namespace {

// The reference library, written and loaded once for the whole run.
class TLoadedReference {
public:
  TLoadedReference() : FFolder("velmora-bench-unit2") { FFolder.Load(); }
  ~TLoadedReference() { FreeLibraryRoot(); }

private:
  TReferenceLibraryFolder FFolder;
};

void EnsureLoaded() {
  static TLoadedReference Reference;
}

TQtScreen& OffscreenScreen() {
  static int Argc = 1;
  static char Name[] = "bench_unit2";
  static char* Argv[] = {Name, nullptr};
  static TQtScreen* Screen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new TQtScreen(Argc, Argv);
  }();
  return *Screen;
}

// The window is on the screen and has painted itself.
void Painted(TForm2& Form) {
  QCoreApplication::processEvents();
  TQtScreen::WindowOf(Form)->repaint();
}

void BM_OpenStackRoom(benchmark::State& State) {
  EnsureLoaded();
  // The scripted user closes each window at once; the Qt screen is back afterwards.
  TScriptedDesktop Desk([](const std::string& Failure) {
    std::fprintf(stderr, "%s\n", Failure.c_str());
    std::abort();
  });
  for (auto _ : State) {
    Desk.OnModal<TForm2>([](TForm2& Form) { Form.Close(); });
    TOwned<TForm2> Form(new TForm2(nullptr));
    Form->ShowModal();
  }
  State.counters["cabinets"] = LibraryRoot->StackRoom()->ComponentCount();
}

void BM_OpenStackRoomOnScreen(benchmark::State& State) {
  EnsureLoaded();
  OffscreenScreen();
  for (auto _ : State) {
    TOwned<TForm2> Form(new TForm2(nullptr));
    Form->Show();
    Painted(*Form);
    State.PauseTiming();
    Form.reset();
    QCoreApplication::processEvents();
    State.ResumeTiming();
  }
}

// Two cabinets in turn, so that every selection fills the grid anew.
void BM_SelectCabinet(benchmark::State& State) {
  EnsureLoaded();
  TOwned<TForm2> Form(new TForm2(nullptr));
  int Next = 0;
  for (auto _ : State) {
    Form->CabinetListBox->UserSelect(Next);
    Next = 1 - Next;
  }
  State.counters["rows"] = Form->StringGrid1->RowCount();
}

void BM_SelectCabinetOnScreen(benchmark::State& State) {
  EnsureLoaded();
  OffscreenScreen();
  TOwned<TForm2> Form(new TForm2(nullptr));
  Form->Show();
  Painted(*Form);
  int Next = 0;
  for (auto _ : State) {
    Form->CabinetListBox->UserSelect(Next);
    Painted(*Form);
    Next = 1 - Next;
  }
  State.counters["rows"] = Form->StringGrid1->RowCount();
}

BENCHMARK(BM_OpenStackRoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectCabinet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenStackRoomOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectCabinetOnScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  velmora::RegisterUiClasses();
  velmora::RegisterUnit2Classes();
  velmora::OffscreenScreen();
  return velmora::RunBenchmarks(argc, argv);
}
