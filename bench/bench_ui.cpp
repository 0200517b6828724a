// The data controls at the sizes the windows meet: a book grid of 1,000 rows refilled the way
// the stack-room window does it, a list box of 10,000 visitor names filled entry by entry, and
// the explorer's tree of 140,000 nodes rebuilt, searched by absolute index and expanded.

#include "bench/run_benchmarks.h"
#include "platform/classes/strings.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/tree_view.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace velmora::bench_ui {

// A title and an author of a few kanji, varied by number.
std::string BookText(const char* Stem, int Number) {
  return Stem + std::to_string(Number);
}

// Titles read back from row 0, the two columns built as lists, the row count set, both columns
// assigned: one refill of the book grid.
void BM_FillStringGrid(benchmark::State& State) {
  const int Rows = static_cast<int>(State.range(0));
  TOwned<TStringGrid> Grid(new TStringGrid(nullptr));
  Grid->SetColCount(2);
  Grid->SetFixedCols(0);
  Grid->SetRowCount(2);
  Grid->SetCells(0, 0, "BookName");
  Grid->SetCells(1, 0, "Auther");
  std::vector<std::string> Titles, Authors;
  for (int I = 0; I < Rows; ++I) {
    Titles.push_back(BookText("吾輩は猫である", I));
    Authors.push_back(BookText("夏目漱石", I));
  }
  for (auto _ : State) {
    TStringList First, Second;
    First.Add(Grid->Cells(0, 0));
    Second.Add(Grid->Cells(1, 0));
    for (int I = 0; I < Rows; ++I) {
      First.Add(Titles[static_cast<std::size_t>(I)]);
      Second.Add(Authors[static_cast<std::size_t>(I)]);
    }
    Grid->SetRowCount(Rows + 1);
    Grid->Cols(0)->Assign(&First);
    Grid->Cols(1)->Assign(&Second);
    benchmark::DoNotOptimize(Grid->Cells(1, Rows));
    // The next refill starts from an emptied grid, so every cell is written again.
    State.PauseTiming();
    Grid->SetRowCount(2);
    Grid->Cols(0)->Clear();
    Grid->Cols(1)->Clear();
    Grid->SetCells(0, 0, "BookName");
    Grid->SetCells(1, 0, "Auther");
    State.ResumeTiming();
  }
}
BENCHMARK(BM_FillStringGrid)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Clear, then one Add per visitor, as the windows refill their lists; batched or not.
void BM_FillListBox(benchmark::State& State) {
  const int Entries = static_cast<int>(State.range(0));
  const bool Batched = State.range(1) != 0;
  TOwned<TListBox> List(new TListBox(nullptr));
  std::vector<std::string> Names;
  for (int I = 0; I < Entries; ++I)
    Names.push_back(BookText("利用者", I));
  for (auto _ : State) {
    if (Batched)
      List->Items()->BeginUpdate();
    List->Items()->Clear();
    for (const std::string& Name : Names)
      List->Items()->Add(Name);
    if (Batched)
      List->Items()->EndUpdate();
    benchmark::DoNotOptimize(List->Items()->Count());
  }
}
BENCHMARK(BM_FillListBox)
    ->ArgsProduct({{10000}, {0, 1}})
    ->ArgNames({"entries", "batched"})
    ->Unit(benchmark::kMicrosecond);

// The explorer's rebuild of a library tree: 100 cabinets of 1,000 books, 10,000 visitors and
// 30,000 lending records under the root, added depth first; then the node of the last record
// looked up by walking the absolute indexes, and every node expanded.
void BM_RebuildTree(benchmark::State& State) {
  TOwned<TTreeView> Tree(new TTreeView(nullptr));
  TTreeNodes& Nodes = *Tree->Items();
  TStringList Marker;
  for (auto _ : State) {
    Nodes.BeginUpdate();
    Nodes.Clear();
    TTreeNode* Root = Nodes.AddObject(nullptr, "TVelmora: Velmora1", nullptr);
    TTreeNode* StackRoom = Nodes.AddChildObject(Root, "TStackRoom: StackRoom", nullptr);
    for (int C = 0; C < 100; ++C) {
      TTreeNode* Cabinet = Nodes.AddChildObject(StackRoom, "TCabinet: N0123456789", nullptr);
      for (int B = 0; B < 1000; ++B)
        Nodes.AddChildObject(Cabinet, "TBook: N0123456789ABCDEF0123456789ABCDEF", nullptr);
    }
    TTreeNode* Visitors = Nodes.AddChildObject(Root, "TVisitorList: N0123", nullptr);
    for (int V = 0; V < 10000; ++V)
      Nodes.AddChildObject(Visitors, "TVisitor: N0123456789ABCDEF0123456789ABCDEF", nullptr);
    TTreeNode* Lendings = Nodes.AddChildObject(Root, "TLendInfoList: N0123", nullptr);
    for (int L = 0; L < 30000; ++L)
      Nodes.AddChildObject(Lendings, "TLendInfo: N0123456789ABCDEF0123456789ABCDEF",
                           L == 29999 ? &Marker : nullptr);
    int Found = -1;
    for (int I = 0; I < Nodes.Count() && Found < 0; ++I)
      if (Nodes.Item(I)->Data() == &Marker)
        Found = I;
    Tree->SetSelected(Root);
    Tree->FullExpand();
    Nodes.EndUpdate();
    if (Found != Nodes.Count() - 1)
      State.SkipWithError("the last node was not found last");
  }
  State.counters["nodes"] = static_cast<double>(Nodes.Count());
}
BENCHMARK(BM_RebuildTree)->Unit(benchmark::kMillisecond);

} // namespace velmora::bench_ui

int main(int argc, char** argv) {
  return velmora::RunBenchmarks(argc, argv);
}
