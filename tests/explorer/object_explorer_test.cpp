/*
 * Drives the Object Explorer as a user would, by selecting nodes and clicking buttons and the
 * menu, and checks the tree, the property lines and the current choice. The main fixture builds a
 * host form, whose explorer first shows the host itself, and a small global library that tests put
 * in its place with SetRoot. The tree is a snapshot: components freed or added elsewhere leave the
 * nodes as they are until Update, so many tests examine nodes that have outlived their components.
 * A second fixture tries the explorer component without a window.
 */
#include "host_form.h"
#include "sample_classes.h"

#include "explorer/ObjectExplorer.h"
#include "explorer/PropertyListing.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/scripted_desktop.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/ui_classes.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {
namespace {

using TKind = TRecordingDesktop::Kind;

// A node as the user sees it: its depth and text, and the component behind it.
struct TShownNode {
  // Data takes part in the comparison, so two nodes with the same text are still told apart by the
  // component they stand for.
  int Level;
  std::string Text;
  TObject* Data;
  bool operator==(const TShownNode&) const = default;
};

// Reads the nodes in index order, which puts each parent right before its descendants; with Level
// this is enough to compare the shape of the whole tree.
std::vector<TShownNode> ShownNodes(const TTreeView& Tree) {
  std::vector<TShownNode> Nodes;
  for (int I = 0; I < Tree.Items()->Count(); ++I) {
    const TTreeNode* Node = Tree.Items()->Item(I);
    Nodes.push_back({Node->Level(), Node->Text(), Node->Data()});
  }
  return Nodes;
}

std::string NodeText(const TComponent* C) {
  return std::string(C->ClassName()) + ": " + C->Name();
}

TShownNode At(int Level, TComponent* C) {
  return {Level, NodeText(C), C};
}

// Lists C directly, without the window. Comparing the list box with this shows which component is
// listed, and does not check the wording of the lines.
std::vector<std::string> LinesOf(TComponent* C) {
  TStringList Listed;
  AddPropertyLines(C, Listed);
  return Lines(Listed);
}

// Nodes without children are passed over, as they have nothing to expand. An empty tree therefore
// counts as expanded.
bool AllExpanded(const TTreeView& Tree) {
  for (int I = 0; I < Tree.Items()->Count(); ++I) {
    const TTreeNode* Node = Tree.Items()->Item(I);
    if (Node->HasChildren() && !Node->Expanded())
      return false;
  }
  return true;
}

// The explorer of a host form, as the program starts it, with a small library to point it at:
// one cabinet of two books, one visitor, and a lending record of the first book to the visitor.
class Explorer : public ::testing::Test {
protected:
  // The classes are registered before the host is created, because its constructor already reads
  // the form that holds the button and the explorer component.
  void SetUp() override {
    InitializeDataCmpo();
    InitializeVelmora1();
    RegisterUiClasses();
    RegisterObjInspectClasses();
    RegisterHostFormClasses();
    Host.reset(new THostForm(nullptr));
    Window = Host->ObjInspect1->InspectForm();
    ASSERT_NE(Window, nullptr);
    BuildLibrary();
  }
  // The host goes first, and its explorer window with it, so no window is left pointing at the
  // library when that is freed.
  void TearDown() override {
    Host.reset();
    FreeLibraryRoot();
    FinalizeDataCmpo();
  }

  // A new library in place of the one there is.
  void BuildLibrary() {
    // The members below are all set anew, so pointers taken from an earlier library must not be
    // used after this call. A test that rebuilds the library also has to call SetRoot again.
    FreeLibraryRoot();
    LibraryRoot = new TVelmora(nullptr);
    Cabinet = new TCabinet(LibraryRoot->StackRoom());
    Cabinet->SetCabinetName("書架A");
    Book1 = new TBook(Cabinet);
    Book2 = new TBook(Cabinet);
    Visitor = new TVisitor(LibraryRoot->VisitorList());
    Record = new TLendInfo(LibraryRoot->LendInfoList());
    Record->SetBook(Book1);
    Record->SetVisitor(Visitor);
  }

