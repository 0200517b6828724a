// The road of one lending on the Qt screen, through the real widgets: lend a book, Save, start
// again from the files, find the book not lendable, return it, Save, start again, lend it anew.

#include "library_on_screen.h"
#include "qt_test_screen.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/qt/control_peer.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/program_units.h"

#include "tests/support/library_folder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

template <class W> W& WidgetOf(const TControl* Control) {
  auto* Peer = dynamic_cast<TQtControlPeer*>(Control->Peer());
  auto* Widget = qobject_cast<W*>(Peer ? Peer->Widget() : nullptr);
  if (!Widget)
    throw std::runtime_error("the control has no widget of the expected kind");
  return *Widget;
}

// Clicks the entry of a list or grid view at its model row, as the user does.
void ClickRow(QAbstractItemView& View, int Row) {
  const QModelIndex Index = View.model()->index(Row, 0);
  QTest::mouseClick(View.viewport(), Qt::LeftButton, {}, View.visualRect(Index).center());
}

// Picks the first entry of a drop-down list with the keyboard.
void PickFirst(QComboBox& Box) {
  Box.setFocus();
  QTest::keyClick(&Box, Qt::Key_Down);
}

// The text of the next message box, which is closed with its OK button.
std::shared_ptr<QString> AnswerNextMessage() {
  auto Text = std::make_shared<QString>();
  OnNextModal([Text](QWidget& Modal) {
    auto* Box = qobject_cast<QMessageBox*>(&Modal);
    if (!Box) {
      ADD_FAILURE() << "no message box came up";
      return;
    }
    *Text = Box->text();
    ASSERT_EQ(Box->buttons().size(), 1) << "a notice has one OK button";
    EXPECT_EQ(Box->buttons().front()->text(), "OK");
    Box->buttons().front()->click();
  });
  return Text;
}

class LendingOnScreen : public LibraryOnScreen {
protected:
  void SetUp() override {
    LibraryOnScreen::SetUp();
    AddBook(AddCabinet("Novels"), "こころ");
    AddVisitor("青木");
    Library.Files().SaveStackRoom();
    Library.Files().SaveVisitorList();
  }

  // Opens the window as the main window does, with Action working its widgets once it is up.
  template <class T> void Open(std::function<void(T&, QWidget&)> Action) {
    TOwned<T> Form(new T(nullptr));
    OnNextModal([&](QWidget& Window) { Action(*Form, Window); });
    Form->ShowModal();
  }

  // Lends the first book of the first cabinet to the first visitor; the notice's text.
  QString LendFirstBook(TForm4& Form) {
    PickFirst(WidgetOf<QComboBox>(Form.CabinetComboBox));
    auto& Grid = WidgetOf<QAbstractItemView>(Form.StringGrid1);
    ClickRow(Grid, Grid.model()->rowCount() - 1);
    ClickRow(WidgetOf<QAbstractItemView>(Form.VisitorListBox), 0);
    auto Notice = AnswerNextMessage();
    WidgetOf<QPushButton>(Form.LendBtn).click();
    return *Notice;
  }

  int Records() const { return LibraryRoot->LendInfoList()->ComponentCount(); }
};

TEST_F(LendingOnScreen, LendSaveRestartReturnSaveRestartLendAgain) {
  Open<TForm4>([&](TForm4& Form, QWidget& Window) {
    SaveShot(Window, "Unit4-lending");
    EXPECT_EQ(Window.windowTitle(), "貸出");
    EXPECT_EQ(LendFirstBook(Form), "こころを青木さんに貸し出します");
    WidgetOf<QPushButton>(Form.OKBtn).click();
  });
  Library.Start();
  ASSERT_EQ(Records(), 1);

  Open<TForm4>([&](TForm4& Form, QWidget& Window) {
    EXPECT_EQ(LendFirstBook(Form), "この本は貸し出しできません");
    Window.close(); // the close box
  });
  EXPECT_EQ(Records(), 1);

  Open<TForm5>([&](TForm5& Form, QWidget& Window) {
    EXPECT_EQ(Window.windowTitle(), "返却");
    ClickRow(WidgetOf<QAbstractItemView>(Form.VisitorListBox), 0);
    auto& Lent = WidgetOf<QAbstractItemView>(Form.LendBookListBox);
    ASSERT_EQ(Lent.model()->rowCount(), 1);
    EXPECT_EQ(Lent.model()->index(0, 0).data().toString(), "こころ");
    SaveShot(Window, "Unit5-returning");
    ClickRow(Lent, 0);
    WidgetOf<QPushButton>(Form.ReturnBtn).click();
    EXPECT_EQ(Lent.model()->rowCount(), 0);
    WidgetOf<QPushButton>(Form.OKBtn).click();
  });
  Library.Start();
  ASSERT_EQ(Records(), 0);

  Open<TForm4>([&](TForm4& Form, QWidget& Window) {
    EXPECT_EQ(LendFirstBook(Form), "こころを青木さんに貸し出します");
    SaveShot(Window, "Unit4-lent");
    WidgetOf<QPushButton>(Form.OKBtn).click();
  });
  Library.Start();
  EXPECT_EQ(Records(), 1);
}

} // namespace
} // namespace velmora::test
