#pragma once
// The bill window's body rows: a row appended or inserted (with the lists that follow the grid's
// rows: lookup ids, row links, prices before a discount, quantities before a template count), a
// row deleted, and the whole bill deleted when its last row goes. Each is refused on a bill that
// was audited, confirmed, carried over or stopped, or is another operator's. Deleting a stored
// bill acts on the middle tier at once: the screen changes only after the server has done its
// part.
#include <string>
#include <vector>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillAudit;
class BillCellEntry;
class BillGrid;
class BillLoading;

class BillRows {
 public:
  BillRows(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
           BillGrid& grid, BillCellEntry& cellEntry, BillAudit& audit, BillLoading& loading);

  // 增加, 插入 and 删除 of the current row.
  void Add();
  void Insert();
  void Delete();
  // The per-row lists opened at grid row `row`, or closed there (the source list follows).
  int InsertLookupRow(int row);
  int RemoveLookupRow(int row);
  // Whether every data row is one nobody filled (a bill without rows too), and those rows taken
  // out before a save: an untouched row is no row of the bill.
  bool AllRowsUntouched() const;
  void DropUntouchedRows();
  // BillDel of the bill on screen, the orders it drew on given back, the window emptied and the
  // log written; false when the bill could not be deleted (it is then still shown).
  bool RemoveStoredBill();
  // The same once the operator confirmed `question`, asked only when the bill on screen is still
  // as it was read.
  bool RemoveStoredBillAsked(const char* question);

 private:
  // The refusals Add and Insert share; true when refused.
  bool CommandRefused(bool adding);
  // The per-row lists closed at grid row `row` (the ids behind its cells, its source, discount
  // and count), the source list as it was.
  void RemoveRowLists(int row);
  // No item, no id behind a cell, no source, and no text but the discounts a new row is given.
  bool Untouched(int row) const;
  void DeleteOneRow();
  void DeleteWholeBill();
  // The bill deleted or never saved: the grid without rows, locked, no marks.
  void ShowEmptyLockedBill();

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  BillGrid& grid_;
  BillCellEntry& cellEntry_;
  BillAudit& audit_;
  BillLoading& loading_;
};

}  // namespace koval::client