  TTreeView& Tree() const { return *Window->TreeView1; }
  std::vector<std::string> ShownLines() const { return Lines(*Window->ListBox1->Items()); }
  // The user clicks C's node.
  void Choose(TComponent* C) {
    // A failed ASSERT_NE leaves only this helper, not the test, which then goes on with the
    // previous choice.
    TTreeNode* Node = Window->FindNode(C);
    ASSERT_NE(Node, nullptr) << NodeText(C);
    Tree().UserSelect(Node);
  }
  // Selects by position, so it can also reach a node whose component has been freed and can no
  // longer be passed to Choose.
  void ChooseNodeAt(int Index) { Tree().UserSelect(Tree().Items()->Item(Index)); }
  // The user picks "Delete" from the window's context menu.
  void PressDelete() { Window->Delete->Click(); }

  // The lists appear in the order lending, visitors, stack room, which makes Book2 the last node.
  // Class and name are read from the components, so this may only be called while all of them are
  // alive.
  std::vector<TShownNode> LibraryTree() const {
    return {At(0, LibraryRoot), At(1, LibraryRoot->LendInfoList()),
            At(2, Record),      At(1, LibraryRoot->VisitorList()),
            At(2, Visitor),     At(1, LibraryRoot->StackRoom()),
            At(2, Cabinet),     At(3, Book1),
            At(3, Book2)};
  }

  // Declared before Host so that it exists before the window opens and is destroyed after it.
  // Anything the desktop reports as a failure fails the test.
  TScriptedDesktop Desktop{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
  TOwned<THostForm> Host;
  TInspectForm* Window = nullptr;
  TCabinet* Cabinet = nullptr;
  TBook* Book1 = nullptr;
  TBook* Book2 = nullptr;
  TVisitor* Visitor = nullptr;
  TLendInfo* Record = nullptr;
};

TEST_F(Explorer, OpensModelessWhileTheHostIsReadShowingTheHostsComponents) {
  EXPECT_EQ(Host->WindowAtCreate, Window) << "the window must exist before OnCreate runs";
  EXPECT_TRUE(Desktop.IsShown(*Window));
  EXPECT_TRUE(Desktop.ModalRuns().empty());
  EXPECT_EQ(Window->Caption(), "Object Explorer");
  EXPECT_EQ(Window->Owner(), Host->ObjInspect1);

  EXPECT_EQ(Window->Root(), Host.get());
  EXPECT_EQ(Window->Selected(), Host.get());
  ASSERT_NE(Tree().Selected(), nullptr);
  EXPECT_EQ(Tree().Selected()->Data(), Host.get());
  EXPECT_EQ(ShownLines(), LinesOf(Host.get()));

  // The host's own nodes, with the explorer's window and its controls inside its component.
  const std::vector<TShownNode> Nodes = ShownNodes(Tree());
  // Stops the test here if the tree is too short, since the next lines index the first four nodes.
  ASSERT_GE(Nodes.size(), 4u);
  EXPECT_EQ(Nodes[0], (TShownNode{0, "THostForm: HostForm", Host.get()}));
  EXPECT_EQ(Nodes[1], (TShownNode{1, "TButton: Button1", Host->Button1}));
  EXPECT_EQ(Nodes[2], (TShownNode{1, "TObjInspect: ObjInspect1", Host->ObjInspect1}));
  EXPECT_EQ(Nodes[3], (TShownNode{2, "TInspectForm: InspectForm", Window}));
  // Host, explorer component and window take levels 0 to 2, so the window's controls stand at
  // level 3.
  EXPECT_EQ(Window->FindNode(Window->ListBox1)->Level(), 3);
  EXPECT_TRUE(AllExpanded(Tree()));
}

TEST_F(Explorer, HandlersWiredOnTheFormAreListedByName) {
  Choose(Host->Button1);
  EXPECT_NE(std::find(ShownLines().begin(), ShownLines().end(), " OnClick : Button1Click"),
            ShownLines().end());
  Choose(Host.get());
  const std::vector<std::string> Lines = ShownLines();
  EXPECT_NE(std::find(Lines.begin(), Lines.end(), " OnCreate : FormCreate"), Lines.end());
  // An event with no handler is still listed, with nothing after the colon.
  EXPECT_NE(std::find(Lines.begin(), Lines.end(), " OnShow : "), Lines.end());
}

TEST_F(Explorer, SetRootShowsTheWholeDataTreeExpandedWithTheRootChosen) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  EXPECT_EQ(ShownNodes(Tree()), LibraryTree());
  EXPECT_EQ(ShownNodes(Tree())[0].Text, "TVelmora: ");
  EXPECT_TRUE(AllExpanded(Tree()));
  EXPECT_EQ(Tree().Selected()->Data(), LibraryRoot);
  EXPECT_EQ(Window->Selected(), LibraryRoot);
  EXPECT_EQ(ShownLines(), LinesOf(LibraryRoot));
}

TEST_F(Explorer, SetRootWithNoComponentChangesNothing) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  Choose(Book1);
  Host->ObjInspect1->SetRoot(nullptr);
  EXPECT_EQ(Window->Root(), LibraryRoot);
  EXPECT_EQ(ShownNodes(Tree()), LibraryTree());
  EXPECT_EQ(ShownLines(), LinesOf(Book1));
}

