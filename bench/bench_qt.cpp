// Showing large contents on the Qt screen, offscreen: a form with a string grid of 1,000 rows
// and a list box of 10,000 entries, and a tree view of 140,000 nodes, all expanded, both shown
// with a form and refilled while its form is up. Each is meant to stay under 200 ms. A figure
// is from Show (or the refill) to the window painted: the peers, the item models and Qt's
// layout of the rows.

#include "bench/run_benchmarks.h"
#include "platform/qt/screen.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/tree_view.h"

#include <QCoreApplication>
#include <QTreeView>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace velmora::bench_qt {

namespace {

constexpr int GridRows = 1000;
constexpr int ListEntries = 10000;
constexpr int TreeCabinets = 1400;
constexpr int BooksPerCabinet = 99; // with its cabinet, 100 nodes a cabinet: 140,000 nodes

TQtScreen& OffscreenScreen() {
  static int Argc = 1;
  static char Name[] = "bench_qt";
  static char* Argv[] = {Name, nullptr};
  static TQtScreen* Screen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new TQtScreen(Argc, Argv);
  }();
  return *Screen;
}

TOwned<TForm> NewForm() {
  TOwned<TForm> Form(new TForm(nullptr));
  Form->SetBounds(0, 0, 736, 412);
  Form->SetCaption("貸出");
  return Form;
}

template <class T> T* AddControl(TForm& Form, int Left, int Top, int Width, int Height) {
  T* Control = new T(&Form);
  Control->SetParent(&Form);
  Control->SetBounds(Left, Top, Width, Height);
  return Control;
}

// The form is on the screen and has painted itself.
void ShowPainted(TForm& Form) {
  Form.Show();
  QCoreApplication::processEvents();
  TQtScreen::WindowOf(Form)->repaint();
}

void FillGrid(TStringGrid& Grid) {
  Grid.BeginUpdate();
  Grid.SetColCount(2);
  Grid.SetFixedCols(0);
  Grid.SetRowCount(GridRows + 1);
  Grid.SetCells(0, 0, "書名");
  Grid.SetCells(1, 0, "著者");
  for (int Row = 1; Row <= GridRows; ++Row) {
    Grid.SetCells(0, Row, "吾輩は猫である 第" + std::to_string(Row) + "巻");
    Grid.SetCells(1, Row, "夏目漱石");
  }
  Grid.EndUpdate();
}

void FillList(TListBox& List) {
  List.Items()->BeginUpdate();
  for (int I = 0; I < ListEntries; ++I)
    List.Items()->Add("利用者 " + std::to_string(I));
  List.Items()->EndUpdate();
}

void FillTree(TTreeView& Tree) {
  TTreeNodes& Nodes = *Tree.Items();
  Nodes.BeginUpdate();
  Nodes.Clear();
  for (int Cabinet = 0; Cabinet < TreeCabinets; ++Cabinet) {
    TTreeNode* Shelf = Nodes.Add(nullptr, "TCabinet: N" + std::to_string(Cabinet));
    for (int Book = 0; Book < BooksPerCabinet; ++Book)
      Nodes.AddChild(Shelf, "TBook: N" + std::to_string(Book));
  }
  Nodes.EndUpdate();
  Tree.FullExpand();
}

void BM_ShowGridAndList(benchmark::State& State) {
  OffscreenScreen();
  for (auto _ : State) {
    State.PauseTiming();
    TOwned<TForm> Form = NewForm();
    FillGrid(*AddControl<TStringGrid>(*Form, 13, 56, 356, 307));
    FillList(*AddControl<TListBox>(*Form, 380, 56, 330, 307));
    State.ResumeTiming();
    ShowPainted(*Form);
    State.PauseTiming();
    Form.reset();
    QCoreApplication::processEvents();
    State.ResumeTiming();
  }
}

void BM_ShowExpandedTree(benchmark::State& State) {
  OffscreenScreen();
  for (auto _ : State) {
    State.PauseTiming();
    TOwned<TForm> Form = NewForm();
    TTreeView* Tree = AddControl<TTreeView>(*Form, 0, 34, 229, 304);
    FillTree(*Tree);
    State.ResumeTiming();
    ShowPainted(*Form);
    State.PauseTiming();
    Form.reset();
    QCoreApplication::processEvents();
    State.ResumeTiming();
  }
  State.counters["nodes"] = TreeCabinets * (BooksPerCabinet + 1);
}

// The Object Explorer's rebuild: the tree is filled afresh while its window is up.
void BM_RefillShownTree(benchmark::State& State) {
  OffscreenScreen();
  TOwned<TForm> Form = NewForm();
  TTreeView* Tree = AddControl<TTreeView>(*Form, 0, 34, 229, 304);
  ShowPainted(*Form);
  for (auto _ : State) {
    FillTree(*Tree);
    QCoreApplication::processEvents();
    TQtScreen::WindowOf(*Form)->repaint();
  }
}

// The user collapses a cabinet of the expanded tree and opens it again.
void BM_UserTogglesANode(benchmark::State& State) {
  OffscreenScreen();
  TOwned<TForm> Form = NewForm();
  TTreeView* Tree = AddControl<TTreeView>(*Form, 0, 34, 229, 304);
  FillTree(*Tree);
  ShowPainted(*Form);
  auto* View = qobject_cast<QTreeView*>(TQtScreen::WindowOf(*Form)->findChild<QTreeView*>());
  const QModelIndex Cabinet = View->model()->index(TreeCabinets / 2, 0);
  for (auto _ : State) {
    View->collapse(Cabinet);
    View->expand(Cabinet);
    QCoreApplication::processEvents();
  }
  if (!Tree->Items()->TopItem(TreeCabinets / 2)->Expanded())
    State.SkipWithError("the node did not reach the control");
}

} // namespace

BENCHMARK(BM_UserTogglesANode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowGridAndList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowExpandedTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefillShownTree)->Unit(benchmark::kMillisecond);

} // namespace velmora::bench_qt

int main(int argc, char** argv) {
  return velmora::RunBenchmarks(argc, argv);
}
