// The controls on the Qt screen: the user's input through the real widgets reaches the control
// and its event, and the program's changes show in the widgets at once.

#include "qt_test_screen.h"
#include "test_forms.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace velmora::test {
namespace {

using TEvents = std::vector<std::string>;

// Shows a form in a real, active window before each test and empties its event log, so a test
// finds in Events only what its own steps caused. Input is sent to the Qt widgets and checked on
// the controls, or the other way round.
class ControlsOnScreen : public ::testing::Test {
protected:
  void SetUp() override {
    Form = ReadTestForm<TControlsForm>();
    Form->StringGrid1->SetCells(0, 0, "書名");
    Form->StringGrid1->SetCells(1, 0, "著者");
    // Row 0 holds the titles and rows 1 to 3 the data, such as "本2" and "著者2" in row 2.
    for (int Row = 1; Row < 4; ++Row) {
      Form->StringGrid1->SetCells(0, Row, "本" + std::to_string(Row));
      Form->StringGrid1->SetCells(1, Row, "著者" + std::to_string(Row));
    }
    // Items counts through the whole tree from top to bottom: Item(0) is the root, Item(1) the
    // stack room and Item(2) the visitor list.
    TTreeNode* Root = Form->TreeView1->Items()->Add(nullptr, "TVelmora: Root");
    Form->TreeView1->Items()->AddChild(Root, "TStackRoom: StackRoom");
    Form->TreeView1->Items()->AddChild(Root, "TVisitorList: VisitorList");
    Form->Show();
    Window = TQtScreen::WindowOf(*Form);
    ASSERT_NE(Window, nullptr);
    Window->activateWindow();
    // Keyboard focus works only in an active window, and activation comes from the window system
    // some time after the request; without the wait the key and focus tests would depend on
    // timing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
    // The window came up with the focus in the first control of the tab order.
    EXPECT_EQ(Form->ActiveControl(), Form->Edit1);
    // Drops what filling and showing the form has logged.
    Form->Events.clear();
  }

  TOwned<TControlsForm> Form;
  // Not owned: the window goes with the form, so after Form is reset this pointer must not be
  // used.
  QWidget* Window = nullptr;
};

TEST_F(ControlsOnScreen, ClickOnTheButtonRunsOnClick) {
  QTest::mouseClick(WidgetOf<QPushButton>(*Form->Button1), Qt::LeftButton);
  // The click takes the focus from Edit1, so its OnExit comes first, before the button's own
  // event.
  EXPECT_EQ(Form->Events, TEvents({"OnExit Edit1", "OnClick Button1"}));
}

TEST_F(ControlsOnScreen, TypingSetsTheEditsTextWithOnChangePerKeyAndLeavingFiresOnExit) {
  auto* Edit = WidgetOf<QLineEdit>(*Form->Edit1);
  Edit->setFocus();
  QTest::keyClicks(Edit, "ab1");
  EXPECT_EQ(Form->Edit1->Text(), "ab1");
  // Edit1 has the focus already, so setFocus adds no event: three keys, three OnChange.
  EXPECT_EQ(Form->Events, TEvents(3, "OnChange Edit1"));

  Form->Events.clear();
  QTest::keyClick(Edit, Qt::Key_Backspace);
  // Tab is not text for the edit. It changes nothing and only moves the focus, so the backspace
  // accounts for the single OnChange.
  QTest::keyClick(Edit, Qt::Key_Tab);
  EXPECT_EQ(Form->Edit1->Text(), "ab");
  EXPECT_EQ(Form->Events, TEvents({"OnChange Edit1", "OnExit Edit1"}));
  EXPECT_EQ(Form->ActiveControl(), Form->Button1);
}

TEST_F(ControlsOnScreen, TypingInTheMemoSetsItsLines) {
  auto* Memo = WidgetOf<QPlainTextEdit>(*Form->Memo1);
  Memo->setFocus();
  // Japanese comes as the input method's commit.
  QInputMethodEvent Committed;
  // A commit delivers the whole text at once, without any key events, and sendEvent returns only
  // after the memo has handled it.
  Committed.setCommitString("蔵書");
  QApplication::sendEvent(Memo, &Committed);
  QTest::keyClick(Memo, Qt::Key_Return);
  QTest::keyClicks(Memo, "2");
  // Return splits the text after the committed word, so the "2" lands in a second line.
  ASSERT_EQ(Form->Memo1->Lines()->Count(), 2);
  EXPECT_EQ(Form->Memo1->Lines()->Strings(0), "蔵書");
  EXPECT_EQ(Form->Memo1->Lines()->Strings(1), "2");
  EXPECT_EQ(Form->ActiveControl(), Form->Memo1);
  // By default a plain text edit would insert the tab character; here the key must leave the memo
  // and its two lines as they are.
  QTest::keyClick(Memo, Qt::Key_Tab);
  EXPECT_NE(Form->ActiveControl(), Form->Memo1);
  EXPECT_EQ(Form->Memo1->Lines()->Count(), 2);
}

TEST_F(ControlsOnScreen, ChoosingAListRowSetsItemIndexAndFiresOnClick) {
  auto* List = WidgetOf<QListView>(*Form->ListBox1);
  const QRect Row = List->visualRect(List->model()->index(1, 0));
  // visualRect is in the coordinates of the viewport, so the click has to go there and not to the
  // list widget around it.
  QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, Row.center());
  EXPECT_EQ(Form->ListBox1->ItemIndex(), 1);
  EXPECT_EQ(Form->Events, TEvents({"OnExit Edit1", "OnClick ListBox1"}));

