/*
 * Works the visitor list window and its editor through their Qt widgets and compares the result
 * with the library objects. Each test sets a handler for a window title, then calls ShowModal,
 * which blocks while a timer finds the window and runs the handler. The handler for the editor is
 * set from within the one for the list, just before the click that opens it. Flags set in the
 * handlers are checked after ShowModal, so a handler that did not get through its checks fails the
 * test.
 */
#include "library_on_screen.h"
#include "qt_test_screen.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/qt/control_peer.h"
#include "windows/Unit3.h"
#include "windows/Unit3_1.h"
#include "windows/program_units.h"

#include "tests/support/library_folder.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// Gives null both for a control without a Qt peer and for a widget of another class; Type and
// Press report that null as a failure.
template <class W> W* WidgetOf(const TControl* Control) {
  auto* Peer = dynamic_cast<TQtControlPeer*>(Control->Peer());
  return Peer ? qobject_cast<W*>(Peer->Widget()) : nullptr;
}

// Runs Action on the modal window titled Title once it is up; gives up after a few seconds.
void OnModalTitled(const QString& Title, std::function<void(QWidget& Modal)> Action) {
  auto* Poll = new QTimer(qApp);
  auto Waited = std::make_shared<QElapsedTimer>();
  Waited->start();
  // Action is copied into the slot, while the locals it captures by reference must live until the
  // modal call has returned.
  QObject::connect(Poll, &QTimer::timeout, [=] {
    QWidget* Modal = QApplication::activeModalWidget();
    // The title has to match, because the list window is already the active modal window while the
    // handler for the editor is waiting.
    const bool Up = Modal && Modal->isVisible() && Modal->windowTitle() == Title;
    if (!Up && Waited->elapsed() < 5000)
      return;
    // Stopped before Action, which can open another modal window; its event loop would otherwise
    // run this slot a second time.
    Poll->stop();
    Poll->deleteLater();
    if (!Up) {
      ADD_FAILURE() << "no modal window " << Title.toStdString();
      return;
    }
    Action(*Modal);
  });
  Poll->start(5);
}

// Types Text into the widget as key presses, as the user's keyboard does.
void Type(QWidget* Widget, const QString& Text) {
  ASSERT_NE(Widget, nullptr);
  for (const QChar Char : Text) {
    // The key code is 0 and the character travels as the event's text, which is what a line edit
    // inserts. This works for kanji as well as for digits.
    QKeyEvent Press(QEvent::KeyPress, 0, Qt::NoModifier, QString(Char));
    QApplication::sendEvent(Widget, &Press);
    QKeyEvent Release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(Char));
    QApplication::sendEvent(Widget, &Release);
  }
}

void Press(QPushButton* Button) {
  ASSERT_NE(Button, nullptr);
  Button->click();
}

class Unit3OnScreen : public LibraryOnScreen {};

