#include "windows/two_column_grid.h"

#include "library/Velmora1.h"
#include "platform/core/exceptions.h"
#include "platform/ui/grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

std::vector<std::string> Rows(const TStringGrid& Grid) {
  std::vector<std::string> Result;
  for (int Row = 0; Row < Grid.RowCount(); ++Row)
    Result.push_back(Grid.Cells(0, Row) + "|" + Grid.Cells(1, Row));
  return Result;
}

// A component of another class among the items raises its invalid-cast error before the grid
// is touched: the titles and the rows shown stay for the next refill.
TEST(TwoColumnGrid, AnItemOfAnotherClassLeavesTheGridAsItWas) {
  TOwned<TStringGrid> Grid(new TStringGrid(nullptr));
  Grid->SetColCount(2);
  Grid->SetRowCount(2);
  Grid->SetCells(0, 0, "BookName");
  Grid->SetCells(1, 0, "Auther");
  Grid->SetCells(0, 1, "Kokoro");
  Grid->SetCells(1, 1, "Soseki");
  TOwned<TComponent> Items(new TComponent(nullptr));
  new TComponent(Items.get());

  EXPECT_THROW(FillTwoColumnGrid(*Grid, *Items, &TBook::BookName, &TBook::Auther), EInvalidCast);
  EXPECT_EQ(Rows(*Grid), (std::vector<std::string>{"BookName|Auther", "Kokoro|Soseki"}));
}

} // namespace
} // namespace velmora
