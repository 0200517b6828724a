// The stack-room window and the book editor on the Qt screen, through the real widgets: make a
// cabinet, name it, register a book, Save, and find the book in the cabinet's file at the next
// start.

#include "library_on_screen.h"
#include "qt_test_screen.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/core/convert.h"
#include "platform/qt/control_peer.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/page_control.h"
#include "platform/ui/standard_controls.h"
#include "windows/Unit2.h"
#include "windows/Unit2_1.h"

#include "tests/support/library_folder.h"
#include "tests/support/program_units.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// The widget that shows Control on the screen.
template <class W> W& TheWidget(const TControl* Control) {
  // Throws where a null pointer would come back, so callers can use the reference without a check
  // and a wrong widget kind ends the test with a clear message.
  auto* Widget = WidgetOf<W>(*Control);
  if (!Widget)
    throw std::runtime_error("the control has no widget of the expected kind");
  return *Widget;
}

// Clicks the tab of the page at Index, as the user does.
void ClickTab(QTabWidget& Tabs, int Index) {
  QTabBar* Bar = Tabs.findChild<QTabBar*>();
  ASSERT_NE(Bar, nullptr);
  // The click goes to the middle of the tab's rectangle, so the page changes through the tab bar's
  // own mouse handling and not by setting the index.
  QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(Index).center());
}

// Types Text where the focus is: ASCII on the keys, other characters as the input method
// hands them over.
void Type(QWidget& Widget, const QString& Text) {
  for (QChar Char : Text) {
    // The key click takes a single Latin-1 character, so only ASCII goes that way. For example, 上
    // is sent as a commit string, while the space after it is a key press.
    if (Char.unicode() < 0x80) {
      QTest::keyClick(&Widget, Char.toLatin1());
    } else {
      QInputMethodEvent Commit;
      Commit.setCommitString(Char);
      QApplication::sendEvent(&Widget, &Commit);
    }
  }
}

// Replaces what the line edit holds by typing Text into it.
void TypeInto(QLineEdit& Edit, const QString& Text) {
  Edit.setFocus();
  // With everything selected, the first typed character replaces the old text; without this the
  // new text would be added to it.
  Edit.selectAll();
  Type(Edit, Text);
}

