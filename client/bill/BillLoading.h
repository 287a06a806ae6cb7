#pragma once
// The bill window's bill on screen replaced: a saved bill loaded from the storage service (body,
// head, daily number, printed mark and row links), locked where its month is settled, it is
// audited, stopped or another operator's; or a new bill numbered, dated by the session's day and
// recorded as the session's operator. A bill is shown only once every answer it needs is in
// hand: a failed call leaves the screen as it was.
#include <cstdint>
#include <optional>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillLoading {
 public:
  BillLoading(BillState& bill, BillServer& server, BillSession& session, BillRules& rules);

  // False when a call failed: the bill on screen then stays as it was.
  bool Load(int32_t billid);
  // 新建, in two steps with the window's save between them: StartNew checks the right and offers
  // a pending change for saving (kSaveFirst: the window saves it and goes on only once it was
  // stored); ShowNew shows the new bill, true when it took a number (the window then adds its
  // first row).
  enum class NewStart { kStop, kSaveFirst, kShow };
  NewStart StartNew();
  bool ShowNew();
  // The next bill number into the number field; 0 when it could not be asked.
  int TakeNextNumber();
  // The source links, stamps, template count and discounts of the bill on screen forgotten.
  void ForgetSources();

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
};

}  // namespace koval::client