TEST_F(Explorer, ChoosingANodeListsItsComponent) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  Choose(Book2);
  EXPECT_EQ(Window->Selected(), Book2);
  EXPECT_EQ(ShownLines(), LinesOf(Book2));
  Choose(Record);
  // Name and Tag come first in a listing, so the record's own properties start at index 2.
  EXPECT_EQ(ShownLines()[2], " Book : " + Book1->Name());
}

TEST_F(Explorer, ParentTreeOfTheLibraryIsOneNodeAndOwnerTreeBringsItAllBack) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  Choose(Book1);

  Window->ParentTree->Click();
  EXPECT_TRUE(Window->ParentTree->Checked());
  EXPECT_FALSE(Window->OwnerTree->Checked());
  // The parent tree follows child controls, and the library root has none, so only its own node is
  // left.
  EXPECT_EQ(ShownNodes(Tree()), (std::vector<TShownNode>{At(0, LibraryRoot)}));
  EXPECT_EQ(ShownLines(), LinesOf(LibraryRoot));
  // Switching fills the list from the root but keeps the earlier choice, so the lines shown and
  // Delete's target can differ.
  EXPECT_EQ(Window->Selected(), Book1) << "switching trees chooses nothing";

  Window->OwnerTree->Click();
  EXPECT_EQ(ShownNodes(Tree()), LibraryTree());
  EXPECT_TRUE(AllExpanded(Tree()));
}

TEST_F(Explorer, ParentTreeOfAFormFollowsTheChildControls) {
  Window->ParentTree->Click();
  // ObjInspect1 has no node here although the host owns it, because this tree holds only child
  // controls.
  EXPECT_EQ(ShownNodes(Tree()), (std::vector<TShownNode>{At(0, Host.get()), At(1, Host->Button1)}));

  // The new root is shown in the tree kind already checked, here the parent tree, so the panel's
  // three buttons stand under the panel.
  Host->ObjInspect1->SetRoot(Window);
  const std::vector<TShownNode> Expected = {At(0, Window),
                                            At(1, Window->Panel1),
                                            At(2, Window->UpdateBtn),
                                            At(2, Window->OwnerTree),
                                            At(2, Window->ParentTree),
                                            At(1, Window->TreeView1),
                                            At(1, Window->Splitter1),
                                            At(1, Window->ListBox1)};
  EXPECT_EQ(ShownNodes(Tree()), Expected);
}

// After Update the list shows the root while the choice is still Book2. Delete goes by the choice,
// so it must free the book and not what is listed.
TEST_F(Explorer, UpdateListsTheRootAndDeleteStillFreesTheBookChosenBefore) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  Choose(Book2);
  Window->UpdateBtn->Click();
  EXPECT_EQ(ShownLines(), LinesOf(LibraryRoot));
  EXPECT_EQ(Window->Selected(), Book2);

  std::vector<TShownNode> Expected = LibraryTree();
  // Book2 is the last node of the library tree, so dropping the last entry gives the tree expected
  // after the delete.
  Expected.pop_back();
  PressDelete();
  ASSERT_EQ(Cabinet->ComponentCount(), 1);
  EXPECT_EQ(Cabinet->Components(0), Book1);
  EXPECT_EQ(ShownNodes(Tree()), Expected);
  EXPECT_EQ(ShownLines(), LinesOf(LibraryRoot));
  EXPECT_TRUE(Desktop.Entries().empty());
}

