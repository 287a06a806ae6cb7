/*
 * Keeps the list of periods with their marks and runs settling, reversing and costing on the
 * marked ones. A command checks the right, lets Collect apply the order rules and fill selected_,
 * calls the service, and ends in Done, which reports, refills the list and logs. selected_ carries
 * the periods from Collect to the service calls, UncostedBills included. dates_ is read by
 * FillMonthList, so the list must have been filled before a command or a click can use the year.
 */
#include "client/finance/SettleModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "client/widgets/Prompt.h"
#include "client/widgets/SentNumber.h"
#include "client/widgets/ServerAsk.h"
#include "client/widgets/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/period/IMonthSettle.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

// The month-end function's id among the system functions.
constexpr int32_t kMonthEndFunction = 10005;
// Being below every month number, the opening period passes the login-month limit in Collect.
constexpr int32_t kOpeningPeriod = 0;
constexpr int32_t kSettledTag = 1;
// The same number as kSettledTag, but read from a command's answer, not from a period's state.
constexpr int32_t kServiceFailed = 1;

// The words each command says things in.
struct CommandTexts {
  // CollectForward adds the months to tick after this text; CollectBackward shows it alone.
  const char* order;
  const char* nothingMarked;
  const char* afterLoginMonth;
  const char* error;
  const char* failed;
  const char* done;
  const char* log;
  // Said in place of `done` when the costing left product rows uncosted, followed by which.
  const char* doneUncosted = "";
};
constexpr CommandTexts kSettleTexts{"必须按月进行结账!",
                                    "请选择要结账的月份",
                                    "您只能对当前月份以前的月份进行结账!",
                                    "结账过程中发生错误!",
                                    "结账失败!",
                                    "结账成功!",
                                    "执行结账操作",
                                    "结账完成,但以下单据中的产品没有成本属性,未计算成本: "};
constexpr CommandTexts kUnsettleTexts{
    "必须按月进行反结账!",   "请选择要反结账的月份", "您只能对当前月份以前的月份进行反结账!",
    "反结账过程中发生错误!", "反结账失败!",          "反结账成功!",
    "执行反结账操作"};
constexpr CommandTexts kCostTexts{"必须按月进行计算成本!",
                                  "请选择要计算成本的月份",
                                  "您只能对当前月份以前的月份进行计算成本!",
                                  "计算成本过程中发生错误!",
                                  "计算成本失败!",
                                  "计算成本成功!",
                                  "执行计算成本操作",
                                  "计算成本完成,但以下单据中的产品没有成本属性,未计算成本: "};

std::string MonthLabel(int32_t period) {
  if (period == kOpeningPeriod) return "前期";
  char label[16];
  std::snprintf(label, sizeof label, "%02d月", period);
  return label;
}

// The last row's cell, as the list reads a grid whose last row wins.
std::string LastRowCell(const PackedGrid& grid, int column) {
  return grid.Rows() > 0 ? grid.CellString(grid.Rows() - 1, column) : std::string();
}

// Whether a command's answer says it was done; the operator is told when it was not.
bool Succeeded(const std::optional<Variant>& answer, const CommandTexts& texts) {
  // An answer that is no integer gets the error text; no answer, or the integer 1, gets the
  // failure text. Any other integer, 0 for instance, counts as done.
  if (answer && !answer->isInt()) {
    Prompt(texts.error, MessageIcon::Warning);
    return false;
  }
  if (!answer || answer->asInt() == kServiceFailed) {
    Prompt(texts.failed, MessageIcon::Warning);
    return false;
  }
  return true;
}

ServerAsk<IMonthSettle> CreateSettlement(const char* failureText) {
  return ServerAsk<IMonthSettle>("billcore.MonthSettle", CreationFailure::Text(failureText));
}

}  // namespace

// Writes `dates` only when both texts parse, so a failure leaves the earlier dates in place.
bool SettleModel::ReadDates(Dates& dates) const {
  const std::optional<Day> login = ParseDay(session_.LoginDate());
  const std::optional<Day> start = ParseDay(session_.StartDate());
  if (!login || !start) return false;
  dates = {*login, *start};
  return true;
}

// The year the list was built for, not one read anew from the session, so a command works on the
// year the operator sees.
int32_t SettleModel::Year() const {
  return dates_.login.year;
}

void SettleModel::OnInitDialog() {
  FillMonthList();
  ReadFineRights(
      kMonthEndFunction,
      {{"批量审核", &BatchAuditRight}, {"结帐", &SettleRight}, {"转凭证", &VoucherRight}});
}

