// The small resets of the bill on screen around a new, loaded or filled bill.
#include <algorithm>
#include <cstdio>

#include "client/bill/BillWindowModel.h"
#include "client/bill/OrderQuantities.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

void BillWindowModel::HideMarks() {
  m_marks = BillMarks{};
}

void BillWindowModel::ResetSourceState() {
  m_nDDTag = m_nDDBillID = 0;
  m_bMoreBill = m_bMoreBillLoaded = m_bRowsMoreBill = m_bRowsMoreBillLoaded = 0;
  m_bAudited = m_bConfirmed = 0;
  m_nVoucherID = 0;
  m_strDDMoreBill.clear();
  m_strDDMoreBillLoaded.clear();
  m_szDDDate.clear();
  m_strContractNo.clear();
  m_templates.BillLoaded();
  m_discounts.Forget();
}

// --- Resets ---

int BillWindowModel::ClearBillData() {
  m_lookupIds.Clear();
  m_head.Clear();
  return 1;
}

void BillWindowModel::ClearBillForm() {
  m_bAudited = m_bConfirmed = m_bNewBill = 0;
  BuildGrid();
  m_controls.number.clear();
  m_controls.recorder.clear();
  m_controls.auditor.clear();
  m_dtBillDate = QDate::currentDate();
}

int BillWindowModel::DisableDatePicker() {
  m_controls.dateEnabled = false;
  return 1;
}

void BillWindowModel::EmptyBodyForTemplate() {
  m_nDDBillID = m_nDDTag = 0;
  m_bMoreBill = m_bRowsMoreBill = 0;
  m_strDDMoreBill.clear();
  m_szDDDate.clear();
  m_saving.record.DDDate.clear();
  m_rows.rowBills.clear();
  m_rows.rowNumbers.clear();
  m_bAudited = m_bConfirmed = 0;
  m_nVoucherID = 0;
  m_bImported = 0;
  m_discounts.Forget();
  HideCellEditors();
  m_sheet.SetRows(FirstDataRow());
  m_gridRow = std::min(m_gridRow, m_sheet.Rows() - 1);
}

void BillWindowModel::PrepareBodyForAppend() {
  HideCellEditors();
  if (m_session.EditState() == 1) {
    m_sheet.SetRows(FirstDataRow());
    m_lookupIds.Clear();
    m_discounts.Forget();
  } else {
    m_sheet.SetRows(m_sheet.Rows() - 1);
    MarkChanged();
  }
}

}  // namespace koval::client
