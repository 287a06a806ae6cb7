// The bill window's model: opening, the fine rights, the head fields and their lookups, and the
// small helpers the other parts share.
#include "client/bill/BillWindowModel.h"

#include <algorithm>
#include <cstdio>

#include "client/shell/Prompt.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "server/period/IMonthSettle.h"
#include "server/trees/ITree.h"

namespace koval::client {
namespace {

// A right that was never read refuses: no operator holds this id.
constexpr int32_t kRightNotRead = -1;

// The id before the first TAB of a HelpCodeNew answer and the name between the first and the
// second TAB; id 0 for an answer without a TAB.
struct HelpCodeHit {
  int32_t id = 0;
  std::string name;
};
HelpCodeHit ReadHelpCode(const std::string& answer) {
  HelpCodeHit hit;
  const size_t tab = answer.find('\t');
  if (tab == std::string::npos) return hit;
  hit.id = text::LeadingInt(answer.substr(0, tab));
  const size_t next = answer.find('\t', tab + 1);
  hit.name = answer.substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
  return hit;
}

QDate DateOf(const std::string& text) {
  return QDate::fromString(QString::fromStdString(text.substr(0, 10)), "yyyy-MM-dd");
}

}  // namespace

// Selects the item standing for the id, or the one showing the text, in a list with its
// selection and shown text.
template <class Match>
bool SelectItem(const std::vector<ChoiceItem>& items, int& selected, std::string& text,
                Match&& match) {
  for (size_t i = 0; i < items.size(); ++i)
    if (match(items[i])) {
      selected = static_cast<int>(i);
      text = items[i].text;
      return true;
    }
  return false;
}

bool HeadSlotState::SelectId(int32_t id) {
  selected = -1;
  return SelectItem(items, selected, text, [&](const ChoiceItem& item) { return item.id == id; });
}

bool HeadSlotState::SelectText(const std::string& wanted) {
  return SelectItem(items, selected, text,
                    [&](const ChoiceItem& item) { return item.text == wanted; });
}

std::optional<int32_t> CellEditor::SelectedId() const {
  if (selected < 0 || selected >= static_cast<int>(items.size())) return std::nullopt;
  // A text typed over the selection is no choice.
  if (items[selected].text != text) return std::nullopt;
  return items[selected].id;
}

bool CellEditor::Select(int32_t id) {
  return SelectItem(items, selected, text, [&](const ChoiceItem& item) { return item.id == id; });
}

BillWindowModel::BillWindowModel(BillSession& session)
    : m_nRightNew(kRightNotRead),
      m_nRightModify(kRightNotRead),
      m_nRightPrint(kRightNotRead),
      m_nRightExport(kRightNotRead),
      m_nRightAudit(kRightNotRead),
      m_nRightUnaudit(kRightNotRead),
      m_nRightToVoucher(kRightNotRead),
      m_nRightUndoCarry(kRightNotRead),
      m_session(session) {
  m_dtBillDate = QDate::currentDate();
  m_slots.resize(kHeadSlots);
  m_arrHeadID.assign(kHeadSlots, 0);
  m_arrHeadText.assign(kHeadSlots, std::string());
}

void BillWindowModel::SetModule(int32_t tableId, const std::string& doublePrint,
                                const std::string& doublePrintData, int32_t showBom) {
  m_nTableID = tableId;
  m_strDoublePrint = doublePrint;
  m_strDoublePrintData = doublePrintData;
  m_bShowBom = showBom;
}

// --- Opening ---

bool BillWindowModel::OnInitDialog() {
  m_bAudited = m_bConfirmed = m_bNewBill = 0;
  m_templates.Reset();
  if (const QDate login = DateOf(m_session.LoginDate()); login.isValid()) m_dtBillDate = login;
  BuildGrid();
  LoadHeadFields();
  m_arrHeadText.assign(kHeadSlots, std::string());

  auto title = m_server.Open<IShowTitle>(kShowTitle, "创建中间层组件失败!");
  if (!title) return false;
  int32_t* rights[] = {&m_nRightNew,   &m_nRightModify,  &m_nRightPrint,     &m_nRightExport,
                       &m_nRightAudit, &m_nRightUnaudit, &m_nRightToVoucher, &m_nRightUndoCarry};
  const char* names[] = {"新建", "修改", "打印", "导出", "审核", "反审核", "转凭证", "反结转"};
  bool read = true;
  for (size_t i = 0; i < std::size(names); ++i) {
    // A right whose question failed stays refused.
    auto id = m_server.AskInt(
        title, [&](IShowTitle& t) { return t.SingleSmallPurview(m_nTableID, names[i]); });
    if (!id) {
      read = false;
      break;
    }
    *rights[i] = *id;
  }
  MakeHeadControls();
  m_initialised = true;
  return read;
}

bool BillWindowModel::FineRightCheck(int32_t rightId) const {
  return rightId == 0 || (rightId != kRightNotRead && m_session.HoldsRight(rightId));
}

bool BillWindowModel::Modifiable() const {
  return m_session.EditState() == 1 || FineRightCheck(m_nRightModify);
}

void BillWindowModel::MarkChanged() {
  if (m_session.EditState() != 1) m_session.SetEditState(3);
}

int32_t BillWindowModel::NumberShown() const {
  return text::LeadingInt(m_controls.number);
}

std::string BillWindowModel::BillNumberText(int32_t number) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, number <= 9999 ? "%04d" : "%d", number);
  return buffer;
}

