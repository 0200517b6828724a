// The tree view: numbering by absolute index however the tree was built, deleting with the
// selection inside, the change event, batched notices and a tree too deep to free recursively.

#include "platform/ui/tree_view.h"
#include "tests/ui/data_controls_fixture.h"

#include <gtest/gtest.h>

namespace velmora::data_controls_test {
namespace {

// Checks the tree view's numbering, selection, change event and peer notices on one small tree: A
// holding A1 and A2, x under A1, then B holding B1, then C. The fixture builds it out of order
// with the peer attached, so the numbering cannot simply follow creation. Numbered reads the texts
// by index and Walked by following GetNext, and the two must agree. Nodes is a reference into the
// tree, so it must not be used once Tree is reset. The last two tests work without this fixture,
// on storing and on depth.
class TreeViewTest : public DataControlTest {
protected:
  TreeViewTest() : Tree(new TTreeView(nullptr)), Nodes(*Tree->Items()) {
    Tree->SetName("TreeView1");
    Tree->SetPeer(&Peer);
    // Built out of order: A2 joins A after B exists, x joins A1 after A2.
    A = Nodes.Add(nullptr, "A");
    A1 = Nodes.AddChild(A, "A1");
    // Add with a node makes a sibling of that node, not a child, so B lands at the top level
    // beside A.
    B = Nodes.Add(A, "B");
    A2 = Nodes.AddChild(A, "A2");
    X = Nodes.AddChild(A1, "x");
    B1 = Nodes.AddChildObject(B, "B1", &Handlers);
    C = Nodes.Add(nullptr, "C");
  }
  ~TreeViewTest() override {
    // One test frees the view itself, which leaves Tree empty here.
    if (Tree)
      Tree->SetPeer(nullptr);
  }

  // The texts by absolute index.
  std::vector<std::string> Numbered() const {
    std::vector<std::string> Texts;
    for (int I = 0; I < Nodes.Count(); ++I) {
      Texts.push_back(Nodes.Item(I)->Text());
      // Checks the way back as well: the node found at an index must report that same index.
      EXPECT_EQ(Nodes.Item(I)->AbsoluteIndex(), I);
    }
    return Texts;
  }
  std::vector<std::string> Walked() const {
    std::vector<std::string> Texts;
    for (TTreeNode* Node = Nodes.GetFirstNode(); Node; Node = Node->GetNext())
      Texts.push_back(Node->Text());
    return Texts;
  }

