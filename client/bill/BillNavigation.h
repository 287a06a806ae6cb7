#pragma once
// The bill window's paging through the bills of its type: the first, previous, next and last
// bill, stepping over numbers whose bill has no rows, and a bill found by its number (指定张),
// never while a bill is being entered or changed. The paging buttons' states follow.
#include <cstdint>
#include <optional>

#include "client/bill/BillSession.h"

namespace koval::client {

class BillWindowModel;

class BillNavigation {
 public:
  BillNavigation(BillWindowModel& window, BillSession& session);

  void First();
  void Previous();
  void Next();
  void Last();
  // 0 when the bill shown is the last but one, else 1; 0 too when it could not be asked.
  int HasMoreAfterNext();
  // The bill numbered as the search box says.
  void Search();
  // The number a new bill of the type takes; nothing when it could not be asked (the operator
  // was told).
  std::optional<int32_t> NextNumber();

 private:
  BillWindowModel& window_;
  BillSession& session_;
};

}  // namespace koval::client
