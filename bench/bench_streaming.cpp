// Writing and reading one module of many small components, each with a local reference to a
// sibling and a global reference into another module: at 25,000, 100,000 and 400,000
// components, to show that both grow linearly.

#include "bench/run_benchmarks.h"
#include "platform/classes/component.h"
#include "platform/classes/lookup.h"
#include "platform/classes/registry.h"
#include "platform/classes/typinfo.h"
#include "platform/core/text.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/fixups.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace velmora::bench_streaming {

// The root that is streamed. It offers the items it owns in index order, which is creation order,
// and names itself as the owner of items read into it; BM_ReadModule counts on that when it
// compares ComponentCount.
class TModule : public TComponent {
  VELMORA_CLASS(TModule)
public:
  using TComponent::TComponent;
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int I = 0; I < ComponentCount(); ++I)
      Proc(Components(I));
  }
  TComponent* GetChildOwner() override { return this; }
};

// Like a data component, an item declines the insertion notices of its siblings.
class TItem : public TComponent {
  VELMORA_CLASS(TItem)
public:
  // If each insertion notified all siblings, building n items would take about n²/2 calls, some 80
  // billion for 400,000 items.
  explicit TItem(TComponent* Owner) : TComponent(Owner) { FWantsInsertNotices = false; }
  std::string Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  std::int32_t Count() const { return FCount; }
  void SetCount(std::int32_t Value) { FCount = Value; }
  TItem* Previous() const { return FPrevious; }
  void SetPrevious(TItem* Value) { FPrevious = Value; }
  TItem* Target() const { return FTarget; }
  void SetTarget(TItem* Value) { FTarget = Value; }

private:
  std::string FTitle;
  std::int32_t FCount = 0;
  // Neither pointer owns its item, and nothing in this class clears it when that item is freed.
  // FPrevious is null for the first item of a module.
  TItem* FPrevious = nullptr;
  TItem* FTarget = nullptr;
};

const TClassInfo& TModule::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TModule, TComponent>("TModule").Build();
  return Info;
}

const TClassInfo& TItem::StaticClassInfo() {
  // Built once, on the first call. The two pointer properties are the local and the global
  // reference under test.
  static const TClassInfo Info = TClassBuilder<TItem, TComponent>("TItem")
                                     .Property("Title", &TItem::Title, &TItem::SetTitle)
                                     .Property("Count", &TItem::Count, &TItem::SetCount)
                                     .Property("Previous", &TItem::Previous, &TItem::SetPrevious)
                                     .Property("Target", &TItem::Target, &TItem::SetTarget)
                                     .Build();
  return Info;
}

// The module the global references point into; the lookup answers it by name.
TModule* Targets = nullptr;

TComponent* FindTargets(std::string_view Name) {
  // Null before the first MakeModule or for another name; a reference left unresolved would show
  // up in PendingReferenceCount.
  return Targets && SameText(Targets->Name(), Name) ? Targets : nullptr;
}

std::string ItemName(const char* Prefix, int Index) {
  return Prefix + std::to_string(Index);
}

// Items T0... in the target module, and a module "Items" of items I0... that refer to the one
// before them and to the target of the same number.
TOwned<TModule> MakeModule(int Count) {
  // The target module outlives the call and is rebuilt only when the count changes. Modules made
  // earlier must be gone by then, as their items point into the old one.
  if (!Targets || Targets->ComponentCount() != Count) {
    if (Targets)
      Targets->Free();
    Targets = new TModule(nullptr);
    Targets->SetName("Targets");
    for (int I = 0; I < Count; ++I)
      (new TItem(Targets))->SetName(ItemName("T", I));
  }
  TOwned<TModule> Module(new TModule(nullptr));
  Module->SetName("Items");
  TItem* Previous = nullptr;
  for (int I = 0; I < Count; ++I) {
    auto* Item = new TItem(Module.get());
    Item->SetName(ItemName("I", I));
    Item->SetTitle("item " + std::to_string(I));
    Item->SetCount(I);
    // I0 gets null and I5 gets I4, so a local reference points back to an item that comes earlier
    // in the stream.
    Item->SetPrevious(Previous);
    // The cast holds because the loop above puts nothing but TItem objects into Targets, T0 at
    // index 0 and so on.
    Item->SetTarget(static_cast<TItem*>(Targets->Components(I)));
    Previous = Item;
  }
  return Module;
}

void Initialize() {
  // The benchmark library may call a benchmark function several times, so the registration is
  // guarded to happen once.
  static bool Done = false;
  if (Done)
    return;
  RegisterClasses({&TModule::StaticClassInfo(), &TItem::StaticClassInfo()});
  SetFindGlobalComponent(&FindTargets);
  Done = true;
}

void BM_WriteModule(benchmark::State& State) {
  Initialize();
  const int Count = static_cast<int>(State.range(0));
  // Built before the loop, so only the writing is timed.
  TOwned<TModule> Module = MakeModule(Count);
  std::size_t Bytes = 0;
  for (auto _ : State) {
    std::string File = WriteDataBytes(Module.get());
    Bytes = File.size();
    benchmark::DoNotOptimize(File.data());
  }
  State.SetComplexityN(Count);
  State.counters["bytes"] = static_cast<double>(Bytes);
  // The inverted rate gives time per component: 50 ms for 100,000 components comes out as 500 ns.
  State.counters["per_component_ns"] =
      benchmark::Counter(static_cast<double>(Count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_ReadModule(benchmark::State& State) {
  Initialize();
  const int Count = static_cast<int>(State.range(0));
  // The source module is freed at the end of this statement, but Targets stays, since the global
  // references must still resolve while reading.
  const std::string File = WriteDataBytes(MakeModule(Count).get());
  for (auto _ : State) {
    TOwned<TModule> Module(new TModule(nullptr));
    ReadDataBytes(File, Module.get());
    State.PauseTiming();
    // A wrong item count or a reference still pending fails the run, so a partial read can't pass
    // as a fast one.
    if (Module->ComponentCount() != Count || PendingReferenceCount() != 0)
      State.SkipWithError("the module did not read back whole");
    // Freed by hand while the clock is stopped; left to the end of the scope, the freeing would be
    // timed.
    Module.reset();
    State.ResumeTiming();
  }
  State.SetComplexityN(Count);
  State.counters["per_component_ns"] =
      benchmark::Counter(static_cast<double>(Count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// The sizes grow fourfold, so linear cost shows as fourfold times and a steady figure per
// component.
BENCHMARK(BM_WriteModule)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadModule)
    ->Arg(25000)
    ->Arg(100000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace velmora::bench_streaming

int main(int argc, char** argv) {
  return velmora::RunBenchmarks(argc, argv);
}
