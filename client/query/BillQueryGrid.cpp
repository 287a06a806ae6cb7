/*
 * Works out which fields a bill list shows and in which grid column, builds the empty grid for
 * them, formats its cells, and derives the one-row-per-bill summary and the copied texts from a
 * filled grid. The column set comes first: the layout, the cell formatting and the summary all
 * take their field entries from it. Grid columns 0 and 1 are the date and the bill number and have
 * no entry, so field columns begin at 2 throughout. BillList fills the rows between the headings
 * and the totals row, and the summary reads them back as shown text.
 */
#include "client/query/BillQueryGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/SentNumber.h"
#include "common/PackedGrid.h"
#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/SentFigure.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client::query {
namespace {

std::string Joined(const std::vector<int32_t>& ids) {
  std::string text;
  for (int32_t id : ids) text += std::to_string(id) + ",";
  if (!text.empty()) text.pop_back();
  return text;
}

int FirstDataRow(bool twoHeaderRows) {
  return twoHeaderRows ? 2 : 1;
}

}  // namespace

// Commas are taken out only for a column shown with separators; in any other column a cell with a
// comma goes to SentNumber as it stands. An empty result is passed on, and BillList ends its run
// on it.
std::optional<double> CellNumber(std::string_view cell, bool separated) {
  if (!separated || cell.find(',') == std::string_view::npos) return SentNumber(cell);
  return SentNumber(MyClass().RemoveCommas(cell));
}

bool IsNumberColumn(const ColumnEntry& column) {
  return column.type == 2 || column.type == 3;
}

// With these three colours and kNoColour a list holds at most four, so BillList's one-byte place
// for a line's colour is enough.
uint32_t OrderStateColour(int state) {
  switch (state) {
    case 1:
      return Rgb(180, 237, 218);
    case 2:
      return Rgb(147, 205, 249);
    case 3:
      return Rgb(255, 243, 198);
    default:
      return kNoColour;
  }
}

// Goes through shown, not straight into columns: with shown {0, 2}, grid column 3 is columns[2].
// Columns 0 and 1 and those past the last shown field give null. The pointer leads into columns,
// so it must not be kept across a change of that vector.
const ColumnEntry* BillQueryColumns::OfGridColumn(int col) const {
  const int i = col - 2;
  if (i < 0 || i >= static_cast<int>(shown.size())) return nullptr;
  return &columns[shown[i]];
}

BillQueryColumns BuildBillQueryColumns(const std::vector<ColumnEntry>& gridHead,
                                       const HeadFieldList& heads,
                                       const std::optional<std::vector<int>>& shownIds) {
  BillQueryColumns result;
  int ordinal = 0;
  for (size_t i = 0; i < gridHead.size(); ++i) {
    const ColumnEntry& field = gridHead[i];
    // If several fields are marked as tree, the last one stays.
    if (field.tree == 1) {
      result.treeFieldId = field.fieldId;
      result.treeTableId = field.sourceTable;
      result.treeFieldName = field.caption;
    }
    result.columns.push_back(field);
    result.gridFieldIds.push_back(field.fieldId);
    // Pairs the field's place in gridHead plus 2 with a running number from 1. Source tables 0, 7,
    // 0, 9 give (3, 1) and (5, 2).
    if (field.sourceTable != 0) result.lookupCols.emplace_back(static_cast<int>(i) + 2, ++ordinal);
  }
  std::vector<int32_t> headIds;
  for (size_t k = 0; k < heads.Count(); ++k) {
    // A head field with state 0 gets no column at all, so the set-column ids cannot bring it back.
    if (heads.states[k] == 0) continue;
    ColumnEntry head;
    head.fieldId = heads.ids[k];
    head.caption = head.upperCaption = heads.names[k];
    head.decimals = 0;
    head.width = 80;
    head.sourceTable = heads.sourceTables[k];
    head.sourceField = heads.sourceFields[k];
    result.columns.push_back(head);
    headIds.push_back(head.fieldId);
  }

  // Without the set-column file every column shows; with it, its ids and the first column.
  std::vector<int> shownSet;
  // An empty id list is not the same as none: it leaves just the first grid field showing.
  if (shownIds) {
    shownSet = *shownIds;
    if (!gridHead.empty()) shownSet.push_back(gridHead.front().fieldId);
  }
  auto isShown = [&](int32_t id) {
    return !shownIds || std::find(shownSet.begin(), shownSet.end(), id) != shownSet.end();
  };
  for (size_t i = 0; i < result.columns.size(); ++i)
    if (isShown(result.columns[i].fieldId)) result.shown.push_back(i);
  std::vector<int32_t> gridIds, shownHeadIds;
  for (int32_t id : result.gridFieldIds)
    if (isShown(id)) gridIds.push_back(id);
  for (int32_t id : headIds)
    if (isShown(id)) shownHeadIds.push_back(id);
  // Both lists hold the shown ids alone, while gridFieldIds keeps every grid field's id.
  result.gridIds = Joined(gridIds);
  result.headIds = Joined(shownHeadIds);
  return result;
}

