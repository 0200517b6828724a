#pragma once

// Qt item models that read a control's contents on demand, so a list of ten thousand entries,
// a large grid or a tree of a hundred thousand nodes costs no widget per entry. When the control
// goes first, Forget empties the model: its view may outlive the control until Qt deletes it.

#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QAbstractTableModel>

namespace velmora {

class TItemStrings;
class TStringGrid;
class TTreeNode;
class TTreeView;
struct TPeerNotice;

// The items of a list box or a combo box.
class TItemsModel : public QAbstractListModel {
public:
  TItemsModel(const TItemStrings& Items, QObject* Parent);

  // The control's notice of a change to its items.
  void ItemsChanged(const TPeerNotice& Notice);
  void Forget();

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;

private:
  const TItemStrings* FItems;
  int FCount; // the count the views know, moved in step with the notices
};

// The cells of a grid. Fixed rows and columns are not part of the table: the last fixed row
// is the horizontal header, the last fixed column the vertical one.
class TGridModel : public QAbstractTableModel {
public:
  TGridModel(TStringGrid& Grid, QObject* Parent);

  // Sizes, fixed counts or many cells changed.
  void Reset();
  void CellChanged(int Col, int Row);
  void Forget();

  int FirstRow() const { return FFixedRows; }
  int FirstCol() const { return FFixedCols; }

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;
  QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override;
  Qt::ItemFlags flags(const QModelIndex& Index) const override;
  bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override;

private:
  TStringGrid* FGrid;
  int FRows = 0, FCols = 0, FFixedRows = 0, FFixedCols = 0; // as the views know them
};

// The nodes of a tree view; an index's internal pointer is its node.
class TTreeModel : public QAbstractItemModel {
public:
  TTreeModel(TTreeView& Tree, QObject* Parent);

  void Reset();
  void Forget();
  QModelIndex IndexOf(const TTreeNode* Node) const;
  static TTreeNode* NodeOf(const QModelIndex& Index);

  QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& Index) const override;
  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role) const override;

private:
  TTreeView* FTree;
};

} // namespace velmora
