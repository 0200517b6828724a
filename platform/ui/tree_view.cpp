/*
 * Keeps a tree of text nodes and tells the view's peer and OnChange handler about changes. Parents
 * own their children and TTreeNodes owns the top level, while the view holds the single selected
 * node as a plain pointer. Removing nodes therefore follows a fixed order: clear a selection
 * inside them, free them, void the numbering, announce, and fire OnChange last. Absolute indexes
 * live in a cached flat list that is rebuilt when next asked for. Notices pass through Announce,
 * which holds them back during an update.
 */
#include "platform/ui/tree_view.h"

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/ui/application.h"
#include "platform/ui/menus.h"

#include <utility>

namespace velmora {

namespace {

// Puts the offending index in the message. Being noreturn, it lets callers go straight on to the
// element access after their range check.
[[noreturn]] void RaiseListIndex(int Index) {
  throw EListError(Format(classes_messages::SListIndexError, {Index}));
}

} // namespace

// --- TTreeNode ---------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes& Owner, TTreeNode* Parent, std::string Text, TObject* Data)
    : FOwner(Owner), FParent(Parent), FText(std::move(Text)), FData(Data) {}

// A new text is announced as a reset of all nodes, so renaming many of them is cheaper between
// BeginUpdate and EndUpdate.
void TTreeNode::SetText(const std::string& Value) {
  if (Value == FText)
    return;
  FText = Value;
  FOwner.Announce(TPeerChange::NodesReset);
}

TTreeNode* TTreeNode::Item(int Index) const {
  if (Index < 0 || Index >= Count())
    RaiseListIndex(Index);
  return FChildren[static_cast<std::size_t>(Index)].get();
}

// Flat is called for its side effect: it renumbers the nodes if the structure has changed, and
// only then is FAbsoluteIndex current.
int TTreeNode::AbsoluteIndex() const {
  FOwner.Flat();
  return FAbsoluteIndex;
}

// Counts the ancestors: 0 for a top-level node, 1 for its child, 2 for a grandchild.
int TTreeNode::Level() const {
  int Level = 0;
  for (const TTreeNode* Up = FParent; Up; Up = Up->FParent)
    ++Level;
  return Level;
}

TTreeNode* TTreeNode::GetFirstChild() const {
  return FChildren.empty() ? nullptr : FChildren.front().get();
}

// Finds its place by FIndex without searching, which relies on FIndex matching the node's position
// among its siblings; AddChildObject and Delete keep it so.
TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& Siblings = FOwner.SiblingsOf(FParent);
  const auto Next = static_cast<std::size_t>(FIndex) + 1;
  return Next < Siblings.size() ? Siblings[Next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  return FIndex > 0 ? FOwner.SiblingsOf(FParent)[static_cast<std::size_t>(FIndex) - 1].get()
                    : nullptr;
}

// Walks in depth-first order, collapsed nodes included: with A holding A1 and A2, followed by B,
// the steps are A, A1, A2, B, null. Flat takes its numbering from this order.
TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty())
    return FChildren.front().get();
  // A node without children looks for its own next sibling, then for that of each ancestor: from
  // A2 this climbs to A and finds B.
  for (const TTreeNode* Node = this; Node; Node = Node->FParent)
    if (TTreeNode* Sibling = Node->GetNextSibling())
      return Sibling;
  return nullptr;
}

void TTreeNode::SetExpanded(bool Value) {
  if (Value == FExpanded)
    return;
  FExpanded = Value;
  FOwner.Announce(TPeerChange::NodeExpansion);
}

// Unlike SetExpanded, this announces even when the node was already expanded, because descendants
// may have changed.
void TTreeNode::Expand(bool Recurse) {
  SetExpandedTree(true, Recurse);
  FOwner.Announce(TPeerChange::NodeExpansion);
}

void TTreeNode::Collapse(bool Recurse) {
  SetExpandedTree(false, Recurse);
  FOwner.Announce(TPeerChange::NodeExpansion);
}

void TTreeNode::SetExpandedTree(bool Value, bool Recurse) {
  FExpanded = Value;
  if (!Recurse)
    return;
  // Uses its own stack instead of recursion, so a very deep tree does not exhaust the call stack.
  std::vector<TTreeNode*> Pending{this};
  while (!Pending.empty()) {
    TTreeNode* Node = Pending.back();
    Pending.pop_back();
    Node->FExpanded = Value;
    for (const auto& Child : Node->FChildren)
      Pending.push_back(Child.get());
  }
}

bool TTreeNode::Selected() const {
  return FOwner.Owner().Selected() == this;
}

// Passing false to a node that is not selected leaves another node's selection alone.
void TTreeNode::SetSelected(bool Value) {
  if (Value)
    FOwner.Owner().SetSelected(this);
  else if (Selected())
    FOwner.Owner().SetSelected(nullptr);
}

// The node is destroyed before this returns; neither it nor a pointer to one of its descendants
// may be used afterwards.
void TTreeNode::Delete() {
  FOwner.Delete(this);
}

