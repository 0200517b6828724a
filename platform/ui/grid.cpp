/*
 * Keeps a table of texts and object pointers in one flat row-by-row vector and tells the peer what
 * changed. TStringGrid owns the cells, the fixed counts and the cursor; TGridStrings is a view of
 * one column or row that stores no texts and goes through the grid's cell methods. Text changes
 * end in CellChanged, which sends a notice at once or, between BeginUpdate and EndUpdate, sets a
 * flag for one CellsReset. New counts go through Resize, which relies on its caller to have
 * lowered the fixed counts first.
 */
#include "platform/ui/grid.h"

#include "platform/classes/messages.h"
#include "platform/core/format.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_messages.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr const char* SGridDeleteRefused = "ｸﾞﾘｯﾄﾞの列や行からは項目を削除できません";

// The options a new grid has, also the default the form files leave out.
TGridOptions DefaultGridOptions() {
  TGridOptions Options;
  Options.Include(TGridOption::goFixedVertLine)
      .Include(TGridOption::goFixedHorzLine)
      .Include(TGridOption::goVertLine)
      .Include(TGridOption::goHorzLine)
      .Include(TGridOption::goRangeSelect);
  return Options;
}

[[noreturn]] void RaiseGridIndex() {
  throw EInvalidGridOperation(ui_messages::SGridIndexOutOfRange);
}

[[noreturn]] void RaiseListIndex(int Index) {
  throw EListError(Format(classes_messages::SListIndexError, {Index}));
}

} // namespace

const TTypeInfo* TTypeInfoOf<TGridOption>::Get() {
  // The names carry no ordinals, so their order has to follow the enumerators of TGridOption in
  // the header.
  static const TTypeInfo Info = TTypeInfo::Enumeration(
      "TGridOption",
      {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
       "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving",
       "goEditing", "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"});
  return &Info;
}

// --- TGridStrings ------------------------------------------------------------------------------

const TClassInfo& TGridStrings::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TGridStrings, TStrings>("TGridStrings").Build();
  return Info;
}

TGridStrings::TGridStrings(TStringGrid& Grid, bool IsColumn, int Index)
    : FGrid(Grid), FIsColumn(IsColumn), FIndex(Index) {}

// Asked from the grid at each call: a view of column 4 counts 0 while ColCount is 4, and counts
// the rows again once ColCount is back at 5.
int TGridStrings::Count() const {
  // A column or row the grid has lost since is empty.
  if (FIsColumn)
    return FIndex < FGrid.ColCount() ? FGrid.RowCount() : 0;
  return FIndex < FGrid.RowCount() ? FGrid.ColCount() : 0;
}

const std::string& TGridStrings::Strings(int Index) const {
  // For a lost column or row the count is 0, so any index ends here with EListError before the
  // grid can raise its own error.
  if (Index < 0 || Index >= Count())
    RaiseListIndex(Index);
  return FGrid.Cells(Col(Index), Row(Index));
}

void TGridStrings::SetStrings(int Index, const std::string& Text) {
  if (Index < 0 || Index >= Count())
    RaiseListIndex(Index);
  FGrid.SetCells(Col(Index), Row(Index), Text);
}

TObject* TGridStrings::Objects(int Index) const {
  if (Index < 0 || Index >= Count())
    RaiseListIndex(Index);
  return FGrid.Objects(Col(Index), Row(Index));
}

void TGridStrings::SetObjects(int Index, TObject* Object) {
  if (Index < 0 || Index >= Count())
    RaiseListIndex(Index);
  FGrid.SetObjects(Col(Index), Row(Index), Object);
}

void TGridStrings::InsertObject(int, std::string, TObject*) {
  throw EListError(ui_messages::SGridListRefused);
}

void TGridStrings::Delete(int) {
  throw EListError(SGridDeleteRefused);
}

// Empties texts and object pointers, title cells included; the count stays and the objects are not
// freed.
void TGridStrings::Clear() {
  // Without this pair each emptied text would send its own CellChanged.
  FGrid.BeginUpdate();
  for (int I = 0; I < Count(); ++I) {
    FGrid.SetCells(Col(I), Row(I), std::string());
    FGrid.SetObjects(Col(I), Row(I), nullptr);
  }
  FGrid.EndUpdate();
}

