/*
 * Checks the Qt message boxes for what they show and what they answer. The calls that open a box
 * return once it has been closed, so each test arms OnNextModal first, and the armed action then
 * inspects and answers the box from inside the box's own event loop. PressInBox wraps that
 * sequence for the table-driven test, while the Esc test arms its own actions. The shared
 * TestScreen supplies the desktop, and Application's title serves as the box title.
 */
#include "platform/qt/desktop.h"

#include "platform/ui/application.h"
#include "qt_test_screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Values copied out while the box is up, so that the expectations can run after Open has returned
// and need nothing of the box itself.
struct TSeenBox {
  QString Title;
  QString Text;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QStringList Captions;
  QString DefaultCaption;
  bool ApplicationModal = false;
  TModalResult Answer = mrNone;
};

// Keeps the order of Box.buttons(). Comparing two QStringLists depends on order, so the table
// below pins the sequence of the buttons as well as their words.
QStringList Captions(QMessageBox& Box) {
  QStringList Result;
  for (QAbstractButton* Button : Box.buttons())
    Result << Button->text();
  return Result;
}

// Matches the whole text including the mnemonic mark, so "はい(&Y)" finds a button and "はい" does
// not. Gives null when no caption matches.
QAbstractButton* ButtonCaptioned(QMessageBox& Box, const QString& Caption) {
  for (QAbstractButton* Button : Box.buttons())
    if (Button->text() == Caption)
      return Button;
  return nullptr;
}

// Opens a box through Open, notes what it shows, presses the button captioned Press with a real
// mouse click and notes what Open answers.
TSeenBox PressInBox(const std::function<TModalResult()>& Open, const QString& Press,
                    const QString& ShotName) {
  TSeenBox Seen;
  // Capturing by reference works because the action runs while Open is still on the stack below,
  // when Seen, Press and ShotName are all alive.
  OnNextModal([&](QWidget& Modal) {
    auto* Box = qobject_cast<QMessageBox*>(&Modal);
    ASSERT_NE(Box, nullptr) << "the modal window is no message box";
    Seen.Title = Box->windowTitle();
    Seen.Text = Box->text();
    Seen.Icon = Box->icon();
    Seen.Captions = Captions(*Box);
    // A box without a default button leaves an empty string, which fails against the table, as its
    // rows all name one.
    Seen.DefaultCaption = Box->defaultButton() ? Box->defaultButton()->text() : QString();
    Seen.ApplicationModal = Box->windowModality() == Qt::ApplicationModal;
    // Must come before the click, which closes the box.
    SaveShot(*Box, ShotName);
    QAbstractButton* Button = ButtonCaptioned(*Box, Press);
    ASSERT_NE(Button, nullptr) << "no button " << Press.toStdString();
    // Ends the box's event loop, and with it the wait in Open.
    QTest::mouseClick(Button, Qt::LeftButton);
  });
  Seen.Answer = Open();
  return Seen;
}

TEST(QtDesktop, BoxesShowTitleTextIconAndButtonsAndAnswerThePressedButton) {
  TQtDesktop& Desktop = TestScreen().Desktop();
  Application->SetTitle("Velmora");
  // One row per kind of box. ShowMessage and ShowError have no answer that is used, so their Open
  // returns mrOk itself to fit the common signature.
  struct Case {
    const char* Name;
    std::function<TModalResult()> Open;
    QString Text;
    QMessageBox::Icon Icon;
    QStringList Captions;
    QString DefaultCaption;
    QString Press;
    TModalResult Answer;
  } Cases[] = {
      {"message",
       [&] {
         Desktop.ShowMessage("参照制約が設定されているため破棄できません");
         return mrOk;
       },
       "参照制約が設定されているため破棄できません",
       QMessageBox::NoIcon,
       {"OK"},
       "OK",
       "OK",
       mrOk},
      {"error",
       [&] {
         Desktop.ShowError("ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (-1)");
         return mrOk;
       },
       "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (-1)",
       QMessageBox::Critical,
       {"OK"},
       "OK",
       "OK",
       mrOk},
      {"warning",
       [&] {
         // The tags are part of the text and must come back from the box letter for letter.
         return Desktop.MessageDlg("Property <b>Name</b> does not exist", TMsgDlgType::mtWarning,
                                   {TMsgDlgBtn::mbOK});
       },
       "Property <b>Name</b> does not exist",
       QMessageBox::Warning,
       {"OK"},
       "OK",
       "OK",
       mrOk},
      {"confirmation",
       [&] {
         // The buttons are named here as Cancel, No, Yes, yet the row expects Yes, No, Cancel: the
         // box's order does not follow the call. Yes is the default but No is pressed, so mrNo
         // shows that the click decides the answer.
         return Desktop.MessageDlg("保存しますか", TMsgDlgType::mtConfirmation,
                                   {TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes});
       },
       "保存しますか",
       QMessageBox::Question,
       {"はい(&Y)", "いいえ(&N)", "キャンセル"},
       "はい(&Y)",
       "いいえ(&N)",
       mrNo},
      {"information",
       [&] {
         return Desktop.MessageDlg(
             "中止しますか", TMsgDlgType::mtInformation,
             {TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry, TMsgDlgBtn::mbIgnore});
       },
       "中止しますか",
       QMessageBox::Information,
       {"中止(&A)", "再試行(&R)", "無視(&I)"},
       "中止(&A)",
       "再試行(&R)",
       mrRetry},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Name);
    // The row's name goes into the picture's name, for example "box-warning", so that no row
    // overwrites another's picture.
    TSeenBox Seen = PressInBox(Each.Open, Each.Press, QString("box-") + Each.Name);
    EXPECT_EQ(Seen.Answer, Each.Answer);
    EXPECT_EQ(Seen.Title, "Velmora");
    EXPECT_EQ(Seen.Text, Each.Text);
    EXPECT_EQ(Seen.Icon, Each.Icon);
    EXPECT_EQ(Seen.Captions, Each.Captions);
    EXPECT_EQ(Seen.DefaultCaption, Each.DefaultCaption);
    EXPECT_TRUE(Seen.ApplicationModal);
  }
}

TEST(QtDesktop, EscAnswersCancelOnlyWhereTheBoxHasOne) {
  TQtDesktop& Desktop = TestScreen().Desktop();
  OnNextModal([](QWidget& Modal) { QTest::keyClick(&Modal, Qt::Key_Escape); });
  EXPECT_EQ(Desktop.MessageDlg("x", TMsgDlgType::mtConfirmation,
                               {TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel}),
            mrCancel);

  // A yes-or-no question stays up through Esc and the close box until it is answered.
  bool StayedUp = false;
  // Both attempts to dismiss the box come before StayedUp is read, and the click on Yes comes
  // last. Without that click MessageDlg would keep waiting, and reading StayedUp after it would
  // find the box closed.
  OnNextModal([&](QWidget& Modal) {
    QTest::keyClick(&Modal, Qt::Key_Escape);
    Modal.close();
    StayedUp = Modal.isVisible();
    QTest::mouseClick(ButtonCaptioned(*qobject_cast<QMessageBox*>(&Modal), "はい(&Y)"),
                      Qt::LeftButton);
  });
  EXPECT_EQ(
      Desktop.MessageDlg("x", TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}),
      mrYes);
  EXPECT_TRUE(StayedUp);
}

} // namespace
} // namespace velmora::test
