// The bill window's model: opening, the fine rights, the head texts, and the small helpers the
// other parts share.
#include "client/bill/BillWindowModel.h"

#include <algorithm>
#include <cstdio>

#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "platform/text/Trim.h"
#include "server/billcore/IShowTitle.h"
#include "server/period/IMonthSettle.h"

namespace koval::client {
namespace {}  // namespace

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

BillWindowModel::BillWindowModel(BillSession& session) : m_session(session) {
  m_dtBillDate = QDate::currentDate();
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
  m_audit.audited = m_orderLinks.confirmed = m_bNewBill = 0;
  m_templates.Reset();
  if (const QDate login = DateOfText(m_session.LoginDate()); login.isValid()) m_dtBillDate = login;
  BuildGrid();
  LoadHeadFields();
  m_head.Texts().assign(kHeadSlots, std::string());

  auto title = m_server.Open<IShowTitle>(kShowTitle, "创建中间层组件失败!");
  if (!title) return false;
  const bool read = m_rights.Read(m_server, title, m_nTableID);
  MakeHeadControls();
  m_initialised = true;
  return read;
}

bool BillWindowModel::FineRightCheck(int32_t rightId) const {
  return rightId == 0 || (rightId != BillRights::kNotRead && m_session.HoldsRight(rightId));
}

bool BillWindowModel::Modifiable() const {
  return m_session.EditState() == 1 || FineRightCheck(m_rights.modify);
}

void BillWindowModel::MarkChanged() {
  if (m_session.EditState() != 1) m_session.SetEditState(3);
}

int32_t BillWindowModel::NumberShown() const {
  return text::LeadingInt(m_controls.number);
}

void BillWindowModel::WriteLog(const std::string& action, const std::string& number) {
  m_session.WriteOperationLog("执行" + action + " " + number + " 号" + m_strBillName + "操作");
}

std::optional<bool> BillWindowModel::MonthSettled(const QDate& date) {
  auto settle = m_server.Open<IMonthSettle>(kMonthSettle);
  if (!settle) return std::nullopt;
  const QDate start = DateOfText(m_session.StartDate());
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
  m_cellEntry.Enter();
}

BillHeadTexts BillWindowModel::HeadTexts() const {
  BillHeadTexts head;
  head.slotTexts.resize(kHeadSlots);
  for (int k = 0; k < kHeadSlots; ++k) {
    const HeadSlotState& slot = m_head.Slots()[k];
    if (slot.made) head.slotTexts[k] = {true, slot.isEdit, slot.label, slot.text};
  }
  head.date = DateText(m_dtBillDate);
  head.number = m_controls.number;
  head.auditor = m_controls.auditor;
  head.recorder = m_controls.recorder;
  head.secondRow = m_head.SecondRowFields() != 0;
  return head;
}

}  // namespace koval::client
