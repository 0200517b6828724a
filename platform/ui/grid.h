#pragma once

// The string grid: a table of texts with fixed title rows and columns and a cursor cell. A grid
// keeps at least one row and one column that are not fixed: cutting RowCount down to the fixed
// rows lowers FixedRows for good (likewise for columns). The cursor (Row, Col) stays on a
// non-fixed cell: it survives refills and moves up or left when the grid shrinks under it;
// setting FixedRows or FixedCols puts it on the first cell that is not fixed.

#include "platform/classes/strings.h"
#include "platform/core/exceptions.h"
#include "platform/ui/control.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

enum class TGridOption {
  goFixedVertLine,
  goFixedHorzLine,
  goVertLine,
  goHorzLine,
  goRangeSelect,
  goDrawFocusSelected,
  goRowSizing,
  goColSizing,
  goRowMoving,
  goColMoving,
  goEditing,
  goTabs,
  goRowSelect,
  goAlwaysShowEditor,
  goThumbTracking
};
template <> struct TTypeInfoOf<TGridOption> { static const TTypeInfo* Get(); };
using TGridOptions = TSet<TGridOption>;

class TStringGrid;

// A cell, a fixed count or a cursor position the grid cannot take.
class EInvalidGridOperation : public Exception {
public:
  using Exception::Exception;
};

// One column or one row of a grid as a string list: Count is the grid's row or column count;
// writing a text writes the cell. Add, Insert and Delete are refused (EListError); Clear empties
// the cells; Assign sets the cells from the start and empties the rest (texts beyond the count
// have no cell and are not taken). A column or row the grid has lost since counts 0.
class TGridStrings : public TStrings {
  VELMORA_CLASS(TGridStrings)
public:
  TGridStrings(TStringGrid& Grid, bool IsColumn, int Index);

  int Count() const override;
  const std::string& Strings(int Index) const override;
  void SetStrings(int Index, const std::string& Text) override;
  TObject* Objects(int Index) const override;
  void SetObjects(int Index, TObject* Object) override;
  void InsertObject(int Index, std::string Text, TObject* Object) override;
  void Delete(int Index) override;
  void Clear() override;
  void Assign(TPersistent* Source) override;

private:
  int Col(int I) const { return FIsColumn ? FIndex : I; }
  int Row(int I) const { return FIsColumn ? I : FIndex; }

  TStringGrid& FGrid;
  bool FIsColumn;
  int FIndex;
};

class TStringGrid : public TWinControl {
  VELMORA_CLASS(TStringGrid)
public:
  explicit TStringGrid(TComponent* Owner);
  ~TStringGrid() override;

  // At least 1; cutting it to FixedCols or fewer lowers FixedCols to one less.
  std::int32_t ColCount() const { return FColCount; }
  void SetColCount(std::int32_t Value);
  std::int32_t RowCount() const { return FRowCount; }
  void SetRowCount(std::int32_t Value);
  // Less than the count; EInvalidGridOperation otherwise.
  std::int32_t FixedCols() const { return FFixedCols; }
  void SetFixedCols(std::int32_t Value);
  std::int32_t FixedRows() const { return FFixedRows; }
  void SetFixedRows(std::int32_t Value);
  std::int32_t DefaultColWidth() const { return FDefaultColWidth; }
  void SetDefaultColWidth(std::int32_t Value);
  std::int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(std::int32_t Value);
  // A column's width: DefaultColWidth until the user or the program sets it.
  std::int32_t ColWidths(int Col) const;
  void SetColWidths(int Col, std::int32_t Value);
  TGridOptions Options() const { return FOptions; }
  void SetOptions(TGridOptions Value);

  // Cells by column and row; a cell outside the grid raises EInvalidGridOperation.
  const std::string& Cells(int Col, int Row) const;
  void SetCells(int Col, int Row, const std::string& Value);
  TObject* Objects(int Col, int Row) const;
  void SetObjects(int Col, int Row, TObject* Value);
  // A column or a row as a string list, made on first use and kept while the grid lives.
  TStrings* Cols(int Col);
  TStrings* Rows(int Row);

  // The cursor cell; a fixed or missing cell raises EInvalidGridOperation.
  std::int32_t Row() const { return FRow; }
  void SetRow(std::int32_t Value);
  std::int32_t Col() const { return FCol; }
  void SetCol(std::int32_t Value);
  // The user chose the cell: the cursor moves there and OnClick runs through the dispatcher.
  void UserSelectCell(std::int32_t ACol, std::int32_t ARow);

  // Cell changes between these are announced once, as CellsReset, by the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();

private:
  friend class TGridStrings;
  struct TCell {
    std::string Text;
    TObject* Object = nullptr;
  };
  void CheckCell(int ACol, int ARow) const;
  TCell& CellAt(int ACol, int ARow) {
    return FCells[static_cast<std::size_t>(ARow) * FColCount + ACol];
  }
  const TCell& CellAt(int ACol, int ARow) const {
    return FCells[static_cast<std::size_t>(ARow) * FColCount + ACol];
  }
  void Resize(std::int32_t NewCols, std::int32_t NewRows);
  // Keeps the cursor on a non-fixed cell inside the grid.
  void ClampCursor();
  // Puts the cursor on the top left cell that is not fixed.
  void MoveCursorHome();
  void CellChanged(int ACol, int ARow);

  std::int32_t FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
  std::int32_t FDefaultColWidth = 64, FDefaultRowHeight = 24;
  TGridOptions FOptions;
  std::vector<std::int32_t> FColWidths; // 0: the default width
  std::vector<TCell> FCells;            // row by row
  std::vector<std::unique_ptr<TGridStrings>> FColStrings, FRowStrings;
  std::int32_t FRow = 1, FCol = 1;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
};

} // namespace velmora
