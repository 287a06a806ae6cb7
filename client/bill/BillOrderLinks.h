#pragma once
// The bill window's commands on a saved bill as a whole and its order state: the order state as
// stored (1 partly carried over, 2 carried over, 3 stopped) refreshed and refusing what it
// forbids, the whole bill deleted (what it took of its orders given back), confirmed (已分配) or
// its confirmation withdrawn, and an order stopped or taken back into use.
#include <cstdint>
#include <string>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillAudit;
class BillCellEntry;
class BillGrid;
class BillHead;
class BillRows;

class BillOrderLinks {
 public:
  BillOrderLinks(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
                 BillGrid& grid, BillHead& head, BillCellEntry& cellEntry, BillAudit& audit,
                 BillRows& rows);

  // True, after telling the operator, when the bill's order state forbids `action` ("删除",
  // "引入", "再次保存").
  bool RefusedForOrderState(const std::string& action) const;
  // The order state as stored now; false when it could not be asked (the operator was told).
  bool RefreshOrderState();
  void DeleteBill();
  void StopOrder();
  // Confirms the saved bill on screen (已分配), or withdraws its confirmation.
  void Confirm();
  // The stored confirmation of the bill on screen; false when it could not be asked.
  bool RefreshConfirmed();
  // Another bill on screen, or none: no confirmation and no order state known of it.
  void Forget() {
    confirmed = 0;
    orderState = 0;
  }

  // The bill on screen confirmed (已分配), as stored when it was loaded or confirmed
  // (m_bConfirmed).
  int confirmed = 0;
  // The order state as stored (m_nDDTag): 0 untouched, 1 partly carried over, 2 carried over, 3
  // stopped. The save sends it back with the bill.
  int32_t orderState = 0;

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  BillGrid& grid_;
  BillHead& head_;
  BillCellEntry& cellEntry_;
  BillAudit& audit_;
  BillRows& rows_;
};

}  // namespace koval::client