  // Moving by the keyboard counts as choosing a row, and is logged as one more OnClick.
  QTest::keyClick(List, Qt::Key_Down);
  EXPECT_EQ(Form->ListBox1->ItemIndex(), 2);
  EXPECT_EQ(Form->Events.size(), 3u);

  // A click on the chosen row chooses it again: one more OnClick, no more.
  const QRect Chosen = List->visualRect(List->model()->index(2, 0));
  QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, Chosen.center());
  EXPECT_EQ(Form->ListBox1->ItemIndex(), 2);
  EXPECT_EQ(Form->Events,
            TEvents({"OnExit Edit1", "OnClick ListBox1", "OnClick ListBox1", "OnClick ListBox1"}));
}

// Qt makes the first row of a view current when the view takes the focus without one; that is
// no choice of the user's, so the control keeps its own (none) and the view shows it.
TEST_F(ControlsOnScreen, AListOrTreeTakingTheFocusChoosesNothingUntilTheUsersKey) {
  auto* List = WidgetOf<QListView>(*Form->ListBox1);
  WidgetOf<QPushButton>(*Form->Button1)->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), List);
  EXPECT_EQ(Form->ListBox1->ItemIndex(), -1);
  EXPECT_FALSE(List->currentIndex().isValid());
  // The first key down chooses the first row.
  QTest::keyClick(List, Qt::Key_Down);
  EXPECT_EQ(Form->ListBox1->ItemIndex(), 0);
  EXPECT_EQ(Form->Events, TEvents({"OnExit Edit1", "OnClick ListBox1"}));

  auto* Tree = WidgetOf<QTreeView>(*Form->TreeView1);
  Form->Events.clear();
  Tree->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Form->TreeView1->Selected(), nullptr);
  EXPECT_FALSE(Tree->currentIndex().isValid());
  EXPECT_TRUE(Form->Events.empty()) << "no OnChange";
}

// Qt's line edit holds 32,767 characters unless told otherwise: it would cut a longer text the
// program shows and refuse the user's typing into it.
TEST_F(ControlsOnScreen, EditsShowATextLongerThanQtsCapWholeAndTakeTypingAtItsEnd) {
  Form->ComboBox1->SetStyle(TComboBoxStyle::csDropDown);
  const std::string Long(40000, 'a');
  const std::vector<std::pair<TControl*, QLineEdit*>> Edits = {
      {Form->Edit1, WidgetOf<QLineEdit>(*Form->Edit1)},
      {Form->ComboBox1, WidgetOf<QComboBox>(*Form->ComboBox1)->lineEdit()}};
  for (const auto& [Control, Edit] : Edits) {
    SCOPED_TRACE(Control->Name());
    ASSERT_NE(Edit, nullptr);
    Control->SetText(Long);
    EXPECT_EQ(Edit->text().size(), 40000);
    Edit->setFocus();
    QTest::keyClick(Edit, Qt::Key_End);
    QTest::keyClick(Edit, 'b');
    EXPECT_EQ(Control->Text().size(), 40001u);
    EXPECT_TRUE(Control->Text() == Long + "b");
  }
}

