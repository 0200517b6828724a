/*
 * Passes a user's choice in an item view to UserChose once, whether it comes as a move of the
 * current item or as a click.
 */
#include "platform/qt/item_view_peer.h"

#include <QEvent>
#include <QItemSelectionModel>

namespace velmora {

TItemViewPeer::TItemViewPeer(TControl& Control, QAbstractItemView* View)
    : TQtControlPeer(Control, View), FView(*View), FViewport(View->viewport()) {
  Watch(FViewport);
}

void TItemViewPeer::ListenToChoices() {
  QObject::connect(FView.selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this](const QModelIndex& Current) {
                     if (!Control() || Syncing())
                       return;
                     FMovedByPress = true;
                     UserInput([&] { UserChose(Current); });
                   });
  // A click on the item that is already current moves nothing, so only this signal tells of it.
  QObject::connect(&FView, &QAbstractItemView::clicked, this, [this](const QModelIndex& Index) {
    if (!Control() || FMovedByPress)
      return;
    UserInput([&] { UserChose(Index); });
  });
}

bool TItemViewPeer::eventFilter(QObject* Watched, QEvent* Event) {
  // The press comes before the move and the click, so the flag is fresh for both.
  if (Event->type() == QEvent::MouseButtonPress && Watched == FViewport)
    FMovedByPress = false;
  return TQtControlPeer::eventFilter(Watched, Event);
}

} // namespace velmora
