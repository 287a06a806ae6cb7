// Body rows (append, insert, delete), deleting a whole bill, auditing and un-auditing, and the
// per-row lists that follow the grid's rows. Deletion and audit act on the middle tier at once:
// the screen changes only after the server has done its part.
#include <algorithm>

#include "client/bill/BillWindowModel.h"
#include "client/shell/Prompt.h"
#include "platform/text/Trim.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

// Adds, inserts and deletes body rows while keeping the total row last and the per-row lists in
// step with the grid. Adding and inserting share one gate, which tells the user why a command is
// refused; deleting runs its own checks. Deleting the only data row means deleting the bill, on
// the server first if it was stored. Lookup ids go by grid row, the other per-row lists by an
// index counted from the first data row.
bool BillWindowModel::RowCommandRefused(bool adding) {
  if (!Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return true;
  }
  // What was typed into the open cell is kept, as when the cell is left.
  CommitOpenEditor();
  HideCellEditors();
  const std::string what = adding ? "增加记录!" : "插入记录!";
  if (m_bMoreBill == 1 && m_bRowsMoreBill == 0) {
    Refuse(adding ? "一次引入多张单据不能增加!" : "一次引入多张单据不能插入!");
    return true;
  }
  IsAudited();
  if (m_bAudited == 1) {
    Refuse("此单据已经审核,不能" + what);
    return true;
  }
  if (m_bConfirmed == 1) {
    Refuse("此单据已分配,不能" + what);
    return true;
  }
  switch (m_nDDTag) {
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
  // "0000" counts as no number, just like an empty one.
  if (m_controls.number.empty() || m_controls.number == "0000") {
    Refuse("请新建单据!");
    return true;
  }
  if (m_controls.recorder != UserName()) {
    Refuse(adding ? "录入人与当前用户不相同!不能修改! " : "录入人与当前用户不相同!不能插入记录! ");
    return true;
  }
  return false;
}

// The old total row becomes the new record. With 6 rows, the total in row 5 is copied to the
// appended row 6, and row 5 is then blanked and made current.
void BillWindowModel::OnAdd() {
  if (RowCommandRefused(true)) return;
  const int last = m_sheet.Rows();
  m_sheet.AppendRow({});
  for (int c = 2; c < m_sheet.Cols(); ++c) {
    SetCell(last, c, Cell(last - 1, c));
    SetCell(last - 1, c, "");
  }
  SetCell(last - 1, 1, "");
  if (const BillColumn* first = ColumnOf(2); first && first->total) SetCell(last, 1, "合 计");
  const int added = last - 1;
  SetGridCell(added, 2);
  SetCell(added, 1, DataRowNumber());
  SetDiscountDefaults(added);
  MarkChanged();
}

void BillWindowModel::OnInsertRow() {
  if (RowCommandRefused(false)) return;
  // Above the first data row when no data row is current.
  const int current = std::max(m_gridRow, FirstDataRow());
  m_sheet.AppendRow({});
  const int last = m_sheet.Rows() - 1;
  // Column 1 is left out of the shift below, so the existing row numbers stay in order and only
  // the former total row needs a new one.
  SetCell(last - 1, 1, DataRowNumber());
  // Runs bottom up so that each row is read before it is overwritten. With last 6 and current 3,
  // row 6 takes 5, 5 takes 4 and 4 takes 3, which leaves row 3 to be blanked.
  for (int r = last; r > current; --r)
    for (int c = 2; c < m_sheet.Cols(); ++c) SetCell(r, c, Cell(r - 1, c));
  SetCell(last, 1, "");
  InsertLookupRow(current);
  for (int c = 2; c < m_sheet.Cols(); ++c) SetCell(current, c, "");
  if (const BillColumn* first = ColumnOf(2); first && first->total) SetCell(last, 1, "合 计");
  MarkChanged();
}

// Both source lists may be shorter than the grid, so they are padded with "0", meaning no source,
// before the insert. For index 2, a list of one entry grows to three, and the new entry then goes
// in at position 2.
int BillWindowModel::InsertLookupRow(int row) {
  m_lookupIds.InsertRow(row);
  const int index = row - FirstDataRow();
  if (index < 0) return 1;
  while (static_cast<int>(m_arrRowBillID.size()) < index + 1) m_arrRowBillID.push_back("0");
  while (static_cast<int>(m_arrRowNumberID.size()) < index + 1) m_arrRowNumberID.push_back("0");
  m_arrRowBillID.insert(m_arrRowBillID.begin() + index, "0");
  m_arrRowNumberID.insert(m_arrRowNumberID.begin() + index, "0");
  m_discounts.RowInserted(index);
  m_templates.RowInserted(index);
  return 1;
}

// Must run before the sheet loses the row and while m_gridRow still holds its old value, since
// both the lookup ids and the padding use it. Padding to at least index + 1 entries keeps the
// erase within the list.
int BillWindowModel::RemoveLookupRow(int row) {
  if (row < 1) return 0;
  m_lookupIds.RemoveRow(row, m_gridRow);
  const int index = row - FirstDataRow();
  const int padded = std::max(index + 1, m_gridRow - (m_session.TwoHeaderRows() ? 1 : 0));
  for (auto* list : {&m_arrRowBillID, &m_arrRowNumberID}) {
    if (index < 0) break;
    while (static_cast<int>(list->size()) < padded) list->push_back("");
    list->erase(list->begin() + index);
  }
  m_discounts.RowRemoved(index);
  m_templates.RowRemoved(index);
  // The source list follows the rows that are left; rows entered by hand name no source.
  m_strDDMoreBill.clear();
  std::string lastTaken;
  int taken = 0;
  for (const std::string& entry : m_arrRowBillID) {
    // Rows in a run from one source count once, even with hand-entered rows between them: "12",
    // "0", "12", "15" gives "12,15," and two sources.
    if (entry.empty() || entry == "0" || entry == lastTaken) continue;
    lastTaken = entry;
    m_strDDMoreBill += entry + ",";
    ++taken;
  }
  if (taken > 1) {
    m_bMoreBill = 1;
  } else {
    // A single source is held as a number in m_nDDBillID, so the list text is kept only for two or
    // more.
    m_bMoreBill = 0;
    if (taken == 1) m_nDDBillID = text::LeadingInt(lastTaken);
    m_strDDMoreBill.clear();
  }
  return 1;
}

void BillWindowModel::OnDelete() {
  if (!Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  HideCellEditors();
  if (m_bMoreBill == 1 && m_bRowsMoreBill == 0) {
    Refuse("一次引入多张单据不能删除!");
    return;
  }
  IsAudited();
  if (m_bAudited == 1) {
    Refuse("此单据已经审核,不能删除!");
    return;
  }
  if (m_bConfirmed == 1) {
    Refuse("此单据已分配,不能删除!");
    return;
  }
  // The order state is fetched anew before it is judged; if that fails, nothing is deleted.
  if (!RefreshOrderState()) return;
  if (RefusedForOrderState("删除")) return;
  // The top heading row and the total row are not records, so the command ends silently there.
  if (m_gridRow == 0 || m_gridRow == m_sheet.Rows() - 1) return;
  if (m_controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  if (m_controls.recorder != UserName()) {
    Refuse("录入人与当前用户不相同!不能删除! ");
    return;
  }
  if (DataRowCount() == 0) return;
  if (DataRowCount() > 1)
    DeleteOneRow();
  else
    DeleteWholeBill();
}

void BillWindowModel::DeleteOneRow() {
  const int r = std::max(m_gridRow, FirstDataRow());
  const int lastData = m_sheet.Rows() - 2;
  // After the removal the next record has moved up into row r, so r stays selected unless it was
  // the last. With 8 rows, deleting row 6 selects 5, while deleting row 4 selects 4.
  const int select = r == lastData ? r - 1 : r;
  RemoveLookupRow(r);
  m_sheet.RemoveRow(r);
  m_gridRow = m_sheet.Rows() - 2;
  RefreshTotalsAndAmounts();
  // The rows that moved up still carry their old numbers: after record 3 of 5 goes, 4 and 5 become
  // 3 and 4.
  for (int row = r; row <= m_sheet.Rows() - 2; ++row)
    SetCell(row, 1, std::to_string(text::LeadingInt(Cell(row, 1)) - 1));
  m_gridRow = 0;
  SetGridCell(select, 0);
  if (m_session.TwoHeaderRows()) StripeRows();
  MarkChanged();
}

void BillWindowModel::ShowEmptyLockedBill() {
  m_controls.number.clear();
  HideCellEditors();
  RemoveLookupRow(m_gridRow);
  ResetGridToTotalRow();
  DisableEditing();
  HideMarks();
  if (m_session.TwoHeaderRows()) StripeRows();
}

// A new bill has nothing stored, so it is dropped from the screen without a question or a server
// call.
void BillWindowModel::DeleteWholeBill() {
  if (m_bNewBill) {
    m_session.SetEditState(0);
    ShowEmptyLockedBill();
    return;
  }
  // A bill of a settled month stays, as its save and audit do.
  if (RefusedForMonth("本月已经结账!")) return;
  if (Prompt("删除最后一条将删除此单!", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  RemoveStoredBill();
}

bool BillWindowModel::RemoveStoredBill() {
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  // Copied now because ShowEmptyLockedBill clears the number before the log entry is written.
  const std::string number = m_controls.number;
  // The storage service gives back what the bill took of its source orders in the same
  // transaction.
  if (!m_server.Ask(bills, [&](IBillTable& b) { return b.BillDel(m_nTableID, NumberShown()); }))
    return false;
  ClearBillData();
  ShowEmptyLockedBill();
  m_session.SetEditState(0);
  WriteLog("删除", number);
  return true;
}

// --- Audit ---

}  // namespace koval::client
