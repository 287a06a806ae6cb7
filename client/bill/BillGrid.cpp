// The bill window's body grid: building it from the body definition, the current cell, the
// lookup ids, the formulas and totals, and the blanks of odd rows.
#include "client/bill/BillGrid.h"

#include <algorithm>
#include <filesystem>

#include "client/bill/BillSaveTexts.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"
#include "server/base/MyClass.h"
#include "server/billcore/IShowTable.h"

namespace koval::client {
namespace {

constexpr int kMarkerTwips = 300;
constexpr int kNumberTwips = 600;
// Column definitions give widths in pixels while the sheet keeps twips; at 15 twips to a pixel the
// marker column is 20 pixels wide and the number column 40.
constexpr int kTwipsPerPixel = 15;

}  // namespace

BillGrid::BillGrid(BillState& bill, BillServer& server, BillSession& session)
    : bill_(bill),
      server_(server),
      session_(session),
      columns_(bill.body.columns),
      formulas_(bill.body.formulas),
      hasDiscountColumn_(bill.body.hasDiscountColumn),
      row_(bill.body.row),
      col_(bill.body.col) {}

// --- Cells and rows ---

int BillGrid::FirstDataRow() const {
  return session_.TwoHeaderRows() ? 2 : 1;
}

int BillGrid::DataRowCount() const {
  return bill_.DataRowCount();
}

// Takes the header rows and the total row off the sheet's rows: five rows with a single header, or
// six with two, both give "3".
std::string BillGrid::DataRowNumber() const {
  return std::to_string(bill_.sheet.Rows() - 2 - (session_.TwoHeaderRows() ? 1 : 0));
}

void BillGrid::SetTotalCaption(int totalRow) {
  // The label stands in the first column, whatever field it holds; over a total, beside it.
  const BillColumn* first = ColumnOf(kFirstFieldColumn);
  if (first && first->total == 1)
    SetCell(totalRow, 1, "合 计");
  else
    SetCell(totalRow, kFirstFieldColumn, "合    计");
}

// Cuts the sheet down to its headers and adds a fresh total row. The current row may have pointed
// into the removed rows, so it is pulled back inside, and the prices remembered from before a
// discount go with the rows they belonged to.
void BillGrid::ResetToTotalRow() {
  bill_.sheet.SetRows(FirstDataRow());
  bill_.sheet.AppendRow({});
  SetTotalCaption(bill_.sheet.Rows() - 1);
  KeepRowInside();
  bill_.undiscounted.clear();
}

// Adds a row at the very bottom and moves the totals down into it, so the old total row becomes
// the new, empty data row. With five rows the totals go from row 4 to row 5 and the result is 4.
int BillGrid::AppendRowAboveTotal() {
  const int total = bill_.sheet.Rows();
  bill_.sheet.AppendRow({});
  for (int c = 2; c < bill_.sheet.Cols(); ++c) {
    SetCell(total, c, Cell(total - 1, c));
    SetCell(total - 1, c, "");
  }
  // Column 1 of the old total row may hold the total caption, which must not stay behind as the
  // new row's number.
  SetCell(total - 1, 1, "");
  if (const BillColumn* first = ColumnOf(kFirstFieldColumn); first && first->total)
    SetCell(total, 1, "合 计");
  return total - 1;
}

void BillGrid::SetDiscountDefaults(int row) {
  for (int c = 2; c < bill_.sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column || !column->discount) continue;
    // The first data row starts at rate 1, which changes no price; a later row takes over the rate
    // of the row above, so rows must be given their defaults from top to bottom.
    SetCell(row, c, row == FirstDataRow() ? "1" : Cell(row - 1, c));
  }
}

// Texts that carry separators already stay.
void BillGrid::RefreshTotalsAndAmounts() {
  const MyClass helper(MyClass::ZeroWhole::Blank);
  for (int c = 2; c < bill_.sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column) continue;
    // The sum comes before the formatting because the loop below also runs over the total row and
    // formats the new total with the other cells.
    if (column->total) SumColumn(c);
    if (!column->isBit) continue;
    for (int r = FirstDataRow(); r < bill_.sheet.Rows(); ++r) {
      std::string text(text::Trim(Cell(r, c)));
      if (text.find(',') == std::string::npos) {
        text = column->typeCode == 2 ? helper.FormatInteger(text)
                                     : helper.FormatDecimal(text, column->decimals);
        // An amount of nought with two decimals is shown as a blank cell; a nought formatted
        // otherwise is kept.
        if (text == "0.00") text.clear();
      }
      SetCell(r, c, text);
    }
  }
}

// --- Building the grid ---

