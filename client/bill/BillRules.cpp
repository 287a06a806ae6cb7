/*
 * Decides for the other bill commands whether an action may go ahead, from the rights, the
 * session's edit state, the fields of bill_ and questions to middle-tier services opened for the
 * single check. StillAsRead hands a failed check to OfferNewerBill, which may replace the bill on
 * screen through Reload. A caller must therefore stop when StillAsRead returns false, as bill_ may
 * by then hold another version.
 */
#include "client/bill/BillRules.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"
#include "server/period/IMonthSettle.h"

namespace koval::client {

bool BillRules::FineRightCheck(int32_t rightId) const {
  // Id 0 passes for everyone; kNotRead is refused without asking the session.
  return rightId == 0 || (rightId != BillRights::kNotRead && session_.HoldsRight(rightId));
}

bool BillRules::Modifiable() const {
  return session_.EditState() == 1 || FineRightCheck(rights_.modify);
}

void BillRules::MarkChanged() {
  if (session_.EditState() != 1) session_.SetEditState(3);
}

void BillRules::WriteLog(const std::string& action, const std::string& number) {
  session_.WriteOperationLog("执行" + action + " " + number + " 号" + bill_.type.name + "操作");
}

std::optional<bool> BillRules::MonthSettled(const QDate& date) {
  auto settle = server_.Open<IMonthSettle>(kMonthSettle);
  if (!settle) return std::nullopt;
  const QDate start = DateOfText(session_.StartDate());
  // With a start date of 1 March 2020, a bill of 10 February asks about (0, 0) and one of 15 March
  // about (2020, 3). If the start date cannot be read, the bill's own year and month are used.
  const bool opening = start.isValid() && date < start;
  auto answer = server_.Ask(settle, [&](IMonthSettle& s) {
    return opening ? s.CanBuildBill(0, 0) : s.CanBuildBill(date.year(), date.month());
  });
  if (!answer) return std::nullopt;
  if (!answer->isInt()) {
    Prompt(std::string(kCreateFailed), ui::MessageIcon::Warning);
    return std::nullopt;
  }
  return answer->asInt() == 1;
}

bool BillRules::RefusedForMonth(const std::string& refusal) {
  const std::optional<bool> settled = MonthSettled(bill_.date);
  if (settled && *settled) Prompt(refusal, ui::MessageIcon::Warning);
  // An unanswered question counts as a refusal, so a bill is not changed while its month's state
  // is unknown.
  return settled.value_or(true);
}

bool BillRules::RefusedForOrderState(const std::string& action) const {
  const char* format = bill_.orderState == 1   ? "此单据已经进行了结转，不能"
                       : bill_.orderState == 2 ? "此单据已经结转完毕，不能"
                       : bill_.orderState == 3 ? "此单据已经停用，不能"
                                               : nullptr;
  if (!format) return false;
  Refuse(format + action + "!");
  return true;
}

bool BillRules::RefreshOrderState() {
  auto orders = server_.Open<ICreateDD>(kCreateDD, "创建中间层失败!");
  if (!orders) return false;
  auto state = server_.AskInt(orders, [&](ICreateDD& o) {
    return o.CheckDDDelete(bill_.type.tableId, bill_.NumberShown());
  });
  if (!state) return false;
  // An answer of 0 or below leaves the state already held in bill_ untouched.
  if (*state > 0) bill_.orderState = *state;
  return true;
}

std::optional<int32_t> BillRules::NextNumber() {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return std::nullopt;
  return server_.AskInt(bills, [&](IBillTable& b) { return b.billid(bill_.type.tableId); });
}

void BillRules::ReloadIfAuditedMeanwhile() {
  // Only a bill without pending edits is read again, since a reload would overwrite what the
  // operator typed.
  if (bill_.audited != 0 || session_.EditState() != 0) return;
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return;
  const int32_t number = bill_.NumberShown();
  auto stored =
      server_.AskInt(bills, [&](IBillTable& b) { return b.CheckAid(bill_.type.tableId, number); });
  bills = {};
  if (stored && *stored == 1) Reload(number);
}

bool BillRules::StillAsRead() {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return false;
  const int32_t shown = bill_.NumberShown();
  const int32_t read = bill_.changeStamp;
  if (server_.Ask(bills,
                  [&](IBillTable& b) { return b.CheckBillStamp(bill_.type.tableId, shown, read); }))
    return true;
  bills = {};
  OfferNewerBill(shown, read);
  return false;
}

// A bill deleted since is no bill to open: the operator has been told it went.
void BillRules::OfferNewerBill(int32_t bill, int32_t readStamp) {
  auto bills = server_.OpenSilently<IBillTable>(kBillTable);
  if (!bills) return;
  const std::optional<int32_t> now =
      server_.AskInt(bills, [&](IBillTable& b) { return b.BillStamp(bill_.type.tableId, bill); });
  // The check may have failed for a reason other than a newer bill, so the stamps are compared
  // here: read 7 and now 7 offers nothing, read 7 and now 9 goes on to ask whether the bill still
  // exists.
  if (!now || *now == readStamp) return;
  const std::optional<int32_t> stored = server_.AskInt(
      bills, [&](IBillTable& b) { return b.ReturnCheckRecord(bill_.type.tableId, bill); });
  if (!stored || *stored == 0) return;
  bills = {};
  if (Prompt("是否打开另一工作站保存的单据?(此处所做的修改将不保存)", ui::MessageIcon::Question,
             ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
    return;
  // The edit state is reset only after a successful reload; if it fails, the typed changes stay on
  // screen and still count as pending.
  if (Reload(bill)) session_.SetEditState(0);
}

}  // namespace koval::client
