#pragma once

// The peer of each kind of control. MakePeer picks by the control's class; the Make...Peer
// functions make one kind, its widget under Parent.

#include "platform/qt/control_peer.h"

namespace velmora {

class TButton;
class TComboBox;
class TCustomForm;
class TCustomListBox;
class TEdit;
class TLabel;
class TMemo;
class TPageControl;
class TPanel;
class TRadioButton;
class TSplitter;
class TStringGrid;
class TTabSheet;
class TTreeView;

TQtControlPeer* MakePeer(TControl& Control, QWidget* Parent);

TQtControlPeer* MakeButtonPeer(TButton& Control, QWidget* Parent);
TQtControlPeer* MakeLabelPeer(TLabel& Control, QWidget* Parent);
TQtControlPeer* MakeEditPeer(TEdit& Control, QWidget* Parent);
TQtControlPeer* MakeMemoPeer(TMemo& Control, QWidget* Parent);
TQtControlPeer* MakeRadioButtonPeer(TRadioButton& Control, QWidget* Parent);
TQtControlPeer* MakePanelPeer(TPanel& Control, QWidget* Parent);
TQtControlPeer* MakeSplitterPeer(TSplitter& Control, QWidget* Parent);
TQtControlPeer* MakeListBoxPeer(TCustomListBox& Control, QWidget* Parent);
TQtControlPeer* MakeComboBoxPeer(TComboBox& Control, QWidget* Parent);
TQtControlPeer* MakeGridPeer(TStringGrid& Control, QWidget* Parent);
TQtControlPeer* MakeTreePeer(TTreeView& Control, QWidget* Parent);
TQtControlPeer* MakePageControlPeer(TPageControl& Control, QWidget* Parent);
TQtControlPeer* MakeTabSheetPeer(TTabSheet& Control, QWidget* Parent);
TQtControlPeer* MakeFormPeer(TCustomForm& Control);
// Any other control: a plain widget that holds its children.
TQtControlPeer* MakeContainerPeer(TControl& Control, QWidget* Parent);

} // namespace velmora
