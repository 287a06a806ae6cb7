#pragma once
// The bill window's saving: the checks before a save (rights, settled month, audit, order state,
// recorder, rows without an item, required head fields and columns, what the source orders still
// have open), and the texts and the record it sends. The storage service stores the bill together
// with what it takes of its source orders and their states, so the window knows from its one
// answer whether the bill is stored: a later save never stores it a second time under a new
// number, nor asks to overwrite a bill that is not there.
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"
#include "common/BillSaveRecord.h"

namespace koval::client {

class BillSaving {
 public:
  BillSaving(BillState& bill, BillServer& server, BillSession& session, BillRules& rules);

  // 保存, once the window committed the open editor: true when the bill was stored; false when
  // refused, cancelled or failed.
  bool Save();
  // The checks after the operator's (dates, required fields, open quantities), the question,
  // then Store.
  bool Validate();
  // The bill sent to the storage service; true when it was stored.
  bool Store();
  // The head's values as the save sends them.
  std::string BuildHeadData();
  // The item column (the first lookup column whose choice fills the row, or that names the
  // product); 0 for a bill type without one.
  int ItemColumn() const;
  // The data rows (grid rows) whose item was never chosen.
  std::vector<int> RowsWithoutItem();

 private:
  bool CheckHeadRequired();
  int FindEmptyRequiredHeadField();
  int FindEmptyRequiredColumn();
  // The warehouse a stock bill's rows move stock in or out of, as the bill shows it, when it is
  // left empty: a head field's name, or the row's number and the column's caption ("第2行的仓库");
  // empty when every one is chosen or the bill moves no stock.
  std::string EmptyStockWarehouse();
  // The grid row of the first row taking more than its source order(s) have open, 0 when none
  // does (or the bill type's orders are not checked), -1 when it could not be asked (the
  // operator was told).
  int CheckSourceRemaining(int32_t orderBillId);
  int CheckSeveralOrdersRemaining(int32_t orderTableId, int32_t orderBillId);
  // Of one order of `orderTableId` (a contract or order table of the bill set's chains when
  // `billSetChain`).
  int CheckOrderRemainingAtSave(int32_t orderTableId, int32_t orderBillId, bool billSetChain);
  // Body row `row` (from 1) takes more than its source order has open.
  void RefuseExcessRow(int row);

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
};

}  // namespace koval::client
