// The bill window's voucher commands: an audited bill handed to the turn-to-voucher window, its
// voucher link taken back, and its voucher shown by the finance program. Posting and stamping
// belong to the finance windows; the window only checks, presets and opens.
#include "client/bill/BillWindowModel.h"
#include "client/widgets/Prompt.h"
#include "platform/ipc/NamedMutex.h"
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

}  // namespace

bool BillWindowModel::FinanceConnected() {
  // Only asked, never taken: taking it, even for a moment, could make a finance login that
  // starts meanwhile believe another one is connected.
  const std::optional<bool> held = ipc::NamedMutex::IsHeld(kFinanceMutex);
  if (!held) {
    Refuse("创建互斥变量失败，程序将自动关闭!");
    return false;
  }
  if (!*held) {
    Refuse("请连接财务系统!");
    return false;
  }
  return true;
}

void BillWindowModel::OnTurnVoucher() {
  if (!ReadyForHandOff("请新建单据!", "请保存之后进行转凭证!")) return;
  if (hooks.turnVoucher) hooks.turnVoucher(m_nTableID, NumberShown());
}

void BillWindowModel::OnUndoVoucher() {
  if (m_session.EditState() != 1 && !FineRightCheck(m_nRightUndoCarry)) {
    Refuse("您没有操作此功能的权限!");
    return;
  }
  if (!FinanceConnected()) return;
  if (m_controls.number.empty()) return;
  if (!LoadBill(NumberShown()) || m_nVoucherID == 0) return;
  if (Prompt("您真的要取消结账吗?", ui::MessageIcon::Question, ui::MessageButtons::OkCancel) !=
      ui::MessageResult::Ok)
    return;

  // Only a voucher the finance program has said is not audited is taken back: a failed or
  // unreadable answer stops the command.
  auto check = m_server.Open<ICheckVoucher>(kCheckVoucher);
  if (!check) return;
  auto audited =
      m_server.Ask(check, [&](ICheckVoucher& c) { return c.IsAudited(1, m_nVoucherID); });
  if (!audited) return;
  if (!audited->isInt()) {
    Refuse(std::string(kCreateFailed), ui::MessageIcon::Error);
    return;
  }
  if (audited->asInt() == 1) {
    Refuse("此凭证已经在财务系统中进行了审核操作,不能进行反结转操作!", ui::MessageIcon::Question);
    return;
  }

  auto turn = m_server.Open<ITurnVoucher>(kTurnVoucher);
  if (!turn) return;
  const std::string number = m_controls.number;
  auto cleared = m_server.AskInt(turn, [&](ITurnVoucher& t) {
    return t.UpdateVoucherID(m_nTableID, NumberShown(), kTakeStampOff, "");
  });
  if (!cleared) return;
  // Success is reported only once the stamp is really off.
  if (*cleared != 1) {
    Refuse("反结转失败!", ui::MessageIcon::Error);
    return;
  }
  Prompt("反结转成功!", ui::MessageIcon::Information);
  m_nVoucherID = 0;
  m_marks.carried = false;
  m_marks.voucher.clear();
  WriteLog("反结账", number);
}

void BillWindowModel::OnOpenVoucher() {
  if (!FinanceConnected()) return;
  auto client = m_server.OpenSilently<IVoucher>(kVoucherClient);
  if (!client) {
    ui::ShowMessage("Oxwend软件", "创建凭证客户组件失败", ui::MessageIcon::Error);
    return;
  }
  // The finance program shows the voucher in its own window; its answer says nothing more.
  m_server.Ask(client, [&](IVoucher& v) { return v.ShowVoucher(m_nVoucherID, 1); });
}

}  // namespace koval::client