TEST_F(ControlsOnScreen, ChoosingOrTypingInAComboSetsItemIndexOrTextWithOnChange) {
  auto* Combo = WidgetOf<QComboBox>(*Form->ComboBox1);
  Combo->setFocus();
  // Nothing was chosen yet, so the first Down takes the entry at index 0.
  QTest::keyClick(Combo, Qt::Key_Down);
  EXPECT_EQ(Form->ComboBox1->ItemIndex(), 0);
  EXPECT_EQ(Form->ComboBox1->Text(), "田中");
  // The first event is Edit1's OnExit, caused by setFocus; the second is the choice itself.
  ASSERT_EQ(Form->Events.size(), 2u);
  EXPECT_EQ(Form->Events[1], "OnChange ComboBox1");

  // In the style that takes typing, what the user types is the text, OnChange per key.
  Form->ComboBox1->SetStyle(TComboBoxStyle::csDropDown);
  // An uneditable combo box has no line edit, so lineEdit() below would be null. The check also
  // shows that the style change kept the same widget.
  ASSERT_TRUE(Combo->isEditable());
  Form->Events.clear();
  QTest::keyClicks(Combo->lineEdit(), "x1");
  // The chosen text stays when the style changes, and the keys are added at its end.
  EXPECT_EQ(Form->ComboBox1->Text(), "田中x1");
  EXPECT_EQ(Form->Events, TEvents(2, "OnChange ComboBox1"));
}

TEST_F(ControlsOnScreen, ClickingAGridCellMovesTheCursorRowAndSelectsTheWholeRow) {
  auto* Grid = WidgetOf<QTableView>(*Form->StringGrid1);
  // The title row is the view's header and no row of its model, so model row 1 is grid row 2.
  // Columns are not shifted, as the grid has no fixed column.
  const QRect Cell = Grid->visualRect(Grid->model()->index(1, 1));
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
  EXPECT_EQ(Form->StringGrid1->Row(), 2);
  EXPECT_EQ(Form->StringGrid1->Col(), 1);
  EXPECT_EQ(Form->Events, TEvents({"OnExit Edit1", "OnClick StringGrid1"}));
  // selectedRows lists only rows selected in all their columns, so one entry proves that the click
  // on one cell took in the whole row.
  const QModelIndexList Rows = Grid->selectionModel()->selectedRows();
  ASSERT_EQ(Rows.size(), 1);
  EXPECT_EQ(Rows.front().row(), 1);
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
  EXPECT_EQ(Form->Events.size(), 3u) << "a click on the cursor's cell is a click too";

  // No editor opens: the grid's cells are the program's.
  QTest::mouseDClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
  // An opened editor for a text cell would be a line edit inside the table.
  EXPECT_TRUE(Grid->findChildren<QLineEdit*>().isEmpty());
  EXPECT_EQ(Form->StringGrid1->Cells(1, 2), "著者2");
}

// Without the grid's tabs option, Tab leaves the grid for the next control of the tab order.
TEST_F(ControlsOnScreen, TabLeavesTheGridForTheNextControl) {
  auto* Grid = WidgetOf<QTableView>(*Form->StringGrid1);
  // The click both gives the grid the focus and puts the cursor in the first column, where a Tab
  // kept by the table would have moved on to column 1.
  QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {},
                    Grid->visualRect(Grid->model()->index(0, 0)).center());
  ASSERT_EQ(Form->ActiveControl(), Form->StringGrid1);
  QTest::keyClick(Grid, Qt::Key_Tab);
  EXPECT_EQ(Form->ActiveControl(), Form->RadioButton1);
  // The cursor did not move either before the focus went on.
  EXPECT_EQ(Form->StringGrid1->Col(), 0);
}

