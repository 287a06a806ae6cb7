#pragma once
// The bill window's body grid: built from the bill type's body definition (its columns, their
// formulas and lookup columns, the widths saved for the account set), the current cell, the
// computed columns and the total row, and the blanks odd rows carry, worked on the texts and
// lookup ids of the bill state, whose body (columns, formulas, current cell) it builds. Each
// window has its own; nothing of it is shared between windows.
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillColumn.h"
#include "client/bill/BillFormulas.h"
#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillSheet.h"
#include "client/bill/LookupIdCache.h"

namespace koval::client {

class BillGrid {
 public:
  BillGrid(BillState& bill, BillServer& server, BillSession& session);

  // The grid made again from the body definition: header rows, one total row, no current cell;
  // the template choice forgotten (the window closes the open editor first).
  void Build();

  // --- The current cell ---
  int Row() const { return row_; }
  int Col() const { return col_; }
  // Makes a cell current (kept inside the grid); true when it changed, the grid's RowColChange.
  bool MoveTo(int row, int col);
  // The current cell moved without RowColChange.
  void SetPosition(int row, int col) {
    row_ = row;
    col_ = col;
  }
  // The current row kept inside the grid after rows went.
  void KeepRowInside();
  // The ★ on the current row only.
  void MarkCurrentRow();

  // --- Rows and columns ---
  int FirstDataRow() const;
  int DataRowCount() const;
  // The row number the row being added shows.
  std::string DataRowNumber() const;
  void SetTotalCaption(int totalRow);
  // The header rows and one total row after them.
  void ResetToTotalRow();
  // An empty row appended before the total row (the total row's texts move down); its grid row.
  int AppendRowAboveTotal();
  // A new row's discount rates from the row before ("1" for the first row).
  void SetDiscountDefaults(int row);
  // The per-row lists of the state closed at grid row `row` (the ids behind its cells, its
  // source, discount and count), the source list as it was.
  void RemoveRowLists(int row);
  // Whether every data row is one nobody filled (a bill without rows too), and those rows taken
  // out before a save: an untouched row is no row of the bill.
  bool AllRowsUntouched() const;
  void DropUntouchedRows();
  const std::vector<BillColumn>& Columns() const { return bill_.Columns(); }
  const BillColumn* ColumnOf(int gridCol) const { return bill_.ColumnOf(gridCol); }
  int ColumnFor(int32_t role, int unroled = 0) const { return bill_.ColumnFor(role, unroled); }
  bool HasDiscountColumn() const { return hasDiscountColumn_; }
  // The id kept for a cell (modes as LookupIdCache::SetLookupId), and a cell's value as saved.
  void SetLookupId(int row, int key, int32_t id, int mode);
  std::string GetLookupId(int column, int row);
  // The widths written for the account set; the next build of this bill type takes them.
  void SaveColumnWidths(const std::vector<int>& twips);

  // --- Formulas and totals ---
  // The formulas as the formula list of the bill type stores them.
  void LoadFormulas();
  const BillFormulas& Formulas() const { return formulas_; }
  bool IsFormulaSource(int column) const { return formulas_.IsFormulaSource(column); }
  bool IsConstantRate(int column) const { return formulas_.IsConstantRate(column); }
  bool CurrentColumnHasFormula() const;
  void TakeRate(int column, std::string_view typed) { formulas_.TakeRate(column, typed); }
  void EvaluateRowFormulas(int row, int edited);
  void EvaluateImportedRowFormulas(int row);
  void SumColumn(int column);
  // What a value typed into a row changes, kept to be put back when the value is not taken: the
  // row's texts, the totals and the formulas (a typed rate goes into them).
  struct Kept {
    int row = 0;
    std::vector<std::string> rowTexts;
    std::vector<std::string> totals;
    BillFormulas formulas;
  };
  Kept Keep(int row) const;
  void PutBack(const Kept& kept);
  // The first figure column of the kept row whose figure has gone past the figures' bound since
  // it was kept (a computed amount of a typed quantity); 0 when none has.
  int ColumnPastBound(const Kept& kept) const;
  // Rows changed by one command, each kept before its change: when a figure of any has gone past
  // the bound, every row is put back as it was and the first such column answered; else 0.
  int TakeBackPastBound(const std::vector<Kept>& kept);
  // Totals of the totalled columns, and the amount columns written as amounts.
  void RefreshTotalsAndAmounts();
  // Rows appended from a source's cells (from grid column 2 on, the lookup ids after them), then
  // the total row.
  void AppendSourceRow(const std::vector<std::string>& cells, const std::vector<int32_t>& ids);
  void FinishBody();

  // --- Blanks on odd rows ---
  void StripeRow(int row);
  void StripeRows();

  std::string Cell(int row, int col) const { return bill_.Cell(row, col); }
  void SetCell(int row, int col, const std::string& text) { bill_.SetCell(row, col, text); }

 private:
  FormulaGrid Formula();
  // No item, no id behind a cell, no source, and no text but the discounts a new row is given.
  bool Untouched(int row) const;

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  // The state's body (BillState::body), which this grid builds and keeps.
  std::vector<BillColumn>& columns_;
  BillFormulas& formulas_;
  bool& hasDiscountColumn_;
  int& row_;
  int& col_;
};

}  // namespace koval::client