void BillWindowModel::WriteLog(const std::string& action, const std::string& number) {
  m_session.WriteOperationLog("执行" + action + " " + number + " 号" + m_strBillName + "操作");
}

std::optional<bool> BillWindowModel::MonthSettled(const QDate& date) {
  auto settle = m_server.Open<IMonthSettle>(kMonthSettle);
  if (!settle) return std::nullopt;
  const QDate start = DateOf(m_session.StartDate());
  const bool opening = start.isValid() && date < start;
  auto answer = m_server.Ask(settle, [&](IMonthSettle& s) {
    return opening ? s.CanBuildBill(0, 0) : s.CanBuildBill(date.year(), date.month());
  });
  if (!answer) return std::nullopt;
  if (!answer->isInt()) {
    Prompt(std::string(kCreateFailed), ui::MessageIcon::Warning);
    return std::nullopt;
  }
  return answer->asInt() == 1;
}

bool BillWindowModel::RefusedForMonth(const std::string& refusal) {
  const std::optional<bool> settled = MonthSettled(m_dtBillDate);
  if (settled && *settled) Prompt(refusal, ui::MessageIcon::Warning);
  return settled.value_or(true);
}

void BillWindowModel::OnOK(bool searchFocused) {
  if (searchFocused) {
    OnSearch();
    return;
  }
  if (m_gridRow == m_sheet.Rows() - 1) return;
  m_nCurRow = m_gridRow;
  m_nCurCol = m_gridCol;
  m_nRows = m_sheet.Rows();
  m_nCols = m_sheet.Cols();
  OnKeyDown(BillKey::Enter);
}

// --- Head fields ---

