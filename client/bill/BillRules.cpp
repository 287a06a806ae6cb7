#include "client/bill/BillRules.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "server/bills/ICreateDD.h"
#include "server/period/IMonthSettle.h"

namespace koval::client {

bool BillRules::FineRightCheck(int32_t rightId) const {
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
  if (*state > 0) bill_.orderState = *state;
  return true;
}

}  // namespace koval::client
