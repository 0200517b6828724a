// The stack-room window on the reference library: opening it (the form read, the cabinet list
// made, the modal run entered and left), and selecting a cabinet of 1,000 books (the grid
// filled).

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/ui/scripted_desktop.h"
#include "windows/Unit2.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The reference library, written and loaded once for the whole run.
class TLoadedReference {
public:
  TLoadedReference() {
    std::string Template = (fs::temp_directory_path() / "velmora-bench-unit2-XXXXXX").string();
    if (!::mkdtemp(Template.data()))
      throw std::runtime_error("no temporary directory");
    FDirectory = Template;
    WriteReferenceLibrary(FDirectory, TReferenceLibrarySize{});
    TLibraryFiles Files(FDirectory);
    Files.Load(TFreshStart::InMemoryOnly);
  }
  ~TLoadedReference() {
    FreeLibraryRoot();
    fs::remove_all(FDirectory);
  }

private:
  std::string FDirectory;
};

void EnsureLoaded() {
  static TLoadedReference Reference;
}

TScriptedDesktop& Desk() {
  static TScriptedDesktop Desktop([](const std::string& Failure) {
    std::fprintf(stderr, "%s\n", Failure.c_str());
    std::abort();
  });
  return Desktop;
}

void BM_OpenStackRoom(benchmark::State& State) {
  EnsureLoaded();
  for (auto _ : State) {
    Desk().OnModal<TForm2>([](TForm2& Form) { Form.Close(); });
    TOwned<TForm2> Form(new TForm2(nullptr));
    Form->ShowModal();
  }
  State.counters["cabinets"] = LibraryRoot->StackRoom()->ComponentCount();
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

BENCHMARK(BM_OpenStackRoom)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectCabinet)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  velmora::RegisterUnit2Classes();
  velmora::Desk();
  return velmora::RunBenchmarks(argc, argv);
}
