// The bill query window's handlers: each hands the controls to the model, runs the model's
// command and shows the model again; the dialogs the commands need are opened here.
#include "client/query/CFuJiaFilterDlg.h"
#include "client/query/CQueryBillDlg.h"
#include "client/query/CSearchFilterDlg.h"
#include "client/query/CSetFixColDlg.h"
#include "client/query/OtherWindows.h"
#include "client/query/QueryViewCommands.h"

namespace koval::client {

using query::WaitCursor;

// The cursor object lives only in the inner block, so it is gone before the grids are filled. Only
// the grids are shown again here, whereas OnRefresh calls ShowModel.
void CQueryBillDlg::OnQuery() {
  ReadControls();
  {
    WaitCursor wait;
    model_.OnQuery();
  }
  ShowGrids();
}

void CQueryBillDlg::OnRefresh() {
  ReadControls();
  {
    WaitCursor wait;
    model_.OnRefresh();
  }
  ShowModel();
}

void CQueryBillDlg::OnPrint(int preview) {
  ReadControls();
  model_.OnPrint(preview);
  m_grid->Refresh();
}

void CQueryBillDlg::OnPreview(int preview) {
  ReadControls();
  model_.OnPreview(preview);
  m_grid->Refresh();
}

void CQueryBillDlg::OnExport() {
  ReadControls();
  query::ExportThroughDialog(this, model_);
  // The grid is redrawn once the export call returns, as after printing and copying.
  m_grid->Refresh();
}

void CQueryBillDlg::SaveColumnWidths() {
  model_.SaveColumnWidths(m_grid->Widths(), m_gridDetail->Widths());
}

void CQueryBillDlg::OnCopyData() {
  model_.OnCopyData();
  m_grid->Refresh();
}

void CQueryBillDlg::OnColumnFilter() {
  CSearchFilterDlg filter;
  // The model fills the dialog's column names, ids and file path. A false answer means the dialog
  // is not opened at all.
  if (!model_.BeginColumnFilter(filter.m_arrColNames, filter.m_arrColIds, filter.m_strFile)) return;
  filter.m_nTableID = model_.m_nQueryTableID;
  if (filter.exec() != QDialog::Accepted) return;
  // Controls are read only after acceptance, so a cancelled dialog leaves the model as it was.
  // ApplyColumnFilter gets no ids, because the dialog's OnOK has already written them to the file.
  ReadControls();
  model_.ApplyColumnFilter();
  ShowGrids();
}

void CQueryBillDlg::OnSetFixCol() {
  CSetFixColDlg fixed;
  fixed.m_nTableID = model_.m_nQueryTableID;
  fixed.m_nFixCols = model_.m_nFixedCols;
  fixed.m_nCols = model_.List().Cols();
  if (fixed.exec() != QDialog::Accepted) return;
  // ShowGrids works from the model, so the widths on screen are copied into it first. The loop
  // stops at the shorter count: with 5 columns and 3 widths, only columns 0 to 2 are set.
  const std::vector<int> widths = m_grid->Widths();
  for (int c = 0; c < model_.List().Cols() && c < static_cast<int>(widths.size()); ++c)
    model_.List().SetColWidth(c, widths[c]);
  model_.SetFixedColumns(fixed.m_nFixCols);
  ShowGrids();
}

void CQueryBillDlg::OnExtraFilter() {
  CFuJiaFilterDlg amounts;
  amounts.m_nAmountKind = model_.AmountKind();
  if (amounts.exec() != QDialog::Accepted) return;
  ReadControls();
  {
    WaitCursor wait;
    model_.RunWithAmounts(amounts.m_strFrom, amounts.m_strTo);
  }
  ShowGrids();
}

void CQueryBillDlg::OnGridDblClick(int row, int col) {
  query::QueryBillModel::BillCard card;
  // Follow takes the card by reference, so it sees what the double-click call writes into it.
  Follow(model_.OnGridDblClick(row, col, card), card);
}

void CQueryBillDlg::OnSummaryGridDblClick(int row, int col) {
  query::QueryBillModel::BillCard card;
  Follow(model_.OnSummaryGridDblClick(row, col, card), card);
}

// Shared by both grids. A click result other than these two changes nothing on screen.
void CQueryBillDlg::Follow(query::QueryBillModel::Click click,
                           const query::QueryBillModel::BillCard& card) {
  if (click == query::QueryBillModel::Click::SwitchedGrids) ShowGrids();
  if (click == query::QueryBillModel::Click::OpenBill)
    query::ShowBillCard(this, card.headTable, card.billId, card.name);
}

void CQueryBillDlg::OnHeadLookup(int k) {
  const query::HeadFieldList& heads = model_.Conditions().Fields();
  // The same k indexes the source tables, the conditions and m_rows, so it must stay within 0 to
  // 7.
  auto picked = query::PickItem(this, heads.sourceTables[k], model_.m_nQueryTableID);
  if (!picked) return;
  model_.Conditions().Pick(k, *picked);
  query::ShowConditionRow(m_rows[k], model_.Conditions(), k);
}

void CQueryBillDlg::OnHeadComboKillFocus(int k) {
  query::TakeComboChoice(m_rows[k], model_.Conditions(), k);
}

void CQueryBillDlg::OnHeadEditKillFocus(int k) {
  query::TakeConditionText(m_rows[k], model_.Conditions(), k);
  // The typed text must reach the condition before LeaveEdit works on it. The row is then shown
  // again with whatever the condition holds.
  model_.Conditions().LeaveEdit(k);
  query::ShowConditionRow(m_rows[k], model_.Conditions(), k);
}

void CQueryBillDlg::OnProductLookup() {
  auto picked = query::PickItem(this, model_.Columns().treeTableId, model_.m_nQueryTableID);
  if (!picked) return;
  model_.PickProduct(*picked);
  ShowProductControls();
}

void CQueryBillDlg::OnProductEditKillFocus() {
  model_.m_strProductText = m_edtProduct->text().toStdString();
  model_.LeaveProductEdit();
  ShowProductControls();
}

}  // namespace koval::client
