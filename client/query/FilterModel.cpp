/*
 * Finds the bills that match the dates, recorder, number range and head conditions. OnInitDialog
 * needs m_nBillTableID set; it gives the default period and loads the conditions and operator
 * names. OnOK sends the search and leaves the ids in m_arrFoundBillIds, and true means at least
 * one was found.
 */
#include "client/query/FilterModel.h"

#include <algorithm>
#include <cstdio>

#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/trees/IQueryBill.h"

namespace koval::client::query {
void FilterModel::OnInitDialog(const QDate& today) {
  // On 2024-03-15 the period starts out as 2024-03-01 to 2024-03-15.
  m_dtFrom = QDate(today.year(), today.month(), 1);
  m_dtTo = today;
  conditions_.Load(m_nBillTableID, "创建中间层组件失败!");
  for (size_t k = 0; k < HeadConditions::kRows; ++k)
    if (conditions_.IsCombo(k))
      conditions_.FillCombo(k, k < 4 ? "创建中间层组件失败!" : "创建中间层组件失败");
  LoadOperators();
}

void FilterModel::LoadOperators() {
  // Cleared first, so each early return below leaves the list empty, not stale.
  m_arrOperators.clear();
  const ServerAsk<ISetEmployee> staff("Staffrights.SetEmployee");
  const std::optional<AccountSetServer> server = session_.Server();
  if (!staff || !server) return;
  char database[32];
  // A ZtId of 7 gives "Nadrel0007".
  std::snprintf(database, sizeof database, "Nadrel%04d", session_.ZtId());
  const std::optional<Variant> answer = staff([&](ISetEmployee& s) {
    return s.ZtOperate(server->server, server->user, database, server->password);
  });
  if (!answer) return;
  auto operators = PackedGrid::FromVariant(*answer);
  if (!operators) return;
  for (int r = 0; r < operators->Rows(); ++r) m_arrOperators.push_back(operators->CellString(r, 1));
  std::sort(m_arrOperators.begin(), m_arrOperators.end());
}

std::string FilterModel::BuildLocateFilter() const {
  return conditions_.Filter(FilterFlavour::Locate);
}

bool FilterModel::OnOK() {
  // Equal dates pass, so a period may be a single day.
  if (m_dtFrom > m_dtTo) {
    Prompt(std::string(kDatesReversed), ui::MessageIcon::Warning);
    return false;
  }
  const std::optional<Variant> answer =
      AskServer<IQueryBill>("Billcore.QueryBill", [&](IQueryBill& q) {
        return q.FillDataID(DateText(m_dtFrom), DateText(m_dtTo), m_strRecorder,
                            text::LeadingInt(m_strNumberFrom), text::LeadingInt(m_strNumberTo),
                            m_nBillTableID + 1, BuildLocateFilter());
      });
  if (!answer) return false;
  auto found = PackedGrid::FromVariant(*answer);
  if (!found) return false;
  // Cleared only once a grid has arrived, so a failed search keeps the earlier ids, while one that
  // finds nothing leaves the list empty.
  m_arrFoundBillIds.clear();
  for (int r = 0; r < found->Rows(); ++r)
    m_arrFoundBillIds.push_back(text::LeadingInt(found->Cell(r, 0)));
  if (m_arrFoundBillIds.empty()) {
    Prompt("没有符合您要定位的项目!", ui::MessageIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace koval::client::query
