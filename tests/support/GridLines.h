#pragma once
// A PackedGrid answer as lines a test can compare whole.
#include <string>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::test {

// "columns C", then one line per row, its cells joined by "|"; the one line "not a grid" for an
// answer that is no grid (the empty answer of a failed reader).
inline std::vector<std::string> GridLines(const Variant& answer) {
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid) return {"not a grid"};
  std::vector<std::string> lines{"columns " + std::to_string(grid->Columns())};
  for (int r = 0; r < grid->Rows(); ++r) {
    std::string row;
    for (int c = 0; c < grid->Columns(); ++c) row += (c ? "|" : "") + grid->CellString(r, c);
    lines.push_back(row);
  }
  return lines;
}

}  // namespace koval::test
