// The dates of the book editor and the visitor editor on the Qt screen, through the real
// widgets: a date the user leaves as shown comes back exactly, though its text "5/5/75" has
// neither the century nor the time of day.

#include "qt_test_screen.h"
#include "tests/support/program_units.h"

#include "library/Velmora1.h"
#include "platform/core/convert.h"
#include "platform/ui/standard_controls.h"
#include "windows/Unit2_1.h"
#include "windows/Unit3_1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class EditorDatesOnScreen : public ::testing::Test {
protected:
  void SetUp() override { TestScreen(); }

  TProgramUnits Units;
};

// The book editor stores every field as soon as it opens: the purchase date must not move to
// 2075 nor lose its evening hour on the way.
TEST_F(EditorDatesOnScreen, TheBookEditorKeepsAPurchaseDateLeftAsShown) {
  const TDateTime Bought{EncodeDate(1975, 5, 5).Value + 0.75};
  TOwned<TBook> Book(new TBook(nullptr));
  Book->SetBookName("Kokoro");
  Book->SetPurchasedDate(Bought);
  TOwned<TForm2_1> Editor(new TForm2_1(nullptr));
  Editor->SetBook(Book.get());
  OnNextModal([&](QWidget& Window) {
    auto* Date = WidgetOf<QLineEdit>(*Editor->Edit7);
    auto* Cancel = WidgetOf<QPushButton>(*Editor->CancelBtn);
    if (!Date || !Cancel) {
      ADD_FAILURE() << "the editor has no date edit or Cancel button on the screen";
      Window.close();
      return;
    }
    EXPECT_EQ(Date->text(), "5/5/75");
    EXPECT_EQ(Book->PurchasedDate(), Bought);
    SaveShot(Window, "Unit2_1-book-editor-date");
    Cancel->click();
  });
  EXPECT_EQ(Editor->ShowModal(), mrCancel);
  EXPECT_EQ(Book->PurchasedDate(), Bought);
}

// OK with the birth date untouched keeps 1950; the field the user typed in is stored.
TEST_F(EditorDatesOnScreen, TheVisitorEditorKeepsABirthDateLeftAsShown) {
  TOwned<TVisitor> Visitor(new TVisitor(nullptr));
  Visitor->SetVisitorName("Sato");
  Visitor->SetBirthDate(EncodeDate(1950, 5, 3));
  TOwned<TForm3_1> Editor(new TForm3_1(nullptr));
  Editor->SetVisitor(Visitor.get());
  OnNextModal([&](QWidget& Window) {
    auto* Date = WidgetOf<QLineEdit>(*Editor->Edit5);
    auto* Phone = WidgetOf<QLineEdit>(*Editor->Edit4);
    auto* Ok = WidgetOf<QPushButton>(*Editor->OKBtn);
    if (!Date || !Phone || !Ok) {
      ADD_FAILURE() << "the editor's controls are not on the screen";
      Window.close();
      return;
    }
    EXPECT_EQ(Date->text(), "5/3/50");
    Phone->setFocus();
    QTest::keyClicks(Phone, "03-1111");
    SaveShot(Window, "Unit3_1-visitor-editor-date");
    Ok->click();
  });
  EXPECT_EQ(Editor->ShowModal(), mrOk);
  EXPECT_EQ(Visitor->PhoneNo(), "03-1111");
  EXPECT_EQ(Visitor->BirthDate(), EncodeDate(1950, 5, 3));
}

} // namespace
} // namespace velmora::test
