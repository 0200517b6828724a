#pragma once

// The tree view and its nodes. Nodes are numbered by absolute index top to bottom as they
// stand when all are expanded: a node, then its children and their descendants, then its next
// sibling. A peer reads nodes on demand (TopLevelCount/TopItem, Count/Item, Text, Expanded)
// and hears of structure changes once per EndUpdate.

#include "platform/ui/control.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class TTreeNodes;
class TTreeView;

class TTreeNode {
public:
  TTreeNode(TTreeNodes& Owner, TTreeNode* Parent, std::string Text, TObject* Data);
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  TTreeNodes& Owner() const { return FOwner; }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value);
  // The object the node stands for; not owned.
  TObject* Data() const { return FData; }
  void SetData(TObject* Value) { FData = Value; }

  TTreeNode* Parent() const { return FParent; }
  // The children, in order.
  int Count() const { return static_cast<int>(FChildren.size()); }
  bool HasChildren() const { return !FChildren.empty(); }
  // EListError "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)" for an index outside the children.
  TTreeNode* Item(int Index) const;
  // The position among its siblings (top-level nodes among the top-level ones).
  int Index() const { return FIndex; }
  int AbsoluteIndex() const;
  int Level() const;
  TTreeNode* GetFirstChild() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // The next node by absolute index, or none.
  TTreeNode* GetNext() const;

  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  bool Selected() const;
  void SetSelected(bool Value);

  // Deletes the node with its descendants.
  void Delete();
  void DeleteChildren();

private:
  friend class TTreeNodes;
  // Sets the expanded flag of this node (and its descendants) without notices.
  void SetExpandedTree(bool Value, bool Recurse);

  TTreeNodes& FOwner;
  TTreeNode* FParent;
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
  int FIndex = 0;
  std::string FText;
  TObject* FData;
  bool FExpanded = false;
  mutable int FAbsoluteIndex = -1; // valid while the owner's numbering is
};

class TTreeNodes {
public:
  explicit TTreeNodes(TTreeView& Owner);
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;

  TTreeView& Owner() const { return FOwner; }
  // All nodes.
  int Count() const { return FCount; }
  // The node at an absolute index; EListError outside 0 .. Count - 1.
  TTreeNode* Item(int AbsoluteIndex) const;
  TTreeNode* GetFirstNode() const;
  int TopLevelCount() const { return static_cast<int>(FTopLevel.size()); }
  TTreeNode* TopItem(int Index) const;

  // The node methods take their text over: a tree of many nodes is built without a copy of each.
  // A new last sibling of Sibling (a top-level node when none).
  TTreeNode* Add(TTreeNode* Sibling, std::string Text) {
    return AddObject(Sibling, std::move(Text), nullptr);
  }
  TTreeNode* AddObject(TTreeNode* Sibling, std::string Text, TObject* Data);
  // A new last child of Parent (a top-level node when none).
  TTreeNode* AddChild(TTreeNode* Parent, std::string Text) {
    return AddChildObject(Parent, std::move(Text), nullptr);
  }
  TTreeNode* AddChildObject(TTreeNode* Parent, std::string Text, TObject* Data);
  void Delete(TTreeNode* Node);
  void Clear();

  // Changes between these are announced once, as NodesReset, by the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();

private:
  friend class TTreeNode;
  friend class TTreeView;
  std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(TTreeNode* Parent);
  // A node was added, deleted or renamed: the absolute numbering is made again on next use.
  void StructureChanged();
  void Announce(TPeerChange What);
  // Expands or collapses every node, with one notice.
  void SetAllExpanded(bool Value);
  // Before Node's subtree goes: the selection leaves it, quietly. Answers whether it left.
  bool Forget(TTreeNode* Node);
  // After the selection left deleted nodes: OnChange with none.
  void SelectionLeft();
  // Frees the nodes and all their descendants without recursing (a deep tree must not exhaust
  // the stack); answers how many went.
  static int Release(std::vector<std::unique_ptr<TTreeNode>>&& Nodes);
  const std::vector<TTreeNode*>& Flat() const;

  TTreeView& FOwner;
  std::vector<std::unique_ptr<TTreeNode>> FTopLevel;
  int FCount = 0;
  mutable std::vector<TTreeNode*> FFlat;
  mutable bool FFlatValid = true;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
};

// OnChange: the selected node changed (to Node, none when the selection went).
using TTVChangedEvent = TEvent<TObject* /*Sender*/, TTreeNode* /*Node*/>;

class TTreeView : public TWinControl {
  VELMORA_CLASS(TTreeView)
public:
  explicit TTreeView(TComponent* Owner);
  ~TTreeView() override;

  TTreeNodes* Items() const { return FItems.get(); }
  // Node texts cannot be edited by the user.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // Indentation of a level, in pixels.
  std::int32_t Indent() const { return FIndent; }
  void SetIndent(std::int32_t Value);

  // The selected node or none. Choosing another fires OnChange through the dispatcher, whether
  // the program or the user chooses it.
  TTreeNode* Selected() const { return FSelected; }
  void SetSelected(TTreeNode* Value);
  const TTVChangedEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TTVChangedEvent& Value) { FOnChange = Value; }

  void FullExpand();
  void FullCollapse();

  // The user chose a node, or expanded or collapsed one.
  void UserSelect(TTreeNode* Node) { SetSelected(Node); }
  void UserExpand(TTreeNode* Node, bool Expanded) { Node->SetExpanded(Expanded); }

private:
  friend class TTreeNodes;
  friend class TTreeNode;
  void NodesNotice(TPeerChange What) { NotifyPeer(What); }

  std::unique_ptr<TTreeNodes> FItems;
  TTreeNode* FSelected = nullptr;
  bool FReadOnly = false;
  std::int32_t FIndent = 19;
  TTVChangedEvent FOnChange;
};

} // namespace velmora
