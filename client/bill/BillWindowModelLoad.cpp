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

// Each method resets one part of the bill on screen, such as its marks, source links, head fields
// or body rows. The two body methods hide the cell editors before they cut the sheet's rows.
// Emptying for a template drops the data rows in any edit state, while preparing for an append
// does so only in state 1.
void BillWindowModel::HideMarks() {
  m_marks = BillMarks{};
}

void BillWindowModel::ResetSourceState() {
  m_audit.Forget();
  m_orderLinks.Forget();
  m_transfers.Forget();
  m_financeHandOff.Forget();
  m_templates.BillLoaded();
  m_discounts.Forget();
}

// --- Resets ---

int BillWindowModel::ClearBillData() {
  m_grid.lookupIds.Clear();
  m_head.Clear();
  return 1;
}

void BillWindowModel::ClearBillForm() {
  m_audit.audited = m_orderLinks.confirmed = m_bNewBill = 0;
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
  m_transfers.ForgetBodyLinks();
  m_saving.record.DDDate.clear();
  m_rows.rowBills.clear();
  m_rows.rowNumbers.clear();
  m_audit.Forget();
  m_orderLinks.Forget();
  m_financeHandOff.Forget();
  m_discounts.Forget();
  HideCellEditors();
  Sheet().SetRows(FirstDataRow());
  // The sheet has just shrunk to its heading rows, so the current row may lie beyond its end.
  m_grid.KeepRowInside();
}

void BillWindowModel::PrepareBodyForAppend() {
  HideCellEditors();
  if (m_session.EditState() == 1) {
    Sheet().SetRows(FirstDataRow());
    m_grid.lookupIds.Clear();
    m_discounts.Forget();
  } else {
    // Only the closing total row goes: of 8 rows, 0 to 6 stay and appended rows follow them.
    Sheet().SetRows(Sheet().Rows() - 1);
    MarkChanged();
  }
}

}  // namespace koval::client
