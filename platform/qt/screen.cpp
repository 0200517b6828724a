/*
 * Puts forms into Qt windows and runs the program's event loops. A form gets its peers when it is
 * first shown, modeless or modal; later calls find the window through the form's peer. Modal runs
 * are kept as a stack: the call that opens a run adds its entry, waits in a nested loop and
 * removes the entry, while ending a run marks the entry and tells the loop to exit.
 */
#include "platform/qt/screen.h"

#include "platform/qt/font.h"
#include "platform/qt/form_window.h"
#include "platform/ui/form.h"

#include <QEventLoop>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace velmora {

TQtScreen::TQtScreen(int& Argc, char** Argv)
    : FApplication(Argc, Argv), FFontStandIn(InstallFormFontFallback()),
      FInstalledDesktop(FDesktop), FInstalledScreen(*this) {
  QApplication::setFont(ScreenFont(QString::fromUtf8(FormFontFamily), -FormFontPixels));
  // The forms decide when the program ends, not the last window.
  QApplication::setQuitOnLastWindowClosed(false);
}

TQtScreen::~TQtScreen() = default;

QWidget* TQtScreen::WindowOf(const TCustomForm& Form) {
  auto* Peer = dynamic_cast<TQtFormPeer*>(Form.Peer());
  return Peer ? &Peer->Window() : nullptr;
}

TQtFormPeer& TQtScreen::PeerOf(TCustomForm& Form) {
  if (auto* Peer = dynamic_cast<TQtFormPeer*>(Form.Peer()))
    return *Peer;
  // The cast relies on MakePeer giving a form a TQtFormPeer.
  return static_cast<TQtFormPeer&>(*CreatePeers(Form, nullptr));
}

void TQtScreen::ShowForm(TCustomForm& Form) {
  QWidget& Window = PeerOf(Form).Window();
  Window.show();
  Window.raise();
  Window.activateWindow();
}

void TQtScreen::HideForm(TCustomForm& Form) {
  QWidget* Window = WindowOf(Form);
  if (!Window)
    return;
  Window->hide();
  // Put back after hiding, so that a later ShowForm opens the window modeless.
  Window->setWindowModality(Qt::NonModal);
}

void TQtScreen::RunModal(TCustomForm& Form) {
  QWidget& Window = PeerOf(Form).Window();
  // Qt takes a modality change only while the window is hidden.
  Window.hide();
  Window.setWindowModality(Qt::ApplicationModal);
  // The window stands over the one it was opened from.
  QWidget* Opener = QApplication::activeWindow();
  if (Opener && Opener != &Window) {
    // Asked for its effect: winId makes Qt create the native window, without which windowHandle()
    // is null.
    Window.winId();
    Window.windowHandle()->setTransientParent(Opener->windowHandle());
  }
  Window.show();
  Window.raise();
  Window.activateWindow();

  FModalRuns.push_back({&Form, nullptr, false});
  const std::size_t Depth = FModalRuns.size();
  if (!FModalRuns.back().Ended) {
    QEventLoop Loop;
    // Reached by index, because a nested RunModal may grow the vector and move its entries.
    FModalRuns[Depth - 1].Loop = &Loop;
    Loop.exec();
  }
  FModalRuns.resize(Depth - 1);
}

void TQtScreen::EndModal(TCustomForm& Form) {
  // Searched from the innermost run outwards, past runs already ended, so a form that runs twice
  // ends its inner run first.
  for (auto Run = FModalRuns.rbegin(); Run != FModalRuns.rend(); ++Run)
    if (Run->Form == &Form && !Run->Ended) {
      Run->Ended = true;
      if (Run->Loop)
        Run->Loop->exit();
      return;
    }
}

void TQtScreen::RunMainLoop(TCustomForm& MainForm) {
  ShowForm(MainForm);
  FMainLoopEnded = false;
  QEventLoop Loop;
  FMainLoop = &Loop;
  if (!FMainLoopEnded)
    Loop.exec();
  // The loop is a local, so the pointer must not outlive this call: EndMainLoop would use it.
  FMainLoop = nullptr;
}

void TQtScreen::EndMainLoop() {
  FMainLoopEnded = true;
  if (FMainLoop)
    FMainLoop->exit();
}

void TQtScreen::FormDestroyed(TCustomForm& Form) noexcept {
  // A modal run of a form that goes returns, rather than waiting for a window that is gone.
  for (TModalRun& Run : FModalRuns)
    if (Run.Form == &Form && !Run.Ended) {
      Run.Ended = true;
      if (Run.Loop)
        Run.Loop->exit();
    }
  if (auto* Peer = dynamic_cast<TQtFormPeer*>(Form.Peer())) {
    // The peer is taken off the form first, so WindowOf finds no window from here on.
    Form.SetPeer(nullptr);
    Peer->ControlDestroyed();
  }
}

int TQtScreen::PixelsPerInch() const {
  const QScreen* Primary = QGuiApplication::primaryScreen();
  // Qt's value may be a fraction: 119.6 gives 120. Without a screen it is 96.
  return Primary ? static_cast<int>(std::lround(Primary->logicalDotsPerInch())) : 96;
}

int TQtScreen::Width() const {
  const QScreen* Primary = QGuiApplication::primaryScreen();
  return Primary ? Primary->geometry().width() : 1280;
}

int TQtScreen::Height() const {
  const QScreen* Primary = QGuiApplication::primaryScreen();
  return Primary ? Primary->geometry().height() : 1024;
}

} // namespace velmora
