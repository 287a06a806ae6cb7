// The bill body's work on the state: the current cell, rows appended and removed, the lookup
// ids, the formulas and totals, and the blanks of odd rows.
#include <algorithm>

#include "client/bill/BillSaveTexts.h"
#include "client/bill/BillWindowState.h"
#include "client/bill/GridTexts.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"

namespace koval::client {

// --- The current cell ---

bool BillState::MoveTo(int row, int col) {
  // The inner max keeps the upper bound at 0 on an empty sheet, since std::clamp needs a bound
  // that is not below the lower one. The result tells whether the cell really changed.
  row = std::clamp(row, 0, std::max(0, sheet.Rows() - 1));
  col = std::clamp(col, 0, std::max(0, sheet.Cols() - 1));
  if (row == body.row && col == body.col) return false;
  body.row = row;
  body.col = col;
  return true;
}

void BillState::KeepRowInside() {
  body.row = std::min(body.row, sheet.Rows() - 1);
}

void BillState::MarkCurrentRow() {
  // All marks are cleared first, so at most one row carries the star. Row 0 is a header and gets
  // none.
  for (int r = 0; r < sheet.Rows(); ++r) SetCell(r, 0, "");
  if (body.row != 0) SetCell(body.row, 0, "★");
}

// --- Rows ---

std::string BillState::DataRowNumber() const {
  // The count of data rows, without headers and total row: 5 rows with one header give 5 - 1 - 1 =
  // 3.
  return std::to_string(sheet.Rows() - 1 - FirstDataRow());
}

void BillState::SetTotalCaption(int totalRow) {
  // The label stands in the first column, whatever field it holds; over a total, beside it.
  const BillColumn* first = ColumnOf(kFirstFieldColumn);
  if (first && first->total == 1)
    SetCell(totalRow, 1, "合 计");
  else
    SetCell(totalRow, kFirstFieldColumn, "合    计");
}

// Cuts the sheet down to its header rows and adds a fresh total row. The current row is pulled in
// afterwards, as it may have stood on a row now gone.
void BillState::ResetToTotalRow() {
  sheet.SetRows(FirstDataRow());
  sheet.AppendRow({});
  SetTotalCaption(sheet.Rows() - 1);
  KeepRowInside();
  undiscounted.clear();
}

// The old total row becomes the new data row: its texts move down to the appended row and are
// blanked behind. With 5 rows, row 5 is added, the texts of row 4 go there, and 4 is returned as
// the empty row. The caller numbers it, since column 1 is left blank.
int BillState::AppendRowAboveTotal() {
  const int total = sheet.Rows();
  sheet.AppendRow({});
  for (int c = 2; c < sheet.Cols(); ++c) {
    SetCell(total, c, Cell(total - 1, c));
    SetCell(total - 1, c, "");
  }
  SetCell(total - 1, 1, "");
  if (const BillColumn* first = ColumnOf(kFirstFieldColumn); first && first->total)
    SetCell(total, 1, "合 计");
  return total - 1;
}

// The first data row starts at "1"; a later one takes the discount of the row above, so rows must
// be filled from the top down.
void BillState::SetDiscountDefaults(int row) {
  for (int c = 2; c < sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column || !column->discount) continue;
    SetCell(row, c, row == FirstDataRow() ? "1" : Cell(row - 1, c));
  }
}

void BillState::AppendSourceRow(const std::vector<std::string>& cells,
                                const std::vector<int32_t>& ids) {
  // Counts on there being no total row yet: with one header row and two rows appended, 3 - 0 = 3
  // is the next serial. FinishBody adds the total row after the last source row.
  const int serial = sheet.Rows() - (FirstDataRow() - 1);
  std::vector<std::string> row{" ", std::to_string(serial)};
  for (int c = 2; c < sheet.Cols(); ++c)
    row.push_back(c - 2 < static_cast<int>(cells.size()) ? cells[c - 2] : std::string());
  sheet.AppendRow(std::move(row));
  // Must follow the append: SetLookupId passes on the sheet's last row index, which is now the new
  // row. The k-th id belongs to column k + 2, as the cells do.
  for (size_t k = 0; k < ids.size(); ++k) SetLookupId(0, static_cast<int>(k) + 2, ids[k], 2);
}

