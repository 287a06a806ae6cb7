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

class BillOrderLinks {
 public:
  BillOrderLinks(BillState& bill, BillServer& server, BillSession& session, BillRules& rules);

  // 删除: the checks before the whole stored bill is removed. The question to ask before removing
  // it (the window has BillRows remove it); nothing when the deletion was refused or stops.
  const char* DeleteBill();
  void StopOrder();
  // Confirms the saved bill on screen (已分配), or withdraws its confirmation.
  void Confirm();
  // The stored confirmation of the bill on screen; false when it could not be asked.
  bool RefreshConfirmed();

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
};

}  // namespace koval::client
