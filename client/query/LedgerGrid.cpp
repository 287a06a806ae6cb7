/*
 * Builds a ledger grid from column definitions and a packed server answer, and turns the finished
 * grid into a print request. ReadLedgerColumns runs first, since the other steps look up grid
 * columns through its result; LayOutLedgerGrid then sets headers and column count, and
 * FillLedgerGrid relies on that count to read the rows. Both must get the same twoHeaderRows,
 * because it decides where the data begin.
 */
#include "client/query/LedgerGrid.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "client/query/TreeQueryGrids.h"
#include "client/widgets/ColumnAlignment.h"
#include "client/widgets/SentNumber.h"
#include "common/PackedGrid.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client::query {

LedgerColumns ReadLedgerColumns(const Variant& gridHead) {
  LedgerColumns result;
  const std::vector<ColumnEntry> definitions = ReadGridHead(gridHead);
  result.definitions = static_cast<int>(definitions.size());
  for (size_t i = 0; i < definitions.size(); ++i) {
    result.columns.push_back(definitions[i]);
    // The bill-number column is a copy of the third definition with new captions, placed right
    // after it, so it shares that column's width, type and alignment. The definitions count stays
    // at what was sent.
    if (i == 2) {
      ColumnEntry bill = definitions[i];
      bill.caption = bill.upperCaption = "单据号";
      result.columns.push_back(bill);
    }
  }
  return result;
}

void LayOutLedgerGrid(QueryGrid& grid, const LedgerColumns& columns, bool twoHeaderRows) {
  grid = QueryGrid();
  // The two extra columns are the narrow column 0 and the inserted "单据号": six definitions make
  // eight grid columns.
  grid.SetCols(columns.definitions + 2);
  for (int c = 0; c < grid.Cols(); ++c) grid.SetColAlignment(c, 4);
  grid.SetColWidth(0, 300);
  const int captionRow = twoHeaderRows ? 1 : 0;
  grid.SetRows(twoHeaderRows ? 3 : 2);
  for (int c = 1; c < grid.Cols(); ++c) {
    const ColumnEntry* column = columns.OfGridColumn(c);
    if (!column) continue;
    grid.SetText(captionRow, c, column->caption);
    if (twoHeaderRows) grid.SetText(0, c, column->upperCaption);
    grid.SetColWidth(c, column->width * 15);
    grid.SetColAlignment(c, ColumnAlignment(column->type, column->sourceTable, column->align));
  }
  if (twoHeaderRows) {
    grid.SetMergeCol(1, true);
    grid.SetFixedRows(2);
  } else {
    grid.SetColAlignment(1, 4);
    grid.SetMergeCol(0, true);
  }
  grid.SetFixedCols(1);
}

