#include "client/bill/BillRows.h"

#include <algorithm>

#include "client/bill/BillWindowModel.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

BillRows::BillRows(BillWindowModel& window, BillSession& session)
    : window_(window), session_(session) {}

bool BillRows::CommandRefused(bool adding) {
  if (!window_.Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return true;
  }
  // What was typed into the open cell is kept, as when the cell is left; refused, it stays there.
  if (!window_.CommitOpenEditor()) return true;
  window_.HideCellEditors();
  const std::string what = adding ? "增加记录!" : "插入记录!";
  if (window_.Transfers().links.several == 1 && window_.Transfers().links.byLines == 0) {
    Refuse(adding ? "一次引入多张单据不能增加!" : "一次引入多张单据不能插入!");
    return true;
  }
  window_.IsAudited();
  if (window_.Audit().audited == 1) {
    Refuse("此单据已经审核,不能" + what);
    return true;
  }
  if (window_.OrderLinks().confirmed == 1) {
    Refuse("此单据已分配,不能" + what);
    return true;
  }
  switch (window_.OrderLinks().orderState) {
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
  if (window_.m_controls.number.empty() || window_.m_controls.number == "0000") {
    Refuse("请新建单据!");
    return true;
  }
  if (window_.m_controls.recorder != session_.UserName()) {
    Refuse(adding ? "录入人与当前用户不相同!不能修改! " : "录入人与当前用户不相同!不能插入记录! ");
    return true;
  }
  return false;
}

void BillRows::Add() {
  if (CommandRefused(true)) return;
  const int added = window_.Grid().AppendRowAboveTotal();
  window_.SetGridCell(added, 2);
  window_.SetCell(added, 1, window_.DataRowNumber());
  window_.SetDiscountDefaults(added);
  window_.MarkChanged();
}

void BillRows::Insert() {
  if (CommandRefused(false)) return;
  // Above the first data row when no data row is current.
  const int current = std::max(window_.GridRow(), window_.FirstDataRow());
  window_.Sheet().AppendRow({});
  const int last = window_.Sheet().Rows() - 1;
  window_.SetCell(last - 1, 1, window_.DataRowNumber());
  for (int r = last; r > current; --r)
    for (int c = 2; c < window_.Sheet().Cols(); ++c) window_.SetCell(r, c, window_.Cell(r - 1, c));
  window_.SetCell(last, 1, "");
  InsertLookupRow(current);
  for (int c = 2; c < window_.Sheet().Cols(); ++c) window_.SetCell(current, c, "");
  if (const BillColumn* first = window_.ColumnOf(2); first && first->total)
    window_.SetCell(last, 1, "合 计");
  window_.MarkChanged();
}

int BillRows::InsertLookupRow(int row) {
  window_.Grid().lookupIds.InsertRow(row);
  const int index = row - window_.FirstDataRow();
  if (index < 0) return 1;
  while (static_cast<int>(rowBills.size()) < index + 1) rowBills.push_back("0");
  while (static_cast<int>(rowNumbers.size()) < index + 1) rowNumbers.push_back("0");
  rowBills.insert(rowBills.begin() + index, "0");
  rowNumbers.insert(rowNumbers.begin() + index, "0");
  window_.Discounts().RowInserted(index);
  window_.Templates().RowInserted(index);
  return 1;
}

void BillRows::RemoveRowLists(int row) {
  window_.Grid().lookupIds.RemoveRow(row, window_.GridRow());
  const int index = row - window_.FirstDataRow();
  const int padded = std::max(index + 1, window_.GridRow() - (session_.TwoHeaderRows() ? 1 : 0));
  for (auto* list : {&rowBills, &rowNumbers}) {
    if (index < 0) break;
    while (static_cast<int>(list->size()) < padded) list->push_back("");
    list->erase(list->begin() + index);
  }
  window_.Discounts().RowRemoved(index);
  window_.Templates().RowRemoved(index);
}

bool BillRows::Untouched(int row) const {
  BillGrid& grid = window_.Grid();
  const int index = row - grid.FirstDataRow();
  if (index >= 0 && index < static_cast<int>(rowBills.size()) &&
      text::LeadingInt(rowBills[index]) > 0)
    return false;
  for (int c = 2; c < grid.sheet.Cols(); ++c) {
    const BillColumn* column = grid.ColumnOf(c);
    if (column && column->discount) continue;
    if (!text::Trim(grid.sheet.Text(row, c)).empty()) return false;
    if (column && column->IsLookup() && grid.lookupIds.IdAt(c, row) > 0) return false;
  }
  return true;
}

bool BillRows::AllRowsUntouched() const {
  const BillGrid& grid = window_.Grid();
  for (int r = grid.FirstDataRow(); r <= grid.sheet.Rows() - 2; ++r)
    if (!Untouched(r)) return false;
  return true;
}

void BillRows::DropUntouchedRows() {
  BillGrid& grid = window_.Grid();
  bool dropped = false;
  for (int r = grid.sheet.Rows() - 2; r >= grid.FirstDataRow(); --r) {
    if (!Untouched(r)) continue;
    RemoveRowLists(r);
    window_.Sheet().RemoveRow(r);
    for (int below = r; below <= grid.sheet.Rows() - 2; ++below)
      window_.SetCell(below, 1, std::to_string(text::LeadingInt(window_.Cell(below, 1)) - 1));
    dropped = true;
  }
  if (!dropped) return;
  window_.RefreshTotalsAndAmounts();
  if (window_.GridRow() >= grid.sheet.Rows() - 1) window_.SetGridPosition(0, window_.GridCol());
}

int BillRows::RemoveLookupRow(int row) {
  BillSourceLinks& links = window_.Transfers().links;
  if (row < 1) return 0;
  RemoveRowLists(row);
  // The source list follows the rows that are left; rows entered by hand name no source.
  links.bills.clear();
  std::string lastTaken;
  int taken = 0;
  for (const std::string& entry : rowBills) {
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

void BillRows::Delete() {
  if (!window_.Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  window_.HideCellEditors();
  if (window_.Transfers().links.several == 1 && window_.Transfers().links.byLines == 0) {
    Refuse("一次引入多张单据不能删除!");
    return;
  }
  window_.IsAudited();
  if (window_.Audit().audited == 1) {
    Refuse("此单据已经审核,不能删除!");
    return;
  }
  if (window_.OrderLinks().confirmed == 1) {
    Refuse("此单据已分配,不能删除!");
    return;
  }
  if (!window_.RefreshOrderState()) return;
  if (window_.RefusedForOrderState("删除")) return;
  if (window_.GridRow() == 0 || window_.GridRow() == window_.Sheet().Rows() - 1) return;
  if (window_.m_controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  if (window_.m_controls.recorder != session_.UserName()) {
    Refuse("录入人与当前用户不相同!不能删除! ");
    return;
  }
  if (window_.DataRowCount() == 0) return;
  if (window_.DataRowCount() > 1)
    DeleteOneRow();
  else
    DeleteWholeBill();
}

void BillRows::DeleteOneRow() {
  const int r = std::max(window_.GridRow(), window_.FirstDataRow());
  const int lastData = window_.Sheet().Rows() - 2;
  const int select = r == lastData ? r - 1 : r;
  RemoveLookupRow(r);
  window_.Sheet().RemoveRow(r);
  window_.SetGridPosition(window_.Sheet().Rows() - 2, window_.GridCol());
  window_.RefreshTotalsAndAmounts();
  for (int row = r; row <= window_.Sheet().Rows() - 2; ++row)
    window_.SetCell(row, 1, std::to_string(text::LeadingInt(window_.Cell(row, 1)) - 1));
  window_.SetGridPosition(0, window_.GridCol());
  window_.SetGridCell(select, 0);
  if (session_.TwoHeaderRows()) window_.StripeRows();
  window_.MarkChanged();
}

void BillRows::ShowEmptyLockedBill() {
  window_.m_controls.number.clear();
  window_.HideCellEditors();
  RemoveLookupRow(window_.GridRow());
  window_.ResetGridToTotalRow();
  window_.DisableEditing();
  window_.HideMarks();
  if (session_.TwoHeaderRows()) window_.StripeRows();
}

void BillRows::DeleteWholeBill() {
  if (window_.m_bNewBill) {
    session_.SetEditState(0);
    ShowEmptyLockedBill();
    return;
  }
  // A bill of a settled month stays, as its save and audit do.
  if (window_.RefusedForMonth("本月已经结账!")) return;
  if (Prompt("删除最后一条将删除此单!", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  RemoveStoredBill();
}

bool BillRows::RemoveStoredBill() {
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return false;
  const std::string number = window_.m_controls.number;
  // The storage service gives back what the bill took of its source orders in the same
  // transaction.
  std::optional<Variant> deleted;
  {
    const WaitingProgram waiting(session_.SoftPath(), "删除单据");
    deleted = window_.Server().Ask(
        bills, [&](IBillTable& b) { return b.BillDel(window_.m_nTableID, window_.NumberShown()); });
  }
  if (!deleted) return false;
  window_.ClearBillData();
  ShowEmptyLockedBill();
  session_.SetEditState(0);
  window_.WriteLog("删除", number);
  return true;
}

}  // namespace koval::client
