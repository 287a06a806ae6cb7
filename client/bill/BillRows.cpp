/*
 * Adds, inserts and deletes rows of the bill grid, whose last row is the totals row, and removes
 * the whole bill when its final data row is deleted. Insert and DeleteOneRow change the grid and
 * the per-row lists together, since both must describe the same rows, and end in MarkChanged.
 * Delete divides on DataRowCount: with several rows it is an edit on screen only, while the last
 * row of a stored bill leads through the month check, the stamp check and the operator's question
 * to RemoveStoredBill.
 */
#include "client/bill/BillRows.h"

#include <algorithm>

#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

BillRows::BillRows(BillState& bill, BillServer& server, BillSession& session, BillRules& rules)
    : bill_(bill), server_(server), session_(session), rules_(rules) {}

bool BillRows::CommandRefused(bool adding) {
  if (!rules_.Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return true;
  }
  bill_.CloseEditor();
  const std::string what = adding ? "增加记录!" : "插入记录!";
  if (bill_.links.several == 1 && bill_.links.byLines == 0) {
    Refuse(adding ? "一次引入多张单据不能增加!" : "一次引入多张单据不能插入!");
    return true;
  }
  // This may replace the contents of bill_, so it has to come before the audited, confirmed and
  // order state checks; after them, they would have judged the bill as it was first read.
  rules_.ReloadIfAuditedMeanwhile();
  if (bill_.audited == 1) {
    Refuse("此单据已经审核,不能" + what);
    return true;
  }
  if (bill_.confirmed == 1) {
    Refuse("此单据已分配,不能" + what);
    return true;
  }
  switch (bill_.orderState) {
    case 1:
      Refuse("此单据已经进行了结转，不能" + what);
      return true;
    case 2:
      Refuse("此单据已经结转完毕，不能" + what);
      return true;
    case 3:
      Refuse("此单据已经停用，不能" + what);
      return true;
    default:
      break;
  }
  if (bill_.controls.number.empty() || bill_.controls.number == "0000") {
    Refuse("请新建单据!");
    return true;
  }
  if (bill_.controls.recorder != session_.UserName()) {
    Refuse(adding ? "录入人与当前用户不相同!不能修改! " : "录入人与当前用户不相同!不能插入记录! ");
    return true;
  }
  return false;
}

std::optional<int> BillRows::Add() {
  if (CommandRefused(true)) return std::nullopt;
  const int added = bill_.AppendRowAboveTotal();
  bill_.SetCell(added, 1, bill_.DataRowNumber());
  bill_.SetDiscountDefaults(added);
  rules_.MarkChanged();
  return added;
}

void BillRows::Insert() {
  if (CommandRefused(false)) return;
  // Above the first data row when no data row is current.
  const int current = std::max(bill_.Row(), bill_.FirstDataRow());
  bill_.sheet.AppendRow({});
  const int last = bill_.sheet.Rows() - 1;
  bill_.SetCell(last - 1, 1, bill_.DataRowNumber());
  // Runs from the bottom up so that a row is copied before it is overwritten. With data in rows 2
  // to 4, totals in row 5 and row 3 current, the sheet grows to row 6, old row 5 receives a data
  // number, rows 6 to 4 take the cells of rows 5 to 3, and row 3 is blanked afterwards. Column 1
  // stays out of the shift, which keeps the row numbers in sequence.
  for (int r = last; r > current; --r)
    for (int c = 2; c < bill_.sheet.Cols(); ++c) bill_.SetCell(r, c, bill_.Cell(r - 1, c));
  bill_.SetCell(last, 1, "");
  InsertLookupRow(current);
  for (int c = 2; c < bill_.sheet.Cols(); ++c) bill_.SetCell(current, c, "");
  if (const BillColumn* first = bill_.ColumnOf(kFirstFieldColumn); first && first->total)
    bill_.SetCell(last, 1, "合 计");
  rules_.MarkChanged();
}

int BillRows::InsertLookupRow(int row) {
  bill_.lookupIds.InsertRow(row);
  const int index = row - bill_.FirstDataRow();
  if (index < 0) return 1;
  while (static_cast<int>(bill_.rowBills.size()) < index + 1) bill_.rowBills.push_back("0");
  while (static_cast<int>(bill_.rowNumbers.size()) < index + 1) bill_.rowNumbers.push_back("0");
  // The padding above makes begin() + index a valid place to insert. The index counts from the
  // first data row: if that is grid row 2, grid row 4 has index 2, so an empty list is filled to
  // three entries and then holds four. "0" means the row has no source bill.
  bill_.rowBills.insert(bill_.rowBills.begin() + index, "0");
  bill_.rowNumbers.insert(bill_.rowNumbers.begin() + index, "0");
  bill_.RowInserted(index);
  return 1;
}

