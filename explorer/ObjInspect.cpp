/*
 * Shows the components under a root as a tree, lists the published properties of the chosen one
 * and can free it. Once loaded at run time, TObjInspect opens a TInspectForm on its own owner.
 * RebuildTree refills the tree and watches the component of every node, so that a freed one
 * empties its node's data and is reported to ComponentFreed. A choice in the tree sets FSelected,
 * the component DeleteClick frees. While FUpdating is set, TreeView1Change ignores the selection
 * changes the rebuild itself causes.
 */
#include "explorer/ObjInspect.h"

#include "ObjInspect.form.h"
#include "explorer/PropertyListing.h"
#include "platform/classes/registry.h"
#include "platform/ui/application.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/tree_view.h"

#include <exception>
#include <string>

namespace velmora {
namespace {

// "TClass: Name"; an unnamed component gives "TClass: ".
std::string NodeText(const TComponent* C) {
  std::string Text(C->ClassName());
  Text += ": ";
  Text += C->Name();
  return Text;
}

// Nodes made here carry a TComponent as their data, so the downcast holds. The watch sets the data
// to null when the component is freed, and the result is then null.
TComponent* NodeComponent(const TTreeNode* Node) {
  return static_cast<TComponent*>(Node->Data());
}

// Ends a batch update of the list whatever happens.
class TItemsUpdate {
public:
  explicit TItemsUpdate(TItemStrings& Items) : FItems(Items) { FItems.BeginUpdate(); }
  ~TItemsUpdate() { FItems.EndUpdate(); }
  TItemsUpdate(const TItemsUpdate&) = delete;
  TItemsUpdate& operator=(const TItemsUpdate&) = delete;

private:
  TItemStrings& FItems;
};

} // namespace

// TObjInspect

const TClassInfo& TObjInspect::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TObjInspect, TComponent>("TObjInspect").Build();
  return Info;
}

TObjInspect::TObjInspect(TComponent* AOwner) : TComponent(AOwner) {}

void TObjInspect::Loaded() {
  TComponent::Loaded();
  if (HasState(TComponentStateFlag::csDesigning))
    return;
  FInspectForm = new TInspectForm(this);
  FInspectForm->FUpdating = false;
  FInspectForm->Show();
  // Owner() is null for a TObjInspect without an owner; SetRoot ignores that, and the window stays
  // without a root.
  FInspectForm->SetRoot(Owner());
}

void TObjInspect::SetRoot(TComponent* Root) {
  if (FInspectForm)
    FInspectForm->SetRoot(Root);
}

// TInspectForm

const TClassInfo& TInspectForm::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TInspectForm, TForm>("TInspectForm")
          .Field("Panel1", &TInspectForm::Panel1)
          .Field("UpdateBtn", &TInspectForm::UpdateBtn)
          .Field("OwnerTree", &TInspectForm::OwnerTree)
          .Field("ParentTree", &TInspectForm::ParentTree)
          .Field("TreeView1", &TInspectForm::TreeView1)
          .Field("Splitter1", &TInspectForm::Splitter1)
          .Field("ListBox1", &TInspectForm::ListBox1)
          .Field("PopupMenu1", &TInspectForm::PopupMenu1)
          .Field("Delete", &TInspectForm::Delete)
          .Field("Insert", &TInspectForm::Insert)
          .Field("Copy", &TInspectForm::Copy)
          .Method("TreeView1Change", &TInspectForm::TreeView1Change)
          .Method("UpdateBtnClick", &TInspectForm::UpdateBtnClick)
          .Method("RadioButtonClick", &TInspectForm::RadioButtonClick)
          .Method("DeleteClick", &TInspectForm::DeleteClick)
          .Build();
  return Info;
}

TInspectForm::TInspectForm(TComponent* AOwner)
    : TForm(AOwner), FWatches([this](TComponent* Freed) { ComponentFreed(Freed); }) {
  ReadForm(FormResource_TInspectForm());
}

void TInspectForm::Destroy() {
  // The watches hold pointers to tree nodes, so they are dropped before the base class takes the
  // window down.
  FWatches.Clear();
  TForm::Destroy();
}

void TInspectForm::SetRoot(TComponent* Root) {
  if (!Root)
    return;
  FRoot = Root;
  RebuildTree(Root);
}

