// The explorer window on the offscreen Qt screen, worked through its widgets.

#include "explorer/ObjectExplorer.h"
#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "platform/qt/control_peer.h"
#include "platform/qt/screen.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/tree_view.h"
#include "platform/ui/ui_classes.h"
#include "qt_test_screen.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>

namespace velmora::test {
namespace {

// The widget that shows a control of the shown window.
template <class W> W& ShownWidget(const TControl* Control) {
  W* Widget = WidgetOf<W>(*Control);
  EXPECT_NE(Widget, nullptr);
  return *Widget;
}

QString Text(const std::string& Utf8) {
  return QString::fromStdString(Utf8);
}

// The rows of a view's model top to bottom, every level, as the user can read them.
QStringList Rows(const QAbstractItemModel& Model, const QModelIndex& Parent = {}) {
  QStringList Texts;
  for (int Row = 0; Row < Model.rowCount(Parent); ++Row) {
    const QModelIndex Index = Model.index(Row, 0, Parent);
    Texts << Model.data(Index, Qt::DisplayRole).toString();
    Texts << Rows(Model, Index);
  }
  return Texts;
}

// The explorer opened on the Qt screen, pointed at a small library: a cabinet of two books and
// a visitor.
class ExplorerOnScreen : public ::testing::Test {
protected:
  void SetUp() override {
    TestScreen();
    InitializeDataCmpo();
    InitializeVelmora1();
    RegisterObjInspectClasses();
    LibraryRoot = new TVelmora(nullptr);
    Cabinet = new TCabinet(LibraryRoot->StackRoom());
    Cabinet->SetCabinetName("書架A");
    Book1 = new TBook(Cabinet);
    Book1->SetBookName("こころ");
    Book2 = new TBook(Cabinet);
    new TVisitor(LibraryRoot->VisitorList());
    Inspect.reset(new TObjInspect(nullptr));
    Inspect->Loaded();
    Window = Inspect->InspectForm();
    Inspect->SetRoot(LibraryRoot);
    QApplication::processEvents();
  }
  void TearDown() override {
    Inspect.reset();
    FreeLibraryRoot();
    FinalizeDataCmpo();
  }

  QTreeView& TreeWidget() const { return ShownWidget<QTreeView>(Window->TreeView1); }
  QListView& ListWidget() const { return ShownWidget<QListView>(Window->ListBox1); }
  QWidget& WindowWidget() const { return *TQtScreen::WindowOf(*Window); }

  // A point on the text of C's row in the tree widget's viewport (the texts are wider than the
  // tree: their left end).
  QPoint RowOf(const TComponent* C) const {
    QTreeView& View = TreeWidget();
    const QModelIndexList Found =
        View.model()->match(View.model()->index(0, 0), Qt::DisplayRole,
                            Text(std::string(C->ClassName()) + ": " + C->Name()), 1,
                            Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(Found.size(), 1);
    if (Found.isEmpty())
      return {};
    const QRect Row = View.visualRect(Found[0]);
    return {Row.left() + 10, Row.center().y()};
  }
  // The user clicks the row of C in the tree widget.
  void ClickRowOf(const TComponent* C) {
    QTest::mouseClick(TreeWidget().viewport(), Qt::LeftButton, {}, RowOf(C));
    QApplication::processEvents();
  }

  // Once the next popup menu is up, lists its items into Offered (when given) and chooses the
  // item at Index with the keys.
  static void ChooseInNextMenu(int Index, QStringList* Offered = nullptr) {
    QTimer::singleShot(0, [Index, Offered] {
      auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!Menu) {
        ADD_FAILURE() << "no menu opened";
        return;
      }
      if (Offered)
        for (QAction* Action : Menu->actions())
          *Offered << Action->text();
      Menu->setActiveAction(Menu->actions().value(Index));
      QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(Menu, &Enter);
    });
  }