TEST_F(Explorer, DeletingACabinetFreesItWithItsBooksSilently) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  auto* Other = new TCabinet(LibraryRoot->StackRoom());
  new TBook(Other);
  // The new cabinet was added after the tree was built, so it needs an update before Choose can
  // find its node.
  Window->UpdateBtn->Click();
  Choose(Other);
  PressDelete();

  EXPECT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 1);
  EXPECT_EQ(ShownNodes(Tree()), LibraryTree());
  EXPECT_TRUE(Desktop.Entries().empty());
}

// Each target is either the root or something the explorer itself depends on, so Delete must
// refuse it without a message. The choice staying on the target is part of the proof, as a delete
// that succeeds moves it to the root.
TEST_F(Explorer, DeleteLeavesTheRootAndTheWindowAlone) {
  struct TCase {
    const char* Name;
    std::function<TComponent*()> Target;
  };
  const TCase Cases[] = {
      {"the root", [this] { return Host.get(); }},
      {"the window", [this] { return Window; }},
      {"a control of the window", [this] { return Window->TreeView1; }},
      {"a menu item of the window", [this] { return Window->Delete; }},
      {"the explorer component that owns the window", [this] { return Host->ObjInspect1; }},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TComponent* Target = Case.Target();
    Choose(Target);
    const std::vector<TShownNode> Before = ShownNodes(Tree());
    PressDelete();
    EXPECT_EQ(ShownNodes(Tree()), Before);
    EXPECT_EQ(Window->Selected(), Target);
    EXPECT_TRUE(Desktop.Entries().empty());
  }
}

// The windows and the saves reach the three lists through the root; a list the root no longer
// refers to (as the constructor's lists after a root file is read) may still go.
TEST_F(Explorer, DeleteLeavesTheLibraryRootsListsAloneButFreesAListItNoLongerRefersTo) {
  const std::pair<const char*, std::function<TComponent*()>> Lists[] = {
      {"the stack room", [] { return LibraryRoot->StackRoom(); }},
      {"the visitor list", [] { return LibraryRoot->VisitorList(); }},
      {"the lending list", [] { return LibraryRoot->LendInfoList(); }},
  };
  Host->ObjInspect1->SetRoot(LibraryRoot);
  for (const auto& [Name, List] : Lists) {
    SCOPED_TRACE(Name);
    Choose(List());
    PressDelete();
    EXPECT_EQ(ShownNodes(Tree()), LibraryTree());
    // List() asks the library root again, so this also shows that the root still refers to the
    // same list.
    EXPECT_EQ(Window->Selected(), List());
    EXPECT_TRUE(Desktop.Entries().empty());
  }

  // This stack room is owned by the root like the three lists, but StackRoom() does not return it,
  // and that reference is what decides whether Delete may free it.
  auto* Former = new TStackRoom(LibraryRoot);
  Window->UpdateBtn->Click();
  Choose(Former);
  PressDelete();
  EXPECT_EQ(ShownNodes(Tree()), LibraryTree());
  EXPECT_EQ(LibraryRoot->ComponentCount(), 3);
}

TEST_F(Explorer, DeleteOfTheTopNodeOfTheLibraryDoesNothing) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  ChooseNodeAt(0);
  PressDelete();
  EXPECT_EQ(ShownNodes(Tree()), LibraryTree());
}

// The choice has to move off the freed book, or the second Delete would free it again.
TEST_F(Explorer, AfterDeleteTheRootIsTheChoiceAndNothingTouchesTheFreedBook) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  Choose(Book2);
  PressDelete();
  EXPECT_EQ(Window->Selected(), LibraryRoot);
  // A second Delete acts on the root, which it leaves alone.
  PressDelete();
  EXPECT_EQ(Window->Root(), LibraryRoot);
  EXPECT_EQ(Cabinet->ComponentCount(), 1);
}

