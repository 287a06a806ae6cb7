#pragma once
// The bill window's body grid made from the bill type's body definition (its columns, their
// formulas and lookup columns, the widths saved for the account set) into the bill state, whose
// own work on the body (the current cell, rows, formulas and totals) the parts call.
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillWindowState.h"

namespace koval::client {

// The grid made again from the body definition: header rows, one total row, no current cell;
// the template choice forgotten (the window closes the open editor first).
void BuildBody(BillState& bill, BillServer& server, const BillSession& session);
// The formulas as the formula list of the bill type stores them.
void LoadBodyFormulas(BillState& bill, BillServer& server);
// The widths written for the account set; the next build of this bill type takes them.
void SaveBodyColumnWidths(const BillState& bill, const BillSession& session,
                          const std::vector<int>& twips);

// Until every part works on the state: the body's work reached through the grid.
class BillGrid {
 public:
  BillGrid(BillState& bill, BillServer& server, BillSession& session)
      : bill_(bill), server_(server), session_(session) {}

  void Build() { BuildBody(bill_, server_, session_); }
  int Row() const { return bill_.Row(); }
  int Col() const { return bill_.Col(); }
  bool MoveTo(int row, int col) { return bill_.MoveTo(row, col); }
  void SetPosition(int row, int col) { bill_.SetPosition(row, col); }
  void KeepRowInside() { bill_.KeepRowInside(); }
  void MarkCurrentRow() { bill_.MarkCurrentRow(); }
  int FirstDataRow() const { return bill_.FirstDataRow(); }
  int DataRowCount() const { return bill_.DataRowCount(); }
  std::string DataRowNumber() const { return bill_.DataRowNumber(); }
  void SetTotalCaption(int totalRow) { bill_.SetTotalCaption(totalRow); }
  void ResetToTotalRow() { bill_.ResetToTotalRow(); }
  int AppendRowAboveTotal() { return bill_.AppendRowAboveTotal(); }
  void SetDiscountDefaults(int row) { bill_.SetDiscountDefaults(row); }
  void RemoveRowLists(int row) { bill_.RemoveRowLists(row); }
  bool AllRowsUntouched() { return bill_.AllRowsUntouched(); }
  void DropUntouchedRows() { bill_.DropUntouchedRows(); }
  const std::vector<BillColumn>& Columns() const { return bill_.Columns(); }
  const BillColumn* ColumnOf(int gridCol) const { return bill_.ColumnOf(gridCol); }
  int ColumnFor(int32_t role, int unroled = 0) const { return bill_.ColumnFor(role, unroled); }
  bool HasDiscountColumn() const { return bill_.HasDiscountColumn(); }
  void SetLookupId(int row, int key, int32_t id, int mode) {
    bill_.SetLookupId(row, key, id, mode);
  }
  std::string GetLookupId(int column, int row) { return bill_.GetLookupId(column, row); }
  void SaveColumnWidths(const std::vector<int>& twips) {
    SaveBodyColumnWidths(bill_, session_, twips);
  }
  void LoadFormulas() { LoadBodyFormulas(bill_, server_); }
  const BillFormulas& Formulas() const { return bill_.Formulas(); }
  bool IsFormulaSource(int column) const { return bill_.IsFormulaSource(column); }
  bool IsConstantRate(int column) const { return bill_.IsConstantRate(column); }
  bool CurrentColumnHasFormula() const { return bill_.CurrentColumnHasFormula(); }
  void TakeRate(int column, std::string_view typed) { bill_.TakeRate(column, typed); }
  void EvaluateRowFormulas(int row, int edited) { bill_.EvaluateRowFormulas(row, edited); }
  void EvaluateImportedRowFormulas(int row) { bill_.EvaluateImportedRowFormulas(row); }
  void SumColumn(int column) { bill_.SumColumn(column); }
  using Kept = BillState::Kept;
  Kept Keep(int row) const { return bill_.Keep(row); }
  void PutBack(const Kept& kept) { bill_.PutBack(kept); }
  int ColumnPastBound(const Kept& kept) const { return bill_.ColumnPastBound(kept); }
  int TakeBackPastBound(const std::vector<Kept>& kept) { return bill_.TakeBackPastBound(kept); }
  void RefreshTotalsAndAmounts() { bill_.RefreshTotalsAndAmounts(); }
  void AppendSourceRow(const std::vector<std::string>& cells, const std::vector<int32_t>& ids) {
    bill_.AppendSourceRow(cells, ids);
  }
  void FinishBody() { bill_.FinishBody(); }
  void StripeRow(int row) { bill_.StripeRow(row); }
  void StripeRows() { bill_.StripeRows(); }
  std::string Cell(int row, int col) const { return bill_.Cell(row, col); }
  void SetCell(int row, int col, const std::string& text) { bill_.SetCell(row, col, text); }

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
};

}  // namespace koval::client
