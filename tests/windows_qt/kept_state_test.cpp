// The function windows on the Qt screen keep what the librarian has: the widgets change no
// choice, cut no text and hide no part of the data on their own.

#include "library_on_screen.h"
#include "qt_test_screen.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/qt/control_peer.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"
#include "windows/Unit2.h"
#include "windows/Unit2_1.h"
#include "windows/Unit3.h"
#include "windows/program_units.h"

#include "tests/support/library_folder.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

// The widget of a control of a shown window; the test fails when there is none.
template <class W> W& Shown(const TControl* Control) {
  W* Widget = WidgetOf<W>(*Control);
  if (!Widget)
    throw std::runtime_error("the control has no widget of the expected kind");
  return *Widget;
}

// Makes the modal window the active one, as it is on a desktop once it has come up.
bool Activate(QWidget& Window) {
  Window.activateWindow();
  if (QTest::qWaitForWindowActive(&Window))
    return true;
  ADD_FAILURE() << "the window did not become active";
  Window.close();
  return false;
}

class WindowsOnScreen : public LibraryOnScreen {};

TEST_F(WindowsOnScreen, DeleteCabinetRightAfterOpeningDeletesNoCabinet) {
  AddCabinet("文庫");
  AddCabinet("新書");
  TOwned<TForm2> Form(new TForm2(nullptr));
  OnNextModal([&](QWidget& Window) {
    if (!Activate(Window))
      return;
    // The list came up with the focus, which is where Qt would have made a row current.
    auto& List = Shown<QListView>(Form->CabinetListBox);
    EXPECT_EQ(QApplication::focusWidget(), &List);
    EXPECT_EQ(Form->CabinetListBox->ItemIndex(), -1);
    EXPECT_FALSE(List.currentIndex().isValid());
    SaveShot(Window, "Unit2-opened-with-focus-in-the-list");
    QTest::mouseClick(&Shown<QPushButton>(Form->DelCabBtn), Qt::LeftButton);
    Shown<QPushButton>(Form->OKBtn).click();
  });
  EXPECT_EQ(Form->ShowModal(), mrOk);
  ASSERT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 2);
  EXPECT_EQ(As<TCabinet>(LibraryRoot->StackRoom()->Components(0))->CabinetName(), "文庫");
}

TEST_F(WindowsOnScreen, VisitorGridLongerThanTheWindowOpensAtItsLeftEdge) {
  for (int I = 1; I <= 20; ++I) {
    auto* Visitor = new TVisitor(LibraryRoot->VisitorList());
    Visitor->SetVisitorName("佐藤" + std::to_string(I));
    Visitor->SetAddress("東京都");
  }
  TOwned<TForm3> Form(new TForm3(nullptr));
  bool Checked = false;
  OnNextModal([&](QWidget& Window) {
    if (!Activate(Window))
      return;
    auto& Grid = Shown<QTableView>(Form->StringGrid1);
    EXPECT_TRUE(Grid.verticalScrollBar()->isVisible()) << "more visitors than the grid shows";
    EXPECT_EQ(Grid.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(Grid.columnViewportPosition(0), 0) << "the names begin at the grid's left edge";
    EXPECT_EQ(Grid.currentIndex().row(), 0);
    SaveShot(Window, "Unit3-many-visitors");
    Checked = true;
    Window.close();
  });
  EXPECT_EQ(Form->ShowModal(), mrCancel);
  EXPECT_TRUE(Checked);
}

TEST_F(WindowsOnScreen, ABookTitleLongerThanQtsEditCapIsShownWholeAndTakesTyping) {
  // Qt's line edit holds 32,767 characters unless told otherwise.
  const std::string Long(40000, 'a');
  TCabinet* Cabinet = AddCabinet("文庫");
  auto* Book = new TBook(Cabinet);
  Book->SetBookName(Long);
  TOwned<TForm2> Form(new TForm2(nullptr));
  int ShownLength = 0;
  OnNextModal([&](QWidget& Window) {
    if (!Activate(Window))
      return;
    auto& List = Shown<QListView>(Form->CabinetListBox);
    QTest::mouseClick(List.viewport(), Qt::LeftButton, {},
                      List.visualRect(List.model()->index(0, 0)).center());
    OnNextModal([&](QWidget& EditorWindow) {
      auto* Editor = static_cast<TForm2_1*>(Form->Components(Form->ComponentCount() - 1));
      auto& Title = Shown<QLineEdit>(Editor->Edit2);
      ShownLength = static_cast<int>(Title.text().size());
      Title.setFocus();
      QTest::keyClick(&Title, Qt::Key_End);
      QTest::keyClick(&Title, 'z');
      SaveShot(EditorWindow, "Unit2_1-long-title");
      Shown<QPushButton>(Editor->OKBtn).click();
    });
    Shown<QPushButton>(Form->EditBookBtn).click();
    Shown<QPushButton>(Form->OKBtn).click();
  });
  EXPECT_EQ(Form->ShowModal(), mrOk);
  EXPECT_EQ(ShownLength, 40000);
  EXPECT_TRUE(Book->BookName() == Long + "z") << "a title of " << Book->BookName().size();
}

} // namespace
} // namespace velmora::test
