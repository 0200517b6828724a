#pragma once

// The Object Explorer: TObjInspect, a non-visual component that opens the explorer window once
// the form holding it is loaded, and TInspectForm, the window. The window shows a tree of
// components from a root, by ownership or by parent control, lists the published properties of
// the component chosen in it, and can free that component.

#include "platform/classes/free_watch.h"
#include "platform/ui/form.h"

namespace velmora {

class TButton;
class TInspectForm;
class TListBox;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TSplitter;
class TTreeNode;
class TTreeView;

class TObjInspect : public TComponent {
  VELMORA_CLASS(TObjInspect)
public:
  explicit TObjInspect(TComponent* AOwner);

  // At run time: opens the explorer window, modeless, on the components of this one's owner.
  void Loaded() override;
  // Makes Root the top of the window's tree; does nothing while there is no window.
  void SetRoot(TComponent* Root);

  // The window, none before Loaded and at design time. Owned by this component.
  TInspectForm* InspectForm() const { return FInspectForm; }

private:
  TInspectForm* FInspectForm = nullptr;
};

class TInspectForm : public TForm {
  VELMORA_CLASS(TInspectForm)
public:
  explicit TInspectForm(TComponent* AOwner);

  TPanel* Panel1 = nullptr;
  TButton* UpdateBtn = nullptr;
  TRadioButton* OwnerTree = nullptr;
  TRadioButton* ParentTree = nullptr;
  TTreeView* TreeView1 = nullptr;
  TSplitter* Splitter1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* Delete = nullptr;
  TMenuItem* Insert = nullptr;
  TMenuItem* Copy = nullptr;

  // Makes Root the top of the tree, selected, with its properties listed; none is ignored.
  void SetRoot(TComponent* Root);
  // Builds the tree again from the root, every node expanded. With Select given, its node
  // (or else the selected one's component) becomes the chosen component, listed.
  void RebuildTree(TComponent* Select);
  // Adds the children of C under Node, depth first: its owned components in the ownership
  // tree, its child controls in the parent tree.
  void AddChildNodes(TTreeNode* Node, TComponent* C);
  // The first node, top to bottom, that stands for C; none when there is none. Compares the
  // nodes' data only.
  TTreeNode* FindNode(TComponent* C) const;
  // Lists C's property lines; with no component the list stays empty. When a getter raises,
  // the lines made before it stay and the error goes to the error box.
  void ShowProperties(TComponent* C);
  // Rebuilds the tree, selecting nothing, and lists the root's properties.
  void RefreshView();

  void TreeView1Change(TObject* Sender, TTreeNode* Node);
  void UpdateBtnClick(TObject* Sender);
  void RadioButtonClick(TObject* Sender);
  void DeleteClick(TObject* Sender);

  TComponent* Root() const { return FRoot; }
  // The component listed after the last choice and the one Delete frees; none when the chosen
  // node's component has been freed.
  TComponent* Selected() const { return FSelected; }
  bool Updating() const { return FUpdating; }

  // The component Node stands for while it still stands there: the root for the top node,
  // otherwise one still owned by (or, in the parent tree, still a child control of) the
  // component of the node above, which stands there too. None for a node whose component has
  // been freed or moved since the tree was built; its data is then never used.
  TComponent* LiveComponent(const TTreeNode* Node) const;

protected:
  // The watch goes first: nothing may tell the window of a freed component once it is going.
  void Destroy() override;

private:
  friend class TObjInspect;

  // The root and the chosen component are watched, so that the window learns of their freeing.
  void WatchChosen();
  // A watched component is being freed: the window lets go of it.
  void ComponentFreed(TComponent* Freed);
  // Whether Delete must leave C alone: the root, the window itself, a component of the window,
  // one that owns the window, or one of the lists a library root works through.
  bool IsProtected(const TComponent* C) const;

  bool FUpdating = false;
  // The kind of the tree as it was built, which LiveComponent checks against.
  bool FParentTreeShown = false;
  TComponent* FRoot = nullptr;
  TComponent* FSelected = nullptr;
  TFreeWatch FWatch;
};

// Registers TObjInspect and TInspectForm with the class registry; the program's start-up and
// the tests call it.
void RegisterObjInspectClasses();

} // namespace velmora
