#pragma once

#include "platform/core/desktop.h"

#include <string>
#include <vector>

class QMessageBox;

namespace velmora {

// The desktop on the screen: application-modal Qt message boxes over the active window, titled
// with the application's title, and Qt's beep. While the program is ending
// (Application->EndProgram) a box answers at once what its close box would, unshown.
class TQtDesktop : public TDesktop {
public:
  // Closes the boxes that are open, innermost first, as their close boxes would; a box that has
  // no close box answers mrCancel. Each answers once the boxes opened over it have.
  void CloseOpenBoxes();

  void ShowMessage(const std::string& Text) override;
  // A box that the user can close without a button answers mrCancel.
  TModalResult MessageDlg(const std::string& Text, TMsgDlgType Kind,
                          TMsgDlgButtons Buttons) override;
  void ShowError(const std::string& Text) override;
  // Qt knows one sound, so every kind sounds alike.
  void MessageBeep(TBeepKind Kind) override;

private:
  std::vector<QMessageBox*> FOpenBoxes; // innermost last
};

} // namespace velmora