// Starts with one visitor, registers a second through the editor, and checks the table, the
// library objects and the saved file.
TEST_F(Unit3OnScreen, RegisteringAVisitorThroughTheWidgetsShowsItAndSaveWritesIt) {
  TVisitor* Sato = new TVisitor(LibraryRoot->VisitorList());
  Sato->SetVisitorName("佐藤");
  Sato->SetAddress("東京都");
  TOwned<TForm3> Form(new TForm3(nullptr));
  bool EditorSeen = false, ListChecked = false;

  OnModalTitled("利用者リストメンテナンス", [&](QWidget& ListWindow) {
    SaveShot(ListWindow, "Unit3-list");
    OnModalTitled("利用者オブジェクトの編集", [&](QWidget& EditorWindow) {
      // The editor is owned by the list form, so it is found among the form's components by its
      // type.
      TForm3_1* Editor = nullptr;
      for (int I = 0; I < Form->ComponentCount() && !Editor; ++I)
        Editor = dynamic_cast<TForm3_1*>(Form->Components(I));
      ASSERT_NE(Editor, nullptr);
      QLineEdit* Count = WidgetOf<QLineEdit>(Editor->Edit6);
      ASSERT_NE(Count, nullptr);
      EXPECT_EQ(Count->text(), "3");
      EXPECT_TRUE(WidgetOf<QLineEdit>(Editor->Edit1)->isReadOnly());
      Type(WidgetOf<QLineEdit>(Editor->Edit2), "鈴木");
      Type(WidgetOf<QLineEdit>(Editor->Edit3), "京都市");
      Type(WidgetOf<QLineEdit>(Editor->Edit4), "075-123");
      // Without the selection, the typed 5 would join the 3 already there instead of replacing it.
      Count->selectAll();
      Type(Count, "5");
      // At its designed place, not centred like the list window.
      EXPECT_EQ(EditorWindow.pos(), QPoint(89, 177));
      SaveShot(EditorWindow, "Unit3_1-editor");
      EditorSeen = true;
      Press(WidgetOf<QPushButton>(Editor->OKBtn));
    });
    Press(WidgetOf<QPushButton>(Form->NewVisitorBtn));

    const QTableView* Grid = WidgetOf<QTableView>(Form->StringGrid1);
    // A missing table skips the checks and leaves ListChecked false, which fails the test after
    // the window has closed.
    if (Grid) {
      const QAbstractItemModel& Model = *Grid->model();
      // With visitors in the list the titles are in the header and not in the rows, so the rows
      // are the two visitors: 佐藤 at 0 and 鈴木 at 1.
      EXPECT_EQ(Model.headerData(0, Qt::Horizontal).toString(), "氏名");
      EXPECT_EQ(Model.headerData(1, Qt::Horizontal).toString(), "住所");
      EXPECT_EQ(Model.rowCount(), 2);
      EXPECT_EQ(Model.index(1, 0).data().toString(), "鈴木");
      EXPECT_EQ(Model.index(1, 1).data().toString(), "京都市");
      ListChecked = true;
    }
    SaveShot(ListWindow, "Unit3-list-registered");
    Press(WidgetOf<QPushButton>(Form->OKBtn));
  });

  EXPECT_EQ(Form->ShowModal(), mrOk);
  EXPECT_TRUE(EditorSeen);
  EXPECT_TRUE(ListChecked);
  // The new visitor comes after the existing one, so it is component 1.
  ASSERT_EQ(LibraryRoot->VisitorList()->ComponentCount(), 2);
  const TVisitor* Suzuki = As<TVisitor>(LibraryRoot->VisitorList()->Components(1));
  EXPECT_EQ(Suzuki->VisitorName(), "鈴木");
  EXPECT_EQ(Suzuki->Address(), "京都市");
  EXPECT_EQ(Suzuki->PhoneNo(), "075-123");
  EXPECT_EQ(Suzuki->MaxLendCount(), 5);
  EXPECT_TRUE(fs::exists(Library.Path() / "VisitorList.DFM"));
}

// With no visitors the title row is an ordinary row of the table, selected, with no header.
TEST_F(Unit3OnScreen, AnEmptyListShowsTheTitlesAsTheOnlyRowSelected) {
  TOwned<TForm3> Form(new TForm3(nullptr));
  bool Checked = false;
  OnModalTitled("利用者リストメンテナンス", [&](QWidget& ListWindow) {
    SaveShot(ListWindow, "Unit3-list-empty");
    const QTableView* Grid = WidgetOf<QTableView>(Form->StringGrid1);
    if (Grid) {
      EXPECT_FALSE(Grid->horizontalHeader()->isVisible());
      EXPECT_EQ(Grid->model()->rowCount(), 1);
      EXPECT_EQ(Grid->model()->index(0, 0).data().toString(), "氏名");
      EXPECT_EQ(Grid->model()->index(0, 1).data().toString(), "住所");
      // Row 0 must be both current and selected over its full width: the two are separate states
      // in Qt.
      EXPECT_EQ(Grid->currentIndex().row(), 0);
      EXPECT_TRUE(Grid->selectionModel()->isRowSelected(0, QModelIndex()));
      Checked = true;
    }
    // Closing the window without a button makes ShowModal return mrCancel.
    ListWindow.close();
  });
  EXPECT_EQ(Form->ShowModal(), mrCancel);
  EXPECT_TRUE(Checked);
}

} // namespace
} // namespace velmora::test