TEST_F(ControlsOnScreen, TheGridShowsItsTitleRowFixedAndTheUserResizesColumns) {
  auto* Grid = WidgetOf<QTableView>(*Form->StringGrid1);
  QHeaderView& Titles = *Grid->horizontalHeader();
  EXPECT_TRUE(Titles.isVisible());
  EXPECT_FALSE(Grid->verticalHeader()->isVisible()) << "the grid has no fixed column";
  // Four grid rows less the title row.
  EXPECT_EQ(Grid->model()->rowCount(), 3);
  EXPECT_EQ(Grid->model()->headerData(0, Qt::Horizontal).toString(), "書名");
  EXPECT_EQ(Grid->model()->headerData(1, Qt::Horizontal).toString(), "著者");
  EXPECT_EQ(Grid->model()->index(0, 0).data().toString(), "本1");
  EXPECT_EQ(Titles.sectionSize(0), 150);

  // Dragging the border of the first title to the right widens the column.
  const QPoint Border(Titles.sectionViewportPosition(0) + Titles.sectionSize(0) - 1,
                      Titles.height() / 2);
  // The press is on the last pixel of the first title, where the header takes hold of the border.
  // Moving 40 to the right makes 150 into 190, and the new width must reach the control.
  QTest::mousePress(Titles.viewport(), Qt::LeftButton, {}, Border);
  QTest::mouseMove(Titles.viewport(), Border + QPoint(40, 0));
  QTest::mouseRelease(Titles.viewport(), Qt::LeftButton, {}, Border + QPoint(40, 0));
  EXPECT_EQ(Form->StringGrid1->ColWidths(0), 190);
}

TEST_F(ControlsOnScreen, ClickingARadioButtonChecksItUnchecksItsSiblingAndFiresOnClick) {
  QTest::mouseClick(WidgetOf<QRadioButton>(*Form->RadioButton2), Qt::LeftButton);
  EXPECT_TRUE(Form->RadioButton2->Checked());
  // The sibling is looked at twice, in the control and in the widget, as either could keep its old
  // state alone. Its being unchecked fires no OnClick: the log names only RadioButton2.
  EXPECT_FALSE(Form->RadioButton1->Checked());
  EXPECT_FALSE(WidgetOf<QRadioButton>(*Form->RadioButton1)->isChecked());
  EXPECT_EQ(Form->Events, TEvents({"OnExit Edit1", "OnClick RadioButton2"}));

  // Clicking the checked one again leaves it checked.
  QTest::mouseClick(WidgetOf<QRadioButton>(*Form->RadioButton2), Qt::LeftButton);
  EXPECT_TRUE(WidgetOf<QRadioButton>(*Form->RadioButton2)->isChecked());
}

TEST_F(ControlsOnScreen, ChoosingATabBringsItsPageToTheFrontWithOnChange) {
  auto* Tabs = WidgetOf<QTabWidget>(*Form->PageControl1);
  ASSERT_EQ(Tabs->count(), 2);
  EXPECT_EQ(Tabs->tabText(0), "一覧");
  QTabBar& Bar = *Tabs->tabBar();
  // The tabs are drawn by the bar, so the click goes there, with a rectangle in the bar's own
  // coordinates.
  QTest::mouseClick(&Bar, Qt::LeftButton, {}, Bar.tabRect(1).center());
  EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2);
  // No OnExit here: a click on a tab leaves the focus in Edit1.
  EXPECT_EQ(Form->Events, TEvents({"OnChange PageControl1"}));
}

