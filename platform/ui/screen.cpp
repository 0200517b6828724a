#include "platform/ui/screen.h"

#include "platform/ui/control.h"
#include "platform/ui/ui_messages.h"

namespace velmora {

namespace {

// The screen in place before any is installed (command-line programs, tests that show no
// form): forms are shown nowhere, and a modal run, which nobody could ever end, is refused.
class THeadlessScreen final : public TScreen {
public:
  void ShowForm(TCustomForm&) override {}
  void HideForm(TCustomForm&) override {}
  void RunModal(TCustomForm&) override { throw EInvalidOperation(ui_messages::SNoModalScreen); }
  void EndModal(TCustomForm&) override {}
  void RunMainLoop(TCustomForm&) override {}
  void EndMainLoop() override {}
  void FormDestroyed(TCustomForm&) noexcept override {}
  int PixelsPerInch() const override { return 96; }
  int Width() const override { return 1280; }
  int Height() const override { return 1024; }
};

TScreen& InitialScreen() {
  static THeadlessScreen Initial;
  return Initial;
}

TScreen*& InstalledScreen() {
  static TScreen* Installed = &InitialScreen();
  return Installed;
}

} // namespace

TScreen& Screen() {
  return *InstalledScreen();
}

TScreen* SetScreen(TScreen* NewScreen) {
  TScreen* Previous = InstalledScreen();
  InstalledScreen() = NewScreen ? NewScreen : &InitialScreen();
  return Previous;
}

} // namespace velmora