void BillWindowModel::LoadHeadFields() {
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return;
  auto answer = m_server.Ask(bills, [&](IBillTable& b) { return b.BillHead(m_nTableID); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  m_headFields = grid ? ReadBillHeadFields(*grid) : std::vector<BillHeadField>{};
  m_arrHeadID.assign(std::max<size_t>(kHeadSlots, m_headFields.size()), 0);
  m_nSecondRowFields = SecondRowFields(m_headFields);
}

void BillWindowModel::MakeHeadControls() {
  const bool second = m_nSecondRowFields != 0;
  for (int k = 0; k < kHeadSlots && k < static_cast<int>(m_headFields.size()); ++k) {
    const BillHeadField& field = m_headFields[k];
    HeadSlotState& slot = m_slots[k];
    slot.labelShown = false;
    if ((k >= 4 && !second) || !field.enabled) continue;
    slot.label = field.name + ":";
    slot.labelShown = true;
    if (slot.made || !(field.IsEdit() || field.IsCombo())) continue;
    slot.made = true;
    slot.isEdit = field.IsEdit();
    slot.lookupButton = field.IsEdit() && field.sourceTable != 0;
    slot.lookupEnabled = slot.lookupButton;
    slot.enabled = m_bHeadEditable != 0;
    if (field.IsCombo()) FillHeadCombo(k);
  }
}

void BillWindowModel::FillHeadCombo(int k) {
  if (k < 0 || k >= static_cast<int>(m_headFields.size()) || !m_slots[k].made || m_slots[k].isEdit)
    return;
  HeadSlotState& slot = m_slots[k];
  slot.items.clear();
  slot.selected = -1;
  auto table = m_server.Open<IShowTable>(kShowTable);
  if (!table) return;
  const BillHeadField& field = m_headFields[k];
  auto answer = m_server.Ask(
      table, [&](IShowTable& t) { return t.FillCombobox(field.sourceTable, field.sourceField); });
  if (!answer) return;
  auto items = PackedGrid::FromVariant(*answer);
  for (int r = 0; items && r < items->Rows(); ++r)
    slot.items.push_back({text::LeadingInt(items->Cell(r, 0)), items->CellString(r, 1)});
}

void BillWindowModel::OnHeadLookup(int k) {
  if (!m_bHeadEditable || k < 0 || k >= static_cast<int>(m_headFields.size()) ||
      m_headFields[k].sourceTable == 0 || !hooks.pickItems)
    return;
  ItemPickRequest request;
  request.m_nTableID = m_headFields[k].sourceTable;
  request.m_nShowTableID = m_nTableID;
  ItemPickResult result;
  if (!hooks.pickItems(request, result)) return;
  if (m_slots[k].made && m_slots[k].isEdit) m_slots[k].text = result.m_strName;
  m_arrHeadID[k] = result.m_nID;
  m_arrHeadText[k] = result.m_strName;
  MarkChanged();
}

void BillWindowModel::OnHeadComboKillFocus(int k) {
  if (k < 0 || k >= static_cast<int>(m_headFields.size())) return;
  HeadSlotState& slot = m_slots[k];
  if (!slot.made || slot.isEdit) return;
  const BillHeadField& field = m_headFields[k];
  const std::string typed = slot.text;
  if (typed.empty()) {
    if (!m_arrHeadText[k].empty()) MarkChanged();
    slot.selected = -1;
    m_arrHeadID[k] = 0;
    return;
  }
  bool selected = slot.SelectText(typed);
  if (!selected) {
    auto tree = m_server.Open<ITree>(kTree);
    if (!tree) return;
    auto answer = m_server.Ask(
        tree, [&](ITree& t) { return t.HelpCodeNew(field.sourceTable, typed, field.sourceField); });
    if (!answer) return;
    const HelpCodeHit hit = ReadHelpCode(answer->str());
    if (hit.id > 0) selected = slot.SelectId(hit.id);
  }
  if (selected) {
    if (m_arrHeadText[k] != typed) MarkChanged();
    m_arrHeadID[k] = slot.items[slot.selected].id;
    m_arrHeadText[k] = slot.text;
    return;
  }
  if (m_arrHeadID[k] == 0 || !slot.SelectId(m_arrHeadID[k])) {
    slot.selected = -1;
    slot.text.clear();
  }
}

void BillWindowModel::OnHeadEditKillFocus(int k) {
  if (!m_bHeadEditable || k < 0 || k >= static_cast<int>(m_headFields.size())) return;
  const BillHeadField& field = m_headFields[k];
  HeadSlotState& slot = m_slots[k];
  if (field.sourceTable == 0 || !slot.made || !slot.isEdit) return;
  const std::string typed = slot.text;
  if (typed.empty()) {
    if (!m_arrHeadText[k].empty()) MarkChanged();
    m_arrHeadID[k] = 0;
    return;
  }
  auto tree = m_server.Open<ITree>(kTree);
  if (!tree) return;
  auto answer = m_server.Ask(
      tree, [&](ITree& t) { return t.HelpCodeNew(field.sourceTable, typed, field.sourceField); });
  if (!answer) return;
  if (answer->str().empty()) {
    slot.text = m_arrHeadID[k] != 0 ? m_arrHeadText[k] : std::string();
    return;
  }
  const HelpCodeHit hit = ReadHelpCode(answer->str());
  if (m_arrHeadText[k] != hit.name) MarkChanged();
  slot.text = hit.name;
  m_arrHeadID[k] = hit.id;
  m_arrHeadText[k] = hit.name;
}

BillHeadTexts BillWindowModel::HeadTexts() const {
  BillHeadTexts head;
  head.slotTexts.resize(kHeadSlots);
  for (int k = 0; k < kHeadSlots; ++k) {
    const HeadSlotState& slot = m_slots[k];
    if (slot.made) head.slotTexts[k] = {true, slot.isEdit, slot.label, slot.text};
  }
  head.date = m_dtBillDate.toString("yyyy-MM-dd").toStdString();
  head.number = m_controls.number;
  head.auditor = m_controls.auditor;
  head.recorder = m_controls.recorder;
  head.secondRow = m_nSecondRowFields != 0;
  return head;
}

}  // namespace koval::client
