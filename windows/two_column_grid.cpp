#include "windows/two_column_grid.h"

#include "platform/classes/strings.h"
#include "platform/ui/grid.h"

namespace velmora {

void FillTwoColumnGrid(TStringGrid& Grid, const TComponent& Items, const TRowTextsOf& RowTexts) {
  TStringList Lefts, Rights;
  Lefts.Add(Grid.Cells(0, 0));
  Rights.Add(Grid.Cells(1, 0));
  for (int I = 0; I < Items.ComponentCount(); ++I) {
    TRowTexts Row = RowTexts(Items.Components(I));
    Lefts.Add(std::move(Row.Left));
    Rights.Add(std::move(Row.Right));
  }
  Grid.BeginUpdate();
  // With no items this leaves the title row alone, and the grid stops keeping it fixed.
  Grid.SetRowCount(Lefts.Count());
  Grid.Cols(0)->Assign(&Lefts);
  Grid.Cols(1)->Assign(&Rights);
  Grid.EndUpdate();
}

} // namespace velmora
