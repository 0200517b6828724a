/*
 * Turns view signals into choices: currentChanged reports a move, clicked reports a press on the
 * item already current, and FMovedByPress keeps one press from counting twice.
 */
#include "platform/qt/item_view_peer.h"

#include <QItemSelectionModel>

namespace velmora {

TItemViewPeer::TItemViewPeer(TControl& Control, QAbstractItemView* View,
                             const TUserInputGauge& Gauge)
    : TQtControlPeer(Control, View), FView(*View), FGauge(Gauge), FViewport(View->viewport()) {
  Watch(FViewport);
}

void TItemViewPeer::ListenToChoices() {
  QObject::connect(FView.selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this](const QModelIndex& Current) {
                     if (!Control() || Syncing())
                       return;
                     // The view moved on its own, not through the user, so the control's choice is
                     // shown again.
                     if (!FGauge.HandlingUserInput()) {
                       const auto Sync = Synchronizing();
                       ShowChoice();
                       return;
                     }
                     FMovedByPress = true;
                     UserInput([&] { UserChose(Current); });
                   });
  QObject::connect(&FView, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) {
    if (!Control() || FMovedByPress)
      return;
    UserInput([&] { UserChose(Index); });
  });
}

bool TItemViewPeer::eventFilter(QObject* Watched, QEvent* Event) {
  // Each press starts afresh; a flag left by a keyboard move would otherwise swallow the next
  // click.
  if (Event->type() == QEvent::MouseButtonPress && Watched == FViewport)
    FMovedByPress = false;
  return TQtControlPeer::eventFilter(Watched, Event);
}

} // namespace velmora
