/*
 * Lets Qt views read a list, a grid and a tree straight from the controls, storing counts but no
 * texts. The list and grid models keep the counts the views were last told and change them between
 * the begin and end calls Qt requires; the tree model keeps none and reads its nodes live. Changes
 * come in through ItemsChanged, CellChanged and Reset, and the views then fetch texts through
 * data. After Forget the control pointer is null and no top-level rows are reported.
 */
#include "platform/qt/item_models.h"

#include "platform/ui/grid.h"
#include "platform/ui/item_strings.h"
#include "platform/ui/tree_view.h"

namespace velmora {

namespace {

QVariant Shown(const std::string& Text) {
  return QString::fromStdString(Text);
}

} // namespace

TItemsModel::TItemsModel(const TItemStrings& Items, QObject* Parent)
    : QAbstractListModel(Parent), FItems(&Items), FCount(Items.Count()) {}

// An insertion or deletion notice stands for one item. FCount moves between begin and end because
// rowCount must match what the views were told: with 3 items, an insertion at 3 announces row 3,
// then the count becomes 4.
void TItemsModel::ItemsChanged(const TPeerNotice& Notice) {
  switch (Notice.What) {
  case TPeerChange::ItemInserted:
    beginInsertRows(QModelIndex(), Notice.Index, Notice.Index);
    ++FCount;
    endInsertRows();
    break;
  case TPeerChange::ItemDeleted:
    beginRemoveRows(QModelIndex(), Notice.Index, Notice.Index);
    --FCount;
    endRemoveRows();
    break;
  case TPeerChange::ItemChanged:
    emit dataChanged(index(Notice.Index), index(Notice.Index));
    break;
  case TPeerChange::ItemsReset:
    beginResetModel();
    FCount = FItems ? FItems->Count() : 0;
    endResetModel();
    break;
  default:
    break;
  }
}

void TItemsModel::Forget() {
  beginResetModel();
  FItems = nullptr;
  FCount = 0;
  endResetModel();
}

int TItemsModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FCount;
}

QVariant TItemsModel::data(const QModelIndex& Index, int Role) const {
  // The row is checked against the list itself, not FCount, which changes only with a notice.
  if (!FItems || Role != Qt::DisplayRole || !Index.isValid() || Index.row() >= FItems->Count())
    return {};
  return Shown(FItems->Strings(Index.row()));
}

TGridModel::TGridModel(TStringGrid& Grid, QObject* Parent)
    : QAbstractTableModel(Parent), FGrid(&Grid) {
  Reset();
}

void TGridModel::Forget() {
  beginResetModel();
  FGrid = nullptr;
  FRows = FCols = FFixedRows = FFixedCols = 0;
  endResetModel();
}

void TGridModel::Reset() {
  if (!FGrid)
    return;
  beginResetModel();
  FFixedRows = FGrid->FixedRows();
  FFixedCols = FGrid->FixedCols();
  FRows = FGrid->RowCount() - FFixedRows;
  FCols = FGrid->ColCount() - FFixedCols;
  endResetModel();
}

void TGridModel::CellChanged(int Col, int Row) {
  // Of the fixed cells only the last fixed row and column are shown, as headers. With 2 fixed rows
  // and 1 fixed column, a change in column 3, row 1 updates section 2 of the top header; one in
  // row 0 or in the corner updates nothing.
  if (Row < FFixedRows || Col < FFixedCols) {
    if (Row == FFixedRows - 1 && Col >= FFixedCols)
      emit headerDataChanged(Qt::Horizontal, Col - FFixedCols, Col - FFixedCols);
    if (Col == FFixedCols - 1 && Row >= FFixedRows)
      emit headerDataChanged(Qt::Vertical, Row - FFixedRows, Row - FFixedRows);
    return;
  }
  const QModelIndex Cell = index(Row - FFixedRows, Col - FFixedCols);
  emit dataChanged(Cell, Cell);
}

int TGridModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FRows;
}

int TGridModel::columnCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FCols;
}

