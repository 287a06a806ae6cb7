#include "client/bill/BillAudit.h"

#include "client/bill/BillWindowModel.h"
#include "client/widgets/Prompt.h"
#include "client/widgets/WaitingProgram.h"
#include "server/bills/IBillTable.h"

namespace koval::client {

BillAudit::BillAudit(BillWindowModel& window, BillSession& session)
    : window_(window), session_(session) {}

void BillAudit::Audit() {
  const int32_t state = session_.EditState();
  if (state == 1 || state == 3) {
    Refuse(state == 1 ? "您正在增加单据,请保存后再进行审核!"
                      : "您正在修改单据,请保存后再进行审核!");
    return;
  }
  const int32_t n = window_.NumberShown();
  if (n < 1) return;
  if (!window_.LoadBill(n)) return;
  Refresh();
  if (audited == 1 && !window_.FineRightCheck(window_.Rights().unaudit)) {
    Refuse("您没有反审核功能的权限!");
    return;
  }
  if (audited != 1 && !window_.FineRightCheck(window_.Rights().audit)) {
    Refuse("您没有审核功能的权限!");
    return;
  }
  if (window_.RefusedForMonth("本月已经结账!")) return;
  const std::string recorder = window_.m_controls.recorder;
  const std::string number = window_.m_controls.number;
  Refresh();
  if (audited == 1) {
    if (window_.m_controls.auditor != session_.UserName()) {
      Refuse("只有审核人才能进行反审核!");
      return;
    }
    if (window_.FinanceHandOff().voucher != 0) {
      Refuse("此单据已经进行了转凭证,不能反审核!");
      return;
    }
    if (window_.OrderLinks().orderState > 0) {
      Refuse("此单据已经被引入,不能反审核!");
      return;
    }
    if (Prompt("真的取消审核吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
        ui::MessageResult::Ok)
      return;
    if (!ClearAudited()) return;
    if (recorder == session_.UserName()) window_.EnableEditing();
    window_.WriteLog("取消审核", number);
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
  window_.m_controls.auditor = session_.UserName();
  window_.m_marks.audited = true;
  window_.DisableDatePicker();
  window_.DisableEditing();
  audited = 1;
  Refuse("审核成功!");
  window_.WriteLog("审核", number);
}

int BillAudit::SetAudited() {
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return 0;
  const std::string auditor = session_.UserName();
  const WaitingProgram waiting(session_.SoftPath(), "审核单据");
  return window_.Server().Ask(bills,
                              [&](IBillTable& b) {
                                return b.SetAid(window_.m_nTableID, window_.NumberShown(), auditor);
                              })
             ? 1
             : 0;
}

int BillAudit::ClearAudited() {
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return 0;
  std::optional<Variant> cleared;
  {
    const WaitingProgram waiting(session_.SoftPath(), "审核单据");
    cleared = window_.Server().Ask(bills, [&](IBillTable& b) {
      return b.CanelAid(window_.m_nTableID, window_.NumberShown());
    });
  }
  if (!cleared) return 0;
  window_.m_controls.auditor.clear();
  window_.m_marks.audited = false;
  window_.DisableDatePicker();
  audited = 0;
  return 1;
}

void BillAudit::Refresh() {
  if (audited != 0 || session_.EditState() != 0) return;
  auto bills = window_.Server().Open<IBillTable>(kBillTable);
  if (!bills) return;
  const int32_t number = window_.NumberShown();
  auto stored = window_.Server().AskInt(
      bills, [&](IBillTable& b) { return b.CheckAid(window_.m_nTableID, number); });
  bills = {};
  if (stored && *stored == 1) window_.LoadBill(number);
}

void BillAudit::BatchAudit() {
  if (!window_.FineRightCheck(window_.Rights().audit)) {
    Refuse("您没有审核功能的权限!");
    return;
  }
  if (window_.hooks.batchAudit) window_.hooks.batchAudit(window_.m_nTableID);
}

}  // namespace koval::client
