/*
 * Decides whether a bill may be deleted, and switches its confirmation and its stopped state on
 * and off. Each action first checks rights and edit state, then asks the service for the stored
 * flag, because the copy in BillState may be out of date. The two switches send the bill's change
 * stamp with the new value and keep the stamp they get back. BillState is updated only after the
 * service has accepted the change, and the head is locked or opened to match.
 */
#include "client/bill/BillOrderLinks.h"

#include "client/widgets/Prompt.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"

namespace koval::client {

BillOrderLinks::BillOrderLinks(BillState& bill, BillServer& server, BillSession& session,
                               BillRules& rules)
    : bill_(bill), server_(server), session_(session), rules_(rules) {}

// Deletes nothing itself: it returns the question to put to the operator, or null when deletion is
// refused. The checks run one by one, and the first that fails ends them.
const char* BillOrderLinks::DeleteBill() {
  if (!rules_.Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return nullptr;
  }
  // A bill still being added has not been stored, so there is nothing to delete.
  if (session_.EditState() == 1) return nullptr;
  bill_.CloseEditor();
  // Must come before the audited test, which would otherwise judge by the flag read when the bill
  // was loaded.
  rules_.ReloadIfAuditedMeanwhile();
  if (bill_.audited) {
    Refuse("此单据已经审核,不能删除!");
    return nullptr;
  }
  // The stored flag: another workstation may have confirmed the bill since it was loaded.
  if (!RefreshConfirmed()) return nullptr;
  if (bill_.confirmed) {
    Refuse("此单据已分配,不能删除!");
    return nullptr;
  }
  const std::string recorder = bill_.controls.recorder;
  if (!rules_.RefreshOrderState()) return nullptr;
  if (rules_.RefusedForOrderState("删除")) return nullptr;
  if (bill_.controls.number.empty()) {
    Refuse("请新建单据!");
    return nullptr;
  }
  if (recorder != session_.UserName()) {
    Refuse("录入人与当前用户不相同!不能删除! ");
    return nullptr;
  }
  // Two rows or fewer leave nothing to delete, and the method ends without a message.
  if (bill_.sheet.Rows() <= 2) return nullptr;
  return "您真的要删除此单据吗?";
}

// Brings the confirmed flag and its mark in line with the stored value; an answer other than 1
// counts as not confirmed. On a failed call both stay as they were, and callers must stop on
// false.
bool BillOrderLinks::RefreshConfirmed() {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  auto stored = server_.AskInt(
      bills, [&](IBillTable& b) { return b.DDStop(bill_.type.tableId, bill_.NumberShown(), 2); });
  if (!stored) return false;
  bill_.confirmed = *stored == 1 ? 1 : 0;
  bill_.marks.allocated = bill_.confirmed == 1;
  return true;
}

void BillOrderLinks::Confirm() {
  const int32_t state = session_.EditState();
  // The modify right is not asked while a bill is being added, so that operator gets the advice to
  // save first instead of a refusal.
  if (state != 1 && !rules_.FineRightCheck(rules_.Rights().modify)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (state == 1) {
    Refuse("您正在增加单据,请保存后再进行确认!");
    return;
  }
  if (bill_.NumberShown() < 1) return;
  if (!RefreshConfirmed()) return;
  rules_.ReloadIfAuditedMeanwhile();
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return;
  // Switches to the opposite of the flag just refreshed; a stale flag would send the wrong
  // direction.
  const int32_t next = bill_.confirmed ? 0 : 1;
  // A change of the bill, made on what the window read: refused, and told, when another
  // workstation changed it since; the window's next change goes on from the version it leaves.
  const std::optional<int32_t> version = server_.AskInt(bills, [&](IBillTable& b) {
    return b.DDStopStamped(bill_.type.tableId, bill_.NumberShown(), next, bill_.changeStamp);
  });
  // Without a version the change was not made, so flag, marks and head keep their state.
  if (!version) return;
  // The change gave the bill a new version. Keeping the old stamp would get this window's next
  // change refused.
  bill_.changeStamp = *version;
  bill_.confirmed = next;
  bill_.marks.allocated = next == 1;
  if (next) {
    bill_.controls.dateEnabled = false;
    bill_.DisableHeadEditing();
    Prompt("确认成功!", ui::MessageIcon::Information);
    rules_.WriteLog("确认", bill_.controls.number);
    return;
  }
  // An audited bill stays locked.
  if (!bill_.audited) {
    bill_.controls.dateEnabled = true;
    bill_.EnableHeadEditing();
  }
  Prompt("撤销确认成功!", ui::MessageIcon::Information);
  rules_.WriteLog("撤销确认", bill_.controls.number);
}

void BillOrderLinks::StopOrder() {
  if (!rules_.Modifiable()) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (session_.EditState() == 1) {
    Refuse("请保存之后进行停用!");
    return;
  }
  if (bill_.controls.number.empty()) {
    Refuse("请新建单据!");
    return;
  }
  auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return;
  // The state as stored now: bills may have been made from the order since it was loaded.
  auto state = server_.AskInt(orders, [&](ICreateDD& o) {
    return o.CheckDDDelete(bill_.type.tableId, bill_.NumberShown());
  });
  if (!state) return;
  bill_.orderState = *state;
  // States 0 and 2 are turned away before the switch: an unused order can simply be deleted, and a
  // fully carried over one has nothing left to stop.
  if (bill_.orderState == 0) {
    Refuse("此张单据还没有使用,直接删除即可,不需要停用!");
    return;
  }
  if (bill_.orderState == 2) {
    Refuse("此张单据已经结转完毕,不需要停用!");
    return;
  }
  // State 1 becomes 3, stopped; a stopped order goes back from 3 to 1.
  const int32_t next = bill_.orderState == 1 ? 3 : 1;
  // A change of the order, as a confirmation is.
  const std::optional<int32_t> version = server_.AskInt(orders, [&](ICreateDD& o) {
    return o.AlterDDStamped(bill_.type.tableId, bill_.NumberShown(), next, bill_.changeStamp);
  });
  if (!version) return;
  bill_.changeStamp = *version;
  bill_.orderState = next;
  bill_.marks.stopped = next == 3;
  // Stopping locks the head, tells the operator and writes a log entry; resuming only opens the
  // head again.
  if (next == 3) {
    bill_.DisableHeadEditing();
    Prompt("停用成功!", ui::MessageIcon::Information);
    session_.WriteOperationLog("执行 " + bill_.controls.number + " 号" + bill_.type.name +
                               "停用操作");
  } else {
    bill_.EnableHeadEditing();
  }
}

}  // namespace koval::client
