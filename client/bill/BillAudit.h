#pragma once
// The bill window's audit: the saved bill on screen audited by an operator other than its
// recorder, or its audit taken back by its auditor while the bill is in no voucher and was not
// taken into another bill; both refused in a settled month and without the fine right. The
// screen shows an audit only once the server has stored it. The batch audit opens its own window.
#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillAudit {
 public:
  BillAudit(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
            const BillWindowHooks& hooks);

  // 审核: audits the bill on screen, or takes its audit back.
  void Audit();
  // The stored audit of the bill on screen set or cleared; 0 when the call failed.
  int SetAudited();
  int ClearAudited();
  void BatchAudit();

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
};

}  // namespace koval::client