// Reads the display text from the model, so a cell need not be scrolled into view.
QString CellText(QAbstractItemView& View, int Row, int Col) {
  return View.model()->index(Row, Col).data().toString();
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class StackRoomOnScreen : public LibraryOnScreen {};

// Goes through the whole round: the outer handler works the stack-room window, the inner one the
// book editor, and after the Save the library is started again and compared field by field.
TEST_F(StackRoomOnScreen, ABookRegisteredThroughTheWidgetsIsInTheSavedCabinetFile) {
  TOwned<TForm2> Form(new TForm2(nullptr));
  OnNextModal([&](QWidget& Window) {
    EXPECT_EQ(Window.windowTitle(), "書庫のメンテナンス");
    // Leaving the name edit is a move of the focus, which only an active window has.
    Window.activateWindow();
    if (!QTest::qWaitForWindowActive(&Window)) {
      ADD_FAILURE() << "the window did not become active";
      Window.close();
      return;
    }
    SaveShot(Window, "Unit2-stack-room-opened");
    auto& Tabs = TheWidget<QTabWidget>(Form->PageControl1);
    EXPECT_EQ(Tabs.tabText(Tabs.currentIndex()), "蔵書一覧");

    TheWidget<QPushButton>(Form->MakeCabBtn).click();
    // The window opens on the book list, so the test has to change to the first tab to reach the
    // name edit.
    ClickTab(Tabs, 0);
    auto& Name = TheWidget<QLineEdit>(Form->Edit1);
    EXPECT_EQ(Name.text(), "NewCabinet");
    // The name edit keeps the input method off: the user types on the keys.
    TypeInto(Name, "Bunko");
    SaveShot(Window, "Unit2-stack-room-name");
    EXPECT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 1);
    ClickTab(Tabs, 1);
    // Moves the focus off the name edit, which is what hands the typed name to the cabinet. The
    // list is read after this and shows Bunko in place of NewCabinet.
    TheWidget<QAbstractItemView>(Form->StringGrid1).setFocus();
    auto& Cabinets = TheWidget<QAbstractItemView>(Form->CabinetListBox);
    EXPECT_EQ(CellText(Cabinets, 0, 0), "Bunko");

    // Set before the click on NewBookBtn, which does not return until the editor has closed.
    OnNextModal([&](QWidget& EditorWindow) {
      EXPECT_EQ(EditorWindow.windowTitle(), "蔵書オブジェクトの編集");
      // The editor belongs to the form and was created last, so it is the form's last component.
      // The cast is unchecked and relies on that order.
      auto* Editor = static_cast<TForm2_1*>(Form->Components(Form->ComponentCount() - 1));
      TypeInto(TheWidget<QLineEdit>(Editor->Edit2), "こころ");
      TypeInto(TheWidget<QLineEdit>(Editor->Edit3), "夏目漱石");
      TypeInto(TheWidget<QLineEdit>(Editor->Edit4), "岩波書店");
      TypeInto(TheWidget<QLineEdit>(Editor->Edit5), "4-00-310111-1");
      TypeInto(TheWidget<QLineEdit>(Editor->Edit6), "660.5");
      // Month, day and two-digit year: the saved book is expected to hold 1 April 2024.
      TypeInto(TheWidget<QLineEdit>(Editor->Edit7), "4/1/24");
      auto& Memo = TheWidget<QPlainTextEdit>(Editor->ContentsMemo);
      Memo.setFocus();
      Type(Memo, "上 先生と私");
      // Return starts a second line in the memo, so the contents are expected back as two lines,
      // each ended by a line feed.
      QTest::keyClick(&Memo, Qt::Key_Return);
      Type(Memo, "中 両親と私");
      SaveShot(EditorWindow, "Unit2_1-book-editor");
      TheWidget<QPushButton>(Editor->OKBtn).click();
    });
    TheWidget<QPushButton>(Form->NewBookBtn).click();

    auto& Grid = TheWidget<QAbstractItemView>(Form->StringGrid1);
    // One title row and one book: row 0 holds the column names and row 1 the new book.
    EXPECT_EQ(Grid.model()->rowCount(), 2);
    EXPECT_EQ(CellText(Grid, 0, 0), "BookName");
    EXPECT_EQ(CellText(Grid, 1, 0), "こころ");
    EXPECT_EQ(CellText(Grid, 1, 1), "夏目漱石");
    SaveShot(Window, "Unit2-stack-room");
    TheWidget<QPushButton>(Form->OKBtn).click();
  });
  EXPECT_EQ(Form->ShowModal(), mrOk);
  // The window is freed before the library is started again, so it does not outlive the objects it
  // was showing.
  Form.reset();
  EXPECT_TRUE(fs::exists(Library.Path() / "Bunko.CBT"));

  Library.Start();
  ASSERT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 1);
  const auto* Cabinet = As<TCabinet>(LibraryRoot->StackRoom()->Components(0));
  EXPECT_EQ(Cabinet->CabinetName(), "Bunko");
  ASSERT_EQ(Cabinet->ComponentCount(), 1);
  const auto* Book = As<TBook>(Cabinet->Components(0));
  EXPECT_EQ(Book->BookName(), "こころ");
  EXPECT_EQ(Book->Auther(), "夏目漱石");
  EXPECT_EQ(Book->Publisher(), "岩波書店");
  EXPECT_EQ(Book->ISBN(), "4-00-310111-1");
  EXPECT_EQ(Book->Price(), StrToCurr("660.5"));
  EXPECT_EQ(Book->PurchasedDate(), EncodeDate(2024, 4, 1));
  EXPECT_EQ(Book->Contents()->Text(), "上 先生と私\n中 両親と私\n");
}

// Walks the focus with real Tab keys and records the name of the control at each stop.
TEST_F(StackRoomOnScreen, TheTabKeyGoesThroughTheEditorsFieldsTopToBottomThenOkThenCancel) {
  // The stack room owns the cabinet and the cabinet owns the book, so neither is freed here.
  TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
  TOwned<TForm2_1> Editor(new TForm2_1(nullptr));
  Editor->SetBook(new TBook(Cabinet));
  std::vector<std::string> Visited;
  OnNextModal([&](QWidget& Window) {
    Window.activateWindow();
    if (!QTest::qWaitForWindowActive(&Window)) {
      ADD_FAILURE() << "the window did not become active";
      Window.close();
      return;
    }
    TheWidget<QLineEdit>(Editor->Edit2).setFocus();
    // Nine stops: six line edits, the memo and two buttons. The name is recorded before Tab is
    // pressed, so the first entry is Edit2 itself.
    for (int I = 0; I < 9; ++I) {
      QWidget* Focused = QApplication::focusWidget();
      TQtControlPeer* Peer = Focused ? TQtControlPeer::Of(Focused) : nullptr;
      // A focused widget without a control behind it is recorded as a question mark, which makes
      // the comparison of the lists fail at that place.
      Visited.push_back(Peer ? Peer->Control()->Name() : "?");
      QTest::keyClick(Focused, Qt::Key_Tab);
    }
    TheWidget<QPushButton>(Editor->CancelBtn).click();
  });
  EXPECT_EQ(Editor->ShowModal(), mrCancel);
  EXPECT_EQ(Visited, (std::vector<std::string>{"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7",
                                               "ContentsMemo", "OKBtn", "CancelBtn"}));
}

} // namespace
} // namespace velmora::test
