// The string grid's peer: a table view over the grid's cells, the fixed title row and column
// as its headers.

#include "platform/qt/item_models.h"
#include "platform/qt/item_view_peer.h"
#include "platform/qt/peer_factory.h"
#include "platform/ui/grid.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace velmora {

namespace {

// Shows a grid in a table view and reports cell choices and column widths back. The grid counts
// its fixed rows and columns, the view does not; FirstRow and FirstCol of the model are the
// offset. With one fixed column, grid column 3 is view column 2.
class TGridPeer : public TItemViewPeer {
public:
  TGridPeer(TStringGrid& Control, QWidget* Parent)
      : TItemViewPeer(Control, new TUserDrivenView<QTableView>(Parent)),
        FView(*static_cast<QTableView*>(Widget())), FModel(new TGridModel(Control, &FView)) {
    FView.setModel(FModel);
    FView.setSelectionMode(QAbstractItemView::SingleSelection);
    FView.setWordWrap(false);
    FView.horizontalHeader()->setHighlightSections(false);
    FView.horizontalHeader()->setSectionsClickable(false);
    FView.verticalHeader()->setHighlightSections(false);
    FView.verticalHeader()->setSectionsClickable(false);
    FView.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Must follow setModel, which gives the view the selection model that ListenToChoices connects
    // to.
    ListenToChoices();
    QObject::connect(FView.horizontalHeader(), &QHeaderView::sectionResized, this,
                     [this](int Section, int, int Size) {
                       // ShowLayout's own resizing raises this signal too; Syncing keeps those
                       // widths from returning to the grid as the user's.
                       if (!this->Control() || Syncing())
                         return;
                       UserInput([&] { Grid().SetColWidths(Section + FModel->FirstCol(), Size); });
                     });
  }

  void ControlDestroyed() noexcept override {
    // Goes first, because the base call may delete the view at once or leave it alive for a while,
    // when it must no longer read cells from the grid.
    FModel->Forget();
    TItemViewPeer::ControlDestroyed();
  }

protected:
  void UserChose(const QModelIndex& Cell) override {
    // Column first, then row. With one fixed row and column, view row 0, column 2 becomes
    // UserSelectCell(3, 1). An invalid index means no cell is current and is not reported.
    if (Cell.isValid())
      Grid().UserSelectCell(Cell.column() + FModel->FirstCol(), Cell.row() + FModel->FirstRow());
  }
  void ShowChoice() override { ShowCursor(); }

  void ShowChange(const TPeerNotice& Notice) override {
    switch (Notice.What) {
    case TPeerChange::GridLayout:
      ShowLayout();
      // A model reset clears the view's current cell and selection, so the cursor is put back
      // after the layout.
      ShowCursor();
      break;
    case TPeerChange::CellsReset:
      ShowAllCells();
      break;
    case TPeerChange::CellChanged:
      FModel->CellChanged(Notice.Col, Notice.Index);
      break;
    case TPeerChange::Cursor:
      ShowCursor();
      break;
    case TPeerChange::Settings:
      ShowOptions();
      break;
    default:
      break;
    }
  }

private:
  // Needs a live control: the notices and the signal handlers check for one before they get here.
  TStringGrid& Grid() const { return static_cast<TStringGrid&>(*Control()); }

