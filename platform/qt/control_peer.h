#pragma once

// The Qt side of a control: one widget per control, kept in step with the control both ways.
// The control holds the state; the peer shows it and hands the user's input back through the
// control's own operations, so every event goes through the one dispatcher.

#include "platform/core/scope.h"
#include "platform/ui/control.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;

namespace velmora {

class TQtControlPeer : public QObject, public TControlPeer {
public:
  // Takes the control's peer seat; the peer lives as long as its widget (it is the widget's
  // QObject child) and lets go of the control when either goes first.
  TQtControlPeer(TControl& Control, QWidget* Widget);
  ~TQtControlPeer() override;

  TControl* Control() const { return FControl; }
  QWidget* Widget() const { return FWidget; }
  // Where the widgets of child controls stand; a tab sheet's page, the widget itself mostly.
  virtual QWidget* ChildArea() const { return FWidget; }
  // Puts a child control's widget into this one.
  virtual void AdoptChild(TQtControlPeer& Child);

  // Shows the whole state of the control once, after the peer and its children were made.
  void ShowAll();

  void Changed(const TPeerNotice& Notice) override;
  void ControlDestroyed() noexcept override;

  // The peer whose widget is Widget or holds it (a viewport, a line edit inside a combo box).
  static TQtControlPeer* Of(QWidget* Widget);

protected:
  // What a kind of control shows beyond the common state; called for every notice.
  virtual void ShowChange(const TPeerNotice&) {}
  // The common state: position, visibility, enabling, font.
  virtual void ShowBounds();
  virtual void ShowVisible();
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Watches a widget inside the peer's own (a viewport) for focus and the context menu.
  void Watch(QWidget* Inner);
  // True while the peer itself sets its widget from the control: the widget's signals then
  // are not the user's input.
  bool Syncing() const { return FSyncing > 0; }

  // Counts the peer as syncing while the result lives.
  [[nodiscard]] TRestore<int> Synchronizing() { return TRestore<int>(FSyncing, FSyncing + 1); }

private:
  void ShowFont();
  void ShowChildren();
  // Takes in the widget of a child control that stands elsewhere.
  void Adopt(TQtControlPeer& Child);
  void ShowTabOrder();
  void PopUpMenu(const QPoint& GlobalPos);

  TControl* FControl;
  QWidget* FWidget;
  int FSyncing = 0;
};

// Lets a line edit hold a text of any length: Qt's own cap (32,767 characters) cuts a longer
// text the program shows and refuses the user's typing into it.
void TakeAnyLength(QLineEdit& Edit);

// Creates the peers of Control and of its children, their widgets under Parent (a form has
// none: its widget is a window), and shows their state. Controls that already have a peer keep it.
TQtControlPeer* CreatePeers(TControl& Control, QWidget* Parent);

// Counts the user's input being handled: a widget whose control is freed meanwhile is deleted
// only once the input is done, since Qt may still be inside its signal.
class TUserInputScope {
public:
  TUserInputScope();
  ~TUserInputScope();
  TUserInputScope(const TUserInputScope&) = delete;
  TUserInputScope& operator=(const TUserInputScope&) = delete;
  static bool Active();
};

// Hands the user's input to the controls: Action runs in a TUserInputScope and through the
// application's dispatcher, so an error a control raises shows in the error box instead of
// unwinding through Qt, which cannot carry exceptions.
void UserInput(const std::function<void()>& Action);

} // namespace velmora