TEST_F(ControlsOnScreen, ChoosingATreeNodeSelectsItAndDoubleClickExpandsIt) {
  auto* Tree = WidgetOf<QTreeView>(*Form->TreeView1);
  const QModelIndex Root = Tree->model()->index(0, 0);
  // The root is still closed and the only row shown; the event carries the text of the node
  // chosen.
  QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Root).center());
  EXPECT_EQ(Form->TreeView1->Selected(), Form->TreeView1->Items()->Item(0));
  EXPECT_EQ(Form->Events, TEvents({"OnExit Edit1", "OnChange TreeView1 TVelmora: Root"}));

  QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Root).center());
  // The control's node and the view must agree, as later code may ask either.
  EXPECT_TRUE(Form->TreeView1->Items()->Item(0)->Expanded());
  EXPECT_TRUE(Tree->isExpanded(Root));

  // The program deleting the chosen node's parent, and then every node, leaves the view empty
  // of them (the deleted nodes are never read again).
  const QModelIndex Child = Tree->model()->index(1, 0, Root);
  // The child can be clicked only because the double click opened its parent. It is the root's
  // second child, so Item(2) in the control's count.
  QTest::mouseClick(Tree->viewport(), Qt::LeftButton, {}, Tree->visualRect(Child).center());
  ASSERT_EQ(Form->TreeView1->Selected(), Form->TreeView1->Items()->Item(2));
  // Deleting the root takes its children along, the selected one included, so the view has to give
  // up its current row too.
  Form->TreeView1->Items()->Item(0)->Delete();
  EXPECT_EQ(Tree->model()->rowCount(), 0);
  EXPECT_FALSE(Tree->currentIndex().isValid());
  Form->TreeView1->Items()->Add(nullptr, "TVelmora: Root");
  Form->TreeView1->SetSelected(Form->TreeView1->Items()->Item(0));
  // Clearing right after a selection, then letting events run, brings out any delayed work in the
  // view that would still reach for the freed node.
  Form->TreeView1->Items()->Clear();
  QCoreApplication::processEvents();
  EXPECT_EQ(Tree->model()->rowCount(), 0);

  // A text wider than the control is shown whole, the tree scrolling sideways.
  const std::string Long = "TLendInfoList: N" + std::string(40, 'A');
  Form->TreeView1->Items()->Add(nullptr, Long);
  // The column also holds the indentation before the text, so it may be wider than the text but
  // not narrower.
  EXPECT_GE(Tree->header()->sectionSize(0),
            Tree->fontMetrics().horizontalAdvance(QString::fromStdString(Long)));
  // Wider than the visible part is what makes the tree scroll sideways.
  EXPECT_GT(Tree->header()->sectionSize(0), Tree->viewport()->width());
  // A larger font measures the texts again.
  Form->TreeView1->Font()->SetHeight(-30);
  // The new measuring may wait for the event loop. The font metrics are asked for again below, so
  // the bound grows with the font.
  QCoreApplication::processEvents();
  EXPECT_GE(Tree->header()->sectionSize(0),
            Tree->fontMetrics().horizontalAdvance(QString::fromStdString(Long)));
}

// The program's side of the changes, worked on a form on the screen and on one off it.
void ChangeEverything(TControlsForm& Form) {
  Form.Edit1->SetText("第四書架");
  Form.Button1->SetCaption("削除");
  Form.Label1->SetCaption("利用者名");
  // From three entries to four and back to three: the deletion moves the added entry from index 3
  // to 2, the index selected next.
  Form.ListBox1->Items()->Add("第四書架");
  Form.ListBox1->Items()->Delete(0);
  Form.ListBox1->SetItemIndex(2);
  Form.ComboBox1->SetItemIndex(1);
  Form.StringGrid1->SetCells(1, 3, "漱石");
  Form.StringGrid1->SetCells(1, 0, "作者");
  // The row count must grow first: with four rows the last is 3, and the cursor could not go to
  // row 4.
  Form.StringGrid1->SetRowCount(5);
  Form.StringGrid1->SetRow(4);
  Form.RadioButton2->SetChecked(true);
  Form.PageControl1->SetActivePage(Form.TabSheet2);
  Form.Memo1->Lines()->Add("一行目");
  Form.Memo1->Lines()->Add("二行目");
  // Becomes the second top-level node. Item(0) must already exist for the next line, so the tree
  // needs a node before this function is called.
  TTreeNode* Added = Form.TreeView1->Items()->Add(nullptr, "TLendInfoList: LendInfoList");
  Form.TreeView1->Items()->Item(0)->Expand(false);
  Form.TreeView1->SetSelected(Added);
  Form.Button1->SetEnabled(false);
  Form.Label1->SetVisible(false);
  Form.ComboBox1->SetBounds(170, 62, 100, 23);
}