  void ShowLayout() {
    const TStringGrid& G = Grid();
    // Resets just when a count differs from what the view knows, so a mere change of width keeps
    // the selection.
    if (G.RowCount() - G.FixedRows() != FModel->rowCount() ||
        G.ColCount() - G.FixedCols() != FModel->columnCount() ||
        G.FixedRows() != FModel->FirstRow() || G.FixedCols() != FModel->FirstCol())
      FModel->Reset();
    QHeaderView& Top = *FView.horizontalHeader();
    QHeaderView& Side = *FView.verticalHeader();
    Top.setVisible(G.FixedRows() > 0);
    Side.setVisible(G.FixedCols() > 0);
    Side.setDefaultSectionSize(G.DefaultRowHeight());
    // Allows rows and columns down to one pixel; Qt's own minimum depends on the style and font.
    Side.setMinimumSectionSize(1);
    Top.setMinimumSectionSize(1);
    Top.setFixedHeight(G.DefaultRowHeight());
    // The side header stands for the last fixed column: with two fixed columns it takes the width
    // of column 1.
    if (G.FixedCols() > 0)
      Side.setFixedWidth(G.ColWidths(G.FixedCols() - 1));
    for (int Col = G.FixedCols(); Col < G.ColCount(); ++Col)
      if (Top.sectionSize(Col - G.FixedCols()) != G.ColWidths(Col))
        Top.resizeSection(Col - G.FixedCols(), G.ColWidths(Col));
  }

  void ShowAllCells() {
    // An empty table has no first or last cell to name. The headers are announced apart from the
    // cells, so column titles are refreshed even when there are no rows.
    if (FModel->rowCount() > 0 && FModel->columnCount() > 0)
      emit FModel->dataChanged(FModel->index(0, 0),
                               FModel->index(FModel->rowCount() - 1, FModel->columnCount() - 1));
    if (FModel->columnCount() > 0)
      emit FModel->headerDataChanged(Qt::Horizontal, 0, FModel->columnCount() - 1);
    if (FModel->rowCount() > 0)
      emit FModel->headerDataChanged(Qt::Vertical, 0, FModel->rowCount() - 1);
  }

  void ShowCursor() {
    const TStringGrid& G = Grid();
    const QModelIndex Cell =
        FModel->index(G.Row() - FModel->FirstRow(), G.Col() - FModel->FirstCol());
    // A cursor on a fixed row or column has no cell in the view: row 0 with one fixed row gives
    // -1, an invalid index, and the view stays as it is.
    if (!Cell.isValid())
      return;
    QItemSelectionModel& Selection = *FView.selectionModel();
    // NoUpdate is zero, so without goRowSelect it adds nothing to ClearAndSelect.
    const auto How =
        QItemSelectionModel::ClearAndSelect |
        (G.Options().Contains(TGridOption::goRowSelect) ? QItemSelectionModel::Rows
                                                        : QItemSelectionModel::NoUpdate);
    // The selection is tested as well, since a cell can be current without being selected.
    if (Selection.currentIndex() != Cell || !Selection.isSelected(Cell))
      Selection.setCurrentIndex(Cell, How);
  }

  void ShowOptions() {
    const TGridOptions Options = Grid().Options();
    FView.setSelectionBehavior(Options.Contains(TGridOption::goRowSelect)
                                   ? QAbstractItemView::SelectRows
                                   : QAbstractItemView::SelectItems);
    FView.setEditTriggers(Options.Contains(TGridOption::goEditing)
                              ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              : QAbstractItemView::NoEditTriggers);
    // QTableView has a single switch for its lines, so asking for either direction shows both.
    FView.setShowGrid(Options.Contains(TGridOption::goVertLine) ||
                      Options.Contains(TGridOption::goHorzLine));
    // Interactive lets the user drag column borders, which reaches the grid through
    // sectionResized; with Fixed, ShowLayout can still set widths.
    FView.horizontalHeader()->setSectionResizeMode(
        Options.Contains(TGridOption::goColSizing) ? QHeaderView::Interactive : QHeaderView::Fixed);
    FView.horizontalHeader()->setStretchLastSection(false);
    // Tab moves between cells only when the grid asks for it; otherwise it leaves the grid.
    FView.setTabKeyNavigation(Options.Contains(TGridOption::goTabs));
  }

  QTableView& FView;
  TGridModel* FModel;
};

} // namespace

TQtControlPeer* MakeGridPeer(TStringGrid& Control, QWidget* Parent) {
  return new TGridPeer(Control, Parent);
}

} // namespace velmora