void SettleModel::FillMonthList() {
  rows_.clear();
  if (!ReadDates(dates_)) return;
  auto settlement = CreateSettlement("创建中间层组件失败!");
  if (!settlement) return;
  std::vector<int32_t> periods;
  // In the account set's first year the list starts with the opening period and the start month: a
  // start in March gives 0, 3, 4 and so on to 12, eleven rows. In any other year it is the months
  // 1 to 12.
  if (dates_.sameYear()) {
    periods.push_back(kOpeningPeriod);
    for (int32_t month = dates_.start.month; month <= 12; ++month) periods.push_back(month);
  } else {
    for (int32_t month = 1; month <= 12; ++month) periods.push_back(month);
  }
  for (int32_t period : periods) {
    // The opening period belongs to no year and is asked for as year 0, period 0; OnClickMonthList
    // does the same for its amount.
    const int32_t year = period == kOpeningPeriod ? 0 : Year();
    const std::optional<Variant> state =
        settlement([&](IMonthSettle& m) { return m.State(year, period); });
    // A state that cannot be read ends the list there; the service has said why.
    if (!state) return;
    const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*state);
    if (!grid) return;
    const bool settled = text::LeadingInt(LastRowCell(*grid, 0)) == kSettledTag;
    // Rows always come in unmarked, so a refill drops whatever the operator had ticked.
    rows_.push_back({period, MonthLabel(period), settled, false});
  }
}

int32_t SettleModel::PeriodOfRow(int row) const {
  return rows_[row].period;
}

bool SettleModel::MayMark(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  // In settle mode only open periods can be marked, in unsettle mode only settled ones. Costing
  // uses the same marks, so in settle mode it too gets open periods.
  return rows_[row].settled == (mode_ == Mode::Unsettle);
}

void SettleModel::OnClickMonthList(int row) {
  // Any click, even one outside the rows, drops the periods the last command collected.
  selected_.clear();
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  SettleRow& clicked = rows_[row];
  // Taking a mark off does not ask MayMark; only setting one does.
  if (clicked.marked)
    clicked.marked = false;
  else if (MayMark(row))
    clicked.marked = true;

  if (clicked.settled) {
    CostAmount.clear();
    return;
  }
  auto settlement = CreateSettlement("创建中间层组件失败");
  if (!settlement) return;
  const int32_t period = PeriodOfRow(row);
  const std::optional<Variant> money = settlement(
      [&](IMonthSettle& m) { return m.Money(period == kOpeningPeriod ? 0 : Year(), period); });
  if (!money) return;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*money);
  if (!grid) return;
  const std::optional<double> sent = SentNumber(LastRowCell(*grid, 0));
  if (!sent) return;
  // The rounded text is compared, not the number, so an amount such as 0.004 also shows as empty.
  const std::string amount = text::RoundMoneyText(*sent);
  CostAmount = amount == "0.00" ? std::string() : amount;
}

void SettleModel::OnSelectAll() {
  if (!CheckFineRight(session_, BatchAuditRight)) return;
  // Rows the mode does not allow are passed over here, as in the clear and invert commands below.
  for (size_t row = 0; row < rows_.size(); ++row)
    if (MayMark(static_cast<int>(row))) rows_[row].marked = true;
}

void SettleModel::OnClearAll() {
  if (!CheckFineRight(session_, BatchAuditRight)) return;
  for (size_t row = 0; row < rows_.size(); ++row)
    if (MayMark(static_cast<int>(row))) rows_[row].marked = false;
}

void SettleModel::OnInvertSelection() {
  if (!CheckFineRight(session_, BatchAuditRight)) return;
  for (size_t row = 0; row < rows_.size(); ++row)
    if (MayMark(static_cast<int>(row))) rows_[row].marked = !rows_[row].marked;
}

bool SettleModel::OnBatchAudit() const {
  return CheckFineRight(session_, BatchAuditRight);
}

bool SettleModel::OnVoucherSettings() const {
  return CheckFineRight(session_, VoucherRight);
}

void SettleModel::OnToggleUnsettleMode() {
  if (!CheckFineRight(session_, SettleRight)) return;
  mode_ = mode_ == Mode::Settle ? Mode::Unsettle : Mode::Settle;
  // Marks made in one mode are not allowed in the other, so the list is built again without any.
  FillMonthList();
}

bool SettleModel::OnKillFocusCostAmount() {
  const std::string amount(text::Trim(CostAmount));
  // The trimmed text is written back before the check, so an entry of blanks alone becomes an
  // empty amount, which is accepted.
  CostAmount = amount;
  if (amount.empty()) return true;
  // A figure as every typed one is read: thousands marks allowed.
  if (text::ReadFigure(amount).IsFigure()) return true;
  Prompt("数据类型错误,请重新设置!", MessageIcon::Warning);
  CostAmount.clear();
  return false;
}

