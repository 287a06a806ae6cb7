#pragma once
// What the bill query window computes, without a screen: its columns from the bill's
// definitions and the operator's layout files, the field lists it sends, the grid laid out from
// the bill-list answer (audit marks, order-state colours, the lookup ids kept per row, totals,
// bill count, number formats), the per-bill summary grid, the rows copied for a bill's paste,
// and the print job and export of what it shows.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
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

// The numbers of a run.
struct BillQueryRun {
  bool twoHeaderRows = false;
  // m_arrRowValues: 30 lists; entry r - 1 belongs to grid row r.
  std::array<std::vector<int32_t>, 30> rowValues;
};

// Lays a FillData answer into the grid (header rows kept): a row per bill line, the totals row
// with its label, bill count, column sums and number formats; with two header rows the odd rows
// are padded.
void FillBillQueryGrid(QueryGrid& grid, const BillQueryColumns& columns, const Variant& answer,
                       BillQueryRun& run);

// The total of a grid column over the data rows, as the totals row shows it.
std::string SumColumn(const QueryGrid& grid, const ColumnEntry& column, int col,
                      bool twoHeaderRows);
// "共%d张单据" into the totals row: the number of changes of the bill id (column 1).
void ShowBillCount(QueryGrid& grid, bool twoHeaderRows);
// Trims and pads the cells of the odd rows by their column's alignment (rows 2 on).
void SeparateOddRows(QueryGrid& grid);
// A number as a column with thousands separators shows it; "0.00" becomes empty when asked.
std::string FormatSeparated(const std::string& text, const ColumnEntry& column, bool blankZero);

// The summary grid: one row per bill with the sums of the totalled columns.
QueryGrid BuildBillSummary(const QueryGrid& list, const BillQueryColumns& columns,
                           bool twoHeaderRows);

// The rows a bill's paste takes (CopiedRows) and the six id lists (CopiedRowValues).
std::string CopiedRowsText(const QueryGrid& grid);
std::array<std::string, 6> CopiedRowValuesText(const BillQueryRun& run);

}  // namespace koval::client::query
