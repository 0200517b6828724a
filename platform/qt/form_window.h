#pragma once

// A form's peer: a top-level window whose client area is the form's, which hands the close
// box, Esc, Enter and the user's resizing to the form.

#include "platform/qt/control_peer.h"

namespace velmora {

class TCustomForm;

class TQtFormPeer : public TQtControlPeer {
public:
  explicit TQtFormPeer(TCustomForm& Form);

  TCustomForm* Form() const;
  QWidget& Window() const { return *Widget(); }

protected:
  void ShowBounds() override;
  // The screen shows and hides the window.
  void ShowVisible() override {}
  void ShowChange(const TPeerNotice& Notice) override;
};

} // namespace velmora
