#pragma once

// The peer of a control shown in a Qt item view whose OnClick runs for every choice the user
// makes: moving the current row or cell (by the mouse or the keys), and clicking the one that
// is current already, which Qt reports as no change.

#include "platform/qt/control_peer.h"

#include <QAbstractItemView>

namespace velmora {

class TItemViewPeer : public TQtControlPeer {
public:
  TItemViewPeer(TControl& Control, QAbstractItemView* View);

protected:
  // The user chose Index (an invalid one: nothing).
  virtual void UserChose(const QModelIndex& Index) = 0;
  // Starts listening to the view's choices; called once the view has its model.
  void ListenToChoices();
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QAbstractItemView& FView;
  QWidget* FViewport;         // compared only: the view may be going when its events come
  bool FMovedByPress = false; // the press of the click under way moved the current index
};

} // namespace velmora