// Index 0 goes to the first cell, fixed or not. In a column of 5 rows, 3 texts fill rows 0 to 2
// and rows 3 and 4 are emptied; of 7 texts the last two are dropped.
void TGridStrings::Assign(TPersistent* Source) {
  if (Source == this)
    return;
  if (!Source || !Source->Is<TStrings>()) {
    TStrings::Assign(Source);
    return;
  }
  const auto& From = *static_cast<TStrings*>(Source);
  FGrid.BeginUpdate();
  // Texts beyond the grid's rows or columns have no cell to go to.
  const int Taken = std::min(From.Count(), Count());
  for (int I = 0; I < Taken; ++I) {
    FGrid.SetCells(Col(I), Row(I), From.Strings(I));
    FGrid.SetObjects(Col(I), Row(I), From.Objects(I));
  }
  for (int I = Taken; I < Count(); ++I) {
    FGrid.SetCells(Col(I), Row(I), std::string());
    FGrid.SetObjects(Col(I), Row(I), nullptr);
  }
  FGrid.EndUpdate();
}

// --- TStringGrid -------------------------------------------------------------------------------

const TClassInfo& TStringGrid::StaticClassInfo() {
  using C = TStringGrid;
  // The defaults repeat the initial field values in the header and must change with them, since a
  // form file leaves out a value equal to its default. The fixed counts depend on the counts
  // listed ahead of them: 6 fixed columns are refused while the grid still has its initial 5.
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TStringGrid")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("ColCount", &C::ColCount, &C::SetColCount, {.Default = 5})
          .Property("DefaultColWidth", &C::DefaultColWidth, &C::SetDefaultColWidth, {.Default = 64})
          .Property("DefaultRowHeight", &C::DefaultRowHeight, &C::SetDefaultRowHeight,
                    {.Default = 24})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("FixedCols", &C::FixedCols, &C::SetFixedCols, {.Default = 1})
          .Property("RowCount", &C::RowCount, &C::SetRowCount, {.Default = 5})
          .Property("FixedRows", &C::FixedRows, &C::SetFixedRows, {.Default = 1})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("Options", &C::Options, &C::SetOptions,
                    {.Default = static_cast<std::int32_t>(DefaultGridOptions().Bits)})
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 1})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

// The vectors are sized from FColCount and FRowCount, which are declared ahead of them and so
// already set: 5 by 5 gives 25 cells.
TStringGrid::TStringGrid(TComponent* Owner)
    : TWinControl(Owner), FOptions(DefaultGridOptions()),
      FColWidths(static_cast<std::size_t>(FColCount), 0),
      FCells(static_cast<std::size_t>(FColCount) * FRowCount) {
  SetBounds(Left(), Top(), 320, 120);
}

TStringGrid::~TStringGrid() = default;

// FFixedCols has to come down before Resize, whose ClampCursor needs a free column. Cutting 5
// columns to 1 with FixedCols 1 gives FixedCols 0 and puts the cursor in column 0.
void TStringGrid::SetColCount(std::int32_t Value) {
  Value = std::max(Value, 1);
  if (Value == FColCount)
    return;
  if (Value <= FFixedCols)
    FFixedCols = Value - 1;
  Resize(Value, FRowCount);
}

void TStringGrid::SetRowCount(std::int32_t Value) {
  Value = std::max(Value, 1);
  if (Value == FRowCount)
    return;
  // A grid keeps one row that is not fixed; the fixed rows given up stay given up.
  if (Value <= FFixedRows)
    FFixedRows = Value - 1;
  Resize(FColCount, Value);
}

// Raises on a bad value instead of adjusting it. A new value resets the cursor's row as well as
// its column: with FixedRows 1 and the cursor at row 3, column 3, going from 1 to 2 fixed columns
// moves it to row 1, column 2.
void TStringGrid::SetFixedCols(std::int32_t Value) {
  if (Value < 0)
    RaiseGridIndex();
  if (Value >= FColCount)
    throw EInvalidGridOperation(ui_messages::SFixedColTooBig);
  if (Value == FFixedCols)
    return;
  FFixedCols = Value;
  NotifyPeer(TPeerChange::GridLayout);
  MoveCursorHome();
}

