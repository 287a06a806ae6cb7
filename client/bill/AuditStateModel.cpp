/*
 * Refills the audit-state rows from one server query bounded by the login date. The old rows go
 * first, so a failed open, call or unpacking leaves the list empty instead of showing an earlier
 * choice.
 */
#include "client/bill/AuditStateModel.h"

#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

void AuditStateModel::Show(int flag) {
  rows.clear();
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return;
  auto answer = server_.Ask(
      bills, [&](IBillTable& b) { return b.AuditState(m_nTableID, flag, session_.LoginDate()); });
  if (!answer) return;
  auto grid = PackedGrid::FromVariant(*answer);
  for (int r = 0; grid && r < grid->Rows(); ++r)
    rows.push_back({grid->CellString(r, 0), grid->CellString(r, 1),
                    text::LeadingInt(grid->Cell(r, 2)) != 0 ? "√" : "", grid->CellString(r, 3)});
}

}  // namespace koval::client
