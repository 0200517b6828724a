// The lending and returning windows on the reference library: opening each window (the form
// read, its lists filled, the modal run entered and left), picking a cabinet of 1,000 books or a
// visitor, and one lend or one return.

#include "bench/reference_library.h"
#include "bench/run_benchmarks.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/scripted_desktop.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/ui_classes.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"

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
    std::string Template = (fs::temp_directory_path() / "velmora-bench-lending-XXXXXX").string();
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

template <class T> void OpenAndClose() {
  Desk().OnModal<T>([](T& Form) { Form.Close(); });
  TOwned<T> Form(new T(nullptr));
  Form->ShowModal();
}

void BM_OpenLending(benchmark::State& State) {
  EnsureLoaded();
  for (auto _ : State)
    OpenAndClose<TForm4>();
}

void BM_OpenReturning(benchmark::State& State) {
  EnsureLoaded();
  for (auto _ : State)
    OpenAndClose<TForm5>();
}

// Two cabinets in turn, so that every pick fills the grid anew.
void BM_PickCabinet(benchmark::State& State) {
  EnsureLoaded();
  TOwned<TForm4> Form(new TForm4(nullptr));
  int Next = 0;
  for (auto _ : State) {
    Form->CabinetComboBox->UserSelect(Next);
    Next = 1 - Next;
  }
  State.counters["rows"] = Form->StringGrid1->RowCount();
}

// Two visitors in turn: each pick lists the visitor's lent books from the whole lending list.
void BM_PickVisitor(benchmark::State& State) {
  EnsureLoaded();
  TOwned<TForm5> Form(new TForm5(nullptr));
  int Next = 0;
  for (auto _ : State) {
    Form->VisitorListBox->UserSelect(Next);
    Next = 1 - Next;
  }
  State.counters["lent"] = Form->LendBookListBox->Items()->Count();
}

// The first unlent book of the first cabinet lent to the first visitor; the record is taken
// away again outside the timing.
void BM_LendOneBook(benchmark::State& State) {
  EnsureLoaded();
  TOwned<TForm4> Form(new TForm4(nullptr));
  const TCabinet& Cabinet = *As<TCabinet>(LibraryRoot->StackRoom()->Components(0));
  int Unlent = 0;
  while (Unlent < Cabinet.ComponentCount() && !As<TBook>(Cabinet.Components(Unlent))->IsLendable())
    ++Unlent;
  Form->CabinetComboBox->UserSelect(0);
  Form->StringGrid1->UserSelectCell(0, Unlent + 1);
  Form->VisitorListBox->UserSelect(0);
  TLendInfoList& Lending = *LibraryRoot->LendInfoList();
  for (auto _ : State) {
    Form->LendBtn->Click();
    State.PauseTiming();
    if (Lending.ComponentCount() == 0)
      State.SkipWithError("the book could not be lent");
    else
      Lending.Components(Lending.ComponentCount() - 1)->Free();
    Desk().Clear();
    State.ResumeTiming();
  }
}

// The first visitor's first lent book returned; a record for it is made anew outside the timing.
void BM_ReturnOneBook(benchmark::State& State) {
  EnsureLoaded();
  TOwned<TForm5> Form(new TForm5(nullptr));
  TVisitor* Visitor = As<TVisitor>(LibraryRoot->VisitorList()->Components(0));
  for (auto _ : State) {
    State.PauseTiming();
    TBook* Book = As<TBook>(As<TCabinet>(LibraryRoot->StackRoom()->Components(0))->Components(0));
    TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
    Info->SetBook(Book);
    Info->SetVisitor(Visitor);
    Form->VisitorListBox->UserSelect(0);
    Form->LendBookListBox->UserSelect(Form->LendBookListBox->Items()->Count() - 1);
    State.ResumeTiming();
    Form->ReturnBtn->Click();
  }
}

BENCHMARK(BM_OpenLending)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenReturning)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickCabinet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickVisitor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LendOneBook)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReturnOneBook)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
  velmora::InitializeDataCmpo();
  velmora::InitializeVelmora1();
  velmora::RegisterUiClasses();
  velmora::RegisterUnit4Classes();
  velmora::RegisterUnit5Classes();
  velmora::Desk();
  return velmora::RunBenchmarks(argc, argv);
}
