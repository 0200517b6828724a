// The Object Explorer on the reference library: the property lines of a book.

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "explorer/PropertyListing.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/classes/strings.h"
#include "platform/core/desktop.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The reference library, written once into a temporary directory and loaded from it.
class TReferenceLibrary {
public:
  TReferenceLibrary() {
    std::string Template = (fs::temp_directory_path() / "velmora-bench-explorer-XXXXXX").string();
    if (!::mkdtemp(Template.data()))
      throw std::runtime_error("no temporary directory");
    FDirectory = Template;
    WriteReferenceLibrary(FDirectory, TReferenceLibrarySize{});
  }
  ~TReferenceLibrary() { fs::remove_all(FDirectory); }

  void Load() const {
    TLibraryFiles Files(FDirectory);
    Files.Load(TFreshStart::InMemoryOnly);
  }

private:
  std::string FDirectory;
};

const TReferenceLibrary& Reference() {
  static const TReferenceLibrary Library;
  return Library;
}

TBook* SomeBook() {
  TComponent* Cabinet = LibraryRoot->StackRoom()->Components(0);
  return As<TBook>(Cabinet->Components(Cabinet->ComponentCount() / 2));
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

BENCHMARK(BM_BookPropertyLines)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  velmora::TRecordingDesktop Desktop;
  velmora::TDesktopScope Scope(Desktop);
  return velmora::RunBenchmarks(argc, argv);
}