// Every column from 2 on is dereferenced without a null check, so GridCols() must not exceed the
// shown fields plus 2.
void LayOutBillQueryGrid(QueryGrid& grid, const BillQueryColumns& columns, bool twoHeaderRows) {
  grid = QueryGrid();
  grid.SetCols(columns.GridCols());
  for (int c = 0; c < grid.Cols(); ++c) grid.SetColAlignment(c, 4);
  grid.SetColWidth(0, 1200);
  if (twoHeaderRows) {
    // Two heading rows and the totals row; a run later cuts the grid back to its fixed rows.
    grid.SetRows(3);
    grid.SetColWidth(0, 300);
    grid.SetColWidth(1, 600);
    for (int h = 0; h < 2; ++h) {
      grid.SetText(h, 0, "制单日期");
      grid.SetText(h, 1, "单号");
    }
    grid.SetMergeCol(0, true);
    grid.SetMergeCol(1, true);
    for (int c = 2; c < grid.Cols(); ++c) {
      const ColumnEntry& column = *columns.OfGridColumn(c);
      grid.SetText(0, c, column.upperCaption);
      grid.SetText(1, c, column.caption);
      grid.SetColAlignment(c, ColumnAlignment(column.type, column.sourceTable, column.align));
      grid.SetMergeCol(c, true);
      grid.SetColWidth(c, column.width * 15);
    }
    grid.SetFixedRows(2);
  } else {
    grid.SetRows(2);
    grid.SetText(0, 0, "制单日期");
    grid.SetColWidth(1, 900);
    grid.SetText(0, 1, "单据号");
    for (int c = 2; c < grid.Cols(); ++c) {
      const ColumnEntry& column = *columns.OfGridColumn(c);
      grid.SetText(0, c, column.caption);
      // The grid takes twips: a field width of 80 becomes 1200.
      grid.SetColWidth(c, column.width * 15);
      grid.SetColAlignment(c, ColumnAlignment(column.type, column.sourceTable, column.align));
    }
    grid.SetFixedRows(1);
  }
  grid.SetFixedCols(1);
  if (!columns.columns.empty()) {
    const int last = grid.Rows() - 1;
    // When the first field is totalled, column 2 has to hold its sum, so the label moves to column
    // 1.
    if (columns.columns.front().total == 1)
      grid.SetText(last, 1, "合 计");
    else
      grid.SetText(last, 2, "合    计");
  }
}

std::string FormatSeparated(std::string_view text, const ColumnEntry& column, bool blankZero) {
  // copy is declared out here because plain may be a view of it and is read after the conditional
  // ends.
  const MyClass number(MyClass::ZeroWhole::Blank);
  std::string copy;
  const std::string_view plain =
      text.find(',') == std::string_view::npos ? text : (copy = number.RemoveCommas(text));
  std::string shown =
      column.type == 2 ? number.FormatInteger(plain) : number.FormatDecimal(plain, column.decimals);
  // Compares the finished text, so just the exact form "0.00" is blanked.
  if (blankZero && shown == "0.00") shown.clear();
  return shown;
}

std::string FormatSeparated(double value, const ColumnEntry& column, bool blankZero) {
  // Whole-number columns go through the text overload, so a figure and a cell of the same value
  // are formatted by the same steps.
  if (column.type == 2) return FormatSeparated(text::FigureText(value), column, blankZero);
  std::string shown = MyClass(MyClass::ZeroWhole::Blank).FormatFigure(value, column.decimals);
  if (blankZero && shown == "0.00") shown.clear();
  return shown;
}