TEST_F(ControlsOnScreen, TheProgramsChangesShowInTheWidgetsAtOnce) {
  ChangeEverything(*Form);

  EXPECT_EQ(WidgetOf<QLineEdit>(*Form->Edit1)->text(), "第四書架");
  EXPECT_EQ(WidgetOf<QPushButton>(*Form->Button1)->text(), "削除");
  EXPECT_FALSE(WidgetOf<QPushButton>(*Form->Button1)->isEnabled());
  EXPECT_EQ(WidgetOf<QLabel>(*Form->Label1)->text(), "利用者名");
  EXPECT_FALSE(WidgetOf<QLabel>(*Form->Label1)->isVisible());

  auto* List = WidgetOf<QListView>(*Form->ListBox1);
  ASSERT_EQ(List->model()->rowCount(), 3);
  // The first entry was deleted, so the former second one now leads.
  EXPECT_EQ(List->model()->index(0, 0).data().toString(), "第二書架");
  EXPECT_EQ(List->model()->index(2, 0).data().toString(), "第四書架");
  EXPECT_EQ(List->currentIndex().row(), 2);

  auto* Combo = WidgetOf<QComboBox>(*Form->ComboBox1);
  EXPECT_EQ(Combo->currentText(), "鈴木");
  EXPECT_EQ(Combo->geometry(), QRect(170, 62, 100, 23));

  auto* Grid = WidgetOf<QTableView>(*Form->StringGrid1);
  // Five grid rows less the title row. In the same way cell (1, 3) is found at model row 2, and
  // cursor row 4 at view row 3.
  EXPECT_EQ(Grid->model()->rowCount(), 4);
  EXPECT_EQ(Grid->model()->index(2, 1).data().toString(), "漱石");
  EXPECT_EQ(Grid->model()->headerData(1, Qt::Horizontal).toString(), "作者");
  EXPECT_EQ(Grid->currentIndex().row(), 3);

  EXPECT_TRUE(WidgetOf<QRadioButton>(*Form->RadioButton2)->isChecked());
  EXPECT_FALSE(WidgetOf<QRadioButton>(*Form->RadioButton1)->isChecked());
  EXPECT_EQ(WidgetOf<QTabWidget>(*Form->PageControl1)->currentIndex(), 1);
  EXPECT_EQ(WidgetOf<QPlainTextEdit>(*Form->Memo1)->toPlainText(), "一行目\n二行目");

  auto* Tree = WidgetOf<QTreeView>(*Form->TreeView1);
  ASSERT_EQ(Tree->model()->rowCount(), 2);
  EXPECT_EQ(Tree->model()->index(1, 0).data().toString(), "TLendInfoList: LendInfoList");
  // Compared as an index, so both the row and the level in the tree have to be right.
  EXPECT_EQ(Tree->currentIndex(), Tree->model()->index(1, 0));
  EXPECT_TRUE(Tree->isExpanded(Tree->model()->index(0, 0)));

  // Showing the program's changes is no user input: the events are those the same changes
  // fire on a form that is not shown.
  TOwned<TControlsForm> Unshown = ReadTestForm<TControlsForm>();
  // The tree gets the nodes the fixture gave the shown form, so both start the changes from the
  // same tree.
  TTreeNode* Root = Unshown->TreeView1->Items()->Add(nullptr, "TVelmora: Root");
  Unshown->TreeView1->Items()->AddChild(Root, "TStackRoom: StackRoom");
  // Filling the tree is not part of the comparison, just as SetUp empties the log of the shown
  // form.
  Unshown->Events.clear();
  ChangeEverything(*Unshown);
  // Two empty logs would be equal too and prove nothing.
  EXPECT_FALSE(Form->Events.empty());
  EXPECT_EQ(Form->Events, Unshown->Events);
  SaveShot(*Window, "controls-changed");
}

TEST_F(ControlsOnScreen, AFormFreedDuringTheUsersInputLosesItsWindowOnceTheInputIsDone) {
  // As a handler does that refills its lists and closes its window: Qt deletes the widgets
  // only once the input is done, and they read nothing of the freed controls meanwhile.
  QPointer<QWidget> Gone = Window;
  // Runs the steps as if a widget were delivering the user's input, which is what delays the
  // deletion of the window. The contents are changed just before the form goes, so that updates
  // for them may still be waiting when the controls are freed.
  UserInput([&] {
    Form->ListBox1->Items()->Add("第四書架");
    Form->ComboBox1->Items()->Clear();
    Form->StringGrid1->SetRowCount(8);
    Form->TreeView1->Items()->Add(nullptr, "TCabinet: N1");
    Form.reset();
  });
  // A QPointer turns null when its object is destroyed, so it can be asked where the plain Window
  // pointer could not.
  EXPECT_FALSE(Gone.isNull()) << "deleted inside the input";
  // Processing events does not by itself carry out deferred deletions outside a running event
  // loop, so they are sent explicitly.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Gone.isNull());
}

