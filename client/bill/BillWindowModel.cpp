// The bill window's model: opening, the fine rights, the head texts, and the small helpers the
// other parts share.
#include "client/bill/BillWindowModel.h"

#include <algorithm>
#include <cstdio>

#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "server/billcore/IShowTitle.h"

namespace koval::client {
// Selects the item standing for the id, or the one showing the text, in a list with its
// selection and shown text.
template <class Match>
bool SelectItem(const std::vector<ChoiceItem>& items, int& selected, std::string& text,
                Match&& match) {
  // The first match wins when several items fit. Without a match, neither the selection nor the
  // text is touched.
  for (size_t i = 0; i < items.size(); ++i)
    if (match(items[i])) {
      selected = static_cast<int>(i);
      text = items[i].text;
      return true;
    }
  return false;
}

bool HeadSlotState::SelectId(int32_t id) {
  // Cleared first, so an id missing from the list leaves nothing selected while the old text
  // stays. SelectText does not clear, and keeps the earlier selection when it finds nothing.
  selected = -1;
  return SelectItem(items, selected, text, [&](const ChoiceItem& item) { return item.id == id; });
}

bool HeadSlotState::SelectText(const std::string& wanted) {
  return SelectItem(items, selected, text,
                    [&](const ChoiceItem& item) { return item.text == wanted; });
}

BillWindowModel::BillWindowModel(BillSession& session) : m_session(session) {
  bill.date = QDate::currentDate();
  // The callback holds this window's address, as the parts hold references to its bill, so the
  // model must stay where it was constructed.
  m_rules.reload = [this](int32_t number) { return m_loading.Load(number); };
}

void BillWindowModel::SetModule(int32_t tableId, const std::string& doublePrint,
                                const std::string& doublePrintData, int32_t showBom) {
  // Needed before OnInitDialog, which reads the rights by this table id.
  bill.type.tableId = tableId;
  bill.type.doublePrint = doublePrint;
  bill.type.doublePrintData = doublePrintData;
  bill.type.showBom = showBom;
}

// --- Opening ---

bool BillWindowModel::OnInitDialog() {
  bill.audited = bill.confirmed = bill.isNew = 0;
  bill.templateChoice = BillTemplateChoice{};
  bill.CloseEditor();
  // A login date that cannot be read leaves the date set before, at first the current day from the
  // constructor.
  if (const QDate login = DateOfText(m_session.LoginDate()); login.isValid()) bill.date = login;
  BuildGrid();
  m_head.LoadFields();
  m_head.Texts().assign(kHeadSlots, std::string());

  auto title = m_server.Open<IShowTitle>(kShowTitle, "创建中间层组件失败!");
  if (!title) return false;
  const bool read = m_rights.Read(m_server, title, bill.type.tableId);
  // Made even when reading the rights failed; that failure shows only in the result. A title
  // service that does not open ends the start earlier, without controls.
  m_head.MakeControls();
  m_initialised = true;
  return read;
}

void BillWindowModel::OnNew() {
  const BillLoading::NewStart start = m_loading.StartNew();
  if (start == BillLoading::NewStart::kStop) return;
  // A save that is refused or fails ends the command here, with the bill still on screen.
  if (start == BillLoading::NewStart::kSaveFirst && !OnSave()) return;
  if (m_loading.ShowNew()) OnAdd();
}

void BillWindowModel::OnOK(bool searchFocused) {
  if (searchFocused) {
    OnSearch();
    return;
  }
  if (m_cellEntry.Enter()) OnAdd();
}

void BillWindowModel::OnKeyDown(GridKey key) {
  if (m_cellEntry.KeyDown(key)) OnAdd();
}

void BillWindowModel::OnAdd() {
  if (!m_cellEntry.CommitOpenEditor()) return;
  // Column 2 is the first body column, where entry in the new row begins. When no row was added,
  // the current cell stays.
  if (const std::optional<int> added = m_rows.Add()) m_cellEntry.MoveTo(*added, 2);
}

void BillWindowModel::OnDelete() {
  const std::optional<int> select = m_rows.Delete();
  if (!select) return;
  m_cellEntry.MoveTo(*select, 0);
  if (m_session.TwoHeaderRows()) bill.StripeRows();
}

}  // namespace koval::client