// A null Select leaves FSelected as it is and lists nothing, which is why RefreshView lists the
// root's properties itself.
void TInspectForm::RebuildTree(TComponent* Select) {
  TTreeNodes& Nodes = *TreeView1->Items();
  FUpdating = true;
  Nodes.BeginUpdate();
  try {
    // A watch writes to its node when the component is freed, so no watch may outlive the nodes
    // cleared next.
    FWatches.Clear();
    Nodes.Clear();
    if (FRoot) {
      TTreeNode* Top = Nodes.AddObject(nullptr, NodeText(FRoot), FRoot);
      FWatches.Watch(Top, FRoot);
      AddChildNodes(Top, FRoot);
    }
    if (Select) {
      if (TTreeNode* Node = FindNode(Select)) {
        FSelected = Select;
        TreeView1->SetSelected(Node);
      } else if (TreeView1->Selected()) {
        FSelected = NodeComponent(TreeView1->Selected());
      }
      ShowProperties(FSelected);
    }
    // The chosen component may have no node in this tree; it is still Delete's target.
    if (FSelected && !FindNode(FSelected))
      FWatches.Watch(nullptr, FSelected);
  } catch (...) {
    // If the flag stayed set after a failed build, TreeView1Change would go on ignoring the user's
    // choices.
    FUpdating = false;
    Nodes.EndUpdate();
    throw;
  }
  FUpdating = false;
  TreeView1->FullExpand();
  Nodes.EndUpdate();
}

// Recurses through Add, so a child's whole branch is in place before its next sibling is added. In
// the ownership tree, a form owning Panel and Button, where Panel owns Label, gives Panel, Label,
// Button. In the parent tree a component that is no TWinControl is a leaf.
void TInspectForm::AddChildNodes(TTreeNode* Node, TComponent* C) {
  TTreeNodes& Nodes = *TreeView1->Items();
  auto Add = [&](TComponent* Child) {
    TTreeNode* ChildNode = Nodes.AddChildObject(Node, NodeText(Child), Child);
    FWatches.Watch(ChildNode, Child);
    AddChildNodes(ChildNode, Child);
  };
  if (OwnerTree->Checked()) {
    for (int I = 0; I < C->ComponentCount(); ++I)
      Add(C->Components(I));
  } else if (C->Is<TWinControl>()) {
    const auto* Control = static_cast<const TWinControl*>(C);
    for (int I = 0; I < Control->ControlCount(); ++I)
      Add(Control->Controls(I));
  }
}

TTreeNode* TInspectForm::FindNode(TComponent* C) const {
  const TTreeNodes& Nodes = *TreeView1->Items();
  for (int I = 0; I < Nodes.Count(); ++I)
    if (Nodes.Item(I)->Data() == C)
      return Nodes.Item(I);
  return nullptr;
}

void TInspectForm::ShowProperties(TComponent* C) {
  TItemStrings& Lines = *ListBox1->Items();
  // The destructor ends the batch on the early return for a null component too.
  TItemsUpdate Update(Lines);
  Lines.Clear();
  if (!C)
    return;
  // The error box here, not further up: a rebuild that lists the chosen component must still
  // finish, whoever called it.
  try {
    AddPropertyLines(C, Lines);
  } catch (const std::exception& E) {
    Application->HandleException(E);
  }
}

void TInspectForm::RefreshView() {
  RebuildTree(nullptr);
  ShowProperties(FRoot);
}

void TInspectForm::TreeView1Change(TObject*, TTreeNode*) {
  if (!TreeView1->Selected() || FUpdating)
    return;
  // Null when the node's component has been freed; ShowProperties then only empties the list.
  FSelected = NodeComponent(TreeView1->Selected());
  ShowProperties(FSelected);
}

void TInspectForm::UpdateBtnClick(TObject*) {
  RefreshView();
}

void TInspectForm::RadioButtonClick(TObject*) {
  RefreshView();
}

void TInspectForm::DeleteClick(TObject*) {
  // A copy, because ComponentFreed moves FSelected to the root while Free runs.
  TComponent* Doomed = FSelected;
  if (!Doomed || IsProtected(Doomed))
    return;
  Doomed->Free();
  // The watches have let go of the freed component and its subtree; the choice falls back on
  // the root.
  FSelected = FRoot;
  RefreshView();
}

// The loop climbs from the window through its owners. For a window opened by Loaded that rules out
// the window, its TObjInspect, the owner of that one, and so on up.
bool TInspectForm::IsProtected(const TComponent* C) const {
  if (C == FRoot || C->Owner() == this)
    return true;
  // The window itself, or a component that owns it and would take it along.
  for (const TComponent* Holder = this; Holder; Holder = Holder->Owner())
    if (Holder == C)
      return true;
  return false;
}

// The root is tested first: when it is also the chosen component, FRoot is already null at the
// second test, so FSelected becomes null as well and keeps no pointer to the dying object.
void TInspectForm::ComponentFreed(TComponent* Freed) {
  if (Freed == FRoot)
    FRoot = nullptr;
  if (Freed == FSelected)
    FSelected = FRoot;
}

void RegisterObjInspectClasses() {
  RegisterClasses({ClassOf<TObjInspect>(), ClassOf<TInspectForm>()});
}

} // namespace velmora
