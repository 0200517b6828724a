#include "explorer/ObjectExplorer.h"

#include "ObjectExplorer.form.h"
#include "explorer/PropertyListing.h"
#include "platform/classes/registry.h"
#include "platform/classes/typinfo.h"
#include "platform/core/scope.h"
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

// A component the root holds by a published reference of its own, as a library root holds its
// stack room, visitor list and lending list: everything reaches it through the root, so it may
// not go while the root stays. A component the root owns but no longer refers to (the lists a
// library root's constructor made before its file was read) is no such component.
bool IsHeldByTheRoot(const TComponent* C, TComponent* Root) {
  if (!Root || C->Owner() != Root)
    return false;
  for (const TPropInfo* Prop : GetPropInfos(Root->ClassType()))
    if (Prop->PropType->Kind() == TTypeKind::tkClass && GetObjectProp(Root, Prop) == C)
      return true;
  return false;
}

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
  FInspectForm->SetRoot(Owner());
}

void TObjInspect::SetRoot(TComponent* Root) {
  if (FInspectForm)
    FInspectForm->SetRoot(Root);
}

// TInspectForm

const TClassInfo& TInspectForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TInspectForm, TForm>("TInspectForm")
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
    : TForm(AOwner), FWatch([this](TComponent* Freed) { ComponentFreed(Freed); }) {
  ReadForm(FormResource_TInspectForm());
}

void TInspectForm::Destroy() {
  FWatch.Clear();
  TForm::Destroy();
}

void TInspectForm::SetRoot(TComponent* Root) {
  if (!Root)
    return;
  FRoot = Root;
  // Comes before the rebuild because that can throw, and the new root must be watched even then.
  // FSelected may still be a component chosen under the earlier root.
  WatchChosen();
  RebuildTree(Root);
}

void TInspectForm::RebuildTree(TComponent* Select) {
  TTreeNodes& Nodes = *TreeView1->Items();
  FUpdating = true;
  Nodes.BeginUpdate();
  try {
    Nodes.Clear();
    // Recorded because the radio buttons can change before the next rebuild, while LiveComponent
    // must look for children in the way these nodes were made.
    FParentTreeShown = !OwnerTree->Checked();
    if (FRoot)
      AddChildNodes(Nodes.AddObject(nullptr, NodeText(FRoot), FRoot), FRoot);
    if (Select) {
      // Select may have no node, as a non-visual component has none in the parent tree; then the
      // selected node, if there is one, decides.
      if (TTreeNode* Node = FindNode(Select)) {
        FSelected = Select;
        TreeView1->SetSelected(Node);
      } else if (TreeView1->Selected()) {
        FSelected = LiveComponent(TreeView1->Selected());
      }
      // FSelected changes only when Select is given, so the watch is renewed only here.
      WatchChosen();
      ShowProperties(FSelected);
    }
  } catch (...) {
    // The flag and the batch update are both undone before the error goes on; otherwise
    // TreeView1Change would keep turning choices away.
    FUpdating = false;
    Nodes.EndUpdate();
    throw;
  }
  FUpdating = false;
  TreeView1->FullExpand();
  Nodes.EndUpdate();
}

void TInspectForm::AddChildNodes(TTreeNode* Node, TComponent* C) {
  TTreeNodes& Nodes = *TreeView1->Items();
  auto Add = [&](TComponent* Child) {
    // The new node is filled with its own children before Add returns, so a branch is complete
    // before the next sibling's node is made.
    AddChildNodes(Nodes.AddChildObject(Node, NodeText(Child), Child), Child);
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

// Climbs to the top node by recursion and confirms the components on the way back down: below the
// top, a node counts only if its parent's component is live and still has the node's data among
// its children. Once the root is freed FRoot is null, so the top node and every node below it give
// null.
TComponent* TInspectForm::LiveComponent(const TTreeNode* Node) const {
  if (!Node || &Node->Owner() != TreeView1->Items())
    return nullptr;
  const TObject* Data = Node->Data();
  if (!Node->Parent())
    return Data && Data == FRoot ? FRoot : nullptr;
  TComponent* Parent = LiveComponent(Node->Parent());
  if (!Parent)
    return nullptr;
  // Only the pointer is compared until the component is found among the parent's: the child
  // at the node's own position first, as the tree was built, then any.
  auto FindAmong = [Node, Data](int Count, const auto& ChildAt) -> TComponent* {
    // The count is tested first because siblings may have gone. For a node at index 3 whose parent
    // now has 3 children, 3 < 3 fails and ChildAt(3) is not called; the loop then finds the
    // component at its new place, say 2.
    if (Node->Index() < Count && ChildAt(Node->Index()) == Data)
      return ChildAt(Node->Index());
    for (int I = 0; I < Count; ++I)
      if (ChildAt(I) == Data)
        return ChildAt(I);
    return nullptr;
  };
  if (!FParentTreeShown)
    return FindAmong(Parent->ComponentCount(), [Parent](int I) { return Parent->Components(I); });
  if (!Parent->Is<TWinControl>())
    return nullptr;
  const auto* Control = static_cast<const TWinControl*>(Parent);
  return FindAmong(Control->ControlCount(), [Control](int I) { return Control->Controls(I); });
}

void TInspectForm::ShowProperties(TComponent* C) {
  TItemStrings& Lines = *ListBox1->Items();
  Lines.BeginUpdate();
  const TScopeExit Updated([&Lines] { Lines.EndUpdate(); });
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
  // SetSelected in RebuildTree can lead back here; FUpdating turns that call away, since the
  // rebuild sets the choice itself.
  if (!TreeView1->Selected() || FUpdating)
    return;
  // A node whose component has gone since the rebuild chooses nothing.
  FSelected = LiveComponent(TreeView1->Selected());
  WatchChosen();
  ShowProperties(FSelected);
}

void TInspectForm::UpdateBtnClick(TObject*) {
  RefreshView();
}

void TInspectForm::RadioButtonClick(TObject*) {
  RefreshView();
}

void TInspectForm::DeleteClick(TObject*) {
  // Kept in a local because FSelected moves to the root, through ComponentFreed, while Free runs.
  TComponent* Doomed = FSelected;
  if (!Doomed || IsProtected(Doomed))
    return;
  Doomed->Free();
  // The watch has let go of the freed component; the choice falls back on the root.
  FSelected = FRoot;
  WatchChosen();
  RefreshView();
}

bool TInspectForm::IsProtected(const TComponent* C) const {
  if (C == FRoot || C->Owner() == this || IsHeldByTheRoot(C, FRoot))
    return true;
  // The window itself, or a component that owns it and would take it along.
  for (const TComponent* Holder = this; Holder; Holder = Holder->Owner())
    if (Holder == C)
      return true;
  return false;
}

// WatchOnly drops the earlier watches and passes over null, so this also works without a root or a
// choice.
void TInspectForm::WatchChosen() {
  FWatch.WatchOnly({FRoot, FSelected});
}

// Runs while the component is being destroyed, so it only compares pointers. The root comes first,
// so that a root that was also chosen leaves both fields null. Falling back on FRoot needs no new
// watch, as the root is watched already.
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