void BillState::FinishBody() {
  sheet.AppendRow({});
  SetTotalCaption(sheet.Rows() - 1);
  RefreshTotalsAndAmounts();
}

// --- The per-row lists, and rows nobody filled ---

void BillState::RemoveRowLists(int row) {
  // Call this before the row leaves the sheet, while row and body.row still count it.
  lookupIds.RemoveRow(row, body.row);
  const int index = row - FirstDataRow();
  // The lists may be shorter than the body, so they are padded until the entry to erase exists.
  // For row 3 with one header row and the current row at 5, index is 2 and the lists grow to at
  // least 5 entries before entry 2 goes.
  const int padded = std::max(index + 1, body.row - (FirstDataRow() - 1));
  for (auto* list : {&rowBills, &rowNumbers}) {
    if (index < 0) break;
    while (static_cast<int>(list->size()) < padded) list->push_back("");
    list->erase(list->begin() + index);
  }
  RowRemoved(index);
}

bool BillState::Untouched(int row) {
  // A row counts as filled when it has a source bill number above 0, a text other than blanks, or
  // a lookup id above 0.
  const int index = row - FirstDataRow();
  if (index >= 0 && index < static_cast<int>(rowBills.size()) &&
      text::LeadingInt(rowBills[index]) > 0)
    return false;
  for (int c = 2; c < sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    // Discount cells are filled by default, so their text does not show that anybody touched the
    // row.
    if (column && column->discount) continue;
    if (!text::Trim(sheet.Text(row, c)).empty()) return false;
    if (column && column->IsLookup() && lookupIds.IdAt(c, row) > 0) return false;
  }
  return true;
}

bool BillState::AllRowsUntouched() {
  // Rows() - 2 is the last data row, above the total. A body without data rows answers true.
  for (int r = FirstDataRow(); r <= sheet.Rows() - 2; ++r)
    if (!Untouched(r)) return false;
  return true;
}

void BillState::DropUntouchedRows() {
  bool dropped = false;
  // Runs from the bottom up, so a removal does not shift the rows still to be looked at.
  for (int r = sheet.Rows() - 2; r >= FirstDataRow(); --r) {
    if (!Untouched(r)) continue;
    RemoveRowLists(r);
    sheet.RemoveRow(r);
    // The rows below move up by one and so do their numbers: with 1, 2, 3 and the second dropped,
    // 3 becomes 2.
    for (int below = r; below <= sheet.Rows() - 2; ++below)
      SetCell(below, 1, std::to_string(text::LeadingInt(Cell(below, 1)) - 1));
    dropped = true;
  }
  if (!dropped) return;
  RefreshTotalsAndAmounts();
  // If the current row has ended up on the total row or past it, the position goes back to row 0.
  if (Row() >= sheet.Rows() - 1) SetPosition(0, Col());
}

// --- Lookup ids ---

void BillState::SetLookupId(int row, int key, int32_t id, int mode) {
  lookupIds.SetLookupId(row, key, id, mode, sheet.Rows() - 1);
}

std::string BillState::GetLookupId(int column, int row) {
  const BillColumn* c = ColumnOf(column);
  if (!c) return std::to_string(lookupIds.IdAt(column, row));
  return LookupCellValue(*c, lookupIds, sheet, column, row);
}

// --- Formulas and totals ---

FormulaGrid BillState::Formula() {
  return FormulaGrid{sheet, body.columns, FirstDataRow() == 2};
}

bool BillState::CurrentColumnHasFormula() const {
  // Columns 0 and 1 are the marker and the row number, so they are ruled out before the formulas
  // are asked.
  return body.col >= 2 && body.formulas.HasFormula(body.col);
}

void BillState::EvaluateRowFormulas(int row, int edited) {
  body.formulas.EvaluateRowFormulas(Formula(), row, edited);
}