void BillGrid::Build() {
  hasDiscountColumn_ = false;
  bill_.templateChoice.ForgetChoice();
  // The old grid goes before the server is asked, so a failed call leaves a single-cell sheet and
  // not the columns of the previous bill type.
  bill_.sheet.Reset(1, 1);
  row_ = col_ = 0;

  BillServer& server = server_;
  auto table = server.Open<IShowTable>(kShowTable);
  if (!table) return;
  // The lookup columns, definitions, formulas and references are all tied to column positions, so
  // they are emptied together and filled again together below.
  bill_.lookupIds.ClearColumns();
  columns_.clear();
  formulas_.formulas.clear();
  formulas_.references.clear();
  const int32_t tableId = bill_.type.tableId;
  auto answer = server.Ask(table, [&](IShowTable& t) { return t.GridHead(tableId + 1, 1); });
  if (!answer) return;
  if (auto head = PackedGrid::FromVariant(*answer)) {
    BillColumns read = ReadBillColumns(*head);
    if (head->Rows() > 0) bill_.type.name = read.billName;
    columns_ = std::move(read.columns);
  }
  for (size_t i = 0; i < columns_.size(); ++i) {
    const BillColumn& c = columns_[i];
    // Pushed even when empty, so that entry i stays the formula of grid column i + 2.
    formulas_.formulas.push_back(c.formula);
    if (!c.formula.empty()) formulas_.CollectFormulaRefs(c.formula);
    if (c.IsLookup()) bill_.lookupIds.AddColumn(static_cast<int>(i) + 2);
    if (c.discount == 1) hasDiscountColumn_ = true;
  }

  const int n = static_cast<int>(columns_.size());
  const bool two = session_.TwoHeaderRows();
  // Besides the n fields there are the marker and number columns; the rows are the one or two
  // header rows plus the total row.
  bill_.sheet.Reset(two ? 3 : 2, n + 2);
  bill_.sheet.fixedRows = two ? 2 : 1;
  bill_.sheet.widths[0] = kMarkerTwips;
  bill_.sheet.widths[1] = kNumberTwips;
  bill_.sheet.aligns[0] = 1;
  bill_.sheet.aligns[1] = 4;
  SetCell(0, 1, "序号");
  if (two) SetCell(1, 1, "序号");
  for (int c = 2; c < n + 2; ++c) {
    const BillColumn& column = columns_[c - 2];
    if (two) {
      SetCell(0, c, column.groupCaption);
      SetCell(1, c, column.caption);
    } else {
      SetCell(0, c, column.caption);
    }
    bill_.sheet.widths[c] = column.width * kTwipsPerPixel;
    bill_.sheet.aligns[c] = column.ShownAlign();
  }
  SetTotalCaption(bill_.sheet.Rows() - 1);

  const int32_t zt = session_.ZtId();
  // Without a positive id there is no folder of saved widths, and the widths of the definition
  // stay.
  if (zt <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(session_.SoftPath(), zt), ignored);
  // Saved widths replace those of the definition entry by entry. The file may hold more or fewer
  // entries than the grid has columns, and a negative entry leaves the defined width in place.
  if (auto widths = ColumnWidthFile::Read(ColumnWidthFile::Path(session_.SoftPath(), zt, tableId)))
    for (int c = 0; c < bill_.sheet.Cols() && c < static_cast<int>(widths->size()); ++c)
      if ((*widths)[c] >= 0) bill_.sheet.widths[c] = (*widths)[c];
}

// --- The current cell ---

bool BillGrid::MoveTo(int row, int col) {
  // The upper bound is kept at 0 or more because std::clamp is undefined when its upper bound lies
  // below the lower one, as it would for an empty sheet.
  row = std::clamp(row, 0, std::max(0, bill_.sheet.Rows() - 1));
  col = std::clamp(col, 0, std::max(0, bill_.sheet.Cols() - 1));
  if (row == row_ && col == col_) return false;
  row_ = row;
  col_ = col;
  return true;
}

void BillGrid::KeepRowInside() {
  // Only pulls the row up after rows were removed; a row still inside the sheet and the current
  // column stay as they are.
  row_ = std::min(row_, bill_.sheet.Rows() - 1);
}

void BillGrid::MarkCurrentRow() {
  for (int r = 0; r < bill_.sheet.Rows(); ++r) SetCell(r, 0, "");
  // Row 0 is a header and stands for no current row, so it gets no star.
  if (row_ != 0) SetCell(row_, 0, "★");
}

// --- Lookup ids ---

void BillGrid::SetLookupId(int row, int key, int32_t id, int mode) {
  // The last row index is read at the moment of the call, so a row must be in the sheet before its
  // ids are recorded; AppendSourceRow keeps that order.
  bill_.lookupIds.SetLookupId(row, key, id, mode, bill_.sheet.Rows() - 1);
}

