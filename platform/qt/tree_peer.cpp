// The tree view's peer: a Qt tree view over the control's nodes.

#include "platform/qt/item_models.h"
#include "platform/qt/peer_factory.h"
#include "platform/ui/tree_view.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>
#include <vector>

namespace velmora {

namespace {

class TTreePeer : public TQtControlPeer {
public:
  TTreePeer(TTreeView& Control, QWidget* Parent)
      : TQtControlPeer(Control, new QTreeView(Parent)), FView(*static_cast<QTreeView*>(Widget())),
        FModel(new TTreeModel(Control, &FView)) {
    Watch(FView.viewport());
    FView.setHeaderHidden(true);
    FView.setUniformRowHeights(true);
    FView.setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView.setSelectionMode(QAbstractItemView::SingleSelection);
    FView.setModel(FModel);
    // Node texts are shown whole: the column takes the width of the texts (measured over the
    // rows around the visible ones), and a tree wider than the control scrolls sideways.
    FView.setTextElideMode(Qt::ElideNone);
    FView.header()->setStretchLastSection(false);
    FView.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    QObject::connect(FView.selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex& Current) {
                       if (!this->Control() || Syncing())
                         return;
                       UserInput([&] { Tree().UserSelect(TTreeModel::NodeOf(Current)); });
                     });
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
  void ShowChange(const TPeerNotice& Notice) override {
    switch (Notice.What) {
    case TPeerChange::NodesReset:
      FModel->Reset();
      ShowExpansion(TExpansionPath::LayoutPending);
      ShowSelected();
      break;
    case TPeerChange::NodeExpansion:
      ShowExpansion(TExpansionPath::LaidOut);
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

  // Whether Qt lays the tree out anew anyway (after a reset of the model): a node opened then is
  // only noted, and the layout to come shows it.
  enum class TExpansionPath { LayoutPending, LaidOut };

  // Opens the nodes the control has expanded and closes the others, touching only the nodes Qt
  // shows otherwise: the notice of a node the user just opened or closed costs one pass over
  // the nodes and no relayout. On a laid-out tree, many nodes opened or all closed take Qt's
  // one-call paths. expandAll is not used after a reset: it notes every node as opened, leaves
  // too, and the 140,000 notes cost more than the layout itself, at start and at the close.
  void ShowExpansion(TExpansionPath Path) {
    const TTreeNodes& Nodes = *Tree().Items();
    bool AllOpen = true, AllClosed = true;
    std::vector<TTreeNode*> Differing;
    for (TTreeNode* Node = Nodes.GetFirstNode(); Node; Node = Node->GetNext()) {
      if (!Node->HasChildren())
        continue;
      (Node->Expanded() ? AllClosed : AllOpen) = false;
      if (FView.isExpanded(FModel->IndexOf(Node)) != Node->Expanded())
        Differing.push_back(Node);
    }
    if (Differing.empty())
      return;
    if (AllClosed) {
      FView.collapseAll();
    } else if (Path == TExpansionPath::LaidOut && AllOpen && Differing.size() > ManyNodes) {
      FView.expandAll();
    } else {
      for (TTreeNode* Node : Differing)
        FView.setExpanded(FModel->IndexOf(Node), Node->Expanded());
    }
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

  QTreeView& FView;
  TTreeModel* FModel;
  // More nodes than this to open at once: Qt lays the whole tree out once instead.
  static constexpr std::size_t ManyNodes = 16;
};

} // namespace

TQtControlPeer* MakeTreePeer(TTreeView& Control, QWidget* Parent) {
  return new TTreePeer(Control, Parent);
}

} // namespace velmora