  TRecordingPeer Peer;
  TOwned<TTreeView> Tree;
  TTreeNodes& Nodes;
  TTreeNode *A, *A1, *B, *A2, *X, *B1, *C;
};

TEST_F(TreeViewTest, AbsoluteIndexRunsNodeThenDescendantsThenNextSibling) {
  const std::vector<std::string> Order{"A", "A1", "x", "A2", "B", "B1", "C"};
  EXPECT_EQ(Nodes.Count(), 7);
  EXPECT_EQ(Numbered(), Order);
  EXPECT_EQ(Walked(), Order);
  EXPECT_EQ(X->AbsoluteIndex(), 2);
  EXPECT_EQ(B1->Data(), &Handlers);

  // A node added in the middle renumbers the rest.
  Nodes.AddChild(X, "x1");
  // B was at index 4; x1 goes in at 3, directly after its parent x, and pushes B to 5.
  EXPECT_EQ(B->AbsoluteIndex(), 5);
  EXPECT_EQ(Nodes.Item(3)->Text(), "x1");
}

TEST_F(TreeViewTest, NodesKnowTheirPlace) {
  // Levels count from 0 at the top: A is 0, A1 is 1 and x is 2.
  EXPECT_EQ(X->Level(), 2);
  EXPECT_EQ(X->Parent(), A1);
  EXPECT_EQ(A2->Index(), 1);
  EXPECT_EQ(A->Count(), 2);
  EXPECT_EQ(A->Item(1), A2);
  EXPECT_EQ(A->GetFirstChild(), A1);
  EXPECT_EQ(A1->GetNextSibling(), A2);
  EXPECT_EQ(A2->GetPrevSibling(), A1);
  EXPECT_EQ(A1->GetPrevSibling(), nullptr);
  EXPECT_EQ(C->GetNextSibling(), nullptr);
  EXPECT_EQ(Nodes.TopLevelCount(), 3);
  EXPECT_EQ(Nodes.TopItem(1), B);
  EXPECT_EQ(C->GetNext(), nullptr);
  EXPECT_TRUE(A->HasChildren());
  EXPECT_FALSE(C->HasChildren());
}

TEST_F(TreeViewTest, IndexOutsideTheNodesIsAListIndexError) {
  // Each upper value equals its count and so lies one past the end: seven nodes, three at the top
  // level, two under A.
  EXPECT_THROW(Nodes.Item(7), EListError);
  EXPECT_THROW(Nodes.Item(-1), EListError);
  EXPECT_THROW(Nodes.TopItem(3), EListError);
  EXPECT_THROW(A->Item(2), EListError);
}

TEST_F(TreeViewTest, SelectingFiresOnChangeThroughTheDispatcher) {
  Tree->SetOnChange(Handlers.TreeChange());
  Tree->SetSelected(X);
  // Selecting the node that is already selected is no change, so three calls give two events and
  // two notices.
  Tree->SetSelected(X);
  B1->SetSelected(true);
  EXPECT_TRUE(B1->Selected());
  EXPECT_FALSE(X->Selected());
  EXPECT_EQ(Handlers.Log,
            (std::vector<std::string>{"NodeChanged TreeView1 x", "NodeChanged TreeView1 B1"}));
  EXPECT_EQ(Peer.Count(TPeerChange::NodeSelected), 2);
}

TEST_F(TreeViewTest, DeletingTheSelectedSubtreeLeavesNoSelection) {
  Tree->SetSelected(X);
  // Set after the selection, so the log holds just what the deletions cause.
  Tree->SetOnChange(Handlers.TreeChange());
  // Takes x along with A1, leaving five of the seven nodes. The selected x is inside the subtree,
  // so the selection becomes null and OnChange runs once, without a node.
  A1->Delete();
  EXPECT_EQ(Tree->Selected(), nullptr);
  EXPECT_EQ(Handlers.Log, (std::vector<std::string>{"NodeChanged TreeView1 (none)"}));
  EXPECT_EQ(Nodes.Count(), 5);
  EXPECT_EQ(A2->Index(), 0);
  EXPECT_EQ(Numbered(), (std::vector<std::string>{"A", "A2", "B", "B1", "C"}));

  // Deleting elsewhere leaves the selection and fires nothing.
  Tree->SetSelected(B1);
  Handlers.Log.clear();
  Nodes.Delete(C);
  A->DeleteChildren();
  EXPECT_EQ(Tree->Selected(), B1);
  EXPECT_TRUE(Handlers.Log.empty());
  EXPECT_EQ(Numbered(), (std::vector<std::string>{"A", "B", "B1"}));

  // B1 is selected at this point, so clearing drops the selection and fires once more.
  Nodes.Clear();
  EXPECT_EQ(Nodes.Count(), 0);
  EXPECT_EQ(Tree->Selected(), nullptr);
  EXPECT_EQ(Nodes.GetFirstNode(), nullptr);
  EXPECT_EQ(Handlers.Log, (std::vector<std::string>{"NodeChanged TreeView1 (none)"}));
}

TEST_F(TreeViewTest, RebuildInAnUpdateIsOneNoticeWhileOnChangeStillFires) {
  // The explorer's rebuild: clear, add, select, expand, all inside one update.
  Tree->SetOnChange(Handlers.TreeChange());
  // Drops whatever the peer recorded while the fixture built its tree.
  Peer.Notices.clear();
  Nodes.BeginUpdate();
  Nodes.Clear();
  TTreeNode* Root = Nodes.AddObject(nullptr, "TForm1: Form1", nullptr);
  TTreeNode* Child = Nodes.AddChildObject(Root, "TButton: OKBtn", nullptr);
  Nodes.AddChildObject(Child, "TMenuItem: Delete", nullptr);
  // The one OnChange run comes from here. The clear before it fires nothing because no node was
  // selected.
  Tree->SetSelected(Root);
  Tree->FullExpand();
  EXPECT_TRUE(Peer.Notices.empty());
  // The peer hears nothing during the update and gets a single NodesReset here, in place of a
  // notice for each change.
  Nodes.EndUpdate();
  ASSERT_EQ(Peer.Notices.size(), 1u);
  EXPECT_EQ(Peer.Notices[0].What, TPeerChange::NodesReset);
  EXPECT_EQ(Handlers.Log, (std::vector<std::string>{"NodeChanged TreeView1 TForm1: Form1"}));
  EXPECT_TRUE(Root->Expanded());
  EXPECT_TRUE(Child->Expanded());
}

TEST_F(TreeViewTest, ExpandAndCollapseReachDescendantsOnlyWhenAskedTo) {
  A->Expand(false);
  EXPECT_TRUE(A->Expanded());
  EXPECT_FALSE(A1->Expanded());
  A->Expand(true);
  EXPECT_TRUE(A1->Expanded());
  EXPECT_TRUE(X->Expanded());
  A->Collapse(false);
  EXPECT_FALSE(A->Expanded());
  // Collapsing A alone leaves A1's own state as it was, so it is still expanded when A opens
  // again.
  EXPECT_TRUE(A1->Expanded());
  Tree->FullCollapse();
  EXPECT_FALSE(A1->Expanded());
  Tree->UserExpand(B, true);
  EXPECT_TRUE(B->Expanded());
  // Expanding A, A1 and x, collapsing A and expanding B make five, without counting what
  // FullCollapse adds.
  EXPECT_GE(Peer.Count(TPeerChange::NodeExpansion), 5);
}

TEST_F(TreeViewTest, FreeingTheViewFiresNothing) {
  Tree->SetSelected(X);
  Tree->SetOnChange(Handlers.TreeChange());
  // Detached first, so the view has no peer while it is freed. The node x is still selected then,
  // and the handler must not run for it.
  Tree->SetPeer(nullptr);
  Tree.reset();
  EXPECT_TRUE(Handlers.Log.empty());
}

TEST_F(DataControlTest, TreeSettingsReadBack) {
  RegisterClasses({ClassOf<TForm>(), ClassOf<TTreeView>()});
  TOwned<TForm> Form(new TForm(nullptr));
  Form->SetName("TreeForm");
  auto* Tree = new TTreeView(Form.get());
  Tree->SetName("TreeView1");
  Tree->SetParent(Form.get());
  Tree->SetAlign(TAlign::alLeft);
  Tree->SetReadOnly(true);
  Tree->SetIndent(19);
  // Added to show that nodes are not stored: the tree read back has none.
  Tree->Items()->Add(nullptr, "not stored");

  const TStoredForm Written(*Form);
  EXPECT_NE(Written.Text.find("Align = alLeft\n    Indent = 19\n    ReadOnly = True\n"),
            std::string::npos)
      << Written.Text;
  const auto* Read = Written.Control<TTreeView>("TreeView1");
  ASSERT_TRUE(Read);
  EXPECT_TRUE(Read->ReadOnly());
  EXPECT_EQ(Read->Align(), TAlign::alLeft);
  EXPECT_EQ(Read->Items()->Count(), 0);
}

TEST(TreeViewDepthTest, DeepChainIsNumberedAndFreedWithoutRecursion) {
  TOwned<TTreeView> Tree(new TTreeView(nullptr));
  TTreeNodes& Nodes = *Tree->Items();
  // Deep enough that a walk using one call per level would risk running out of stack.
  constexpr int Depth = 200000;
  TTreeNode* Node = nullptr;
  for (int I = 0; I < Depth; ++I)
    Node = Nodes.AddChild(Node, "n");
  EXPECT_EQ(Nodes.Count(), Depth);
  EXPECT_EQ(Node->AbsoluteIndex(), Depth - 1);
  EXPECT_EQ(Nodes.Item(Depth - 1), Node);
  EXPECT_EQ(Node->GetNext(), nullptr);
  // Deleting the top node frees the whole chain, so the count drops from 200000 to 0 in one call.
  Nodes.GetFirstNode()->Delete();
  EXPECT_EQ(Nodes.Count(), 0);
}

} // namespace
} // namespace velmora::data_controls_test
