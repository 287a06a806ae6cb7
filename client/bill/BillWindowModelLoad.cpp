// The small resets of the bill on screen around a new, loaded or filled bill, and a head field
// shown with the text and id a stored bill or a source gives it.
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

void BillWindowModel::ShowHeadField(int k, const std::string& text, int32_t id) {
  if (k < 0) return;
  if (k < static_cast<int>(m_arrHeadID.size())) m_arrHeadID[k] = id;
  if (k >= static_cast<int>(m_slots.size())) return;
  HeadSlotState& slot = m_slots[k];
  if (!slot.made) return;
  if (slot.isEdit) {
    slot.text = text;
    m_arrHeadText[k] = text;
    return;
  }
  // The stored id chooses the item; a text the list no longer holds is shown unchosen.
  slot.selected = -1;
  slot.text = text;
  if ((id != 0 && slot.SelectId(id)) || slot.SelectText(text)) m_arrHeadText[k] = slot.text;
}

// --- Resets ---

int BillWindowModel::ClearBillData() {
  m_grid.lookupIds.Clear();
  for (HeadSlotState& slot : m_slots) {
    slot.text.clear();
    slot.selected = -1;
  }
  m_arrHeadID.assign(std::max<size_t>(kHeadSlots, m_headFields.size()), 0);
  m_arrHeadText.assign(kHeadSlots, std::string());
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
  Sheet().SetRows(FirstDataRow());
  m_grid.KeepRowInside();
}

void BillWindowModel::PrepareBodyForAppend() {
  HideCellEditors();
  if (m_session.EditState() == 1) {
    Sheet().SetRows(FirstDataRow());
    m_grid.lookupIds.Clear();
    m_discounts.Forget();
  } else {
    Sheet().SetRows(Sheet().Rows() - 1);
    MarkChanged();
  }
}

}  // namespace koval::client
