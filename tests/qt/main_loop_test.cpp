// The main loop on the Qt screen: Application->Run shows the main form and runs Qt's event loop
// until the main form is closed; the form's OnDestroy has run when Run returns.

#include "platform/ui/application.h"
#include "qt_test_screen.h"
#include "test_forms.h"

#include <QTest>
#include <QTimer>

namespace velmora::test {
namespace {

TEST(MainLoop, RunsUntilTheMainFormsCloseBoxThenTheFormIsDestroyed) {
  TestScreen();
  TControlsForm* Main = Application->CreateForm<TControlsForm>();
  Main->SetOnDestroy(TNotifyEvent(TMethod{Main->ClassType()->MethodAddress("FormDestroy"), Main}));
  ASSERT_EQ(Application->MainForm(), Main);
  const int DestroyedBefore = TControlsForm::Destroyed;

  bool ShownWhileRunning = false;
  QTimer::singleShot(0, [&] {
    QWidget* Window = TQtScreen::WindowOf(*Main);
    ShownWhileRunning = Window && Window->isVisible();
    // Clicks are handled while the loop runs.
    if (Window)
      QTest::mouseClick(WidgetOf(*Main->Button1), Qt::LeftButton);
    ShownWhileRunning = ShownWhileRunning && Main->Events.size() == 1;
    if (Window)
      Window->close();
  });
  Application->Run();
  EXPECT_TRUE(ShownWhileRunning);
  EXPECT_EQ(TControlsForm::Destroyed, DestroyedBefore + 1);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

} // namespace
} // namespace velmora::test
