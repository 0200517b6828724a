// A window laid out as the Object Explorer on the Qt screen: aligned controls stand where their
// form aligns them, the splitter moves the border between tree and list, resizing the window
// realigns, and the context menu runs the chosen item.

#include "platform/ui/standard_controls.h"
#include "qt_test_screen.h"
#include "test_forms.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QListView>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace velmora::test {
namespace {

// Relative to the control's parent, as QWidget::geometry is, so the two can be compared directly.
QRect Bounds(const TControl& Control) {
  return QRect(Control.Left(), Control.Top(), Control.Width(), Control.Height());
}

class ExplorerLayout : public ::testing::Test {
protected:
  // The window can be looked up once Show has run. A failed assertion in SetUp makes GoogleTest
  // skip the test body, so the tests may use Window without checking it.
  void SetUp() override {
    Form = ReadTestForm<TExplorerForm>();
    Form->Show();
    Window = TQtScreen::WindowOf(*Form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
  }

  // Each control's widget stands at the control's bounds.
  void ExpectWidgetsAtTheirControls() {
    // The casts give the braced list a single element type. UpdateBtn is left out; the first test
    // checks it against its panel.
    for (const TControl* Control :
         {static_cast<TControl*>(Form->Panel1), static_cast<TControl*>(Form->TreeView1),
          static_cast<TControl*>(Form->Splitter1), static_cast<TControl*>(Form->ListBox1)})
      EXPECT_EQ(WidgetOf(*Control)->geometry(), Bounds(*Control)) << Control->Name();
  }

  // Owns the form for the length of one test; Window is merely looked up from it and is not
  // deleted here.
  TOwned<TExplorerForm> Form;
  QWidget* Window = nullptr;
};

TEST_F(ExplorerLayout, AlignedControlsStandAsTheFormAlignsThem) {
  EXPECT_EQ(Window->pos(), QPoint(1, 1));
  EXPECT_EQ(Window->size(), QSize(480, 339));
  // The numbers add up to the client area: the panel takes 34 of 339, leaving 305 for the rest;
  // tree 229 plus splitter 3 puts the list at 232, and 480 - 232 = 248 is its width.
  EXPECT_EQ(WidgetOf(*Form->Panel1)->geometry(), QRect(0, 0, 480, 34));
  EXPECT_EQ(WidgetOf(*Form->TreeView1)->geometry(), QRect(0, 34, 229, 305));
  EXPECT_EQ(WidgetOf(*Form->Splitter1)->geometry(), QRect(229, 34, 3, 305));
  EXPECT_EQ(WidgetOf(*Form->ListBox1)->geometry(), QRect(232, 34, 248, 305));
  EXPECT_EQ(WidgetOf(*Form->UpdateBtn)->parentWidget(), WidgetOf(*Form->Panel1));
  // Relative to Panel1, its parent widget, not to the window.
  EXPECT_EQ(WidgetOf(*Form->UpdateBtn)->geometry(), QRect(343, 5, 75, 25));
  EXPECT_EQ(WidgetOf(*Form->Splitter1)->cursor().shape(), Qt::SplitHCursor);
  SaveShot(*Window, "explorer");
}

TEST_F(ExplorerLayout, DraggingTheSplitterMovesTheBorderBetweenTreeAndList) {
  QWidget& Bar = *WidgetOf(*Form->Splitter1);
  // In the bar's own coordinates: x = 1 is the middle of its 3 pixels.
  const QPoint Grip(1, 100);
  QTest::mousePress(&Bar, Qt::LeftButton, {}, Grip);
  QTest::mouseMove(&Bar, Grip + QPoint(50, 0));
  QTest::mouseRelease(&Bar, Qt::LeftButton, {}, Grip + QPoint(50, 0));
  // The drag goes 50 to the right: the tree grows to 229 + 50 = 279, the list starts at 279 + 3 =
  // 282 and keeps 480 - 282 = 198.
  EXPECT_EQ(Form->TreeView1->Width(), 279);
  EXPECT_EQ(Form->ListBox1->Left(), 282);
  EXPECT_EQ(Form->ListBox1->Width(), 198);
  ExpectWidgetsAtTheirControls();
}

TEST_F(ExplorerLayout, ResizingTheWindowRealignsTheControls) {
  // The checks follow at once with no events processed in between, so the realignment has to
  // happen within this call. The list takes up the extra width, 600 - 232 = 368.
  Window->resize(600, 400);
  EXPECT_EQ(Form->ClientWidth(), 600);
  EXPECT_EQ(Form->ClientHeight(), 400);
  EXPECT_EQ(Form->Panel1->Width(), 600);
  EXPECT_EQ(Form->ListBox1->Width(), 600 - 232);
  EXPECT_EQ(Form->TreeView1->Height(), 400 - 34);
  ExpectWidgetsAtTheirControls();
}

TEST_F(ExplorerLayout, TheContextMenuShowsTheFormsItemsAndRunsTheChosenOne) {
  QStringList Shown;
  // Started before the menu is asked for, because the menu is up and answered while sendEvent is
  // still running.
  auto* Poll = new QTimer(Window);
  QObject::connect(Poll, &QTimer::timeout, [&, Poll] {
    auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!Menu)
      return;
    // Stopped first, so that no further tick can enter this handler while the menu is being
    // handled.
    Poll->stop();
    for (QAction* Action : Menu->actions())
      Shown << Action->text();
    SaveShot(*Menu, "explorer-menu");
    QTest::mouseClick(Menu, Qt::LeftButton, {}, Menu->actionGeometry(Menu->actions()[0]).center());
  });
  Poll->start(5);

  // Asked for over the list, which has no menu of its own: the form's menu comes up.
  QWidget& List = *qobject_cast<QListView*>(WidgetOf(*Form->ListBox1))->viewport();
  const QPoint At(20, 20);
  QContextMenuEvent Ask(QContextMenuEvent::Mouse, At, List.mapToGlobal(At));
  QApplication::sendEvent(&List, &Ask);
  // Its handler refers to Shown, a local of this test, so the timer goes before that does.
  delete Poll;

  EXPECT_EQ(Shown, QStringList({"Delete", "Insert", "Copy"}));
  EXPECT_EQ(Form->Deletes, 1);
}

} // namespace
} // namespace velmora::test