// 1,400 cabinet nodes of 99 book nodes each, as the explorer's tree of a large library.
void AddCabinetsOfBooks(TTreeNodes& Nodes) {
  // 1,400 times a cabinet and its 99 books makes 140,000 nodes, too many for a widget each.
  for (int Shelf = 0; Shelf < 1400; ++Shelf) {
    TTreeNode* Cabinet = Nodes.Add(nullptr, "TCabinet: " + std::to_string(Shelf));
    for (int Book = 0; Book < 99; ++Book)
      Nodes.AddChild(Cabinet, "TBook: " + std::to_string(Book));
  }
}

TEST_F(ControlsOnScreen, LargeContentsMakeNoWidgetPerEntry) {
  TItemStrings& Items = *Form->ListBox1->Items();
  // The update bracket holds the list's changes together instead of showing 10,000 separate ones.
  Items.BeginUpdate();
  for (int I = 0; I < 10000; ++I)
    Items.Add("本 " + std::to_string(I));
  Items.EndUpdate();
  TTreeNodes& Nodes = *Form->TreeView1->Items();
  Nodes.BeginUpdate();
  AddCabinetsOfBooks(Nodes);
  Nodes.EndUpdate();
  Form->TreeView1->FullExpand();
  QCoreApplication::processEvents();

  auto* List = WidgetOf<QListView>(*Form->ListBox1);
  auto* Tree = WidgetOf<QTreeView>(*Form->TreeView1);
  // The form's own three entries and the 10,000 added.
  EXPECT_EQ(List->model()->rowCount(), 10003);
  // The fixture's root is top-level row 0, so the cabinets are rows 1 to 1400 and this is the last
  // one.
  EXPECT_TRUE(Tree->isExpanded(Tree->model()->index(1400, 0)));
  // The few widgets allowed are the view's own parts, such as the viewport and the scroll bars;
  // the number must not grow with the entries.
  EXPECT_LT(List->findChildren<QWidget*>().size(), 30);
  EXPECT_LT(Tree->findChildren<QWidget*>().size(), 30);

  // The program closing one node of the open tree closes that one only.
  Nodes.TopItem(700)->Collapse(false);
  // The neighbours on both sides are checked too, as a view that rebuilt its open nodes wrongly
  // might close or shift them.
  EXPECT_FALSE(Tree->isExpanded(Tree->model()->index(700, 0)));
  EXPECT_TRUE(Tree->isExpanded(Tree->model()->index(699, 0)));
  EXPECT_TRUE(Tree->isExpanded(Tree->model()->index(701, 0)));
}

TEST_F(ControlsOnScreen, ATreeFilledAndOpenedInOneUpdateShowsEveryOpenNodesChildren) {
  // As the explorer rebuilds its tree: nodes added and opened, then shown at once.
  TTreeNodes& Nodes = *Form->TreeView1->Items();
  Nodes.BeginUpdate();
  AddCabinetsOfBooks(Nodes);
  // Opened while the update is still on, so the view has to take over the open state together with
  // the nodes when EndUpdate comes.
  Form->TreeView1->FullExpand();
  Nodes.TopItem(700)->Collapse(false);
  Nodes.EndUpdate();
  QCoreApplication::processEvents();

  auto* Tree = WidgetOf<QTreeView>(*Form->TreeView1);
  const QAbstractItemModel& Model = *Tree->model();
  // 1400: one node of the fixture and 1,400 cabinets, counted from 0.
  const int Last = Model.rowCount() - 1; // the fixture's own node comes first
  for (int Row : {0, 699, 701, Last}) {
    const QModelIndex Node = Model.index(Row, 0);
    EXPECT_TRUE(Tree->isExpanded(Node)) << Row;
    // indexBelow gives the next row on display. Below an open node that is its first child, so
    // this shows that the children are laid out and not merely that the node is marked open.
    EXPECT_EQ(Tree->indexBelow(Node), Model.index(0, 0, Node)) << Row;
  }
  const QModelIndex Closed = Model.index(700, 0);
  EXPECT_FALSE(Tree->isExpanded(Closed));
  // Below the closed node comes the next cabinet, its 99 books being skipped.
  EXPECT_EQ(Tree->indexBelow(Closed), Model.index(701, 0));
  // Book 98 is the last of the last cabinet, so nothing follows it and the index is invalid.
  EXPECT_EQ(Tree->indexBelow(Model.index(98, 0, Model.index(Last, 0))), QModelIndex())
      << "the last book is the last row";
}

} // namespace
} // namespace velmora::test
