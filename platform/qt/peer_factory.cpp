/*
 * Picks the peer for a control by trying one class after another with dynamic_cast. The first
 * class that fits decides, and its maker gets the control as that class. The order therefore
 * matters: a class derived from one tested here has to be tested before its base, or it gets the
 * base's peer.
 */
#include "platform/qt/peer_factory.h"

#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/page_control.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/tree_view.h"

namespace velmora {

TQtControlPeer* MakePeer(TControl& Control, QWidget* Parent) {
  // A form has a window of its own, so Parent is not passed on.
  if (auto* Form = dynamic_cast<TCustomForm*>(&Control))
    return MakeFormPeer(*Form);
  if (auto* Button = dynamic_cast<TButton*>(&Control))
    return MakeButtonPeer(*Button, Parent);
  if (auto* Label = dynamic_cast<TLabel*>(&Control))
    return MakeLabelPeer(*Label, Parent);
  if (auto* Edit = dynamic_cast<TEdit*>(&Control))
    return MakeEditPeer(*Edit, Parent);
  if (auto* Memo = dynamic_cast<TMemo*>(&Control))
    return MakeMemoPeer(*Memo, Parent);
  if (auto* Radio = dynamic_cast<TRadioButton*>(&Control))
    return MakeRadioButtonPeer(*Radio, Parent);
  if (auto* Panel = dynamic_cast<TPanel*>(&Control))
    return MakePanelPeer(*Panel, Parent);
  if (auto* Splitter = dynamic_cast<TSplitter*>(&Control))
    return MakeSplitterPeer(*Splitter, Parent);
  // Tested by the base class, so the list boxes derived from it get this peer too.
  if (auto* List = dynamic_cast<TCustomListBox*>(&Control))
    return MakeListBoxPeer(*List, Parent);
  if (auto* Combo = dynamic_cast<TComboBox*>(&Control))
    return MakeComboBoxPeer(*Combo, Parent);
  if (auto* Grid = dynamic_cast<TStringGrid*>(&Control))
    return MakeGridPeer(*Grid, Parent);
  if (auto* Tree = dynamic_cast<TTreeView*>(&Control))
    return MakeTreePeer(*Tree, Parent);
  if (auto* Pages = dynamic_cast<TPageControl*>(&Control))
    return MakePageControlPeer(*Pages, Parent);
  if (auto* Sheet = dynamic_cast<TTabSheet*>(&Control))
    return MakeTabSheetPeer(*Sheet, Parent);
  return MakeContainerPeer(Control, Parent);
}

} // namespace velmora
