// The tree view's peer: a Qt tree view over the control's nodes.

#include "platform/qt/item_models.h"
#include "platform/qt/item_view_peer.h"
#include "platform/qt/peer_factory.h"
#include "platform/ui/tree_view.h"

#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <vector>

namespace velmora {

namespace {

// Qt's tree view with a way to open or close many nodes at the cost of one layout. The right
// button only opens the context menu: its items act on the node chosen before, so pressing it
// over another node must not choose that one.
class TNodeTreeView final : public TUserDrivenView<QTreeView> {
public:
  using TUserDrivenView::TUserDrivenView;

  // From now until the layout, opening or closing a node only notes it.
  void LayOutLater() { scheduleDelayedItemsLayout(); }

protected:
  bool viewportEvent(QEvent* Event) override {
    if (IsPointing(*Event) && static_cast<QMouseEvent*>(Event)->button() == Qt::RightButton)
      return true;
    return TUserDrivenView::viewportEvent(Event);
  }
};

// Measures each node's text once for its font: Qt asks for the sizes of the rows around the
// visible ones again at every relayout of the column, and shaping their texts would be most of
// the tree's share of the program's start. The measures kept are bounded; a new font drops
// them.
class TMeasuredTextDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
    if (Option.font != FFont || FSizes.size() >= MaxKept) {
      FSizes.clear();
      FFont = Option.font;
    }
    const QString Text = Index.data(Qt::DisplayRole).toString();
    if (const auto Found = FSizes.constFind(Text); Found != FSizes.cend())
      return *Found;
    const QSize Size = QStyledItemDelegate::sizeHint(Option, Index);
    FSizes.insert(Text, Size);
    return Size;
  }

private:
  static constexpr qsizetype MaxKept = 4096;
  mutable QFont FFont;
  mutable QHash<QString, QSize> FSizes;
};

class TTreePeer : public TItemViewPeer {
public:
  TTreePeer(TTreeView& Control, QWidget* Parent)
      : TItemViewPeer(Control, new TNodeTreeView(Parent)),
        FView(*static_cast<TNodeTreeView*>(Widget())), FModel(new TTreeModel(Control, &FView)) {
    FView.setHeaderHidden(true);
    FView.setUniformRowHeights(true);
    FView.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView.setSelectionMode(QAbstractItemView::SingleSelection);
    FView.setModel(FModel);
    FView.setItemDelegate(new TMeasuredTextDelegate(&FView));
    // Node texts are shown whole: the column takes the width of the texts (measured over the
    // rows around the visible ones), and a tree wider than the control scrolls sideways.
    FView.setTextElideMode(Qt::ElideNone);
    FView.header()->setStretchLastSection(false);
    FView.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ListenToChoices();
    QObject::connect(&FView, &QTreeView::expanded, this,
                     [this](const QModelIndex& Index) { UserExpand(Index, true); });
    QObject::connect(&FView, &QTreeView::collapsed, this,
                     [this](const QModelIndex& Index) { UserExpand(Index, false); });
  }

  void ControlDestroyed() noexcept override {
    FModel->Forget();
    TQtControlPeer::ControlDestroyed();
  }

protected:
  void UserChose(const QModelIndex& Index) override {
    Tree().UserSelect(TTreeModel::NodeOf(Index));
  }
  void ShowChoice() override { ShowSelected(); }

  void ShowChange(const TPeerNotice& Notice) override {
    switch (Notice.What) {
    case TPeerChange::NodesReset:
      FModel->Reset();
      ShowExpansion();
      ShowSelected();
      break;
    case TPeerChange::NodeExpansion:
      ShowExpansion();
      break;
    case TPeerChange::NodeSelected:
      ShowSelected();
      break;
    case TPeerChange::Settings:
      FView.setIndentation(Tree().Indent());
      break;
    default:
      break;
    }
  }

private:
  TTreeView& Tree() const { return static_cast<TTreeView&>(*Control()); }

  void UserExpand(const QModelIndex& Index, bool Expanded) {
    TTreeNode* Node = TTreeModel::NodeOf(Index);
    if (!Control() || Syncing() || !Node || Node->Expanded() == Expanded)
      return;
    UserInput([&] { Tree().UserExpand(Node, Expanded); });
  }

  // Opens the nodes the control has expanded and closes the others, touching only the nodes Qt
  // shows otherwise: the notice of a node the user just opened or closed costs one pass over
  // the nodes and no relayout. Many nodes are only noted, and laid out once (Qt's expandAll
  // would note every node as opened, leaves too: on the explorer's 140,000 nodes those notes
  // cost more than the layout, at the start and again at the close).
  void ShowExpansion() {
    const TTreeNodes& Nodes = *Tree().Items();
    bool AllClosed = true;
    std::vector<TTreeNode*> Differing;
    for (TTreeNode* Node = Nodes.GetFirstNode(); Node; Node = Node->GetNext()) {
      if (!Node->HasChildren())
        continue;
      if (Node->Expanded())
        AllClosed = false;
      if (FView.isExpanded(FModel->IndexOf(Node)) != Node->Expanded())
        Differing.push_back(Node);
    }
    if (Differing.empty())
      return;
    if (AllClosed) {
      FView.collapseAll();
      return;
    }
    if (Differing.size() > ManyNodes)
      FView.LayOutLater();
    for (TTreeNode* Node : Differing)
      FView.setExpanded(FModel->IndexOf(Node), Node->Expanded());
  }

  void ShowSelected() {
    const QModelIndex Index = FModel->IndexOf(Tree().Selected());
    QItemSelectionModel& Selection = *FView.selectionModel();
    if (!Index.isValid()) {
      Selection.clear();
      return;
    }
    if (Selection.currentIndex() != Index)
      Selection.setCurrentIndex(Index, QItemSelectionModel::ClearAndSelect);
    FView.scrollTo(Index);
  }

  TNodeTreeView& FView;
  TTreeModel* FModel;
  // More nodes than this to open or close at once: Qt lays the whole tree out once instead.
  static constexpr std::size_t ManyNodes = 16;
};

} // namespace

TQtControlPeer* MakeTreePeer(TTreeView& Control, QWidget* Parent) {
  return new TTreePeer(Control, Parent);
}

} // namespace velmora