// Both samples show the same text, so FindNode has to go by the component pointer. A component
// outside the tree gives null.
TEST_F(Explorer, TwoUnnamedComponentsOfOneClassAreTwoNodesFoundByTheirData) {
  TOwned<TSampleOwner> Root(new TSampleOwner(nullptr));
  auto* First = new TSample(Root.get());
  auto* Second = new TSample(Root.get());
  Host->ObjInspect1->SetRoot(Root.get());

  const std::vector<TShownNode> Expected = {
      {0, "TSampleOwner: ", Root.get()}, {1, "TSample: ", First}, {1, "TSample: ", Second}};
  EXPECT_EQ(ShownNodes(Tree()), Expected);
  EXPECT_EQ(Window->FindNode(First), Tree().Items()->Item(1));
  EXPECT_EQ(Window->FindNode(Second), Tree().Items()->Item(2));
  EXPECT_EQ(Window->FindNode(LibraryRoot), nullptr);
  // Points the explorer back at the host before Root is destroyed at the end of the test.
  Host->ObjInspect1->SetRoot(Host.get());
}

TEST_F(Explorer, NodeOfAComponentFreedElsewhereShowsNothingWhenChosen) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  // The node is looked up and the expected tree taken while Book2 is alive, because both need the
  // component and it is freed just below.
  TTreeNode* Node = Window->FindNode(Book2);
  std::vector<TShownNode> Expected = LibraryTree();
  Expected.pop_back();
  TDataComponent::Discard(Book2);
  ASSERT_EQ(Cabinet->ComponentCount(), 1);

  Tree().UserSelect(Node);
  // Choosing a dead node clears the choice, so the Delete that follows has no target and the
  // cabinet keeps its remaining book.
  EXPECT_EQ(Window->Selected(), nullptr);
  EXPECT_TRUE(ShownLines().empty());
  PressDelete();
  EXPECT_EQ(Cabinet->ComponentCount(), 1);
  EXPECT_TRUE(Desktop.Entries().empty());

  Window->UpdateBtn->Click();
  EXPECT_EQ(ShownNodes(Tree()), Expected);
}

// Freeing some parts shifts the later ones within their owner, so a node cannot be matched to its
// component by position.
TEST_F(Explorer, ComponentsFreedElsewhereInALargeTreeLoseOnlyTheirOwnNodes) {
  TOwned<TSampleOwner> Root(new TSampleOwner(nullptr));
  std::vector<TSample*> Parts;
  for (int I = 0; I < 40; ++I)
    Parts.push_back(new TSample(Root.get()));
  Host->ObjInspect1->SetRoot(Root.get());
  const std::vector<int> Freed = {3, 17, 39};
  for (int I : Freed)
    Parts[I]->Free();
  // One that moved to the front while the tree stood is still found under its owner.
  Root->RemoveComponent(Parts[20]);
  Root->InsertComponent(Parts[20]);

  for (int I = 0; I < 40; ++I) {
    const bool WasFreed = std::find(Freed.begin(), Freed.end(), I) != Freed.end();
    EXPECT_EQ(Window->LiveComponent(Tree().Items()->Item(I + 1)), WasFreed ? nullptr : Parts[I])
        << I;
  }
  // Node 18 stands for Parts[17], which was freed, and node 19 for Parts[18], which is alive but
  // has moved up in its owner.
  ChooseNodeAt(18);
  EXPECT_EQ(Window->Selected(), nullptr);
  EXPECT_TRUE(ShownLines().empty());
  ChooseNodeAt(19);
  EXPECT_EQ(ShownLines(), LinesOf(Parts[18]));

  Root.reset();
  EXPECT_EQ(Window->Root(), nullptr);
  EXPECT_EQ(Window->Selected(), nullptr);
  // The nodes outlive the whole tree of components and must all report that nothing is behind
  // them, until Update empties the view.
  for (int I = 0; I < Tree().Items()->Count(); ++I)
    EXPECT_EQ(Window->LiveComponent(Tree().Items()->Item(I)), nullptr) << I;
  ChooseNodeAt(5);
  EXPECT_TRUE(ShownLines().empty());
  Window->UpdateBtn->Click();
  EXPECT_EQ(Tree().Items()->Count(), 0);
}