void TTreeNode::DeleteChildren() {
  if (FChildren.empty())
    return;
  bool SelectionLeft = false;
  // Forget returns true for the one child whose subtree held the selection and false for the
  // others, so the flag has to carry the earlier answer along.
  for (const auto& Child : FChildren)
    SelectionLeft = FOwner.Forget(Child.get()) || SelectionLeft;
  // Release counts descendants too: a child with two children of its own lowers FCount by 3.
  FOwner.FCount -= TTreeNodes::Release(std::move(FChildren));
  FChildren.clear();
  FOwner.StructureChanged();
  FOwner.Announce(TPeerChange::NodesReset);
  if (SelectionLeft)
    FOwner.SelectionLeft();
}

// --- TTreeNodes --------------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TTreeView& Owner) : FOwner(Owner) {}

TTreeNodes::~TTreeNodes() {
  Release(std::move(FTopLevel));
}

TTreeNode* TTreeNodes::Item(int AbsoluteIndex) const {
  const auto& Nodes = Flat();
  if (AbsoluteIndex < 0 || static_cast<std::size_t>(AbsoluteIndex) >= Nodes.size())
    RaiseListIndex(AbsoluteIndex);
  return Nodes[static_cast<std::size_t>(AbsoluteIndex)];
}

TTreeNode* TTreeNodes::GetFirstNode() const {
  return FTopLevel.empty() ? nullptr : FTopLevel.front().get();
}

TTreeNode* TTreeNodes::TopItem(int Index) const {
  if (Index < 0 || static_cast<std::size_t>(Index) >= FTopLevel.size())
    RaiseListIndex(Index);
  return FTopLevel[static_cast<std::size_t>(Index)].get();
}

// Sibling only chooses the parent. The new node goes to the end of that parent's children, not
// next to Sibling, and a null Sibling means the top level.
TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, std::string Text, TObject* Data) {
  return AddChildObject(Sibling ? Sibling->Parent() : nullptr, std::move(Text), Data);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, std::string Text, TObject* Data) {
  auto& Siblings = SiblingsOf(Parent);
  auto Node = std::make_unique<TTreeNode>(*this, Parent, std::move(Text), Data);
  Node->FIndex = static_cast<int>(Siblings.size());
  // The node lives on the heap, so this pointer stays good when the vector of siblings grows and
  // moves its owners.
  TTreeNode* Added = Node.get();
  Siblings.push_back(std::move(Node));
  ++FCount;
  // A node that comes last of all in the numbering extends it instead of voiding it: so a tree
  // built top to bottom, child by child, is numbered once. That is the case when the node that
  // was last lies within Parent's subtree.
  bool Last = FFlatValid && !Parent;
  // The list has a last node here, since a valid numbering contains at least Parent. With A, A1, B
  // numbered 0 to 2, a child added to B gets 3, while one added to A belongs before B and voids
  // the numbering.
  if (FFlatValid && Parent)
    for (const TTreeNode* Up = FFlat.back(); Up && !Last; Up = Up->FParent)
      Last = Up == Parent;
  if (Last) {
    Added->FAbsoluteIndex = static_cast<int>(FFlat.size());
    FFlat.push_back(Added);
  } else {
    StructureChanged();
  }
  Announce(TPeerChange::NodesReset);
  return Added;
}

// Null and nodes of another tree are ignored.
void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node || &Node->FOwner != this)
    return;
  // Must come before Release, because it climbs from the selected node through parents that are
  // about to be freed.
  const bool SelectionWent = Forget(Node);
  auto& Siblings = SiblingsOf(Node->FParent);
  const auto Place = Siblings.begin() + Node->FIndex;
  std::vector<std::unique_ptr<TTreeNode>> Gone;
  // Gone takes over the node so that it survives the erase, and its FIndex can still tell where
  // renumbering starts: after deleting 1 of 0 to 3, the old 2 and 3 become 1 and 2.
  Gone.push_back(std::move(*Place));
  Siblings.erase(Place);
  for (std::size_t I = static_cast<std::size_t>(Gone.front()->FIndex); I < Siblings.size(); ++I)
    Siblings[I]->FIndex = static_cast<int>(I);
  FCount -= Release(std::move(Gone));
  StructureChanged();
  Announce(TPeerChange::NodesReset);
  if (SelectionWent)
    SelectionLeft();
}

void TTreeNodes::Clear() {
  if (FTopLevel.empty())
    return;
  const bool SelectionWent = FOwner.FSelected != nullptr;
  FOwner.FSelected = nullptr;
  Release(std::move(FTopLevel));
  FTopLevel.clear();
  FCount = 0;
  FFlat.clear();
  // An empty numbering is correct for an empty tree, so the next node added can extend it.
  FFlatValid = true;
  Announce(TPeerChange::NodesReset);
  if (SelectionWent)
    SelectionLeft();
}

void TTreeNodes::BeginUpdate() {
  ++FUpdateCount;
}

