#pragma once

// A string grid's rows as the tests compare them.

#include "platform/ui/grid.h"

#include <string>
#include <vector>

namespace velmora::test {

// Each row as "column 0|column 1".
inline std::vector<std::string> GridRows(const TStringGrid& Grid) {
  std::vector<std::string> Rows;
  for (int R = 0; R < Grid.RowCount(); ++R)
    Rows.push_back(Grid.Cells(0, R) + "|" + Grid.Cells(1, R));
  return Rows;
}

} // namespace velmora::test
