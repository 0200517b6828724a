#pragma once

// Fills a grid's two columns from the components a module owns, under the titles of row 0.

#include "platform/classes/component.h"

#include <functional>
#include <string>

namespace velmora {

class TStringGrid;

// What one item shows in column 0 and column 1 of its row.
struct TRowTexts {
  std::string Left;
  std::string Right;
};
using TRowTextsOf = std::function<TRowTexts(TComponent* Item)>;

// Refills Grid with the titles read back from row 0, then one row per component Items owns, in
// order. With no items the title row is left alone, and from then on the grid no longer keeps
// it fixed; the cursor row stays, moved up to the last row when the grid got shorter. The grid
// is not touched when RowTexts raises.
void FillTwoColumnGrid(TStringGrid& Grid, const TComponent& Items, const TRowTextsOf& RowTexts);

// The same for items of class TItem, showing two of their texts.
template <class TItem>
void FillTwoColumnGrid(TStringGrid& Grid, const TComponent& Items,
                       const std::string& (TItem::*Left)() const,
                       const std::string& (TItem::*Right)() const) {
  FillTwoColumnGrid(Grid, Items, [Left, Right](TComponent* Item) {
    const TItem* Shown = As<TItem>(Item);
    return TRowTexts{(Shown->*Left)(), (Shown->*Right)()};
  });
}

} // namespace velmora
