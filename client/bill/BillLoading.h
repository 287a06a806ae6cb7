#pragma once
// The bill window's bill on screen replaced: a saved bill loaded from the storage service (body,
// head, daily number, printed mark and row links), locked where its month is settled, it is
// audited, stopped or another operator's; or a new bill numbered, dated by the session's day and
// recorded as the session's operator. A bill is shown only once every answer it needs is in
// hand: a failed call leaves the screen as it was.
#include <cstdint>

#include "client/bill/BillSession.h"

namespace koval::client {

class BillWindowModel;

class BillLoading {
 public:
  BillLoading(BillWindowModel& window, BillSession& session);

  // False when a call failed: the bill on screen then stays as it was.
  bool Load(int32_t billid);
  // 新建: a pending change offered for saving first.
  void New();
  // The next bill number into the number field; 0 when it could not be asked.
  int TakeNextNumber();

 private:
  BillWindowModel& window_;
  BillSession& session_;
};

}  // namespace koval::client
