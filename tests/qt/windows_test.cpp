// Form windows on the Qt screen: modal runs and what ends them, the keys a form handles, the
// error box, where windows stand and how large, the close box of a modeless window, the main
// loop.

#include "platform/ui/application.h"
#include "qt_test_screen.h"
#include "test_forms.h"

#include <QApplication>
#include <QFont>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace velmora::test {
namespace {

// Looks through the window's whole child tree, nested widgets included, and takes the first push
// button whose text equals Caption exactly. A mnemonic ampersand in the text counts as a
// character.
QPushButton* ButtonIn(QWidget& Window, const QString& Caption) {
  for (QPushButton* Button : Window.findChildren<QPushButton*>())
    if (Button->text() == Caption)
      return Button;
  // Null means that no button bears the caption.
  return nullptr;
}

// A click that comes through the window system, as the user's does, so Qt's modality applies.
void SystemClick(QWidget& Target) {
  // The event goes to the native window, not to the widget, so the widget's centre must be mapped
  // into window coordinates. The native handle exists once the window has been shown.
  QWidget& Window = *Target.window();
  QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {},
                    Target.mapTo(&Window, Target.rect().center()));
}

class FormWindows : public ::testing::Test {
protected:
  // Runs before each test body, so the screen is asked for before the first form is read.
  void SetUp() override { TestScreen(); }
};

TEST_F(FormWindows, ShowModalBlocksTheOpenerUntilAButtonSetsTheModalResult) {
  TOwned<TControlsForm> Opener = ReadTestForm<TControlsForm>();
  Opener->Show();
  QWidget& OpenerWindow = *TQtScreen::WindowOf(*Opener);
  // Activation is asynchronous, so the test waits for it before the dialog opens. This window is
  // the one expected as the dialog's transient parent below.
  OpenerWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&OpenerWindow));
  TOwned<TDialogForm> Dialog = ReadTestForm<TDialogForm>();
  // Still null after the run if the script below was not called, which the assertion after
  // ShowModal catches.
  QWidget* DialogWindow = nullptr;

  // The script must be handed over before ShowModal, which returns when the modal run has ended.
  // Its captures by reference stay valid because the run lies within this scope.
  OnNextModal([&](QWidget& Modal) {
    DialogWindow = &Modal;
    EXPECT_EQ(&Modal, TQtScreen::WindowOf(*Dialog));
    EXPECT_EQ(Modal.windowTitle(), "利用者オブジェクトの編集");
    EXPECT_TRUE(Dialog->Modal());
    EXPECT_EQ(Modal.windowHandle()->transientParent(), OpenerWindow.windowHandle());
    // The opener's button refuses the user while the dialog is up.
    SystemClick(*WidgetOf<QPushButton>(*Opener->Button1));
    // Delivers what is still queued, so a click that did get through would be in Events before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Opener->Events.empty());
    SaveShot(Modal, "dialog");
    SystemClick(*WidgetOf<QPushButton>(*Dialog->OKBtn));
  });
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  EXPECT_EQ(Dialog->OKClicks, 1);
  ASSERT_NE(DialogWindow, nullptr);
  // The widget is still read here, so the end of a modal run hides the window and does not destroy
  // it.
  EXPECT_FALSE(DialogWindow->isVisible());
  EXPECT_FALSE(Dialog->Visible());

  // The opener takes input again.
  SystemClick(*WidgetOf<QPushButton>(*Opener->Button1));
  QCoreApplication::processEvents();
  // Exactly one entry: the click refused during the modal run was not kept and delivered later.
  EXPECT_EQ(Opener->Events, std::vector<std::string>({"OnClick Button1"}));
}

