#pragma once

// The peer of a control shown in a Qt item view (list box, grid, tree). The control hears of
// every choice the user makes: moving the current row or cell (by the mouse or the keys), and
// clicking the one that is current already, which Qt reports as no change; a list box or a grid
// runs OnClick for each. A current index Qt moves on its own is no choice.

#include "platform/core/scope.h"
#include "platform/qt/control_peer.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace velmora {

// Tells whether an item view is handling the user's mouse or keys. Qt also moves a view's
// current index on its own (a view taking the focus without one makes its first row current);
// only a move made while the user's input is handled is the user's choice.
class TUserInputGauge {
public:
  bool HandlingUserInput() const { return FDepth > 0; }

protected:
  // Counts the user's input as handled while the result lives.
  [[nodiscard]] TRestore<int> HandlingInput() { return TRestore<int>(FDepth, FDepth + 1); }
  static bool IsPointing(const QEvent& Event) {
    switch (Event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      return true;
    default:
      return false;
    }
  }

private:
  int FDepth = 0;
};

// Qt's item view V, gauging the user's input it handles.
template <class V> class TUserDrivenView : public V, public TUserInputGauge {
public:
  using V::V;

protected:
  bool viewportEvent(QEvent* Event) override {
    if (!IsPointing(*Event))
      return V::viewportEvent(Event);
    const auto Input = HandlingInput();
    return V::viewportEvent(Event);
  }
  void keyPressEvent(QKeyEvent* Event) override {
    const auto Input = HandlingInput();
    V::keyPressEvent(Event);
  }
  // Typing a row's first letters through the input method moves to it too.
  void inputMethodEvent(QInputMethodEvent* Event) override {
    const auto Input = HandlingInput();
    V::inputMethodEvent(Event);
  }
};

class TItemViewPeer : public TQtControlPeer {
public:
  template <class V>
  TItemViewPeer(TControl& Control, TUserDrivenView<V>* View)
      : TItemViewPeer(Control, View, *View) {}

protected:
  // The user chose Index (an invalid one: nothing).
  virtual void UserChose(const QModelIndex& Index) = 0;
  // Shows the control's own choice again over a current index Qt moved on its own.
  virtual void ShowChoice() = 0;
  // Starts listening to the view's choices; called once the view has its model.
  void ListenToChoices();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  TItemViewPeer(TControl& Control, QAbstractItemView* View, const TUserInputGauge& Gauge);

  QAbstractItemView& FView;
  const TUserInputGauge& FGauge;
  QWidget* FViewport;         // compared only: the view may be going when its events come
  bool FMovedByPress = false; // the press of the click under way moved the current index
};

} // namespace velmora
