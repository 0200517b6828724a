/*
 * Carries window events to a form and the form's state back to its window. TFormWindow finds its
 * form through the peer when an event comes and passes closing, Esc, Enter, sizes and positions on
 * inside UserInput; TQtFormPeer applies bounds, caption and active control the other way. Placing
 * and the comparisons with the form's own values keep a change from circling back.
 */
#include "platform/qt/form_window.h"

#include "platform/qt/peer_factory.h"
#include "platform/ui/form.h"
#include "platform/ui/standard_controls.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QWidget>

namespace velmora {

namespace {

class TFormWindow : public QWidget {
public:
  TFormWindow() : QWidget(nullptr, Qt::Window) {}

  TQtFormPeer* Peer() const {
    return static_cast<TQtFormPeer*>(TQtControlPeer::Of(const_cast<TFormWindow*>(this)));
  }
  TCustomForm* Form() const {
    TQtFormPeer* P = Peer();
    return P ? P->Form() : nullptr;
  }

  // The screen's own show and hide, which are no resize or move by the user.
  bool Placing = false;

protected:
  // The close box asks the form; it decides whether and how the window goes.
  void closeEvent(QCloseEvent* Event) override {
    // Qt hides a window whose close event is accepted; ignoring it first leaves the window open
    // even when there is no form to ask.
    Event->ignore();
    if (TCustomForm* F = Form()) {
      UserInput([&] { F->Close(); });
    }
  }

  void keyPressEvent(QKeyEvent* Event) override {
    TCustomForm* F = Form();
    // Shift is let through, so Shift+Enter counts as Enter.
    if (!F || Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
      QWidget::keyPressEvent(Event);
      return;
    }
    switch (Event->key()) {
    case Qt::Key_Escape:
      UserInput([&] { F->UserPressEsc(); });
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Enter presses the focused button, elsewhere the default one.
      auto* Focused = TQtControlPeer::Of(focusWidget());
      auto* Button = Focused ? dynamic_cast<TButton*>(Focused->Control()) : nullptr;
      UserInput([&] {
        if (Button)
          Button->Click();
        else
          F->UserPressEnter();
      });
      return;
    }
    default:
      QWidget::keyPressEvent(Event);
    }
  }

  void resizeEvent(QResizeEvent* Event) override {
    QWidget::resizeEvent(Event);
    TCustomForm* F = Form();
    if (!F || Placing)
      return;
    // A resize that Qt delivers late, after Placing is off again, matches the form's size and
    // stops here. A client area of 400 by 300 is stored as 400 + FrameWidth by 300 + FrameHeight.
    const QSize Size = Event->size();
    if (Size.width() == F->ClientWidth() && Size.height() == F->ClientHeight())
      return;
    UserInput([&] {
      F->SetBounds(F->Left(), F->Top(), Size.width() + TCustomForm::FrameWidth,
                   Size.height() + TCustomForm::FrameHeight);
    });
  }

  // The user moved the window: the form's Left and Top are where its frame stands now.
  void moveEvent(QMoveEvent* Event) override {
    QWidget::moveEvent(Event);
    TCustomForm* F = Form();
    if (!F || Placing)
      return;
    // pos() includes the window frame, while the event's own position leaves it out.
    const QPoint Frame = pos();
    if (Frame.x() == F->Left() && Frame.y() == F->Top())
      return;
    UserInput([&] { F->SetBounds(Frame.x(), Frame.y(), F->Width(), F->Height()); });
  }
};

} // namespace

TQtFormPeer::TQtFormPeer(TCustomForm& Form) : TQtControlPeer(Form, new TFormWindow) {
  // The peer is a child of the window and would be deleted with it.
  Window().setAttribute(Qt::WA_DeleteOnClose, false);
}

TCustomForm* TQtFormPeer::Form() const {
  return static_cast<TCustomForm*>(Control());
}

void TQtFormPeer::ShowBounds() {
  auto& Window = static_cast<TFormWindow&>(*Widget());
  const TCustomForm& F = *Form();
  // resize and move can call the handlers above at once, so the flag covers both.
  Window.Placing = true;
  Window.resize(F.ClientWidth(), F.ClientHeight());
  Window.move(F.Left(), F.Top());
  Window.Placing = false;
}

void TQtFormPeer::ShowChange(const TPeerNotice& Notice) {
  if (Notice.What == TPeerChange::Text) {
    Window().setWindowTitle(QString::fromStdString(Form()->Caption()));
  } else if (Notice.What == TPeerChange::ActiveControl) {
    TWinControl* Active = Form()->ActiveControl();
    auto* Peer = Active ? dynamic_cast<TQtControlPeer*>(Active->Peer()) : nullptr;
    // A widget that already has the focus, as after the user's click, is left alone.
    if (Peer && !Peer->Widget()->hasFocus())
      Peer->Widget()->setFocus(Qt::OtherFocusReason);
  }
}

TQtControlPeer* MakeFormPeer(TCustomForm& Control) {
  return new TQtFormPeer(Control);
}

} // namespace velmora