// Only the outermost call reports, and only if something changed. A call without a matching
// BeginUpdate is ignored.
void TTreeNodes::EndUpdate() {
  if (FUpdateCount == 0)
    return;
  if (--FUpdateCount > 0 || !FChangedInUpdate)
    return;
  // Reset before the notice goes out, so an update begun in response starts with a clear flag.
  FChangedInUpdate = false;
  FOwner.NodesNotice(TPeerChange::NodesReset);
}

std::vector<std::unique_ptr<TTreeNode>>& TTreeNodes::SiblingsOf(TTreeNode* Parent) {
  return Parent ? Parent->FChildren : FTopLevel;
}

void TTreeNodes::StructureChanged() {
  FFlatValid = false;
  FFlat.clear();
}

void TTreeNodes::Announce(TPeerChange What) {
  // Within an update the peer hears once, at its end; it then reads the selection and the
  // expansion along with the nodes.
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  FOwner.NodesNotice(What);
}

void TTreeNodes::SetAllExpanded(bool Value) {
  for (const auto& Node : FTopLevel)
    Node->SetExpandedTree(Value, true);
  Announce(TPeerChange::NodeExpansion);
}

// Climbs from the selection instead of searching Node's subtree, so the cost is the depth of the
// selected node. It fires nothing; callers do that through SelectionLeft once the tree is
// consistent again.
bool TTreeNodes::Forget(TTreeNode* Node) {
  for (const TTreeNode* Up = FOwner.FSelected; Up; Up = Up->FParent)
    if (Up == Node) {
      FOwner.FSelected = nullptr;
      return true;
    }
  return false;
}

// Does not look at the update count: inside an update OnChange still fires at once, although the
// peer's notice waits.
void TTreeNodes::SelectionLeft() {
  if (!FOwner.HasState(TComponentStateFlag::csDestroying))
    DispatchEvent(FOwner.FOnChange, static_cast<TObject*>(&FOwner),
                  static_cast<TTreeNode*>(nullptr));
}

int TTreeNodes::Release(std::vector<std::unique_ptr<TTreeNode>>&& Nodes) {
  std::vector<std::unique_ptr<TTreeNode>> All = std::move(Nodes);
  // Each node's children join the list before the node goes, so no destructor recurses.
  for (std::size_t I = 0; I < All.size(); ++I) {
    // Refers to a member of the node itself, not to an element of All, so it stays valid when the
    // push_back below reallocates All.
    std::vector<std::unique_ptr<TTreeNode>>& Children = All[I]->FChildren;
    for (auto& Child : Children)
      All.push_back(std::move(Child));
    Children.clear();
  }
  // The size is taken before All goes out of scope and frees the nodes.
  return static_cast<int>(All.size());
}

const std::vector<TTreeNode*>& TTreeNodes::Flat() const {
  if (FFlatValid)
    return FFlat;
  FFlat.clear();
  FFlat.reserve(static_cast<std::size_t>(FCount));
  for (TTreeNode* Node = GetFirstNode(); Node; Node = Node->GetNext()) {
    Node->FAbsoluteIndex = static_cast<int>(FFlat.size());
    FFlat.push_back(Node);
  }
  FFlatValid = true;
  return FFlat;
}

// --- TTreeView ---------------------------------------------------------------------------------

const TClassInfo& TTreeView::StaticClassInfo() {
  using C = TTreeView;
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TTreeView")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("Indent", &C::Indent, &C::SetIndent)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly, {.Default = 0})
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 1})
          .Property("OnChange", &C::OnChange, &C::SetOnChange)
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TTreeView::TTreeView(TComponent* Owner)
    : TWinControl(Owner), FItems(std::make_unique<TTreeNodes>(*this)) {
  SetBounds(Left(), Top(), 121, 97);
}

TTreeView::~TTreeView() {
  // The nodes go quietly: nothing is announced or fired while the view is taken down.
  FSelected = nullptr;
  // Done in the destructor's body, while the view's other members still exist, because the nodes
  // refer back to the view.
  FItems.reset();
}

void TTreeView::SetReadOnly(bool Value) {
  if (Value == FReadOnly)
    return;
  FReadOnly = Value;
  NotifyPeer(TPeerChange::Settings);
}

void TTreeView::SetIndent(std::int32_t Value) {
  if (Value == FIndent)
    return;
  FIndent = Value;
  NotifyPeer(TPeerChange::Settings);
}

// Null clears the selection, and a node of another tree is ignored. OnChange fires for changes
// made by the program too, with the new node or null.
void TTreeView::SetSelected(TTreeNode* Value) {
  if (Value == FSelected)
    return;
  if (Value && &Value->Owner() != FItems.get())
    return;
  FSelected = Value;
  FItems->Announce(TPeerChange::NodeSelected);
  if (!HasState(TComponentStateFlag::csDestroying))
    DispatchEvent(FOnChange, static_cast<TObject*>(this), Value);
}

// Goes through SetAllExpanded, so the whole tree gives one notice instead of one for each node.
void TTreeView::FullExpand() {
  FItems->SetAllExpanded(true);
}

void TTreeView::FullCollapse() {
  FItems->SetAllExpanded(false);
}

} // namespace velmora
