#pragma once
// The bill window's paging through the bills of its type: the first, previous, next and last
// bill, stepping over numbers whose bill has no rows, and a bill found by its number (指定张),
// never while a bill is being entered or changed. The paging buttons' states follow.
#include <cstdint>
#include <optional>

#include "client/bill/BillRules.h"
#include "client/bill/BillServer.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillWindowState.h"

namespace koval::client {

class BillNavigation {
 public:
  BillNavigation(BillState& bill, BillServer& server, BillSession& session, BillRules& rules);

  void First();
  void Previous();
  void Next();
  void Last();
  // 0 when the bill shown is the last but one, else 1; 0 too when it could not be asked.
  int HasMoreAfterNext();
  // The bill numbered as the search box says.
  void Search();

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
};

}  // namespace koval::client