void BillState::EvaluateImportedRowFormulas(int row) {
  body.formulas.EvaluateImportedRowFormulas(Formula(), row);
}

void BillState::SumColumn(int column) {
  BillFormulas::SumColumn(Formula(), column);
}

// Texts that carry separators already stay.
void BillState::RefreshTotalsAndAmounts() {
  const MyClass helper(MyClass::ZeroWhole::Blank);
  for (int c = 2; c < sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column) continue;
    // The sum is written before the formatting below, whose loop runs through the total row too,
    // so the total gets the same format as its column.
    if (column->total) SumColumn(c);
    if (!column->isBit) continue;
    for (int r = FirstDataRow(); r < sheet.Rows(); ++r) {
      std::string text(text::Trim(Cell(r, c)));
      if (text.find(',') == std::string::npos) {
        text = column->typeCode == 2 ? helper.FormatInteger(text)
                                     : helper.FormatDecimal(text, column->decimals);
        // A zero that comes out as exactly "0.00" is shown as a blank cell.
        if (text == "0.00") text.clear();
      }
      SetCell(r, c, text);
    }
  }
}

// Takes the texts of one row, the total row and the formulas as they stand before a command, for
// PutBack to restore.
BillState::Kept BillState::Keep(int row) const {
  Kept kept{.row = row, .formulas = body.formulas};
  const int totals = sheet.Rows() - 1;
  for (int c = 0; c < sheet.Cols(); ++c) {
    kept.rowTexts.push_back(Cell(row, c));
    kept.totals.push_back(Cell(totals, c));
  }
  return kept;
}

void BillState::PutBack(const Kept& kept) {
  // The kept row is found by its index and the total row as the last one, so no row may be added
  // or removed between Keep and PutBack.
  const int totals = sheet.Rows() - 1;
  for (int c = 0; c < sheet.Cols() && c < static_cast<int>(kept.rowTexts.size()); ++c) {
    SetCell(kept.row, c, kept.rowTexts[static_cast<size_t>(c)]);
    SetCell(totals, c, kept.totals[static_cast<size_t>(c)]);
  }
  body.formulas = kept.formulas;
}

// Returns the first column whose figure the command pushed past the bound, or 0 for none, which is
// no field column. Cells whose text is unchanged are passed over, so a large figure already in the
// bill does not block an edit elsewhere in the row.
int BillState::ColumnPastBound(const Kept& kept) const {
  for (int c = 2; c < sheet.Cols() && c < static_cast<int>(kept.rowTexts.size()); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column || (column->typeCode != 2 && column->typeCode != 3)) continue;
    const std::string now = Cell(kept.row, c);
    if (now != kept.rowTexts[static_cast<size_t>(c)] &&
        !text::WithinFigureBound(text::ShownFigure(now)))
      return c;
  }
  return 0;
}

// One figure past the bound undoes the whole command: every kept row goes back, not just the one
// at fault. The offending column is returned, or 0 when everything stands.
int BillState::TakeBackPastBound(const std::vector<Kept>& kept) {
  for (const Kept& row : kept)
    if (const int past = ColumnPastBound(row); past != 0) {
      // The first row kept holds the totals as they stood before the command: it goes back last.
      for (auto it = kept.rbegin(); it != kept.rend(); ++it) PutBack(*it);
      return past;
    }
  return 0;
}

// --- Blanks on odd rows ---

void BillState::StripeRow(int row) {
  for (int c = 0; c < sheet.Cols(); ++c) {
    // Trimmed first, so striping a row again does not pile up blanks, and a row that has moved
    // from an odd to an even place loses its old ones.
    std::string text(text::Trim(Cell(row, c)));
    if (row % 2 == 1)
      text = AlignmentBlanks(text, c < static_cast<int>(sheet.aligns.size()) ? sheet.aligns[c] : 0);
    SetCell(row, c, text);
  }
}

void BillState::StripeRows() {
  for (int r = sheet.Rows() - 1; r >= 2; --r) StripeRow(r);
}

}  // namespace koval::client
