#pragma once
// The bill window's body rows: a row appended or inserted (with the lists that follow the grid's
// rows: lookup ids, row links, prices before a discount, quantities before a template count), a
// row deleted, and the whole bill deleted when its last row goes. Each is refused on a bill that
// was audited, confirmed, carried over or stopped, or is another operator's. Deleting a stored
// bill acts on the middle tier at once: the screen changes only after the server has done its
// part.
#include <optional>
#include <string>
#include <vector>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillRows {
 public:
  BillRows(BillState& bill, BillServer& server, BillSession& session, BillRules& rules);

  // 增加, 插入 and 删除 of the current row, once the window committed the open editor. Add answers
  // the row added (the window makes its first body cell current); Delete the row the window
  // makes current once one row of several went (the striping of two header rows follows).
  std::optional<int> Add();
  void Insert();
  std::optional<int> Delete();
  // The per-row lists opened at grid row `row`, or closed there (the source list follows).
  int InsertLookupRow(int row);
  int RemoveLookupRow(int row);
  // BillDel of the bill on screen, the orders it drew on given back, the window emptied and the
  // log written; false when the bill could not be deleted (it is then still shown).
  bool RemoveStoredBill();
  // The same once the operator confirmed `question`, asked only when the bill on screen is still
  // as it was read.
  bool RemoveStoredBillAsked(const char* question);

 private:
  // The refusals Add and Insert share; true when refused.
  bool CommandRefused(bool adding);
  int DeleteOneRow();
  void DeleteWholeBill();
  // The bill deleted or never saved: the grid without rows, locked, no marks.
  void ShowEmptyLockedBill();

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
};

}  // namespace koval::client