// The list's last row is taken for its totals row, so the totals must be laid before this is
// called; otherwise the last line would be used as totals. twoHeaderRows must match the list's
// heading rows.
QueryGrid BuildBillSummary(const GridRows& list, const BillQueryColumns& columns,
                           bool twoHeaderRows) {
  std::vector<int> summaryCols{0, 1};
  for (int c = 2; c <= list.Cols() - 2; ++c)
    if (const ColumnEntry* column = columns.OfGridColumn(c); column && column->total == 1)
      summaryCols.push_back(c);
  const int m = static_cast<int>(summaryCols.size());
  const int headingRow = twoHeaderRows ? 1 : 0;
  QueryGrid summary;
  summary.SetCols(m);
  summary.SetRows(1);
  for (int j = 0; j < m; ++j) {
    summary.SetColAlignment(j, 4);
    summary.SetColWidth(j, j == 0 ? 1800 : j == 1 ? 1200 : 1950);
    summary.SetText(0, j, j == 0 ? "制单日期" : std::string(list.Text(headingRow, summaryCols[j])));
  }
  auto copyRow = [&](int r) {
    summary.SetRows(summary.Rows() + 1);
    const int row = summary.Rows() - 1;
    for (int j = 0; j < m; ++j) summary.SetText(row, j, std::string(list.Text(r, summaryCols[j])));
    summary.SetRowData(row, list.RowData(r));
  };
  const int first = FirstDataRow(twoHeaderRows);
  const int lastData = list.Rows() - 2;
  if (first <= lastData) copyRow(first);
  // Compares with the summary row copied last, so just neighbouring lines fold together: bills 7,
  // 7, 9, 7 give rows 7, 9, 7.
  for (int r = first + 1; r <= lastData; ++r)
    if (text::LeadingInt(list.Text(r, 1)) != text::LeadingInt(summary.Text(summary.Rows() - 1, 1)))
      copyRow(r);

  // Each bill's sums over all its lines, gathered in one pass.
  std::unordered_map<int, std::vector<double>> sums;
  // Sums are keyed by bill number, not by summary row, so a bill whose lines are apart shows its
  // full sum on each of its rows.
  for (int r = first; r <= lastData; ++r) {
    std::vector<double>& bill = sums[text::LeadingInt(list.Text(r, 1))];
    bill.resize(m, 0);
    for (int j = 2; j < m; ++j)
      // The list's cells were read when it was laid out: what is there is its own.
      bill[j] +=
          text::ReadSentFigure(MyClass().RemoveCommas(list.Text(r, summaryCols[j]))).value_or(0);
  }
  for (int row = 1; row < summary.Rows(); ++row) {
    const std::vector<double>& bill = sums[text::LeadingInt(summary.Text(row, 1))];
    for (int j = 2; j < m && j < static_cast<int>(bill.size()); ++j) {
      // A zero sum leaves the cell of the bill's first line.
      if (bill[j] == 0) continue;
      const ColumnEntry& column = *columns.OfGridColumn(summaryCols[j]);
      summary.SetText(row, j,
                      column.separator == 1 ? FormatSeparated(bill[j], column, true)
                                            : text::RoundMoneyText(bill[j], 8));
    }
  }
  summary.SetRows(summary.Rows() + 1);
  const int totals = summary.Rows() - 1;
  summary.SetText(totals, 1, "  合    计");
  // The totals are the list's own texts, not added up again from the rows above.
  summary.SetText(totals, 0, std::string(list.Text(list.Rows() - 1, 0)));
  for (int j = 2; j < m; ++j)
    summary.SetText(totals, j, std::string(list.Text(list.Rows() - 1, summaryCols[j])));
  return summary;
}

// Columns 9 and 11 are left out. Row 3 of a 14-column grid gives 15 fields: a space, "3", columns
// 2 to 6, 8, an empty one, 7, two empty ones, 10, 12 and 13.
std::string CopiedRowsText(const GridRows& grid) {
  // Field order of a pasted row: the row number, columns 2 to 6, 8, (empty), 7, (empty, empty),
  // 10, then 12 to the last.
  std::string text;
  for (int i = 1; i < grid.Rows(); ++i) {
    std::vector<std::string> fields{" ", std::to_string(i)};
    auto cell = [&](int c) { return std::string(grid.Text(i, c)); };
    for (int c = 2; c <= 6; ++c) fields.push_back(cell(c));
    fields.push_back(cell(8));
    fields.emplace_back();
    fields.push_back(cell(7));
    fields.emplace_back();
    fields.emplace_back();
    fields.push_back(cell(10));
    for (int c = 12; c < grid.Cols(); ++c) fields.push_back(cell(c));
    for (size_t f = 0; f < fields.size(); ++f) text += (f ? "\t" : "") + fields[f];
    text += ";";
  }
  return text;
}

// Unlike Joined, keeps the mark after the last value: {4, 0} gives "4;0;", and no values give an
// empty text.
std::string CopiedValuesText(const std::vector<int32_t>& values) {
  std::string text;
  for (int32_t value : values) text += std::to_string(value) + ";";
  return text;
}

}  // namespace koval::client::query
