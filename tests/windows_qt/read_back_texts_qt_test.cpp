// On the Qt screen, through the real widgets: what the user types shows at once in the form the
// data files give back, and a cabinet name the files have no place for is refused by the save
// in an error box.

#include "library_on_screen.h"
#include "qt_test_screen.h"

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/core/convert.h"
#include "platform/ui/standard_controls.h"
#include "windows/Unit2.h"
#include "windows/Unit2_1.h"

#include "tests/support/folder_files.h"
#include "tests/support/library_folder.h"
#include "tests/support/program_units.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

namespace fs = std::filesystem;

template <class W> W& TheWidget(const TControl* Control) {
  auto* Widget = WidgetOf<W>(*Control);
  if (!Widget)
    throw std::runtime_error("the control has no widget of the expected kind");
  return *Widget;
}

// Hands Text over as the input method does when the user commits it.
void Commit(QWidget& Widget, const QString& Text) {
  QInputMethodEvent Event;
  Event.setCommitString(Text);
  QApplication::sendEvent(&Widget, &Event);
}

class ReadBackTextsOnScreen : public LibraryOnScreen {};

TEST_F(ReadBackTextsOnScreen, AWaveDashTypedInTheBookEditorShowsAsItWillComeBack) {
  TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
  TBook* Book = new TBook(Cabinet);
  Book->SetBookName("日本史近代");
  TOwned<TForm2_1> Editor(new TForm2_1(nullptr));
  Editor->SetBook(Book);
  OnNextModal([&](QWidget& Window) {
    auto& Title = TheWidget<QLineEdit>(Editor->Edit2);
    Title.setFocus();
    Title.setCursorPosition(3);
    Commit(Title, "〜");
    EXPECT_EQ(Title.text(), "日本史～近代");
    EXPECT_EQ(Title.cursorPosition(), 4);
    // Typed over the tilde it already holds, the control's text stays; the widget shows it.
    Title.setSelection(3, 1);
    Commit(Title, "〜");
    EXPECT_EQ(Title.text(), "日本史～近代");
    auto& Memo = TheWidget<QPlainTextEdit>(Editor->ContentsMemo);
    Memo.setFocus();
    Commit(Memo, "第1章−第3章");
    EXPECT_EQ(Memo.toPlainText(), "第1章－第3章");
    SaveShot(Window, "read-back-book-editor");
    TheWidget<QPushButton>(Editor->OKBtn).click();
  });
  EXPECT_EQ(Editor->ShowModal(), mrOk);
  EXPECT_EQ(Book->BookName(), "日本史～近代");
  EXPECT_EQ(Book->Contents()->Text(), "第1章－第3章\n");
}

TEST_F(ReadBackTextsOnScreen, SavingACabinetNamedWithTheYenSignShowsTheRefusalAndWritesNothing) {
  TOwned<TForm2> Form(new TForm2(nullptr));
  QString BoxText;
  OnNextModal([&](QWidget&) {
    TheWidget<QPushButton>(Form->MakeCabBtn).click();
    auto& Tabs = TheWidget<QTabWidget>(Form->PageControl1);
    QTabBar* Bar = Tabs.findChild<QTabBar*>();
    ASSERT_NE(Bar, nullptr);
    QTest::mouseClick(Bar, Qt::LeftButton, {}, Bar->tabRect(0).center());
    auto& Name = TheWidget<QLineEdit>(Form->Edit1);
    Name.setFocus();
    Name.selectAll();
    Commit(Name, "¥棚");
    EXPECT_EQ(Name.text(), "¥棚");
    OnNextModal([&](QWidget& Modal) {
      auto* Box = qobject_cast<QMessageBox*>(&Modal);
      ASSERT_NE(Box, nullptr) << "the modal window is no message box";
      BoxText = Box->text();
      SaveShot(*Box, "read-back-yen-cabinet-refused");
      Box->buttons().front()->click();
    });
    TheWidget<QPushButton>(Form->OKBtn).click();
  });
  EXPECT_EQ(Form->ShowModal(), mrOk);
  // The error names the cabinet by its component name.
  const std::string CabinetName = LibraryRoot->StackRoom()->Components(0)->Name();
  EXPECT_EQ(BoxText.toStdString(),
            CabinetName +
                ".CabinetName の書き込み中のｴﾗｰ: 文字列 '¥棚' はシフトJISに変換できません");
  EXPECT_EQ(FileNames(Library.Path()), std::vector<std::string>{"Velmora.DFM"});
}

} // namespace
} // namespace velmora::test
