#pragma once
// What the tree query window computes, without a screen: its two grids from the definition's
// columns, the summary and detail rows laid from a tree-query answer (marked categories, display
// modes, rate columns, totals), sorting by a number column, and the print job.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/ColumnList.h"
#include "client/query/PrintRequest.h"
#include "client/query/QueryGrid.h"

namespace koval::client::query {

// The definition's column lists and the tree it runs over (the last column row's l_TreeID).
struct TreeQueryColumns {
  std::vector<ColumnEntry> columns;
  int32_t treeTableId = 0;
  const ColumnEntry* OfGridColumn(int col) const {
    const int i = col - 2;
    return i >= 0 && i < static_cast<int>(columns.size()) ? &columns[i] : nullptr;
  }
  // The grid column of the first field of that name, 0 when none has it.
  int GridColumnNamed(std::string_view name) const;
  // Whether the grid column shows a figure: a field of a number type.
  bool IsFigure(int col) const;
  // The grid column of a row's name: the first field that shows a field of the tree (the one the
  // server fills with a node's name and an item's), else the first text field, else the first.
  int NameColumn() const;
};
TreeQueryColumns ReadTreeQueryColumns(const Variant& gridHead);

// The headings of both grids; the summary grid ends with its totals row.
void LayOutTreeQueryGrids(QueryGrid& summary, QueryGrid& detail, const TreeQueryColumns& columns,
                          bool twoHeaderRows);

struct TreeRunOptions {
  int displayMode = 0;     // 0 全部, 1 总账 (level 1 rows), 2 明细 (detail rows)
  bool flatList = false;   // the category tree is a flat list: every row shows
  std::string checkedIds;  // the marked ids, each between commas
  int moduleKind = 8;      // 8 with detail, 9 without
  bool twoHeaderRows = false;
};

// Lays a summary answer (TreeQueryRows) into the grid, its heading rows kept. Rows of unmarked
// categories are left out, and the totals row then sums the marked ones alone. Answers the row
// that becomes current (0 for none).
int FillTreeQuerySummary(QueryGrid& grid, const TreeQueryColumns& columns,
                         const std::string& answer, const TreeRunOptions& options);
// The detail rows of one summary row, totalled like the summary; answers the totals row's
// number (0 for none).
int FillTreeQueryDetail(QueryGrid& grid, const TreeQueryColumns& columns, const std::string& answer,
                        const TreeRunOptions& options);

// Pads the odd data rows by their column's alignment, without trimming, so that no two
// neighbouring rows hold the same text where their column merges.
void PadOddRows(QueryGrid& grid);

// Sorts the data rows (totals row kept last) by grid column `col`'s numbers; answers 0 when a
// descending sort is refused for the column, else 1.
int SortTreeQueryGrid(QueryGrid& grid, const TreeQueryColumns& columns, int col, bool ascending,
                      bool twoHeaderRows);

// The stock-detail dialog's decimals for the figure in grid column c: the main and auxiliary
// quantity's. The figures pair up in the order the definition lists them (the first with the
// second, the third with the fourth, …), whatever other fields stand between them.
std::pair<int, int> StockDetailDecimals(const TreeQueryColumns& columns, int col);

// The print job of a tree query grid (arguments 1 to 14).
struct TreePrintInput {
  std::string settingsPath;
  std::string title;
  bool summaryShown = true;
  int displayMode = 0;
  bool twoHeaderRows = false;
  std::string start, end;
  // The first head condition: its label and control text, when the module kind is 8 and the
  // control exists.
  std::vector<std::pair<std::string, std::string>> conditions;
  std::string extern_;
  int preview = 0;
  int ztId = 0;
  std::string doublePrint, doublePrintData;
};
PrintRequest MakeTreePrintRequest(const QueryGrid& grid, const TreeQueryColumns& columns,
                                  const TreePrintInput& input);

}  // namespace koval::client::query
