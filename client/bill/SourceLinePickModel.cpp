/*
 * Lets the operator pick single lines out of source bills. Marking a bill in the bill list loads
 * its lines, replaces their saved quantities with what is still open, formats them and appends
 * them to one shared list; unmarking takes them out again. LineGrid and MergedCells derive the
 * picture from that list each time, and OnImportLines turns its marked lines into the result. The
 * bill marks and the lines must change together, so whatever replaces or unmarks the bills also
 * empties the lines.
 */
#include "client/bill/SourceLinePickModel.h"

#include <algorithm>

#include "client/bill/BillSheet.h"
#include "client/bill/OrderQuantities.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTable.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {

SourceLinePickModel::SourceLinePickModel(const SourcePickRequest& request, bool twoHeaderRows)
    : bills(request), request_(request), twoHeaderRows_(twoHeaderRows) {
  bills.premarkSource = false;
}

void SourceLinePickModel::OnInitDialog() {
  bills.OnInitDialog();
  BuildLineGrid();
}

// Everything is reset before the server is asked, so a failed call leaves a grid of the two fixed
// headings without lines.
void SourceLinePickModel::BuildLineGrid() {
  headings = {"单号", "序号"};
  groupHeadings.clear();
  columns.clear();
  formulas_ = BillFormulas{};
  lines.clear();
  auto table = server_.Open<IShowTable>(kShowTable);
  if (!table) return;
  auto answer =
      server_.Ask(table, [&](IShowTable& t) { return t.GridHead(request_.sourceTable + 1, 1); });
  if (!answer) return;
  auto head = PackedGrid::FromVariant(*answer);
  if (!head) return;
  columns = ReadBillColumns(*head).columns;
  if (twoHeaderRows_) groupHeadings = {"单号", "序号"};
  for (const BillColumn& column : columns) {
    headings.push_back(column.caption);
    groupHeadings.push_back(column.groupCaption);
    // Empty formulas are stored too, which keeps formulas_.formulas at the same indices as
    // columns.
    formulas_.formulas.push_back(column.formula);
    if (!column.formula.empty()) formulas_.CollectFormulaRefs(column.formula);
  }
}

void SourceLinePickModel::OnClickSourceGrid(int row) {
  // Grid row 0 is the heading, so row 1 is bills.rows[0].
  if (row < 1 || row > static_cast<int>(bills.rows.size())) return;
  SourcePickModel::Row& clicked = bills.rows[row - 1];
  const int32_t bill = text::LeadingInt(clicked.cells[1]);
  clicked.marked = !clicked.marked;
  // New lines go to the end of the list, so bills stand in the order they were clicked, not in the
  // order of the list above. State 2 means the bill is fully taken over.
  if (clicked.marked)
    LoadSourceLines(bill, clicked.state == 2);
  else
    std::erase_if(lines, [&](const Line& line) { return line.bill == bill; });
  // The lines below a removed bill move up a row: their blanks follow, so that equal
  // neighbours still stay apart.
  StripeLineRows();
}

void SourceLinePickModel::OnClickLineGrid(int line, int col) {
  if (line < 0 || line >= static_cast<int>(lines.size())) return;
  // A click in column 0 only ever marks; from column 1 on it toggles. Unlike the row of the bill
  // grid, line counts from 0 without the heading.
  lines[line].marked = col >= 1 ? !lines[line].marked : true;
}

void SourceLinePickModel::OnShowAll() {
  bills.OnShowAll();
  lines.clear();
}

bool SourceLinePickModel::OnLocate() {
  // When nothing was located the bills keep their marks, so their lines stay. After a successful
  // search the kept bills are unmarked and lines left behind would belong to no marked bill.
  if (!bills.OnLocate()) return false;
  lines.clear();
  return true;
}

