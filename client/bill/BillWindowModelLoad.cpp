// The bill on screen: a new bill, a saved bill loaded from the storage service, and the small
// resets around them. A bill is shown only once every answer it needs is in hand: a failed call
// leaves the screen as it was.
#include <algorithm>
#include <cstdio>

#include "client/bill/BillWindowModel.h"
#include "client/bill/OrderQuantities.h"
#include "client/shell/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {
namespace {

// What the storage service answers for one bill.
struct StoredBill {
  std::optional<PackedGrid> body;
  std::optional<PackedGrid> head;
  int32_t dailyNumber = 0;
  int32_t printed = 0;
  std::optional<PackedGrid> links;
};

}  // namespace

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

// --- Loading ---

bool BillWindowModel::LoadBill(int32_t billid) {
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  // Every answer first: a failed call leaves the bill on screen as it was.
  StoredBill stored;
  auto body =
      m_server.Ask(bills, [&](IBillTable& b) { return b.FillBillGrid(m_nTableID, billid); });
  if (!body) return false;
  stored.body = PackedGrid::FromVariant(*body);
  if (stored.body && stored.body->Rows() > 0) {
    auto head = m_server.Ask(bills, [&](IBillTable& b) { return b.FillBill(m_nTableID, billid); });
    if (!head) return false;
    stored.head = PackedGrid::FromVariant(*head);
    const int32_t shown =
        stored.head && stored.head->Rows() > 0 ? text::LeadingInt(stored.head->Cell(0, 1)) : 0;
    auto daily =
        m_server.AskInt(bills, [&](IBillTable& b) { return b.CurBilllDateID(m_nTableID, shown); });
    auto printed =
        daily ? m_server.AskInt(
                    bills, [&](IBillTable& b) { return b.SetCheckUNAID(m_nTableID, shown, 1); })
              : std::nullopt;
    if (!daily || !printed) return false;
    stored.dailyNumber = *daily;
    stored.printed = *printed;
    if (m_session.ModuleOrderFlag() == 1) {
      auto links =
          m_server.Ask(bills, [&](IBillTable& b) { return b.FillSelectNumber(m_nTableID, shown); });
      if (!links) return false;
      stored.links = PackedGrid::FromVariant(*links);
    }
  }
  bills = {};

  LoadFormulas();
  ResetSourceState();
  m_bNewBill = 0;
  m_discounts.rate = 100;
  m_controls.number = std::to_string(billid);
  HideMarks();
  HideCellEditors();
  m_sheet.SetRows(FirstDataRow());
  ClearBillData();
  m_bImported = 0;
  if (!stored.body) return true;
  if (stored.body->Rows() <= 0) {
    if (m_controls.number == "1") m_controls.number.clear();
    return true;
  }
  EnableEditing();

  const PackedGrid& rows = *stored.body;
  const int cols = m_sheet.Cols();
  const int numberOffset = m_session.TwoHeaderRows() ? 1 : 0;
  for (int r = 0; r < rows.Rows(); ++r) {
    // Cell by cell: no stored text can shift the columns.
    std::vector<std::string> cells{" ", std::to_string(m_sheet.Rows() - numberOffset)};
    for (int c = 2; c < cols; ++c) cells.push_back(rows.CellString(r, c));
    m_sheet.AppendRow(std::move(cells));
    for (int extra = cols, slot = 1; extra < rows.Columns(); ++extra, ++slot)
      SetLookupId(0, slot + 1, text::LeadingInt(rows.Cell(r, extra)), 0);
  }
  m_sheet.AppendRow({});
  SetTotalCaption(m_sheet.Rows() - 1);
  RefreshTotalsAndAmounts();
  m_arrHeadID.assign(std::max<size_t>(kHeadSlots, m_headFields.size()), 0);

  if (stored.head && stored.head->Rows() > 0) {
    auto cell = [&](int c) { return stored.head->CellString(0, c); };
    m_controls.number = BillNumberText(text::LeadingInt(cell(1)));
    if (const std::string date = cell(3); !date.empty()) {
      const QDate loaded = QDate::fromString(QString::fromStdString(date), "yyyy-MM-dd");
      if (loaded.isValid()) m_dtBillDate = loaded;
      // A month whose state is not known is treated as settled.
      const std::optional<bool> settled = MonthSettled(m_dtBillDate);
      if (settled.value_or(true)) DisableEditing();
    }
    m_controls.recorder = cell(4);
    if (cell(4) != UserName()) DisableEditing();
    m_bAudited = text::LeadingInt(cell(5));
    if (m_bAudited != 0) {
      DisableEditing();
      m_marks.audited = true;
    }
    m_controls.auditor = cell(6);
    const std::string source = cell(7);
    if (source.find(',') == std::string::npos) {
      m_nDDBillID = text::LeadingInt(source);
    } else {
      m_bMoreBill = m_bMoreBillLoaded = 1;
      m_strDDMoreBill = m_strDDMoreBillLoaded = source;
      m_nDDBillID = text::LeadingInt(source.substr(0, source.find(',')));
    }
    if (m_nDDBillID >= 1) m_marks.source = SourceNote(m_strBillName, m_bMoreBill != 0, m_nDDBillID);
    m_nDDTag = text::LeadingInt(cell(8));
    if (m_nDDTag >= 1) DisableEditing();
    m_marks.stopped = m_nDDTag == 3;
    m_nVoucherID = text::LeadingInt(cell(9));
    m_marks.carried = std::abs(m_nVoucherID) >= 1;
    // The ids follow the eight text places; an answer that carries only the bill type's own
    // head fields has them right after its texts.
    const int heads = static_cast<int>(m_headFields.size());
    const int idsFrom =
        stored.head->Columns() >= 10 + kHeadSlots + heads ? 10 + kHeadSlots : 10 + heads;
    for (int k = 0; k < kHeadSlots; ++k) {
      const std::string text = k < heads ? cell(10 + k) : std::string();
      const int32_t id = k < heads ? text::LeadingInt(cell(idsFrom + k)) : 0;
      ShowHeadField(k, text, id);
    }
  }
  if (m_controls.number == "1") m_controls.number.clear();

  if (stored.dailyNumber == 0) {
    m_marks.status.clear();
    EnableDatePicker();
  } else {
    DisableDatePicker();
  }
  if (stored.printed == 1) m_marks.printed = "此单据已打印";
  if (m_nVoucherID > 0) m_marks.voucher = "已转入财务凭证";
  m_arrRowBillID.clear();
  m_arrRowNumberID.clear();
  if (stored.links) {
    for (int r = 0; r < stored.links->Rows(); ++r) {
      m_arrRowBillID.push_back(stored.links->CellString(r, 0));
      m_arrRowNumberID.push_back(stored.links->CellString(r, 1));
      m_szDDDate = stored.links->CellString(r, 2);
    }
    std::string first;
    for (const std::string& entry : m_arrRowBillID)
      if (first.empty() && entry != "0") first = entry;
    for (const std::string& entry : m_arrRowBillID)
      if (!first.empty() && entry != "0" && entry != first)
        m_bRowsMoreBill = m_bRowsMoreBillLoaded = 1;
  }
  if (m_session.TwoHeaderRows()) StripeRows();
  m_gridRow = 0;
  return true;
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

// --- A new bill ---

int BillWindowModel::GetNextBillNumber() {
  auto next = m_navigation.NextNumber();
  if (!next) return 0;
  m_controls.number = BillNumberText(*next);
  return 1;
}

void BillWindowModel::OnNew() {
  if (!FineRightCheck(m_nRightNew)) {
    Prompt("您没有操作此功能的权限!", ui::MessageIcon::Warning);
    return;
  }
  m_discounts.rate = 100;
  HideCellEditors();
  const int32_t state = m_session.EditState();
  if (m_bAudited != 1 && state != 0) {
    const char* question = state == 1 ? "您正在增加单据,是否保存?" : "您正在修改单据,是否保存?";
    const ui::MessageResult answer =
        Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::YesNoCancel);
    if (answer == ui::MessageResult::Cancel) return;
    if (answer == ui::MessageResult::Yes && !OnSave()) return;
  }
  HideMarks();
  const bool wasAudited = m_bAudited != 0;
  LoadFormulas();
  ResetSourceState();
  m_arrRowBillID.clear();
  m_arrRowNumberID.clear();
  ClearBillData();
  if (wasAudited) {
    m_controls.recorder.clear();
    m_controls.auditor.clear();
  }
  ResetGridToTotalRow();
  m_bNewBill = 1;
  if (GetNextBillNumber()) {
    m_controls.recorder = UserName();
    const QDate login =
        QDate::fromString(QString::fromStdString(m_session.LoginDate()), "yyyy-MM-dd");
    m_dtBillDate = login.isValid() ? login : QDate::currentDate();
    m_session.SetEditState(1);
    OnAdd();
  }
  EnableEditing();
  EnableDatePicker();
}

// --- Resets ---

int BillWindowModel::ClearBillData() {
  m_lookupIds.Clear();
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
  m_arrRowBillID.clear();
  m_arrRowNumberID.clear();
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
