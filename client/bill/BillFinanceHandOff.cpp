#include "client/bill/BillFinanceHandOff.h"

#include "client/widgets/Prompt.h"
#include "platform/ipc/NamedMutex.h"
#include "platform/ipc/RuntimeFolder.h"
#include "platform/text/Trim.h"
#include "server/period/ITurnVoucher.h"
#include "standins/financedb/ledgerpost/ILedgerpost.h"
#include "standins/financedb/voucherclient/IVoucher.h"

namespace koval::client {
namespace {

constexpr std::string_view kTurnVoucher = "billcore.TurnVoucher";
constexpr std::string_view kCheckVoucher = "Ledgerpost.CheckVoucher";
constexpr std::string_view kVoucherClient = "voucherclient.Voucher";
// Held by the finance login of the finance windows while the finance program is connected.
constexpr std::string_view kFinanceMutex = "bbobrdgu-1383";
// VoucherID of UpdateVoucherID that takes the stamp off one bill.
constexpr int32_t kTakeStampOff = -1;

// The body column whose amount a cashier line carries: the bill type's amount column, or where
// no column has that role, the column each bill type kept it in.
int CashierAmountColumn(int32_t table, const std::vector<BillColumn>& columns) {
  if (const int amount = ColumnWithRole(columns, fieldrole::kAmount); amount != 0) return amount;
  switch (table) {
    case 30:
      return 3;
    case 22:
      return 14;
    case 26:
      return 8;
    case 62:
      return 12;
    case 64:
      return 10;
    default:
      return 7;
  }
}

}  // namespace

BillFinanceHandOff::BillFinanceHandOff(BillState& bill, BillServer& server, BillSession& session,
                                       BillRules& rules, const BillWindowHooks& hooks)
    : bill_(bill), server_(server), session_(session), rules_(rules), hooks_(hooks) {}

bool BillFinanceHandOff::FinanceConnected() {
  // Only asked, never taken: taking it, even for a moment, could make a finance login that
  // starts meanwhile believe another one is connected.
  const std::optional<bool> held = ipc::NamedMutex::IsHeld(kFinanceMutex);
  if (!held) {
    Refuse(ipc::WithRuntimeFolderFault("创建互斥变量失败，程序将自动关闭!"));
    return false;
  }
  if (!*held) {
    Refuse("请连接财务系统!");
    return false;
  }
  return true;
}

bool BillFinanceHandOff::ReadyForHandOff(const std::string& noNumber, const std::string& unsaved) {
  if (session_.EditState() != 1 && !rules_.FineRightCheck(rules_.Rights().toVoucher)) {
    Refuse("您没有操作此功能的权限!");
    return false;
  }
  if (bill_.controls.number.empty()) {
    if (!noNumber.empty()) Refuse(noNumber);
    return false;
  }
  if (session_.EditState() == 1) {
    Refuse(unsaved);
    return false;
  }
  if (!rules_.Reload(bill_.NumberShown())) return false;
  if (bill_.audited != 1) {
    Refuse("此单据未审核,不能结转!");
    return false;
  }
  // An unsettled month is a condition: a month whose state is not known stops the hand-off.
  const std::optional<bool> settled = rules_.MonthSettled(bill_.date);
  if (!settled) return false;
  if (*settled) {
    Refuse("本月已经结账,不能结转!");
    return false;
  }
  if (bill_.voucher != 0) {
    Refuse("此单据已经结转!");
    return false;
  }
  return true;
}

void BillFinanceHandOff::TurnCashier() {
  if (!ReadyForHandOff("", "请保存之后进行结转!")) return;
  const int amount = CashierAmountColumn(bill_.type.tableId, bill_.Columns());
  const int item = bill_.ColumnFor(fieldrole::kProduct);
  std::vector<std::string> lines;
  for (int r = bill_.FirstDataRow(); r < bill_.sheet.Rows() - 1; ++r) {
    lines.push_back(std::to_string(r - bill_.FirstDataRow() + 1) + "\t\t" + bill_.controls.number +
                    "\t" + std::string(text::Trim(bill_.Cell(r, item))) + "\t\t\t\t" +
                    std::string(text::Trim(bill_.Cell(r, amount))));
  }
  if (hooks_.turnCashier)
    hooks_.turnCashier(bill_.type.tableId, bill_.NumberShown(), bill_.type.name, lines);
}

void BillFinanceHandOff::TurnVoucher() {
  if (!ReadyForHandOff("请新建单据!", "请保存之后进行转凭证!")) return;
  if (hooks_.turnVoucher) hooks_.turnVoucher(bill_.type.tableId, bill_.NumberShown());
}

void BillFinanceHandOff::UndoVoucher() {
  if (session_.EditState() != 1 && !rules_.FineRightCheck(rules_.Rights().undoCarry)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (!FinanceConnected()) return;
  if (bill_.controls.number.empty()) return;
  if (!rules_.Reload(bill_.NumberShown()) || bill_.voucher == 0) return;
  if (Prompt("您真的要取消结账吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;

  // Only a voucher the finance program has said is not audited is taken back: a failed or
  // unreadable answer stops the command.
  auto check = server_.Open<ICheckVoucher>(kCheckVoucher);
  if (!check) return;
  auto audited =
      server_.Ask(check, [&](ICheckVoucher& c) { return c.IsAudited(1, bill_.voucher); });
  if (!audited) return;
  if (!audited->isInt()) {
    Refuse(std::string(kCreateFailed), ui::MessageIcon::Error);
    return;
  }
  if (audited->asInt() == 1) {
    Refuse("此凭证已经在财务系统中进行了审核操作,不能进行反结转操作!", ui::MessageIcon::Question);
    return;
  }

  auto turn = server_.Open<ITurnVoucher>(kTurnVoucher);
  if (!turn) return;
  const std::string number = bill_.controls.number;
  auto cleared = server_.AskInt(turn, [&](ITurnVoucher& t) {
    return t.UpdateVoucherID(bill_.type.tableId, bill_.NumberShown(), kTakeStampOff, "");
  });
  if (!cleared) return;
  // Success is reported only once the stamp is really off.
  if (*cleared != 1) {
    Refuse("反结转失败!", ui::MessageIcon::Error);
    return;
  }
  Prompt("反结转成功!", ui::MessageIcon::Information);
  bill_.voucher = 0;
  bill_.marks.carried = false;
  bill_.marks.voucher.clear();
  rules_.WriteLog("反结账", number);
  // The reversal is a change of the bill: read again, the window goes on from the version it left.
  rules_.Reload(bill_.NumberShown());
}

void BillFinanceHandOff::OpenVoucher() {
  if (!FinanceConnected()) return;
  auto client = server_.OpenSilently<IVoucher>(kVoucherClient);
  if (!client) {
    ui::ShowMessage("Oxwend软件", "创建凭证客户组件失败", ui::MessageIcon::Error);
    return;
  }
  // The finance program shows the voucher in its own window; its answer says nothing more.
  server_.Ask(client, [&](IVoucher& v) { return v.ShowVoucher(bill_.voucher, 1); });
}

}  // namespace koval::client