// In the parent tree a node counts as live only while its control is still a child of the same
// parent. The first button is alive and still owned by Root, yet its node gives null because it
// has lost its parent. The third becomes the first child but keeps node 3.
TEST_F(Explorer, ParentTreeNodesOfControlsFreedOrTakenOutChooseNothing) {
  TOwned<TPanel> Root(new TPanel(nullptr));
  std::vector<TButton*> Buttons;
  for (int I = 0; I < 3; ++I) {
    Buttons.push_back(new TButton(Root.get()));
    Buttons.back()->SetParent(Root.get());
  }
  Window->ParentTree->Click();
  Host->ObjInspect1->SetRoot(Root.get());
  ASSERT_EQ(Tree().Items()->Count(), 4);

  Buttons[0]->SetParent(nullptr);
  Buttons[1]->Free();
  EXPECT_EQ(Window->LiveComponent(Tree().Items()->Item(1)), nullptr) << "taken out";
  EXPECT_EQ(Window->LiveComponent(Tree().Items()->Item(2)), nullptr) << "freed";
  EXPECT_EQ(Window->LiveComponent(Tree().Items()->Item(3)), Buttons[2]) << "moved up";
  ChooseNodeAt(2);
  EXPECT_TRUE(ShownLines().empty());
  ChooseNodeAt(3);
  EXPECT_EQ(ShownLines(), LinesOf(Buttons[2]));
}

TEST_F(Explorer, ChosenComponentFreedElsewhereIsNeverDeletedAgain) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  Choose(Book2);
  // In the parent tree the chosen book has no node, and is still Delete's target.
  Window->ParentTree->Click();
  TDataComponent::Discard(Book2);
  // When the chosen component is freed elsewhere the choice falls back to the root, unlike a click
  // on a dead node, which leaves no choice. Delete then meets the root and leaves it alone.
  EXPECT_EQ(Window->Selected(), LibraryRoot);
  PressDelete();
  EXPECT_NE(LibraryRoot, nullptr);
  EXPECT_EQ(Window->Root(), LibraryRoot);
}

TEST_F(Explorer, RootFreedElsewhereLeavesAnEmptyTreeOnUpdate) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  Choose(Book1);
  FreeLibraryRoot();
  EXPECT_EQ(Window->Root(), nullptr);
  EXPECT_EQ(Window->Selected(), nullptr);
  // Item 3 was the visitor list. Its node still stands although the library behind it is gone.
  Tree().UserSelect(Tree().Items()->Item(3));
  EXPECT_TRUE(ShownLines().empty());
  Window->UpdateBtn->Click();
  EXPECT_EQ(Tree().Items()->Count(), 0);
  EXPECT_TRUE(ShownLines().empty());
  PressDelete();
  EXPECT_TRUE(Desktop.Entries().empty());
}

TEST_F(Explorer, DeletingALentObjectLeavesNoRecordHoldingIt) {
  struct TCase {
    const char* Name;
    // A function and not a pointer, because each round builds a new library and the target has to
    // be read after that.
    std::function<TComponent*()> Target;
    bool BookCleared;
    bool VisitorCleared;
  };
  const TCase Cases[] = {
      {"the lent book", [this] { return Book1; }, true, false},
      {"the borrowing visitor", [this] { return Visitor; }, false, true},
      {"the cabinet of the lent book", [this] { return Cabinet; }, true, false},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    BuildLibrary();
    Host->ObjInspect1->SetRoot(LibraryRoot);
    Choose(Case.Target());
    PressDelete();
    ASSERT_EQ(LibraryRoot->LendInfoList()->ComponentCount(), 1);
    EXPECT_EQ(Record->Book() == nullptr, Case.BookCleared);
    EXPECT_EQ(Record->Visitor() == nullptr, Case.VisitorCleared);
    EXPECT_TRUE(Desktop.Entries().empty());
    Choose(Record);
    // Book1 is read only in the visitor case. In the other two it has been freed, alone or with
    // its cabinet.
    EXPECT_EQ(ShownLines()[2], Case.BookCleared ? " Book : " : " Book : " + Book1->Name());
  }
}

