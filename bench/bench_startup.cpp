// The program's start on the reference library, on the Qt screen (offscreen): from creating the
// main window, which loads the library and points the explorer at it, until the main window is
// shown and its loop runs; and closing it, until the tree and the windows are freed.

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "library/Velmora1.h"
#include "platform/core/heap.h"
#include "platform/qt/screen.h"
#include "platform/ui/application.h"
#include "windows/Unit1.h"
#include "windows/program_units.h"

#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

class TReferenceLibraryFolder {
public:
  TReferenceLibraryFolder() {
    std::string Template = (fs::temp_directory_path() / "velmora-bench-startup-XXXXXX").string();
    if (!::mkdtemp(Template.data()))
      throw std::runtime_error("no temporary directory");
    FFolder = Template;
    WriteReferenceLibrary(FFolder.string(), TReferenceLibrarySize{});
  }
  ~TReferenceLibraryFolder() { fs::remove_all(FFolder); }
  std::string ExeName() const { return (FFolder / "velmora").string(); }

private:
  fs::path FFolder;
};

const TReferenceLibraryFolder& Reference() {
  static const TReferenceLibraryFolder Folder;
  return Folder;
}

struct TRunTimes {
  double UntilShown;
  double Closing;
};

// One run of the program: the entry routine's CreateForm and Run, the main window closed as
// soon as its loop runs.
TRunTimes RunOnce() {
  Application->SetExeName(Reference().ExeName());
  TClock::time_point Shown;
  const TClock::time_point Start = TClock::now();
  TForm1* Form = Application->CreateForm<TForm1>();
  QTimer::singleShot(0, [&] {
    Shown = TClock::now();
    Form->Close();
  });
  Application->Run();
  const TClock::time_point Freed = TClock::now();
  if (LibraryRoot)
    throw std::runtime_error("the library outlived the main window");
  return {std::chrono::duration<double>(Shown - Start).count(),
          std::chrono::duration<double>(Freed - Shown).count()};
}

void BM_StartUpUntilTheMainWindowIsShown(benchmark::State& State) {
  Reference();
  for (auto _ : State)
    State.SetIterationTime(RunOnce().UntilShown);
}

void BM_ClosingTheMainWindow(benchmark::State& State) {
  Reference();
  for (auto _ : State)
    State.SetIterationTime(RunOnce().Closing);
}

BENCHMARK(BM_StartUpUntilTheMainWindowIsShown)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClosingTheMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  }
  velmora::FinalizeProgramUnits();
  return Status;
}