void FillLedgerGrid(QueryGrid& grid, const LedgerColumns& columns, const Variant& answer,
                    bool detailBook, bool twoHeaderRows) {
  const int first = twoHeaderRows ? 2 : 1;
  // Cutting to the header rows first means an answer that cannot be unpacked leaves an empty
  // ledger, not old rows.
  grid.SetRows(first);
  auto rows = PackedGrid::FromVariant(answer);
  if (!rows) return;
  // N is the number of definitions again; the answer's cell N, after cells 0 to N-1, holds the
  // bill id.
  const int N = grid.Cols() - 2;
  for (int r = 0; r < rows->Rows(); ++r) {
    const int billId = text::LeadingInt(rows->Cell(r, N));
    std::string line = " ";
    // Cells 0 to 2 go to grid columns 1 to 3, the bill number to column 4 and cell 3 to column 5,
    // which keeps the data under the headers with the inserted column.
    for (int c = 0; c < 3; ++c) line += "\t" + rows->CellString(r, c);
    line += "\t" + (detailBook && billId > 0 ? std::to_string(billId) : std::string());
    for (int c = 3; c <= N && c < rows->Columns(); ++c) line += "\t" + rows->CellString(r, c);
    grid.AddItem(line);
    grid.SetRowData(grid.Rows() - 1, billId);
  }
  // The running balance is carried from row to row as a number and turned to text once.
  const int L = grid.Cols() - 1;
  std::vector<std::optional<double>> balances(grid.Rows());
  // The first data row's last column is the opening balance, and each later row brings its change
  // there. An opening 100 followed by 20 and -5 becomes 100, 120 and 115.
  for (int r = first + 1; r < grid.Rows(); ++r) {
    const std::string& brief = grid.Text(r, 5);
    // Total rows repeat the balance above them and pass it on, so their own figures are not added
    // a second time.
    if (brief == kMonthTotal || brief == kCumulative) {
      grid.SetText(r, L, grid.Text(r - 1, L));
      balances[r] = balances[r - 1];
    } else {
      // The text is read only while no sum exists yet: after the first data row, or after total
      // rows that directly follow it and copied its text.
      const std::optional<double> before =
          balances[r - 1] ? balances[r - 1] : SentNumber(grid.Text(r - 1, L));
      const std::optional<double> change = before ? SentNumber(grid.Text(r, L)) : std::nullopt;
      // One unreadable figure empties the grid down to its headers, since the balances below it
      // would all build on it.
      if (!change) {
        grid.SetRows(first);
        return;
      }
      balances[r] = *before + *change;
      grid.SetText(r, L, text::RoundMoneyText(*balances[r], 8));
    }
  }
  const MyClass number(MyClass::ZeroWhole::Blank);
  for (int c = 4; c < grid.Cols(); ++c) {
    const ColumnEntry* column = columns.OfGridColumn(c);
    // Columns whose separator is not 1 keep their text unformatted.
    if (!column || column->separator != 1) continue;
    for (int r = first; r < grid.Rows(); ++r) {
      const std::string cell(text::Trim(grid.Text(r, c)));
      std::string shown;
      if (column->type == 2) {
        shown = number.FormatInteger(cell);
      } else {
        // The balance column is formatted from the carried number; rows without one, such as the
        // first, are read from their text.
        const std::optional<double> value = c == L && balances[r] ? balances[r] : SentNumber(cell);
        if (!value) {
          grid.SetRows(first);
          return;
        }
        shown = number.FormatFigure(*value, 2);
      }
      // A figure that rounds to zero shows as an empty cell.
      if (shown == "0.00") shown.clear();
      grid.SetText(r, c, shown);
    }
  }
  if (grid.Rows() > first) {
    grid.SetText(first, 6, "");
    // With eight columns, column 7 is the last one and holds the opening balance, so it must not
    // be cleared.
    if (grid.Cols() != 8) grid.SetText(first, 7, "");
  }
  PadOddRows(grid);
}

PrintRequest MakeLedgerPrintRequest(const QueryGrid& grid, const LedgerColumns& columns,
                                    const LedgerPrintInput& input) {
  PrintRequest request;
  // "+2": the last line is the period's running total, printed in its place under the month's
  // total as the grid shows it, not moved to the foot of the form as a totals row.
  request.settings = input.settingsPath + " -2+2" + " -1";
  request.title = input.title;
  request.TakeGrid(QueryGridRows(grid), 0, 1);
  // Every printed column (the grid's from column 1) with its own definition's alignment: a list
  // that starts with one more code moves each code onto the next column, and 借方 prints as 摘要.
  request.aligns.clear();
  for (int c = 1; c < grid.Cols(); ++c) {
    const ColumnEntry* column = columns.OfGridColumn(c);
    if (c > 1) request.aligns += ",";
    // This is the definition's own code, not the one ColumnAlignment worked out for the screen; a
    // column without a definition prints with 4.
    request.aligns += std::to_string(column ? column->align : 4);
  }
  request.SetPeriodHeader(input.start, input.end, input.conditions);
  request.extern_ = input.extern_;
  request.preview = input.preview;
  request.ztId = input.ztId;
  return request;
}

}  // namespace koval::client::query