TEST_F(Explorer, RaisingGetterKeepsTheLinesBeforeItAndShowsTheErrorBox) {
  TOwned<TSampleOwner> Root(new TSampleOwner(nullptr));
  auto* Failing = new TFailingSample(Root.get());
  Host->ObjInspect1->SetRoot(Root.get());
  Choose(Failing);
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{" Name : ", " Tag : 0", " Before : 1"}));
  // Exactly one message is expected, so the failed listing must not be tried again for the same
  // choice.
  EXPECT_EQ(Desktop.Texts(TKind::Error), (std::vector<std::string>{"broken getter"}));
  Host->ObjInspect1->SetRoot(Host.get());
}

// Here the getter raises while SetRoot is still at work. The tree must be completed all the same,
// and Updating must be false again, or later choices would be ignored.
TEST_F(Explorer, RootWithARaisingGetterStillGetsItsWholeTree) {
  TOwned<TFailingSample> Root(new TFailingSample(nullptr));
  auto* Child = new TSample(Root.get());
  Host->ObjInspect1->SetRoot(Root.get());
  EXPECT_EQ(ShownNodes(Tree()),
            (std::vector<TShownNode>{{0, "TFailingSample: ", Root.get()}, At(1, Child)}));
  EXPECT_EQ(ShownLines(), (std::vector<std::string>{" Name : ", " Tag : 0", " Before : 1"}));
  EXPECT_EQ(Desktop.Texts(TKind::Error), (std::vector<std::string>{"broken getter"}));
  EXPECT_FALSE(Window->Updating());
  // Choices are heard again once the rebuild is over.
  Choose(Child);
  EXPECT_EQ(ShownLines(), LinesOf(Child));
  Host->ObjInspect1->SetRoot(Host.get());
}

TEST_F(Explorer, ClosingTheWindowOnlyHidesIt) {
  Window->Close();
  EXPECT_FALSE(Desktop.IsShown(*Window));
  // The component keeps the same window object after closing, so the pointers the host and the
  // tests hold stay valid.
  EXPECT_EQ(Host->ObjInspect1->InspectForm(), Window);
}

// The window does not own what it shows, so destroying it with the host must leave the library's
// cabinet in place.
TEST_F(Explorer, TheWindowGoesWithItsHostEvenWhileShowingTheLibrary) {
  Host->ObjInspect1->SetRoot(LibraryRoot);
  Host.reset();
  EXPECT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 1);
}

// The explorer component alone, as at design time or before its form has been loaded.
class ExplorerComponent : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterUiClasses();
    RegisterObjInspectClasses();
  }
  TScriptedDesktop Desktop{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

// The window is created by Loaded, which has not run here, so SetRoot has no window to show the
// root in and must not create one.
TEST_F(ExplorerComponent, SetRootBeforeLoadedDoesNothing) {
  TOwned<TSampleOwner> Holder(new TSampleOwner(nullptr));
  auto* Inspect = new TObjInspect(Holder.get());
  Inspect->SetRoot(Holder.get());
  EXPECT_EQ(Inspect->InspectForm(), nullptr);
}

TEST_F(ExplorerComponent, OpensNoWindowAtDesignTime) {
  TOwned<TSampleOwner> Holder(new TSampleOwner(nullptr));
  auto* Inspect = new TObjInspect(Holder.get());
  // Set on the owner before Loaded runs, since Loaded is where the window would otherwise open.
  Holder->SetDesigning(true);
  Inspect->Loaded();
  EXPECT_EQ(Inspect->InspectForm(), nullptr);
  // There is nothing to compare here; the call only has to return without a window to work on.
  Inspect->SetRoot(Holder.get());
}

} // namespace
} // namespace velmora::test
