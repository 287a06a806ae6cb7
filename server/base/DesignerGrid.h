#pragma once
// The tree-query designers' two grids as they are sent and stored (ta_treequery's l_grid and
// l_grid1): data rows of cells, and the cells that name tables and fields. The generators read
// them, and so does the base library's record of which definitions a tree query uses: the reading
// needs nothing but this header, kept here below the generators.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace koval::treequerysql {

// A data row of a designer grid: its cells from column 0 (the marker) on.
using GridRow = std::vector<std::string>;

// Columns of the query head grid.
enum HeadCell : size_t {
  kHeadName = 2,
  kHeadType = 3,
  kHeadWidth = 4,
  kHeadAlign = 5,
  kHeadTotal = 8,
  kHeadThousands = 9,
  kHeadTable = 10,
  kHeadField = 11,
  kHeadFormula = 12,
  kHeadDerived = 13,
  kHeadTree = 14,
};

// Columns of the computed-items grid: an item sums a field of the table in kItemTable (a bill's
// rows), matched and filtered by two more of its fields, and conditioned by a head field of the
// bill before it.
enum ItemCell : size_t {
  kItemColumn = 2,
  kItemSign = 3,
  kItemTable = 8,
  kItemSum = 9,
  kItemLink = 10,
  kItemWindow = 12,
  kItemHeadCondition = 14,
  kItemRowCondition = 16,
};

// The rows of a grid's text: each row closed by ";", its cells separated by TABs (text after the
// last ";" is no row).
inline std::vector<GridRow> ReadDesignerGrid(std::string_view text) {
  std::vector<GridRow> rows;
  for (size_t end = text.find(';'); end != std::string_view::npos; end = text.find(';')) {
    GridRow row;
    std::string_view cells = text.substr(0, end);
    for (size_t tab = cells.find('\t'); tab != std::string_view::npos; tab = cells.find('\t')) {
      row.emplace_back(cells.substr(0, tab));
      cells.remove_prefix(tab + 1);
    }
    row.emplace_back(cells);
    rows.push_back(std::move(row));
    text.remove_prefix(end + 1);
  }
  return rows;
}

}  // namespace koval::treequerysql