void TStringGrid::SetFixedRows(std::int32_t Value) {
  if (Value < 0)
    RaiseGridIndex();
  if (Value >= FRowCount)
    throw EInvalidGridOperation(ui_messages::SFixedRowTooBig);
  if (Value == FFixedRows)
    return;
  FFixedRows = Value;
  NotifyPeer(TPeerChange::GridLayout);
  MoveCursorHome();
}

void TStringGrid::SetDefaultColWidth(std::int32_t Value) {
  if (Value == FDefaultColWidth)
    return;
  // Columns sized by hand take the new default too.
  FDefaultColWidth = Value;
  std::fill(FColWidths.begin(), FColWidths.end(), 0);
  NotifyPeer(TPeerChange::GridLayout);
}

void TStringGrid::SetDefaultRowHeight(std::int32_t Value) {
  if (Value == FDefaultRowHeight)
    return;
  FDefaultRowHeight = Value;
  NotifyPeer(TPeerChange::GridLayout);
}

std::int32_t TStringGrid::ColWidths(int Col) const {
  if (Col < 0 || Col >= FColCount)
    RaiseGridIndex();
  const std::int32_t Width = FColWidths[static_cast<std::size_t>(Col)];
  return Width > 0 ? Width : FDefaultColWidth;
}

void TStringGrid::SetColWidths(int Col, std::int32_t Value) {
  if (Col < 0 || Col >= FColCount)
    RaiseGridIndex();
  if (ColWidths(Col) == Value)
    return;
  // Zero or less is stored as 0, which ColWidths reads as the default width, so this does not hide
  // a column.
  FColWidths[static_cast<std::size_t>(Col)] = std::max(Value, 0);
  NotifyPeer(TPeerChange::GridLayout);
}

void TStringGrid::SetOptions(TGridOptions Value) {
  if (Value == FOptions)
    return;
  FOptions = Value;
  NotifyPeer(TPeerChange::Settings);
}

void TStringGrid::CheckCell(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount)
    RaiseGridIndex();
}

