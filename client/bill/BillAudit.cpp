/*
 * Audits the bill on screen or takes its audit back, depending on bill_.audited once the reloads
 * are done. Audit runs the checks in order and then calls SetAudited or ClearAudited; both send
 * the bill's change stamp along and keep the one that comes back, so the next call starts from the
 * current stamp. When the call fails, stamp and marks stay as they were.
 */
#include "client/bill/BillAudit.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

BillAudit::BillAudit(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
                     const BillWindowHooks& hooks)
    : bill_(bill), server_(server), session_(session), rules_(rules), hooks_(hooks) {}

void BillAudit::Audit() {
  // States 1 and 3 are a bill being added or modified. The audit reaches the server by bill number
  // alone, so unsaved edits on screen would not be part of what gets audited.
  const int32_t state = session_.EditState();
  if (state == 1 || state == 3) {
    Refuse(state == 1 ? "您正在增加单据,请保存后再进行审核!"
                      : "您正在修改单据,请保存后再进行审核!");
    return;
  }
  const int32_t n = bill_.NumberShown();
  if (n < 1) return;
  if (!rules_.Reload(n)) return;
  rules_.ReloadIfAuditedMeanwhile();
  if (bill_.audited == 1 && !rules_.FineRightCheck(rules_.Rights().unaudit)) {
    Refuse("您没有反审核功能的权限!");
    return;
  }
  if (bill_.audited != 1 && !rules_.FineRightCheck(rules_.Rights().audit)) {
    Refuse("您没有审核功能的权限!");
    return;
  }
  if (rules_.RefusedForMonth("本月已经结账!")) return;
  // Copied before the second reload, so the recorder checks and the log entry below keep the
  // values held at this point.
  const std::string recorder = bill_.controls.recorder;
  const std::string number = bill_.controls.number;
  rules_.ReloadIfAuditedMeanwhile();
  if (bill_.audited == 1) {
    if (bill_.controls.auditor != session_.UserName()) {
      Refuse("只有审核人才能进行反审核!");
      return;
    }
    if (bill_.voucher != 0) {
      Refuse("此单据已经进行了转凭证,不能反审核!");
      return;
    }
    if (bill_.orderState > 0) {
      Refuse("此单据已经被引入,不能反审核!");
      return;
    }
    if (Prompt("真的取消审核吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
        ui::MessageResult::Ok)
      return;
    // ClearAudited resets the audit marks itself, whereas after SetAudited the caller sets them.
    // The head opens for editing again only if the user is also the recorder.
    if (!ClearAudited()) return;
    if (recorder == session_.UserName()) bill_.EnableHeadEditing();
    rules_.WriteLog("取消审核", number);
    return;
  }
  if (number.empty()) return;
  if (recorder.empty()) {
    Refuse("录入人不能为空!");
    return;
  }
  if (recorder == session_.UserName()) {
    Refuse("审核和录入不能为同一个人!");
    return;
  }
  // The screen shows the audit only once the server has stored it.
  if (!SetAudited()) return;
  bill_.controls.auditor = session_.UserName();
  bill_.marks.audited = true;
  bill_.controls.dateEnabled = false;
  bill_.DisableHeadEditing();
  bill_.audited = 1;
  Prompt("审核成功!", ui::MessageIcon::Information);
  rules_.WriteLog("审核", number);
}

int BillAudit::SetAudited() {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return 0;
  const std::string auditor = session_.UserName();
  std::optional<int32_t> version;
  {
    // The inner block ends the waiting display as soon as the answer is in, before the result is
    // looked at.
    const WaitingProgram waiting(session_.SoftPath(), "审核单据");
    version = server_.AskInt(bills, [&](IBillTable& b) {
      return b.SetAidStamped(bill_.type.tableId, bill_.NumberShown(), auditor, bill_.changeStamp);
    });
  }
  if (!version) return 0;
  bill_.changeStamp = *version;
  return 1;
}

int BillAudit::ClearAudited() {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return 0;
  std::optional<int32_t> version;
  {
    const WaitingProgram waiting(session_.SoftPath(), "审核单据");
    version = server_.AskInt(bills, [&](IBillTable& b) {
      return b.CanelAidStamped(bill_.type.tableId, bill_.NumberShown(), bill_.changeStamp);
    });
  }
  // Only a missing answer counts as failure; a returned stamp of 0 would still be taken as
  // success.
  if (!version) return 0;
  bill_.changeStamp = *version;
  bill_.controls.auditor.clear();
  bill_.marks.audited = false;
  bill_.controls.dateEnabled = false;
  bill_.audited = 0;
  return 1;
}

void BillAudit::BatchAudit() {
  // Only the right is checked here, since the batch does not depend on the bill on screen; just
  // its type is passed on.
  if (!rules_.FineRightCheck(rules_.Rights().audit)) {
    Refuse("您没有审核功能的权限!");
    return;
  }
  if (hooks_.batchAudit) hooks_.batchAudit(bill_.type.tableId);
}

}  // namespace koval::client
