#pragma once

#include "platform/core/desktop.h"

#include <string>

namespace velmora {

// The desktop on the screen: application-modal Qt message boxes over the active window, titled
// with the application's title, and Qt's beep.
class TQtDesktop : public TDesktop {
public:
  void ShowMessage(const std::string& Text) override;
  // A box that the user can close without a button answers mrCancel.
  TModalResult MessageDlg(const std::string& Text, TMsgDlgType Kind,
                          TMsgDlgButtons Buttons) override;
  void ShowError(const std::string& Text) override;
  // Qt knows one sound, so every kind sounds alike.
  void MessageBeep(TBeepKind Kind) override;
};

} // namespace velmora
