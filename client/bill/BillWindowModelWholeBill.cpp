// The bill on screen as a whole and its order links: its order state (carried over, stopped)
// refreshed and refusing, the body emptied for a fill and filled row by row, the bill deleted,
// confirmed (已分配) or its order stopped.
#include "client/bill/BillWindowModel.h"
#include "client/shell/Prompt.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {

// `action` ends the message: tag 3 with 删除 gives 此单据已经停用，不能删除!. Any tag outside 1 to 3 passes
// without a message. m_nDDTag is judged as it stands, so a caller that needs the stored state runs
// RefreshOrderState first.
bool BillWindowModel::RefusedForOrderState(const std::string& action) const {
  const char* format = m_nDDTag == 1   ? "此单据已经进行了结转，不能"
                       : m_nDDTag == 2 ? "此单据已经结转完毕，不能"
                       : m_nDDTag == 3 ? "此单据已经停用，不能"
                                       : nullptr;
  if (!format) return false;
  Refuse(format + action + "!");
  return true;
}

// False means the state could not be read, and the caller must stop there. Only a positive answer
// replaces m_nDDTag; on 0 the tag stays as it was.
bool BillWindowModel::RefreshOrderState() {
  auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return false;
  auto state = m_server.AskInt(
      orders, [&](ICreateDD& o) { return o.CheckDDDelete(m_nTableID, NumberShown()); });
  if (!state) return false;
  if (*state > 0) m_nDDTag = *state;
  return true;
}

// --- The body of a fill ---

void BillWindowModel::ResetBodyForFill() {
  m_strContractNo.clear();
  m_rows.rowBills.clear();
  m_rows.rowNumbers.clear();
  m_nDDTag = 0;
  HideCellEditors();
  // Cuts the grid back to its header rows, so AppendSourceRow can add at the end; the body has no
  // total row again until FinishBody.
  m_sheet.SetRows(FirstDataRow());
  m_discounts.Forget();
  ClearBillData();
}

void BillWindowModel::AppendSourceRow(const std::vector<std::string>& cells,
                                      const std::vector<int32_t>& ids) {
  // Counted before the row is added: with no data yet, Rows() is 1 under one header row and 2
  // under two, and both give serial 1. This holds only while the grid has no total row.
  const int serial = m_sheet.Rows() - (m_session.TwoHeaderRows() ? 1 : 0);
  std::vector<std::string> row{" ", std::to_string(serial)};
  // Source cells start at grid column 2, after the blank and the serial, so column 5 takes
  // cells[3]; a short source leaves the remaining columns empty.
  for (int c = 2; c < m_sheet.Cols(); ++c)
    row.push_back(c - 2 < static_cast<int>(cells.size()) ? cells[c - 2] : std::string());
  m_sheet.AppendRow(std::move(row));
  for (size_t k = 0; k < ids.size(); ++k) SetLookupId(0, static_cast<int>(k) + 2, ids[k], 2);
}

void BillWindowModel::FinishBody() {
  m_sheet.AppendRow({});
  SetTotalCaption(m_sheet.Rows() - 1);
  RefreshTotalsAndAmounts();
}

// --- The bill as a whole ---

