#pragma once
// The bill query window's grids as data: its columns from the bill's definitions and the
// operator's layout files, the field lists it sends, the headings of the list grid, the per-bill
// summary grid and the rows copied for a bill's paste. The list's lines are BillList's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/ColumnList.h"
#include "client/query/QueryCommon.h"
#include "client/query/QueryGrid.h"

namespace koval::client::query {

// Row colours of the order states 1 (已结转), 2 (已转完) and 3 (已停用).
uint32_t OrderStateColour(int state);

struct BillQueryColumns {
  // Every column: the grid head's fields, then the head fields shown as conditions.
  std::vector<ColumnEntry> columns;
  // The grid head's field ids (m_arrGridFieldIds) and its lookup columns (grid column, ordinal).
  std::vector<int32_t> gridFieldIds;
  std::vector<std::pair<int, int>> lookupCols;
  // The shown columns' entries, in definition order: grid column 2 + i shows columns[shown[i]].
  std::vector<size_t> shown;
  std::string gridIds;  // GridID
  std::string headIds;  // HeadeID
  // The tree (product) column: its field id, source table and caption; 0 when there is none.
  int32_t treeFieldId = 0;
  int32_t treeTableId = 0;
  std::string treeFieldName;

  // The entry of a grid column (2 on); nullptr for another column.
  const ColumnEntry* OfGridColumn(int col) const;
  int GridCols() const { return static_cast<int>(shown.size()) + 2; }
};

// The columns of a bill query from the detail table's grid head and the bill's head fields;
// shownIds is the set-column file's list (without the file, every column is shown; the first
// grid-head column is always shown).
BillQueryColumns BuildBillQueryColumns(const std::vector<ColumnEntry>& gridHead,
                                       const HeadFieldList& heads,
                                       const std::optional<std::vector<int>>& shownIds);

// The list grid's headings, widths and totals label before any run.
void LayOutBillQueryGrid(QueryGrid& grid, const BillQueryColumns& columns, bool twoHeaderRows);

// A cell read as a number, its "," separators removed first when the column has them: by the
// rule of sent numbers; nothing, after telling the operator, when it is none.
std::optional<double> CellNumber(std::string_view cell, bool separated);
// Whether a column holds numbers (an integer or a real), read and shown as figures.
bool IsNumberColumn(const ColumnEntry& column);
// A number as a column with thousands separators shows it; "0.00" becomes empty when asked.
std::string FormatSeparated(std::string_view text, const ColumnEntry& column, bool blankZero);
// A sum computed as a number, shown so: an amount rounded once from the figure.
std::string FormatSeparated(double value, const ColumnEntry& column, bool blankZero);

// The summary grid: one row per bill of the list (whose lines are all in) with the sums of the
// totalled columns, and the list's totals row.
QueryGrid BuildBillSummary(const GridRows& list, const BillQueryColumns& columns,
                           bool twoHeaderRows);

// The rows a bill's paste takes (CopiedRows), from grid row 1 to the last.
std::string CopiedRowsText(const GridRows& grid);
// "%d;" for every entry of a list (CopiedRowValues).
std::string CopiedValuesText(const std::vector<int32_t>& values);

}  // namespace koval::client::query