void SourceLinePickModel::LoadSourceLines(int32_t bill, bool fully) {
  auto table = server_.Open<IBillTable>(kBillTable);
  if (!table) return;
  auto answer =
      server_.Ask(table, [&](IBillTable& b) { return b.FillBillGrid(request_.sourceTable, bill); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  const int cols = static_cast<int>(columns.size()) + 2;
  // The answer has two leading cells, one cell for each body column, then the lookup ids. With 3
  // columns cols is 5: cells 2 to 4 are texts and cells from 5 on are ids. A narrower answer is
  // dropped before any line is added.
  if (grid->Columns() < cols) return;
  // Marks where this bill's lines begin, so that the lines of bills loaded earlier keep their
  // quantities.
  const size_t first = lines.size();
  for (int r = 0; r < grid->Rows(); ++r) {
    Line line{.bill = bill, .number = r + 1, .fully = fully};
    for (int c = 2; c < cols; ++c) line.cells.push_back(grid->CellString(r, c));
    for (int c = cols; c < grid->Columns(); ++c)
      line.ids.push_back(text::LeadingInt(grid->Cell(r, c)));
    lines.push_back(std::move(line));
  }
  // The order matters: the open quantities have to be in place before the numbers are formatted,
  // and the blanks come last because formatting trims them off.
  FillOpenQuantities(bill, first);
  for (size_t k = first; k < lines.size(); ++k) FormatNumbers(lines[k]);
  StripeLineRows();
}

void SourceLinePickModel::StripeLineRows() {
  if (!twoHeaderRows_) return;
  for (size_t k = 0; k < lines.size(); ++k) {
    const bool odd = (k + HeadingRows()) % 2 == 1;
    for (size_t c = 0; c < lines[k].cells.size(); ++c) {
      // Trimming first lets this run again after each change without blanks piling up, and clears
      // those of a line that moved from an odd row to an even one.
      std::string text(text::Trim(lines[k].cells[c]));
      lines[k].cells[c] =
          odd && c < columns.size() ? AlignmentBlanks(text, columns[c].ShownAlign()) : text;
    }
  }
}

GridTextTable SourceLinePickModel::LineGrid() const {
  const int heading = HeadingRows();
  GridTextTable grid(heading + static_cast<int>(lines.size()), static_cast<int>(headings.size()));
  for (int c = 0; c < grid.Cols(); ++c) {
    grid.SetText(heading - 1, c, headings[c]);
    if (heading == 2 && c < static_cast<int>(groupHeadings.size()))
      grid.SetText(0, c, groupHeadings[c]);
  }
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    const int row = heading + static_cast<int>(k);
    // The bill number gets no blanks even on odd rows, so the lines of one bill join in this
    // column.
    grid.SetText(row, 0, std::to_string(line.bill));
    const std::string number = std::to_string(line.number);
    // The number within the bill is not among the line's cells, so StripeLineRows does not reach
    // it and its blanks are added here.
    grid.SetText(row, 1,
                 twoHeaderRows_ && row % 2 == 1 ? AlignmentBlanks(number, kNumberAlign) : number);
    for (size_t c = 0; c < line.cells.size() && c + 2 < headings.size(); ++c)
      grid.SetText(row, static_cast<int>(c) + 2, line.cells[c]);
  }
  return grid;
}

std::vector<GridSpan> SourceLinePickModel::MergedCells() const {
  // One heading row: only the bill numbers join. Two: the heading rows and every column.
  std::vector<bool> joining(headings.size(), twoHeaderRows_);
  if (!joining.empty()) joining[0] = true;
  // A count of 0 switches off the sideways joins under a single heading row.
  return JoinedCells(LineGrid(), HeadingRows(), twoHeaderRows_ ? 2 : 0, joining);
}

void SourceLinePickModel::FillOpenQuantities(int32_t bill, size_t first) {
  auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return;
  auto answer = server_.Ask(orders, [&](ICreateDD& o) {
    return o.DDCount(request_.sourceTable, bill, request_.currentBill, 0);
  });
  if (!answer) return;
  auto open = ReadOpenQuantities(*answer, columns);
  // Without an answer the lines keep the quantities the bill was saved with.
  if (!open) return;
  // A field the body does not have falls back to grid column 2, the first body column.
  const int itemCol = open->itemCol ? open->itemCol : 2;
  const int quantityCol = open->quantityCol ? open->quantityCol : 2;
  // The lookup slot of the item column: its place among the lookup columns.
  int slot = -1;
  // ids has entries for lookup columns only, so the item column's index has to be counted among
  // those. With column 2 plain and columns 3 and 4 lookups, item column 4 gives slot 1. If the
  // item column is no lookup, slot stays -1, every item reads as 0 and no line takes anything.
  for (int c = 2, k = 0; c - 2 < static_cast<int>(columns.size()); ++c)
    if (columns[c - 2].IsLookup()) {
      if (c == itemCol) slot = k;
      ++k;
    }
  auto itemOf = [&](const Line& line) {
    return slot >= 0 && slot < static_cast<int>(line.ids.size()) ? line.ids[slot] : 0;
  };
  std::vector<int32_t> items;
  for (size_t n = first; n < lines.size(); ++n) items.push_back(itemOf(lines[n]));
  // Must come before the loop that fills the quantities, as that loop sets the entries to 0 as it
  // uses them.
  const std::vector<bool> taking = RowsTakingSomething(items, *open);
  // Set before the check for an empty answer: with no entries at all, the new lines keep their
  // saved quantities but count as having nothing open.
  for (size_t n = first; n < lines.size(); ++n) lines[n].nothingOpen = !taking[n - first];
  // No item counted at all: nothing says which column holds the quantities.
  if (open->entries.empty()) return;
  for (size_t n = first; n < lines.size(); ++n) {
    Line& line = lines[n];
    const int32_t item = itemOf(line);
    // Cleared first, so a line whose item has no entry shows no quantity instead of the saved one.
    line.cells[quantityCol - 2].clear();
    for (auto& [entryItem, left] : open->entries) {
      if (entryItem != item || item == 0) continue;
      line.cells[quantityCol - 2] = text::RoundMoneyText(left, 8);
      // The first line of an item takes the whole amount. With 10 open of an item on two lines,
      // the first shows 10 and the second is given 0, which agrees with RowsTakingSomething.
      left = 0;
    }
    if (formulas_.IsFormulaSource(quantityCol)) EvaluateFormulas(line);
  }
}

// The row's computed columns again, on a grid of the heading and this one line.
void SourceLinePickModel::EvaluateFormulas(Line& line) const {
  // The sheet keeps the line grid's column numbers, so c - 2 turns a sheet column into an index of
  // line.cells. The line sits in the first row below the headings.
  BillSheet sheet;
  const int cols = static_cast<int>(columns.size()) + 2;
  sheet.Reset(twoHeaderRows_ ? 3 : 2, cols);
  const int row = twoHeaderRows_ ? 2 : 1;
  for (int c = 2; c < cols; ++c) sheet.SetText(row, c, line.cells[c - 2]);
  formulas_.EvaluateImportedRowFormulas(FormulaGrid{sheet, columns, twoHeaderRows_}, row);
  for (int c = 2; c < cols; ++c) line.cells[c - 2] = sheet.Text(row, c);
}

void SourceLinePickModel::FormatNumbers(Line& line) const {
  for (size_t c = 0; c < columns.size() && c < line.cells.size(); ++c) {
    if (!columns[c].isBit) continue;
    std::string text(text::Trim(line.cells[c]));
    // A text that already has a comma is only trimmed and does not go through AmountText again. A
    // zero amount is shown as a blank.
    if (text.find(',') == std::string::npos) {
      text = BillFormulas::AmountText(columns[c], text);
      if (text == "0.00") text.clear();
    }
    line.cells[c] = text;
  }
}

bool SourceLinePickModel::OnOK(int currentRow, SourcePickResult& result) {
  if (!bills.OnOK(currentRow, result)) return false;
  result.byLines = false;
  return true;
}

bool SourceLinePickModel::OnImportLines(SourcePickResult& result) {
  int marked = 0, open = 0;
  for (const Line& line : lines) {
    if (!line.marked) continue;
    // One marked line of a fully taken bill refuses the whole import, even when other marked lines
    // could be taken.
    if (line.fully) {
      Refuse("选择的单据中包括已经结转完毕的单据,请重新选择!");
      return false;
    }
    ++marked;
    if (!line.nothingOpen) ++open;
  }
  if (marked == 0) {
    Refuse("请选择单据明细!");
    return false;
  }
  // A line with nothing open would be a row of nothing.
  if (open == 0) {
    Refuse("选择的明细已经没有可引入的数量,请重新选择!");
    return false;
  }
  // Written only after all checks have passed, so a refusal leaves the caller's result as it was.
  result = SourcePickResult{.byLines = true};
  for (const Line& line : lines) {
    // Marked lines with nothing open are left out silently as long as another marked line has
    // something.
    if (!line.marked || line.nothingOpen) continue;
    std::string date;
    for (const SourcePickModel::Row& row : bills.rows)
      if (text::LeadingInt(row.cells[1]) == line.bill) {
        date = row.cells[0];
        break;
      }
    // Comparing with the last bill is enough to keep the list distinct, because LoadSourceLines
    // adds a bill's lines as one block.
    if (result.lineBills.empty() || result.lineBills.back() != line.bill)
      result.lineBills.push_back(line.bill);
    // The result names the bill and date of the first line taken, whereas the whole-bill import
    // ends up with the last marked bill.
    if (result.lines.empty()) {
      result.bill = line.bill;
      result.billDate = date;
    }
    result.bills.push_back(line.bill);
    result.lines.push_back(
        SourceLine{.cells = line.cells, .sourceBill = line.bill, .sourceRow = line.number});
    const size_t lists = std::min<size_t>(line.ids.size(), kLookupLists);
    if (result.lookupIds.size() < lists) result.lookupIds.resize(lists);
    for (size_t k = 0; k < lists; ++k) {
      // Zeros fill the gap up to this line's entry before its id is added. Under two heading rows
      // the first line pads to one entry and lands at entry 1, which is grid row 2; the second
      // lands at entry 2. Lines with fewer ids than others therefore do not shift the later ones.
      std::vector<int32_t>& list = result.lookupIds[k];
      // Entry r - 1 for grid row r of the chosen lines: the first line is row HeadingRows().
      list.resize(result.lines.size() - 1 + (HeadingRows() - 1), 0);
      list.push_back(line.ids[k]);
    }
    if (result.latestDate.empty() || date > result.latestDate) result.latestDate = date;
  }
  result.several = result.lineBills.size() > 1;
  return true;
}

}  // namespace koval::client