QVariant TGridModel::data(const QModelIndex& Index, int Role) const {
  // EditRole answers the same text, so an editor opens with the cell's content.
  if (!FGrid || (Role != Qt::DisplayRole && Role != Qt::EditRole) || !Index.isValid())
    return {};
  const int Col = Index.column() + FFixedCols, Row = Index.row() + FFixedRows;
  if (Col >= FGrid->ColCount() || Row >= FGrid->RowCount())
    return {};
  return Shown(FGrid->Cells(Col, Row));
}

QVariant TGridModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
  if (!FGrid || Role != Qt::DisplayRole)
    return {};
  if (Orientation == Qt::Horizontal) {
    const int Col = Section + FFixedCols;
    // The fixed counts are those of the last Reset, so they are checked against the grid's present
    // size before a cell is read.
    if (FFixedRows == 0 || Col >= FGrid->ColCount() || FFixedRows > FGrid->RowCount())
      return {};
    return Shown(FGrid->Cells(Col, FFixedRows - 1));
  }
  const int Row = Section + FFixedRows;
  if (FFixedCols == 0 || Row >= FGrid->RowCount() || FFixedCols > FGrid->ColCount())
    return {};
  return Shown(FGrid->Cells(FFixedCols - 1, Row));
}

Qt::ItemFlags TGridModel::flags(const QModelIndex& Index) const {
  Qt::ItemFlags Flags = QAbstractTableModel::flags(Index);
  if (FGrid && FGrid->Options().Contains(TGridOption::goEditing))
    Flags |= Qt::ItemIsEditable;
  return Flags;
}

bool TGridModel::setData(const QModelIndex& Index, const QVariant& Value, int Role) {
  if (!FGrid || Role != Qt::EditRole || !Index.isValid() ||
      !FGrid->Options().Contains(TGridOption::goEditing))
    return false;
  // dataChanged is left to CellChanged, which the peer calls on the grid's notice.
  FGrid->SetCells(Index.column() + FFixedCols, Index.row() + FFixedRows,
                  Value.toString().toStdString());
  return true;
}

TTreeModel::TTreeModel(TTreeView& Tree, QObject* Parent)
    : QAbstractItemModel(Parent), FTree(&Tree) {}

void TTreeModel::Reset() {
  // Indexes hold bare node pointers, and the reset makes the views give up the ones they keep.
  beginResetModel();
  endResetModel();
}

void TTreeModel::Forget() {
  beginResetModel();
  FTree = nullptr;
  endResetModel();
}

TTreeNode* TTreeModel::NodeOf(const QModelIndex& Index) {
  return Index.isValid() ? static_cast<TTreeNode*>(Index.internalPointer()) : nullptr;
}

QModelIndex TTreeModel::IndexOf(const TTreeNode* Node) const {
  // No node stands for the root, whose index is the invalid one; parent relies on this for
  // top-level nodes.
  if (!Node)
    return {};
  return createIndex(Node->Index(), 0, const_cast<TTreeNode*>(Node));
}

QModelIndex TTreeModel::index(int Row, int Column, const QModelIndex& Parent) const {
  if (!FTree || Column != 0 || Row < 0)
    return {};
  // An invalid Parent means the root, so the row then counts among the top-level nodes; a row past
  // the end gives an invalid index.
  if (const TTreeNode* Node = NodeOf(Parent))
    return Row < Node->Count() ? createIndex(Row, 0, Node->Item(Row)) : QModelIndex();
  const TTreeNodes& Nodes = *FTree->Items();
  return Row < Nodes.TopLevelCount() ? createIndex(Row, 0, Nodes.TopItem(Row)) : QModelIndex();
}

QModelIndex TTreeModel::parent(const QModelIndex& Index) const {
  const TTreeNode* Node = NodeOf(Index);
  return Node ? IndexOf(Node->Parent()) : QModelIndex();
}

int TTreeModel::rowCount(const QModelIndex& Parent) const {
  if (const TTreeNode* Node = NodeOf(Parent))
    return Node->Count();
  return FTree ? FTree->Items()->TopLevelCount() : 0;
}

int TTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

bool TTreeModel::hasChildren(const QModelIndex& Parent) const {
  return rowCount(Parent) > 0;
}

QVariant TTreeModel::data(const QModelIndex& Index, int Role) const {
  const TTreeNode* Node = NodeOf(Index);
  if (!Node || Role != Qt::DisplayRole)
    return {};
  return Shown(Node->Text());
}

} // namespace velmora