void BillWindowModel::OnDeleteBill() {
  if (!Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (m_session.EditState() == 1) return;
  HideCellEditors();
  IsAudited();
  if (m_bAudited) {
    Refuse("此单据已经审核,不能删除!");
    return;
  }
  // The stored flag: another workstation may have confirmed the bill since it was loaded.
  if (!RefreshConfirmed()) return;
  if (m_bConfirmed) {
    Refuse("此单据已分配,不能删除!");
    return;
  }
  const std::string recorder = m_controls.recorder;
  if (!RefreshOrderState()) return;
  if (RefusedForOrderState("删除")) return;
  if (m_controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  if (recorder != UserName()) {
    Refuse("录入人与当前用户不相同!不能删除! ");
    return;
  }
  // With one header row and the total row, two rows mean there is no data row, so nothing is asked
  // or removed.
  if (m_sheet.Rows() <= 2) return;
  if (Prompt("您真的要删除此单据吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  m_rows.RemoveStoredBill();
}

// Passing 2 reads the flag; OnConfirm passes 0 or 1 to the same call to set it. On false,
// m_bConfirmed and the mark keep their old values.
bool BillWindowModel::RefreshConfirmed() {
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  auto stored =
      m_server.AskInt(bills, [&](IBillTable& b) { return b.DDStop(m_nTableID, NumberShown(), 2); });
  if (!stored) return false;
  m_bConfirmed = *stored == 1 ? 1 : 0;
  m_marks.allocated = m_bConfirmed == 1;
  return true;
}

void BillWindowModel::OnConfirm() {
  const int32_t state = m_session.EditState();
  if (state != 1 && !FineRightCheck(m_nRightModify)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (state == 1) {
    Refuse("您正在增加单据,请保存后再进行确认!");
    return;
  }
  if (NumberShown() < 1) return;
  if (!RefreshConfirmed()) return;
  IsAudited();
  auto bills = m_server.Open<IBillTable>(kBillTable);
  if (!bills) return;
  // The command toggles the flag just read from the server: a stored 1 gives next 0 and takes the
  // confirmation back.
  const int32_t next = m_bConfirmed ? 0 : 1;
  auto answer =
      m_server.Ask(bills, [&](IBillTable& b) { return b.DDStop(m_nTableID, NumberShown(), next); });
  if (!answer) return;
  // When setting, 1 is the failure answer, whereas for the query in RefreshConfirmed it means
  // confirmed. The flag, mark and locks change only after this test.
  if (answer->isInt() && answer->asInt() == 1) {
    Refuse(next ? "确认失败!" : "撤销确认失败!");
    return;
  }
  m_bConfirmed = next;
  m_marks.allocated = next == 1;
  if (next) {
    DisableDatePicker();
    DisableEditing();
    Refuse("确认成功!");
    WriteLog("确认", m_controls.number);
    return;
  }
  // An audited bill stays locked.
  if (!m_bAudited) {
    EnableDatePicker();
    EnableEditing();
  }
  Refuse("撤销确认成功!");
  WriteLog("撤销确认", m_controls.number);
}

void BillWindowModel::OnStopOrder() {
  if (!Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (m_session.EditState() == 1) {
    Refuse("请保存之后进行停用!");
    return;
  }
  if (m_controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  auto orders = m_server.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return;
  // The state as stored now: bills may have been made from the order since it was loaded.
  auto state = m_server.AskInt(
      orders, [&](ICreateDD& o) { return o.CheckDDDelete(m_nTableID, NumberShown()); });
  if (!state) return;
  // Takes a 0 as well, unlike RefreshOrderState, because the next test must recognise an unused
  // order.
  m_nDDTag = *state;
  if (m_nDDTag == 0) {
    Refuse("此张单据还没有使用,直接删除即可,不需要停用!");
    return;
  }
  if (m_nDDTag == 2) {
    Refuse("此张单据已经结转完毕,不需要停用!");
    return;
  }
  // A partly carried over order (1) becomes stopped (3), and a stopped one goes back to 1, so the
  // same command also resumes it.
  const int32_t next = m_nDDTag == 1 ? 3 : 1;
  auto answer = m_server.Ask(
      orders, [&](ICreateDD& o) { return o.AlterDD(m_nTableID, NumberShown(), next, ""); });
  if (!answer) return;
  if (answer->isInt() && answer->asInt() == 1) {
    Refuse("停用失败!");
    return;
  }
  m_nDDTag = next;
  m_marks.stopped = next == 3;
  if (next == 3) {
    DisableEditing();
    Refuse("停用成功!");
    m_session.WriteOperationLog("执行 " + m_controls.number + " 号" + m_strBillName + "停用操作");
  } else {
    EnableEditing();
  }
}

}  // namespace koval::client