// The reference points into the grid's own storage: a later SetCells shows through it, and a
// change of ColCount or RowCount can leave it dangling.
const std::string& TStringGrid::Cells(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  return CellAt(ACol, ARow).Text;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
  CheckCell(ACol, ARow);
  std::string& Text = CellAt(ACol, ARow).Text;
  if (Text == Value)
    return;
  Text = Value;
  CellChanged(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const {
  CheckCell(ACol, ARow);
  return CellAt(ACol, ARow).Object;
}

void TStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
  CheckCell(ACol, ARow);
  // Only the pointer is kept, and no notice goes to the peer; the object's lifetime is the
  // caller's concern.
  CellAt(ACol, ARow).Object = Value;
}

TStrings* TStringGrid::Cols(int Col) {
  if (Col < 0 || Col >= FColCount)
    RaiseGridIndex();
  // Growing the vector moves the unique_ptrs and not the lists, so a pointer handed out earlier
  // stays valid, even after its column is cut off.
  if (FColStrings.size() <= static_cast<std::size_t>(Col))
    FColStrings.resize(static_cast<std::size_t>(Col) + 1);
  auto& Strings = FColStrings[static_cast<std::size_t>(Col)];
  if (!Strings)
    Strings = std::make_unique<TGridStrings>(*this, true, Col);
  return Strings.get();
}

TStrings* TStringGrid::Rows(int Row) {
  if (Row < 0 || Row >= FRowCount)
    RaiseGridIndex();
  if (FRowStrings.size() <= static_cast<std::size_t>(Row))
    FRowStrings.resize(static_cast<std::size_t>(Row) + 1);
  auto& Strings = FRowStrings[static_cast<std::size_t>(Row)];
  if (!Strings)
    Strings = std::make_unique<TGridStrings>(*this, false, Row);
  return Strings.get();
}

void TStringGrid::SetRow(std::int32_t Value) {
  if (Value < 0 || Value >= FRowCount)
    RaiseGridIndex();
  if (Value < FFixedRows)
    throw EInvalidGridOperation(ui_messages::SGridCursorOnFixed);
  if (Value == FRow)
    return;
  FRow = Value;
  NotifyPeer(TPeerChange::Cursor);
}

void TStringGrid::SetCol(std::int32_t Value) {
  if (Value < 0 || Value >= FColCount)
    RaiseGridIndex();
  if (Value < FFixedCols)
    throw EInvalidGridOperation(ui_messages::SGridCursorOnFixed);
  if (Value == FCol)
    return;
  FCol = Value;
  NotifyPeer(TPeerChange::Cursor);
}

// The target is checked before the cursor is touched, so a refused cell leaves it in place. Both
// coordinates change before the one Cursor notice, where SetCol and SetRow would send two. Click
// runs even when the cursor was already there.
void TStringGrid::UserSelectCell(std::int32_t ACol, std::int32_t ARow) {
  CheckCell(ACol, ARow);
  if (ACol < FFixedCols || ARow < FFixedRows)
    throw EInvalidGridOperation(ui_messages::SGridCursorOnFixed);
  if (ACol != FCol || ARow != FRow) {
    FCol = ACol;
    FRow = ARow;
    NotifyPeer(TPeerChange::Cursor);
  }
  Click();
}

// Calls nest, each needing its EndUpdate. Only text changes are held back; layout and cursor
// notices still go out at once.
void TStringGrid::BeginUpdate() {
  ++FUpdateCount;
}

void TStringGrid::EndUpdate() {
  if (FUpdateCount == 0)
    return;
  if (--FUpdateCount > 0 || !FChangedInUpdate)
    return;
  FChangedInUpdate = false;
  NotifyPeer(TPeerChange::CellsReset);
}

void TStringGrid::Resize(std::int32_t NewCols, std::int32_t NewRows) {
  // With the same column count, rows are added or cut at the end of the vector and the kept cells
  // keep their index.
  if (NewCols == FColCount) {
    FCells.resize(static_cast<std::size_t>(NewCols) * NewRows);
  } else {
    // A new column count shifts the cells: going from 5 to 3 columns, column 1 of row 2 moves from
    // index 2 * 5 + 1 = 11 to 2 * 3 + 1 = 7. CellAt still works with the old FColCount here, so
    // the counts are set only after the move.
    std::vector<TCell> Cells(static_cast<std::size_t>(NewCols) * NewRows);
    const int KeptCols = std::min(NewCols, FColCount), KeptRows = std::min(NewRows, FRowCount);
    for (int R = 0; R < KeptRows; ++R)
      for (int C = 0; C < KeptCols; ++C)
        Cells[static_cast<std::size_t>(R) * NewCols + C] = std::move(CellAt(C, R));
    FCells = std::move(Cells);
    FColWidths.resize(static_cast<std::size_t>(NewCols), 0);
  }
  FColCount = NewCols;
  FRowCount = NewRows;
  NotifyPeer(TPeerChange::GridLayout);
  ClampCursor();
}

void TStringGrid::MoveCursorHome() {
  if (FRow == FFixedRows && FCol == FFixedCols)
    return;
  FRow = FFixedRows;
  FCol = FFixedCols;
  NotifyPeer(TPeerChange::Cursor);
}

// std::clamp needs its lower bound not above the upper, which holds because the fixed counts stay
// below the counts. With the cursor in row 4, cutting RowCount from 5 to 3 moves it to row 2.
void TStringGrid::ClampCursor() {
  const std::int32_t Row = std::clamp(FRow, FFixedRows, FRowCount - 1);
  const std::int32_t Col = std::clamp(FCol, FFixedCols, FColCount - 1);
  if (Row == FRow && Col == FCol)
    return;
  FRow = Row;
  FCol = Col;
  NotifyPeer(TPeerChange::Cursor);
}

void TStringGrid::CellChanged(int ACol, int ARow) {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  NotifyPeer(TPeerChange::CellChanged, ARow, ACol);
}

} // namespace velmora