// The same-year list has the opening period in row 0 and the months from the start month on;
// the other list the twelve months of the login year. A refusal names the first period that must
// be marked with the one chosen, and the last marked, so the operator knows what to tick.
bool SettleModel::CollectForward(Command command) {
  const CommandTexts& texts = command == Command::Settle ? kSettleTexts : kCostTexts;
  // The index of the last marked row, needed only for the refusal's wording. It stays at
  // rows_.size() when nothing is marked, and is then not used, since a refusal needs a marked row.
  size_t last = rows_.size();
  for (size_t r = rows_.size(); r-- > 0;)
    if (rows_[r].marked) {
      last = r;
      break;
    }
  for (size_t r = 0; r < rows_.size(); ++r) {
    if (!rows_[r].marked) continue;
    if (!(dates_.sameYear() && r == 0)) {
      // Every earlier row must be settled already or marked as well. With January settled,
      // February and March open and only April marked, the walk stops at February and the message
      // asks for 02月 through 04月.
      for (size_t earlier = 0; earlier < r; ++earlier) {
        if (rows_[earlier].marked || rows_[earlier].settled) continue;
        Prompt(std::string(texts.order) + "请从" + rows_[earlier].label + "起逐月勾选到" +
                   rows_[last].label + "。",
               MessageIcon::Warning);
        return false;
      }
    }
    selected_.push_back(rows_[r].period);
  }
  return true;
}

// A period may be reversed only with every later settled period.
bool SettleModel::CollectBackward() {
  for (size_t r = 0; r < rows_.size(); ++r) {
    if (!rows_[r].marked) continue;
    // Open later periods do not count. With March and April settled, marking March alone is
    // refused; marking both is accepted, and they are sent in list order, March first.
    for (size_t later = r + 1; later < rows_.size(); ++later) {
      if (!rows_[later].settled || rows_[later].marked) continue;
      Prompt(kUnsettleTexts.order, MessageIcon::Warning);
      return false;
    }
    selected_.push_back(rows_[r].period);
  }
  return true;
}

bool SettleModel::Collect(Command command) {
  selected_.clear();
  const CommandTexts& texts = command == Command::Settle     ? kSettleTexts
                              : command == Command::Unsettle ? kUnsettleTexts
                                                             : kCostTexts;
  const bool inOrder = command == Command::Unsettle ? CollectBackward() : CollectForward(command);
  if (!inOrder) {
    // The collectors add periods as they go, so a refusal part way would otherwise leave the first
    // few behind.
    selected_.clear();
    return false;
  }
  if (selected_.empty()) {
    Prompt(texts.nothingMarked, MessageIcon::Warning);
    return false;
  }
  // Only the month numbers are compared: every row is a month of the login year.
  for (int32_t period : selected_) {
    // The login month itself passes: a login in May accepts 5 and refuses 6.
    if (period <= dates_.login.month) continue;
    Prompt(texts.afterLoginMonth, MessageIcon::Warning);
    return false;
  }
  return true;
}

void SettleModel::Done(Command command) {
  const CommandTexts& texts = command == Command::Settle     ? kSettleTexts
                              : command == Command::Unsettle ? kUnsettleTexts
                                                             : kCostTexts;
  // Asked before FillMonthList, which may read new dates and so change the year the question is
  // put for. A reversal costs nothing and skips it.
  const std::string uncosted = command == Command::Unsettle ? std::string() : UncostedBills();
  if (uncosted.empty())
    Prompt(texts.done, MessageIcon::Information);
  else
    Prompt(texts.doneUncosted + uncosted, MessageIcon::Warning);
  FillMonthList();
  session_.WriteOperationLog(texts.log);
}

// Runs after the command has gone through, so any failure here only returns an empty text, and
// Done then gives its plain success message.
std::string SettleModel::UncostedBills() const {
  ServerAsk<IMonthSettle> settlement("billcore.MonthSettle", CreationFailure::Silent());
  if (!settlement) return {};
  const std::optional<Variant> answer =
      settlement([&](IMonthSettle& m) { return m.UncostedBills(Year(), MonthVarOf(selected_)); });
  const std::optional<PackedGrid> grid = answer ? PackedGrid::FromVariant(*answer) : std::nullopt;
  if (!grid) return {};
  std::string bills;
  // Rows ("A", 2) and ("B", 1) give "A(2行)、B(1行)".
  for (int r = 0; r < grid->Rows(); ++r)
    bills += (r ? "、" : "") + grid->CellString(r, 0) + "(" + grid->CellString(r, 1) + "行)";
  return bills;
}

