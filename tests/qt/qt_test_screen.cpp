/*
 * Keeps the single TQtScreen that the tests share and the helpers that drive and photograph its
 * windows. TestScreen makes the screen on demand, and a GoogleTest environment deletes it after
 * the last test. OnNextModal needs the screen to exist already, since its timer hangs on qApp.
 */
#include "qt_test_screen.h"

#include "platform/ui/ui_classes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

namespace {

TQtScreen* MadeScreen = nullptr;

// The screen goes once every test has run, and Qt with it, so nothing of Qt's is left behind.
class TScreenEnvironment : public ::testing::Environment {
public:
  void TearDown() override {
    delete MadeScreen;
    MadeScreen = nullptr;
  }
};

// Initialised before main runs, so the environment is registered in time for the test run;
// GoogleTest takes ownership of it.
[[maybe_unused]] const ::testing::Environment* const ScreenEnvironment =
    ::testing::AddGlobalTestEnvironment(new TScreenEnvironment);

} // namespace

TQtScreen& TestScreen() {
  // Static because QApplication needs argc and argv to stay valid as long as it lives.
  static int Argc = 1;
  static char Name[] = "qt_tests";
  static char* Argv[] = {Name, nullptr};
  if (!MadeScreen) {
    // Qt reads this when the application is constructed, so it must be set before the screen is
    // made; the 1 replaces a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RegisterUiClasses();
    MadeScreen = new TQtScreen(Argc, Argv);
  }
  return *MadeScreen;
}

void OnNextModal(std::function<void(QWidget& Modal)> Action) {
  auto* Poll = new QTimer(qApp);
  auto Waited = std::make_shared<QElapsedTimer>();
  Waited->start();
  QObject::connect(Poll, &QTimer::timeout, [Poll, Waited, Action = std::move(Action)] {
    QWidget* Modal = QApplication::activeModalWidget();
    if (Modal && Modal->isVisible()) {
      // Not a plain delete: the lambda now running belongs to this timer's connection. Stopping
      // before Action keeps event loops inside it from firing the handler again.
      Poll->deleteLater();
      Poll->stop();
      Action(*Modal);
    } else if (Waited->elapsed() > 5000) {
      Poll->deleteLater();
      Poll->stop();
      ADD_FAILURE() << "no modal window appeared";
    }
  });
  Poll->start(5);
}

void SaveShot(QWidget& Window, const QString& Name) {
  const char* Folder = std::getenv("VELMORA_QT_SHOTS");
  if (!Folder)
    return;
  QDir().mkpath(QString::fromLocal8Bit(Folder));
  Window.grab().save(QDir(QString::fromLocal8Bit(Folder)).filePath(Name + ".png"));
}

} // namespace velmora::test