  TOwned<TObjInspect> Inspect;
  TInspectForm* Window = nullptr;
  TCabinet* Cabinet = nullptr;
  TBook* Book1 = nullptr;
  TBook* Book2 = nullptr;
};

TEST_F(ExplorerOnScreen, WindowShowsTheLibraryTreeExpandedAndTheRootsLines) {
  QWidget& Shown = WindowWidget();
  EXPECT_TRUE(Shown.isVisible());
  EXPECT_EQ(Shown.windowTitle(), "Object Explorer");
  EXPECT_EQ(Shown.pos(), QPoint(1, 1)) << "at its designed place, the top-left corner";

  const QStringList Expected = {
      "TVelmora: ",
      Text("TLendInfoList: " + LibraryRoot->LendInfoList()->Name()),
      Text("TVisitorList: " + LibraryRoot->VisitorList()->Name()),
      Text("TVisitor: " + LibraryRoot->VisitorList()->Components(0)->Name()),
      Text("TStackRoom: " + LibraryRoot->StackRoom()->Name()),
      Text("TCabinet: " + Cabinet->Name()),
      Text("TBook: " + Book1->Name()),
      Text("TBook: " + Book2->Name())};
  QTreeView& Tree = TreeWidget();
  EXPECT_EQ(Rows(*Tree.model()), Expected);
  EXPECT_TRUE(Tree.isExpanded(Tree.model()->index(0, 0)));
  EXPECT_EQ(Tree.currentIndex().data().toString(), "TVelmora: ");
  ASSERT_GT(ListWidget().model()->rowCount(), 0);
  EXPECT_EQ(ListWidget().model()->index(0, 0).data().toString(), " Name : ");

  const QRadioButton& Owner = ShownWidget<QRadioButton>(Window->OwnerTree);
  EXPECT_TRUE(Owner.isChecked());
  EXPECT_EQ(Owner.text(), "OwnerTree");
  SaveShot(Shown, "explorer-library");
}

TEST_F(ExplorerOnScreen, ClickingABooksRowListsTheBook) {
  ClickRowOf(Book1);
  EXPECT_EQ(Window->Selected(), Book1);
  const QStringList Lines = Rows(*ListWidget().model());
  EXPECT_TRUE(Lines.contains(" BookName : こころ")) << Lines.join("|").toStdString();
  SaveShot(WindowWidget(), "explorer-book");
}

TEST_F(ExplorerOnScreen, ParentTreeButtonShowsTheRootAlone) {
  QRadioButton& Parent = ShownWidget<QRadioButton>(Window->ParentTree);
  Parent.click();
  QApplication::processEvents();
  EXPECT_TRUE(Window->ParentTree->Checked());
  EXPECT_EQ(Rows(*TreeWidget().model()), QStringList{"TVelmora: "});
}

TEST_F(ExplorerOnScreen, DeleteFromTheTreesContextMenuTakesTheClickedBookAway) {
  ClickRowOf(Book2);
  // The user right-clicks the tree and chooses "Delete" in the menu that opens.
  QStringList Offered;
  ChooseInNextMenu(0, &Offered);
  QWidget* Viewport = TreeWidget().viewport();
  const QPoint At = TreeWidget().visualRect(TreeWidget().currentIndex()).center();
  QContextMenuEvent RightClick(QContextMenuEvent::Mouse, At, Viewport->mapToGlobal(At));
  QApplication::sendEvent(Viewport, &RightClick);
  QApplication::processEvents();

  EXPECT_EQ(Offered, (QStringList{"Delete", "Insert", "Copy"}));
  EXPECT_EQ(Cabinet->ComponentCount(), 1);
  EXPECT_EQ(Rows(*TreeWidget().model()).size(), 7);
  EXPECT_EQ(TreeWidget().currentIndex(), QModelIndex());
  EXPECT_EQ(ListWidget().model()->index(0, 0).data().toString(), " Name : ");
}

TEST_F(ExplorerOnScreen, RightButtonOverAnotherRowLeavesTheChoiceAndDeleteFreesTheChosenBook) {
  ClickRowOf(Book2);
  const std::string Chosen = Book2->Name();
  // The right button goes down over the first book: the menu opens, the choice stays.
  TBook* UnderThePointer = Book1;
  std::string ChosenWhenTheMenuOpened;
  QTimer::singleShot(0, [&] {
    if (Window->Selected())
      ChosenWhenTheMenuOpened = Window->Selected()->Name();
  });
  ChooseInNextMenu(0);
  // Through the window, as the window system hands a click over: the press opens the menu.
  QWidget& Shown = WindowWidget();
  const QPoint At = TreeWidget().viewport()->mapTo(&Shown, RowOf(UnderThePointer));
  QTest::mouseClick(Shown.windowHandle(), Qt::RightButton, {}, At);
  QApplication::processEvents();
  SaveShot(WindowWidget(), "explorer-right-press-delete");

  EXPECT_EQ(ChosenWhenTheMenuOpened, Chosen);
  ASSERT_EQ(Cabinet->ComponentCount(), 1);
  EXPECT_EQ(Cabinet->Components(0), UnderThePointer) << "the book under the pointer was freed";
  EXPECT_EQ(Rows(*TreeWidget().model()).size(), 7);
}

} // namespace
} // namespace velmora::test