bool SettleModel::OnSettle() {
  // The right is checked first: an operator without it gets no questions about the marks, and
  // selected_ stays as it was.
  if (!CheckFineRight(session_, SettleRight) || !Collect(Command::Settle)) return false;
  if (!SettleMonths()) return false;
  Done(Command::Settle);
  return true;
}

// Asks the service whether the bills are audited and goes on to RunWhole only when the answer is
// an integer other than 0. The inner block ends the life of this check's service object and
// waiting program before RunWhole makes its own.
bool SettleModel::SettleMonths() {
  {
    auto settlement = CreateSettlement("创建中间层组件失败");
    if (!settlement) return false;
    WaitingProgram waiting(session_.SoftPath(), "结账");
    const std::optional<Variant> audited = settlement([&](IMonthSettle& m) {
      return m.JudgeIsCanSettle(Year(), MonthVarOf(selected_), session_.StartDate());
    });
    if (!audited || !audited->isInt()) {
      Prompt("判断单据审核情况过程中发生错误!", MessageIcon::Warning);
      return false;
    }
    if (audited->asInt() == 0) {
      Prompt("有未审核的单据存在，请审核后再进行结账!", MessageIcon::Warning);
      return false;
    }
  }
  return RunWhole(Command::Settle);
}

// Serves settling and costing only; a reversal has its own call in OnUnSettle. selected_ must have
// been filled by Collect, as it is sent as it stands.
bool SettleModel::RunWhole(Command command) {
  const CommandTexts& texts = command == Command::Settle ? kSettleTexts : kCostTexts;
  WaitingProgram waiting(session_.SoftPath(), "结账");
  auto settlement = CreateSettlement("创建中间层组件失败");
  if (!settlement) return false;
  // The last argument alone tells the two commands apart: 1 settles, 0 only costs.
  const std::optional<Variant> answer = settlement([&](IMonthSettle& m) {
    return m.SettleWhole(Year(), MonthVarOf(selected_), 0, command == Command::Settle ? 1 : 0);
  });
  // A failure has changed no month: the marks stay for another try.
  if (!Succeeded(answer, texts)) return false;
  // Ended before the return, so it is over by the time Done shows its message.
  waiting.End();
  return true;
}

// The vouchers made from what the reversal reopens stay as they are: the operator is told which
// and says whether to reverse all the same. Without knowing them nothing is reversed.
bool SettleModel::VouchersMayStay(const ServerAsk<IMonthSettle>& settlement) {
  const std::optional<Variant> answer = settlement(
      [&](IMonthSettle& m) { return m.VouchersOfPeriods(Year(), MonthVarOf(selected_)); });
  if (!answer) return false;
  const std::optional<PackedGrid> grid = PackedGrid::FromVariant(*answer);
  if (!grid) {
    Prompt(kUnsettleTexts.error, MessageIcon::Warning);
    return false;
  }
  if (grid->Rows() == 0) return true;
  std::string named;
  std::string kind;
  for (int r = 0; r < grid->Rows(); ++r) {
    // A heading is written when the kind differs from the row before, so the rows must come
    // grouped by kind: A, A, B gives two headings, but A, B, A gives three.
    if (grid->CellString(r, 0) != kind) {
      kind = grid->CellString(r, 0);
      named += kind + ":\n";
    }
    named += "    " + grid->CellString(r, 1) + "\n";
  }
  return Prompt(
             "所选月份已生成以下凭证。反结账后这些月份的单据可以修改、成本将重新计算,"
             "但这些凭证不会随之改变,需要时请到财务系统中处理:\n" +
                 named + "您确实要反结账吗?",
             MessageIcon::Question, ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

bool SettleModel::OnUnSettle() {
  if (!CheckFineRight(session_, SettleRight) || !Collect(Command::Unsettle)) return false;
  auto settlement = CreateSettlement("创建中间层组件失败");
  if (!settlement) return false;
  // The question must come before UnSettle, which is the call that reopens the periods; a "no"
  // leaves them as they are, with the marks still set.
  if (!VouchersMayStay(settlement)) return false;
  const std::optional<Variant> answer =
      settlement([&](IMonthSettle& m) { return m.UnSettle(Year(), MonthVarOf(selected_)); });
  if (!Succeeded(answer, kUnsettleTexts)) return false;
  Done(Command::Unsettle);
  return true;
}

bool SettleModel::OnComputeCost() {
  // Goes to RunWhole without the audit check that SettleMonths makes first.
  if (!CheckFineRight(session_, SettleRight) || !Collect(Command::ComputeCost)) return false;
  // Costing records no period; its order rule needs the months together.
  if (!RunWhole(Command::ComputeCost)) return false;
  Done(Command::ComputeCost);
  return true;
}

}  // namespace koval::client
