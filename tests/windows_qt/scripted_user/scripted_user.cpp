// A scripted user for the built program, preloaded into it by the tests (LD_PRELOAD): it works
// the real program's real widgets from inside its own event loops, and tells the test what is
// up. The program itself reads no environment; only this test library does.
//
//   VELMORA_SCRIPTED_CLICK   the caption of a push button to click once, as soon as it is up
//   VELMORA_SCRIPTED_REPORT  a file that gets one line per change of the modal window in front:
//                            its title (a function window's caption, a box's title), or an
//                            empty line when none is up
//   VELMORA_SCRIPTED_NAME    with VELMORA_QT_SHOTS naming a folder, each modal window in front
//                            is saved there as NAME-N.png

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

QPushButton* ButtonUp(const QString& Caption) {
  for (QWidget* Window : QApplication::topLevelWidgets())
    if (Window->isVisible())
      for (QPushButton* Button : Window->findChildren<QPushButton*>())
        if (Button->isVisible() && Button->text() == Caption)
          return Button;
  return nullptr;
}

// One write per line, so that the test never reads half a line.
void Report(const QString& Path, const QString& Front) {
  QFile File(Path);
  if (File.open(QIODevice::WriteOnly | QIODevice::Append))
    File.write((Front + '\n').toUtf8());
}

void SaveShot(QWidget& Window, int Number) {
  const QString Folder = qEnvironmentVariable("VELMORA_QT_SHOTS");
  const QString Name = qEnvironmentVariable("VELMORA_SCRIPTED_NAME");
  if (Folder.isEmpty() || Name.isEmpty())
    return;
  QDir().mkpath(Folder);
  Window.grab().save(Folder + '/' + Name + '-' + QString::number(Number) + ".png");
}

struct TScriptState {
  QString Click;
  QString ReportPath;
  bool Clicked = false;
  bool Reported = false;
  QString Front;
  int Shots = 0;
};

void Step(TScriptState& State) {
  if (!State.Clicked)
    if (QPushButton* Button = ButtonUp(State.Click)) {
      State.Clicked = true;
      // Queued, so that the window it opens runs its loop outside this step.
      QMetaObject::invokeMethod(Button, &QPushButton::click, Qt::QueuedConnection);
    }
  QWidget* Modal = QApplication::activeModalWidget();
  const QString Front = Modal && Modal->isVisible() ? Modal->windowTitle() : QString();
  if (State.Reported && Front == State.Front)
    return;
  State.Reported = true;
  State.Front = Front;
  if (Modal && Modal->isVisible())
    SaveShot(*Modal, ++State.Shots);
  if (!State.ReportPath.isEmpty())
    Report(State.ReportPath, Front);
}

void StartScriptedUser() {
  auto State = std::make_shared<TScriptState>();
  State->Click = qEnvironmentVariable("VELMORA_SCRIPTED_CLICK");
  State->Clicked = State->Click.isEmpty();
  State->ReportPath = qEnvironmentVariable("VELMORA_SCRIPTED_REPORT");
  auto* Poll = new QTimer(QCoreApplication::instance());
  QObject::connect(Poll, &QTimer::timeout, [State] { Step(*State); });
  Poll->start(10);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartScriptedUser)