int BillRows::RemoveLookupRow(int row) {
  BillSourceLinks& links = bill_.links;
  if (row < 1) return 0;
  bill_.RemoveRowLists(row);
  // The source list follows the rows that are left; rows entered by hand name no source.
  links.bills.clear();
  std::string lastTaken;
  int taken = 0;
  for (const std::string& entry : bill_.rowBills) {
    // Repeats are recognised only against the last source taken. Entries 5, 5, 0, 7 give bills
    // "5,7," and several 1; entries 5, 5, 0 count one source, so bill becomes 5, several 0 and
    // bills ends empty.
    if (entry.empty() || entry == "0" || entry == lastTaken) continue;
    lastTaken = entry;
    links.bills += entry + ",";
    ++taken;
  }
  if (taken > 1) {
    links.several = 1;
  } else {
    links.several = 0;
    if (taken == 1) links.bill = text::LeadingInt(lastTaken);
    links.bills.clear();
  }
  return 1;
}

std::optional<int> BillRows::Delete() {
  if (!rules_.Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return std::nullopt;
  }
  bill_.CloseEditor();
  if (bill_.links.several == 1 && bill_.links.byLines == 0) {
    Refuse("一次引入多张单据不能删除!");
    return std::nullopt;
  }
  rules_.ReloadIfAuditedMeanwhile();
  if (bill_.audited == 1) {
    Refuse("此单据已经审核,不能删除!");
    return std::nullopt;
  }
  if (bill_.confirmed == 1) {
    Refuse("此单据已分配,不能删除!");
    return std::nullopt;
  }
  // The order state is asked again here because the check that follows reads only the value held
  // in bill_; when the question fails, nothing is deleted.
  if (!rules_.RefreshOrderState()) return std::nullopt;
  if (rules_.RefusedForOrderState("删除")) return std::nullopt;
  if (bill_.Row() == 0 || bill_.Row() == bill_.sheet.Rows() - 1) return std::nullopt;
  if (bill_.controls.number.empty()) {
    Refuse("请新建单据!");
    return std::nullopt;
  }
  if (bill_.controls.recorder != session_.UserName()) {
    Refuse("录入人与当前用户不相同!不能删除! ");
    return std::nullopt;
  }
  if (bill_.DataRowCount() == 0) return std::nullopt;
  if (bill_.DataRowCount() > 1) return DeleteOneRow();
  DeleteWholeBill();
  return std::nullopt;
}

int BillRows::DeleteOneRow() {
  const int r = std::max(bill_.Row(), bill_.FirstDataRow());
  const int lastData = bill_.sheet.Rows() - 2;
  // With data rows 2 to 4, deleting row 4 selects row 3, and deleting row 3 selects row 3 again,
  // now holding the former row 4. Delete comes here only with more than one data row, so a data
  // row is left to select.
  const int select = r == lastData ? r - 1 : r;
  RemoveLookupRow(r);
  bill_.sheet.RemoveRow(r);
  bill_.SetPosition(bill_.sheet.Rows() - 2, bill_.Col());
  bill_.RefreshTotalsAndAmounts();
  // The rows that moved up still carry their old numbers: after number 2 of 1 to 4 is deleted, 3
  // and 4 become 2 and 3.
  for (int row = r; row <= bill_.sheet.Rows() - 2; ++row)
    bill_.SetCell(row, 1, std::to_string(text::LeadingInt(bill_.Cell(row, 1)) - 1));
  bill_.SetPosition(0, bill_.Col());
  rules_.MarkChanged();
  return select;
}

void BillRows::ShowEmptyLockedBill() {
  bill_.controls.number.clear();
  bill_.CloseEditor();
  RemoveLookupRow(bill_.Row());
  bill_.ResetToTotalRow();
  bill_.DisableHeadEditing();
  bill_.marks = BillMarks{};
  if (session_.TwoHeaderRows()) bill_.StripeRows();
}

void BillRows::DeleteWholeBill() {
  // A bill never saved has nothing on the server, so clearing the screen is enough and no question
  // is asked.
  if (bill_.isNew) {
    session_.SetEditState(0);
    ShowEmptyLockedBill();
    return;
  }
  // A bill of a settled month stays, as its save and audit do.
  if (rules_.RefusedForMonth("本月已经结账!")) return;
  RemoveStoredBillAsked("删除最后一条将删除此单!");
}

bool BillRows::RemoveStoredBillAsked(const char* question) {
  // A bill changed or deleted since it was read is told before the operator confirms anything.
  if (!rules_.StillAsRead()) return false;
  if (Prompt(question, ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return false;
  return RemoveStoredBill();
}

bool BillRows::RemoveStoredBill() {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  // Copied now because ShowEmptyLockedBill clears the number, which the log line still needs.
  const std::string number = bill_.controls.number;
  // The storage service gives back what the bill took of its source orders in the same
  // transaction.
  std::optional<Variant> deleted;
  {
    const WaitingProgram waiting(session_.SoftPath(), "删除单据");
    deleted = server_.Ask(bills, [&](IBillTable& b) {
      // The stamp goes with the deletion itself, as time may have passed at the operator's
      // question since StillAsRead compared it.
      return b.BillDelStamped(bill_.type.tableId, bill_.NumberShown(), bill_.changeStamp);
    });
  }
  if (!deleted) return false;
  bill_.lookupIds.Clear();
  bill_.head.Clear();
  ShowEmptyLockedBill();
  session_.SetEditState(0);
  rules_.WriteLog("删除", number);
  return true;
}

}  // namespace koval::client
