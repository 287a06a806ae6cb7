#include "client/bill/BillOrderLinks.h"

#include "client/bill/BillWindowModel.h"
#include "client/widgets/Prompt.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {

BillOrderLinks::BillOrderLinks(BillWindowModel& window, BillSession& session)
    : window_(window), session_(session) {}

bool BillOrderLinks::RefusedForOrderState(const std::string& action) const {
  const char* format = orderState == 1   ? "此单据已经进行了结转，不能"
                       : orderState == 2 ? "此单据已经结转完毕，不能"
                       : orderState == 3 ? "此单据已经停用，不能"
                                         : nullptr;
  if (!format) return false;
  Refuse(format + action + "!");
  return true;
}

bool BillOrderLinks::RefreshOrderState() {
  auto orders = window_.Server().Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return false;
  auto state = window_.Server().AskInt(orders, [&](ICreateDD& o) {
    return o.CheckDDDelete(window_.m_nTableID, window_.NumberShown());
  });
  if (!state) return false;
  if (*state > 0) orderState = *state;
  return true;
}

void BillOrderLinks::DeleteBill() {
  if (!window_.Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (session_.EditState() == 1) return;
  window_.HideCellEditors();
  window_.IsAudited();
  if (window_.Audit().audited) {
    Refuse("此单据已经审核,不能删除!");
    return;
  }
  // The stored flag: another workstation may have confirmed the bill since it was loaded.
  if (!RefreshConfirmed()) return;
  if (confirmed) {
    Refuse("此单据已分配,不能删除!");
    return;
  }
  const std::string recorder = window_.m_controls.recorder;
  if (!RefreshOrderState()) return;
  if (RefusedForOrderState("删除")) return;
  if (window_.m_controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  if (recorder != session_.UserName()) {
    Refuse("录入人与当前用户不相同!不能删除! ");
    return;
  }
  if (window_.Sheet().Rows() <= 2) return;
  if (Prompt("您真的要删除此单据吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;
  window_.BodyRows().RemoveStoredBill();
}

bool BillOrderLinks::RefreshConfirmed() {
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return false;
  auto stored = window_.Server().AskInt(
      bills, [&](IBillTable& b) { return b.DDStop(window_.m_nTableID, window_.NumberShown(), 2); });
  if (!stored) return false;
  confirmed = *stored == 1 ? 1 : 0;
  window_.m_marks.allocated = confirmed == 1;
  return true;
}

void BillOrderLinks::Confirm() {
  const int32_t state = session_.EditState();
  if (state != 1 && !window_.FineRightCheck(window_.Rights().modify)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (state == 1) {
    Refuse("您正在增加单据,请保存后再进行确认!");
    return;
  }
  if (window_.NumberShown() < 1) return;
  if (!RefreshConfirmed()) return;
  window_.IsAudited();
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return;
  const int32_t next = confirmed ? 0 : 1;
  auto answer = window_.Server().Ask(bills, [&](IBillTable& b) {
    return b.DDStop(window_.m_nTableID, window_.NumberShown(), next);
  });
  if (!answer) return;
  if (answer->isInt() && answer->asInt() == 1) {
    Refuse(next ? "确认失败!" : "撤销确认失败!");
    return;
  }
  confirmed = next;
  window_.m_marks.allocated = next == 1;
  if (next) {
    window_.DisableDatePicker();
    window_.DisableEditing();
    Refuse("确认成功!");
    window_.WriteLog("确认", window_.m_controls.number);
    return;
  }
  // An audited bill stays locked.
  if (!window_.Audit().audited) {
    window_.EnableDatePicker();
    window_.EnableEditing();
  }
  Refuse("撤销确认成功!");
  window_.WriteLog("撤销确认", window_.m_controls.number);
}

void BillOrderLinks::StopOrder() {
  if (!window_.Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (session_.EditState() == 1) {
    Refuse("请保存之后进行停用!");
    return;
  }
  if (window_.m_controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  auto orders = window_.Server().Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return;
  // The state as stored now: bills may have been made from the order since it was loaded.
  auto state = window_.Server().AskInt(orders, [&](ICreateDD& o) {
    return o.CheckDDDelete(window_.m_nTableID, window_.NumberShown());
  });
  if (!state) return;
  orderState = *state;
  if (orderState == 0) {
    Refuse("此张单据还没有使用,直接删除即可,不需要停用!");
    return;
  }
  if (orderState == 2) {
    Refuse("此张单据已经结转完毕,不需要停用!");
    return;
  }
  const int32_t next = orderState == 1 ? 3 : 1;
  auto answer = window_.Server().Ask(orders, [&](ICreateDD& o) {
    return o.AlterDD(window_.m_nTableID, window_.NumberShown(), next, "");
  });
  if (!answer) return;
  if (answer->isInt() && answer->asInt() == 1) {
    Refuse("停用失败!");
    return;
  }
  orderState = next;
  window_.m_marks.stopped = next == 3;
  if (next == 3) {
    window_.DisableEditing();
    Refuse("停用成功!");
    session_.WriteOperationLog("执行 " + window_.m_controls.number + " 号" + window_.m_strBillName +
                               "停用操作");
  } else {
    window_.EnableEditing();
  }
}

}  // namespace koval::client