TEST_F(FormWindows, TheCloseBoxEscAndEnterEndTheModalRun) {
  struct Case {
    const char* Name;
    // Gets both the form and its window, since the close box acts on the window and the keys on a
    // control.
    std::function<void(TDialogForm&, QWidget&)> Act;
    TModalResult Result;
    int OKClicks;
  } Cases[] = {
      {"close box", [](TDialogForm&, QWidget& Window) { Window.close(); }, mrCancel, 0},
      {"Esc in the edit",
       [](TDialogForm& Dialog, QWidget&) {
         QTest::keyClick(WidgetOf<QLineEdit>(*Dialog.Edit1), Qt::Key_Escape);
       },
       mrCancel, 0},
      {"Enter in the edit",
       [](TDialogForm& Dialog, QWidget&) {
         // The focus is in the edit, yet Enter must run the OK button's handler: mrOk and one OK
         // click.
         QTest::keyClick(WidgetOf<QLineEdit>(*Dialog.Edit1), Qt::Key_Return);
       },
       mrOk, 1},
      {"Enter on the focused Cancel button",
       [](TDialogForm& Dialog, QWidget&) {
         // With the focus on Cancel, Enter belongs to that button and not to OK, hence mrCancel
         // and no OK click.
         WidgetOf<QPushButton>(*Dialog.CancelBtn)->setFocus();
         QTest::keyClick(WidgetOf<QPushButton>(*Dialog.CancelBtn), Qt::Key_Return);
       },
       mrCancel, 0},
  };
  for (const Case& Each : Cases) {
    SCOPED_TRACE(Each.Name);
    // A new dialog for each case, so OKClicks counts the clicks of one run.
    TOwned<TDialogForm> Dialog = ReadTestForm<TDialogForm>();
    OnNextModal([&](QWidget& Modal) { Each.Act(*Dialog, Modal); });
    EXPECT_EQ(Dialog->ShowModal(), Each.Result);
    EXPECT_EQ(Dialog->OKClicks, Each.OKClicks);
    EXPECT_FALSE(TQtScreen::WindowOf(*Dialog)->isVisible());
  }
}

TEST_F(FormWindows, AnErrorInAHandlerShowsTheErrorBoxAndTheWindowStaysOpen) {
  Application->SetTitle("Velmora");
  TOwned<TDialogForm> Dialog = ReadTestForm<TDialogForm>();
  // Copies of what the box shows, taken while it is up and compared after both modal runs are
  // over.
  QString BoxTitle, BoxText;
  QMessageBox::Icon BoxIcon = QMessageBox::NoIcon;
  bool StayedOpen = false;
  OnNextModal([&](QWidget& Modal) {
    QTest::keyClicks(WidgetOf<QLineEdit>(*Dialog->Edit1), "abc");
    // Set up before the click on FailBtn, because that click does not return until the error box
    // has been closed.
    OnNextModal([&](QWidget& Box) {
      auto* Error = qobject_cast<QMessageBox*>(&Box);
      ASSERT_NE(Error, nullptr);
      BoxTitle = Error->windowTitle();
      BoxText = Error->text();
      BoxIcon = Error->icon();
      SaveShot(Box, "error-box");
      QTest::mouseClick(ButtonIn(Box, "OK"), Qt::LeftButton);
    });
    QTest::mouseClick(WidgetOf<QPushButton>(*Dialog->FailBtn), Qt::LeftButton);
    // Read after the box is gone and before the close below, so it shows that the error itself did
    // not end the dialog's run.
    StayedOpen = Modal.isVisible() && Dialog->Modal();
    Modal.close();
  });
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  EXPECT_EQ(Dialog->FailClicks, 1);
  // Together with the one counted click this shows that the handler began and that the exception
  // left it midway.
  EXPECT_FALSE(Dialog->FailReachedItsEnd);
  EXPECT_TRUE(StayedOpen);
  EXPECT_EQ(BoxTitle, "Velmora");
  EXPECT_EQ(BoxText, "'abc' は整数ではありません");
  EXPECT_EQ(BoxIcon, QMessageBox::Critical);
}

TEST_F(FormWindows, ModalRunsNestAndTheInnerEndsFirst) {
  TOwned<TDialogForm> Outer = ReadTestForm<TDialogForm>();
  TOwned<TDialogForm> Inner = ReadTestForm<TDialogForm>();
  TModalResult InnerResult = mrNone;
  // The outer script arms the inner one and then starts a second modal run inside itself. Inner's
  // ShowModal must return before the script can go on to click the outer's Cancel.
  OnNextModal([&](QWidget&) {
    OnNextModal([&](QWidget& Modal) {
      EXPECT_EQ(&Modal, TQtScreen::WindowOf(*Inner));
      SystemClick(*WidgetOf<QPushButton>(*Inner->OKBtn));
    });
    InnerResult = Inner->ShowModal();
    // The inner run's end must leave the outer window up, or the click on its Cancel button would
    // have no target.
    EXPECT_TRUE(TQtScreen::WindowOf(*Outer)->isVisible());
    SystemClick(*WidgetOf<QPushButton>(*Outer->CancelBtn));
  });
  EXPECT_EQ(Outer->ShowModal(), mrCancel);
  EXPECT_EQ(InnerResult, mrOk);
}