std::string BillGrid::GetLookupId(int column, int row) {
  const BillColumn* c = ColumnOf(column);
  if (!c) return std::to_string(bill_.lookupIds.IdAt(column, row));
  return LookupCellValue(*c, bill_.lookupIds, bill_.sheet, column, row);
}

// --- Column widths ---

void BillGrid::SaveColumnWidths(const std::vector<int>& twips) {
  const int32_t zt = session_.ZtId();
  if (zt <= 0) return;
  std::error_code ignored;
  std::filesystem::create_directories(ColumnWidthFile::Folder(session_.SoftPath(), zt), ignored);
  if (!ColumnWidthFile::Write(ColumnWidthFile::Path(session_.SoftPath(), zt, bill_.type.tableId),
                              twips))
    Prompt("创建文件失败!", ui::MessageIcon::Error);
}

// --- Formulas ---

void BillGrid::LoadFormulas() {
  BillServer& server = server_;
  auto table = server.Open<IShowTable>(kShowTable);
  if (!table) return;
  const int32_t tableId = bill_.type.tableId;
  auto answer = server.Ask(table, [&](IShowTable& t) { return t.FillFormula(tableId + 1); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return;
  // Cleared only once a readable answer is there, so a failed call keeps the formulas already
  // loaded. Row r of the answer becomes the formula of grid column r + 2.
  formulas_.formulas.clear();
  for (int r = 0; r < grid->Rows(); ++r) formulas_.formulas.push_back(grid->CellString(r, 0));
}

FormulaGrid BillGrid::Formula() {
  // The result refers to the sheet and the columns instead of copying them, so it is made anew for
  // each call and should not be stored.
  return FormulaGrid{bill_.sheet, columns_, session_.TwoHeaderRows()};
}

bool BillGrid::CurrentColumnHasFormula() const {
  return col_ >= 2 && formulas_.HasFormula(col_);
}

void BillGrid::EvaluateRowFormulas(int row, int edited) {
  formulas_.EvaluateRowFormulas(Formula(), row, edited);
}

void BillGrid::EvaluateImportedRowFormulas(int row) {
  formulas_.EvaluateImportedRowFormulas(Formula(), row);
}

void BillGrid::SumColumn(int column) {
  BillFormulas::SumColumn(Formula(), column);
}

// Copies a row's texts, the total row and the formulas before a command changes them. The formulas
// belong to it because a typed rate is written into them by TakeRate, and putting back the cells
// alone would leave the new rate in force.
BillGrid::Kept BillGrid::Keep(int row) const {
  Kept kept{.row = row, .formulas = formulas_};
  const int totals = bill_.sheet.Rows() - 1;
  for (int c = 0; c < bill_.sheet.Cols(); ++c) {
    kept.rowTexts.push_back(Cell(row, c));
    kept.totals.push_back(Cell(totals, c));
  }
  return kept;
}

void BillGrid::PutBack(const Kept& kept) {
  // The total row is looked up again, but the kept row goes back to its old index, so no row above
  // it may be added or removed between Keep and PutBack.
  const int totals = bill_.sheet.Rows() - 1;
  for (int c = 0; c < bill_.sheet.Cols() && c < static_cast<int>(kept.rowTexts.size()); ++c) {
    SetCell(kept.row, c, kept.rowTexts[static_cast<size_t>(c)]);
    SetCell(totals, c, kept.totals[static_cast<size_t>(c)]);
  }
  formulas_ = kept.formulas;
}

// Returns the first integer or real column whose text changed since Keep and whose figure now
// passes the bound, or 0 for none; 0 can't be mistaken for a result as the search starts at column
// 2. A figure that was already past the bound and has not changed is not reported.
int BillGrid::ColumnPastBound(const Kept& kept) const {
  for (int c = 2; c < bill_.sheet.Cols() && c < static_cast<int>(kept.rowTexts.size()); ++c) {
    const BillColumn* column = ColumnOf(c);
    if (!column || (column->typeCode != 2 && column->typeCode != 3)) continue;
    const std::string now = Cell(kept.row, c);
    if (now != kept.rowTexts[static_cast<size_t>(c)] &&
        !text::WithinFigureBound(text::ShownFigure(now)))
      return c;
  }
  return 0;
}

// One figure past the bound undoes the whole command: every kept row goes back, not just the
// offending one, and the column is returned so that the caller can name it.
int BillGrid::TakeBackPastBound(const std::vector<Kept>& kept) {
  for (const Kept& row : kept)
    if (const int past = ColumnPastBound(row); past != 0) {
      // The first row kept holds the totals as they stood before the command: it goes back last.
      for (auto it = kept.rbegin(); it != kept.rend(); ++it) PutBack(*it);
      return past;
    }
  return 0;
}

// --- Blanks on odd rows ---

void BillGrid::StripeRow(int row) {
  for (int c = 0; c < bill_.sheet.Cols(); ++c) {
    // Trimmed before blanks are added, so striping a row again does not pile up blanks, and a row
    // that moved to an even position loses them.
    std::string text(text::Trim(Cell(row, c)));
    if (row % 2 == 1)
      text = AlignmentBlanks(
          text, c < static_cast<int>(bill_.sheet.aligns.size()) ? bill_.sheet.aligns[c] : 0);
    SetCell(row, c, text);
  }
}

void BillGrid::StripeRows() {
  for (int r = bill_.sheet.Rows() - 1; r >= 2; --r) StripeRow(r);
}

void BillGrid::AppendSourceRow(const std::vector<std::string>& cells,
                               const std::vector<int32_t>& ids) {
  // Counts on the total row being absent: with one header row the first source row sees one row
  // and gets number 1, and with two header rows 2 - 1 gives the same.
  const int serial = bill_.sheet.Rows() - (session_.TwoHeaderRows() ? 1 : 0);
  std::vector<std::string> row{" ", std::to_string(serial)};
  for (int c = 2; c < bill_.sheet.Cols(); ++c)
    row.push_back(c - 2 < static_cast<int>(cells.size()) ? cells[c - 2] : std::string());
  bill_.sheet.AppendRow(std::move(row));
  for (size_t k = 0; k < ids.size(); ++k) SetLookupId(0, static_cast<int>(k) + 2, ids[k], 2);
}

void BillGrid::FinishBody() {
  // Closes a body filled through AppendSourceRow. The total row must be added before the totals
  // are computed, as SumColumn writes into whatever row is last.
  bill_.sheet.AppendRow({});
  SetTotalCaption(bill_.sheet.Rows() - 1);
  RefreshTotalsAndAmounts();
}

// --- The per-row lists of the state, and rows nobody filled ---

void BillGrid::RemoveRowLists(int row) {
  bill_.lookupIds.RemoveRow(row, row_);
  const int index = row - FirstDataRow();
  // The lists may be shorter than the grid, so they are padded until the entry to erase exists:
  // removing index 2 from a list of one entry first lengthens it to at least three.
  const int padded = std::max(index + 1, row_ - (session_.TwoHeaderRows() ? 1 : 0));
  for (auto* list : {&bill_.rowBills, &bill_.rowNumbers}) {
    if (index < 0) break;
    while (static_cast<int>(list->size()) < padded) list->push_back("");
    list->erase(list->begin() + index);
  }
  bill_.RowRemoved(index);
}

bool BillGrid::Untouched(int row) const {
  const int index = row - FirstDataRow();
  // A row taken from another bill counts as filled even when its cells are blank.
  if (index >= 0 && index < static_cast<int>(bill_.rowBills.size()) &&
      text::LeadingInt(bill_.rowBills[index]) > 0)
    return false;
  for (int c = 2; c < bill_.sheet.Cols(); ++c) {
    const BillColumn* column = ColumnOf(c);
    // Discount columns are passed over because SetDiscountDefaults fills them without the
    // operator; counting them would make every new row look filled.
    if (column && column->discount) continue;
    if (!text::Trim(bill_.sheet.Text(row, c)).empty()) return false;
    if (column && column->IsLookup() && bill_.lookupIds.IdAt(c, row) > 0) return false;
  }
  return true;
}

// Stops short of the total row, and is also true when there are no data rows at all.
bool BillGrid::AllRowsUntouched() const {
  for (int r = FirstDataRow(); r <= bill_.sheet.Rows() - 2; ++r)
    if (!Untouched(r)) return false;
  return true;
}

void BillGrid::DropUntouchedRows() {
  bool dropped = false;
  // Runs from the bottom up so that removing a row does not shift the rows still to be checked.
  for (int r = bill_.sheet.Rows() - 2; r >= FirstDataRow(); --r) {
    if (!Untouched(r)) continue;
    // The row's entries in the side lists go first, while the row and the current position still
    // match the sheet.
    RemoveRowLists(r);
    bill_.sheet.RemoveRow(r);
    // The rows that moved up get a number one lower, 3 becoming 2 when row 2 goes; the total row
    // is left out since its number cell may hold the caption.
    for (int below = r; below <= bill_.sheet.Rows() - 2; ++below)
      SetCell(below, 1, std::to_string(text::LeadingInt(Cell(below, 1)) - 1));
    dropped = true;
  }
  if (!dropped) return;
  RefreshTotalsAndAmounts();
  // If the current row is now the total row or beyond it, the position goes to row 0, where no
  // data row is current.
  if (Row() >= bill_.sheet.Rows() - 1) SetPosition(0, Col());
}

}  // namespace koval::client
