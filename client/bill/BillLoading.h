#pragma once
// The bill window's bill on screen replaced: a saved bill loaded from the storage service (body,
// head, daily number, printed mark and row links), locked where its month is settled, it is
// audited, stopped or another operator's; or a new bill numbered, dated by the session's day and
// recorded as the session's operator. A bill is shown only once every answer it needs is in
// hand: a failed call leaves the screen as it was.
#include <cstdint>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillAudit;
class BillCellEntry;
class BillDiscounts;
class BillFinanceHandOff;
class BillGrid;
class BillHead;
class BillNavigation;
class BillOrderLinks;
class BillRows;
class BillSaving;
class BillTemplates;
class BillTransfers;

class BillLoading {
 public:
  BillLoading(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
              BillGrid& grid, BillHead& head, BillCellEntry& cellEntry, BillNavigation& navigation,
              BillSaving& saving, BillRows& rows, BillAudit& audit, BillOrderLinks& orderLinks,
              BillTransfers& transfers, BillFinanceHandOff& financeHandOff,
              BillTemplates& templates, BillDiscounts& discounts);

  // False when a call failed: the bill on screen then stays as it was.
  bool Load(int32_t billid);
  // 新建: a pending change offered for saving first.
  void New();
  // The next bill number into the number field; 0 when it could not be asked.
  int TakeNextNumber();
  // The source links, stamps and discounts of the bill on screen forgotten, each by its owner.
  void ForgetSources();
  // Whether the stored bill on screen is still as it was read (neither changed nor deleted since):
  // asked before the operator is asked to confirm a save or a deletion. When not, the server
  // has told why, and a bill changed elsewhere is offered to be opened.
  bool StillAsRead();
  // After a change of the stored bill was refused: when another workstation stored it since the
  // window read version `readStamp`, the operator may open that bill in place of the typing.
  void OfferNewerBill(int32_t bill, int32_t readStamp);

 private:
  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  BillGrid& grid_;
  BillHead& head_;
  BillCellEntry& cellEntry_;
  BillNavigation& navigation_;
  BillSaving& saving_;
  BillRows& rows_;
  BillAudit& audit_;
  BillOrderLinks& orderLinks_;
  BillTransfers& transfers_;
  BillFinanceHandOff& financeHandOff_;
  BillTemplates& templates_;
  BillDiscounts& discounts_;
};

}  // namespace koval::client