TEST_F(FormWindows, DesignedFormsStandAtTheirPlaceCentredOnesInTheMiddleScaledOnesGrow) {
  const QScreen& Screen = *QGuiApplication::primaryScreen();
  const int Density = TestScreen().PixelsPerInch();
  ASSERT_GT(Density, 0);

  // Designed at 48 pixels per inch but not scaled: as its form file says.
  TOwned<TControlsForm> Designed = ReadTestForm<TControlsForm>();
  Designed->Show();
  QWidget& Plain = *TQtScreen::WindowOf(*Designed);
  EXPECT_EQ(Plain.pos(), QPoint(40, 30));
  // The form's width and height include the frame while the widget's size does not, so the frame
  // is taken off.
  EXPECT_EQ(Plain.size(), QSize(648 - TCustomForm::FrameWidth, 427 - TCustomForm::FrameHeight));
  EXPECT_EQ(WidgetOf(*Designed->Button1)->geometry(), QRect(168, 27, 90, 25));
  EXPECT_EQ(WidgetOf(*Designed->Button1)->font().pixelSize(), 15);
  // Moved by the user, the form stands where the window went.
  Plain.move(100, 120);
  // The move is made on the Qt window, so the new place must have travelled back from the window
  // to the form.
  EXPECT_EQ(Designed->Left(), 100);
  EXPECT_EQ(Designed->Top(), 120);
  Designed->Hide();

  // Scaled from 48 to the screen's density, and centred on the screen.
  TOwned<TDialogForm> Scaled = ReadTestForm<TDialogForm>();
  OnNextModal([&](QWidget& Window) {
    EXPECT_EQ(Window.size(), QSize(Scaled->ClientWidth(), Scaled->ClientHeight()));
    // Compared with a tolerance of 16 design pixels, itself scaled: at a density of 96 the width
    // may be off by 32.
    EXPECT_NEAR(Window.width(), (300 - TCustomForm::FrameWidth) * Density / 48.0,
                16.0 * Density / 48);
    const QPoint Middle = Window.frameGeometry().center();
    EXPECT_NEAR(Middle.x(), Screen.geometry().center().x(), TCustomForm::FrameWidth);
    EXPECT_NEAR(Middle.y(), Screen.geometry().center().y(), TCustomForm::FrameHeight);
    QWidget& OK = *WidgetOf(*Scaled->OKBtn);
    // Whole-number arithmetic that drops the fraction: at a density of 96 the width is 150, at 100
    // it is 7500 / 48 = 156.
    EXPECT_EQ(OK.width(), 75 * Density / 48);
    EXPECT_EQ(OK.font().pixelSize(), 15 * Density / 48);
    SaveShot(Window, "dialog-scaled");
    // Ends the modal run; without it the ShowModal below would not return.
    Window.close();
  });
  Scaled->ShowModal();
}

TEST_F(FormWindows, TheCloseBoxOfAModelessFormOnlyHidesIt) {
  TOwned<TControlsForm> Explorer = ReadTestForm<TControlsForm>();
  Explorer->Show();
  QWidget& Window = *TQtScreen::WindowOf(*Explorer);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  Window.close();
  EXPECT_FALSE(Window.isVisible());
  EXPECT_FALSE(Explorer->Visible());

  // It comes back as it was, its controls in it.
  Explorer->ListBox1->Items()->Add("残っている");
  // Showing again must bring back the same widget, since Window is a reference taken before the
  // close. The item was added while the form was hidden.
  Explorer->Show();
  EXPECT_TRUE(Window.isVisible());
  EXPECT_EQ(WidgetOf(*Explorer->ListBox1)->window(), &Window);
}

} // namespace
} // namespace velmora::test
