// The whole-bill source import of the bill window: one or several bills of the order table defined
// on the bill type on screen fill the body and head. The order table is the one the order service
// names for this bill type, so a bill type without an order table has nothing to import from.
#include "client/bill/BillWindowModel.h"
#include "client/shell/WaitingProgram.h"
#include "client/widgets/Prompt.h"

namespace koval::client {

void BillWindowModel::OnImportSourceBills() {
  IsAudited();
  if (m_bAudited) return Refuse("此单据已经审核,不能引入!");
  if (m_session.CurrentModuleKind() == 11 && m_nDDTag == 3)
    return Refuse("此单据已经停用,不能引入!");
  if (m_controls.number.empty() || m_controls.number == "0000") return Refuse("请新建单据!");
  if (m_session.EditState() != 1 && !FineRightCheck(m_nRightModify))
    return Refuse("您没有操作此功能的权限!");
  if (!m_bHeadEditable) return;
  if (m_controls.recorder != UserName()) return Refuse("录入人与当前用户不相同!不能修改! ");

  const std::string number = m_controls.number;
  auto table = OrderTable();
  if (!table || !hooks.pickSources) return;
  const SourcePickRequest request = SourceRequest(*table);
  SourcePickResult picked;
  if (!hooks.pickSources(request, picked)) return;

  WaitingProgram waiting(m_session.SoftPath(), "引入订单");
  // A fill that could not read its sources has told the operator; nothing is logged as done.
  auto logged = ImportWholeBills(picked, *table);
  if (!logged) return;
  // Whole bills only; the picker's latest date is not taken over.
  m_bRowsMoreBill = 0;
  MarkOrdersImported(number, *logged);
}

}  // namespace koval::client
