#pragma once

// The Qt screen of a running program. main() makes one before any form and keeps it for the
// program's life:
//
//   int main(int argc, char** argv) {
//     velmora::TQtScreen Screen(argc, argv);   // Qt, the form font, the desktop, the screen
//     velmora::Application->Initialize();
//     velmora::Application->CreateForm<TForm1>();
//     velmora::Application->Run();              // Qt's event loop until the main form closes
//   }
//
// It makes Qt's application object, sets the form font (with a Japanese gothic standing in
// where the form family is missing) as every widget's font, and installs the Qt desktop
// (message boxes, error box, beep) and itself as the screen; the destructor puts the previous
// ones back.

#include "platform/core/desktop.h"
#include "platform/qt/desktop.h"
#include "platform/ui/screen.h"

#include <QApplication>
#include <QString>
#include <vector>

class QEventLoop;

namespace velmora {

class TQtFormPeer;

class TQtScreen : public TScreen {
public:
  TQtScreen(int& Argc, char** Argv);
  ~TQtScreen() override;
  TQtScreen(const TQtScreen&) = delete;
  TQtScreen& operator=(const TQtScreen&) = delete;

  TQtDesktop& Desktop() { return FDesktop; }
  // The family standing in for the form family; empty when none had to.
  const QString& FontStandIn() const { return FFontStandIn; }
  // The window of a form that has been shown, none before.
  static QWidget* WindowOf(const TCustomForm& Form);

  // Shown modeless, or raised when it is up already.
  void ShowForm(TCustomForm& Form) override;
  void HideForm(TCustomForm& Form) override;
  // Shows the window application-modal, so every other window refuses input, and runs a
  // nested Qt event loop until EndModal.
  void RunModal(TCustomForm& Form) override;
  void EndModal(TCustomForm& Form) override;
  void RunMainLoop(TCustomForm& MainForm) override;
  void EndMainLoop() override;
  void FormDestroyed(TCustomForm& Form) noexcept override;
  int PixelsPerInch() const override;
  int Width() const override;
  int Height() const override;

private:
  struct TModalRun {
    const TCustomForm* Form;
    QEventLoop* Loop; // none until the loop runs
    bool Ended;
  };

  static TQtFormPeer& PeerOf(TCustomForm& Form);

  QApplication FApplication;
  QString FFontStandIn;
  TQtDesktop FDesktop;
  TDesktopScope FInstalledDesktop;
  TScreenScope FInstalledScreen;
  std::vector<TModalRun> FModalRuns; // innermost last
  QEventLoop* FMainLoop = nullptr;
  bool FMainLoopEnded = false;
};

} // namespace velmora
