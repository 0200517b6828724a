#pragma once

// The seam between a control, which holds all its state, and its screen peer (a Qt widget, or
// nothing at all in tests). The control tells its peer of every change the program makes; the
// peer reads what it shows from the control on demand and feeds the user's input back through
// the control's own operations (Click, SetText, UserSelect, SetFocus, Close ...), which fire the
// events through the dispatcher.

namespace velmora {

class TControl;

enum class TPeerChange {
  Bounds, // Left, Top, Width, Height (also after aligning)
  Visible,
  Enabled,
  Text,     // Caption or Text
  Font,     // the control's font, or its parent's that it uses
  TabOrder, // the order of the parent's tab list
  Children, // a child control was added to or removed from this control
  Settings, // any other published setting (ReadOnly, ItemHeight, Options, Style, Indent ...)
  // Lists: the items of a list box, a combo box, a file list box and the lines of a memo.
  ItemsReset,   // the whole list changed (a Clear, an Assign, the end of an update)
  ItemInserted, // Index: the new item's position
  ItemDeleted,  // Index: the position the item had
  ItemChanged,  // Index: the item whose text or object changed
  ItemIndex,    // the chosen item of a list box or a combo box
  // Grids.
  GridLayout,  // ColCount, RowCount, FixedCols, FixedRows or column widths
  CellsReset,  // many cells at once (the end of an update, a whole column or row assigned)
  CellChanged, // Col, Index (the row): one cell
  Cursor,      // the grid's Row and Col
  // Check boxes and radio buttons.
  Checked,
  // Page controls: the active page.
  ActivePage,
  // Tree views.
  NodesReset,    // the node structure or texts changed (once per EndUpdate in an update)
  NodeSelected,  // the selected node
  NodeExpansion, // expanded or collapsed nodes
  // Forms.
  ActiveControl, // the form's focused control
};

struct TPeerNotice {
  TPeerChange What;
  int Index = -1; // an item, a row
  int Col = -1;   // a cell's column
};

class TControlPeer {
public:
  virtual ~TControlPeer() = default;
  // The program changed the control; the peer reads the new state from the control. Called on
  // the user-interface thread, also while the peer's own input is being handled (a peer that
  // set the text itself gets the notice of it too).
  virtual void Changed(const TPeerNotice& Notice) = 0;
  // The control is being destroyed: the peer lets go of it and drops its widget. The control
  // forgets the peer after this call. Never throws.
  virtual void ControlDestroyed() noexcept = 0;
};

} // namespace velmora
