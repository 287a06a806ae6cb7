/*
 * Audits many bills in one go. The dialog part loads the makers, bill types and number range and
 * keeps the choices within them; OnAudit then picks the tables and hands each to AuditTable. That
 * splits the table's pending bills into stretches of days, asks for each whether it is settled,
 * and has Counts audit it or merely count it. All results gather in one Tally, which Report turns
 * into the closing message. A server call that fails ends the run with false.
 */
#include "client/bill/AllAuditModel.h"

#include <algorithm>
#include <set>

#include "client/widgets/Prompt.h"
#include "client/widgets/ShownTexts.h"
#include "client/widgets/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/billcore/ICreateTable.h"
#include "server/billcore/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "server/period/IMonthSettle.h"

namespace koval::client {
namespace {

// The two kinds, in column 2 of the answer to TableName(7), whose tables an audit of all types
// takes in.
constexpr int kBillKind = 4, kOrderKind = 11;
constexpr std::string_view kCreateTable = "billcore.CreateTable";

// A stretch of days that one settlement question covers: a month, or the part of a month before
// or from the account set's start.
struct Stretch {
  // Both days belong to the stretch.
  QDate first, last;
  // Set for days before the account set's start, which are asked about as month 0 of year 0
  // instead of by their own month.
  bool opening = false;
};

}  // namespace

bool AllAuditModel::OnInitDialog() {
  const QDate today = QDate::currentDate();
  periodStart = QDate(today.year(), today.month(), 1);
  periodEnd = today;
  if (!FillMakers()) return true;
  // The types come before the number range because the first type sets m_nTableID, which
  // UpdateNumberRange asks with. When a list fails, initialised stays false and OnNumberChange
  // does nothing.
  if (m_nMode == 1 && !FillBillTypes()) return true;
  UpdateNumberRange();
  initialised = true;
  return true;
}

// The operators of the logged-in account set, read on the session's own connection: no
// database login passes through the window.
int AllAuditModel::FillMakers() {
  auto employees = server_.OpenSilently<ISetEmployee>(kSetEmployee);
  if (!employees) return 0;
  auto answer =
      server_.Ask(employees, [&](ISetEmployee& e) { return e.Employee(session_.HostID()); });
  if (!answer) return 0;
  auto grid = PackedGrid::FromVariant(*answer);
  if (!grid) return 0;
  // Cleared only once a readable answer is there, so a failed read keeps the makers already shown.
  makers.clear();
  for (int r = 0; r < grid->Rows(); ++r)
    makers.push_back({text::LeadingInt(grid->Cell(r, 0)), grid->CellString(r, 2)});
  maker = makers.empty() ? -1 : 0;
  return 1;
}

int AllAuditModel::FillBillTypes() {
  billTypes.clear();
  auto title = server_.Open<IShowTitle>(kShowTitle, kCreateFailed, ui::MessageIcon::Warning);
  if (!title) return 0;
  auto answer = server_.Ask(title, [](IShowTitle& t) { return t.FillComboxBill(5); });
  if (!answer) return 0;
  auto grid = PackedGrid::FromVariant(*answer);
  // Column 0 is one above the table id: a 5 there becomes 4, the value m_nTableID takes.
  for (int r = 0; grid && r < grid->Rows(); ++r)
    billTypes.push_back({text::LeadingInt(grid->Cell(r, 0)) - 1, grid->CellString(r, 1)});
  billType = billTypes.empty() ? -1 : 0;
  if (!billTypes.empty()) m_nTableID = billTypes[0].id;
  return 1;
}

int AllAuditModel::UpdateNumberRange() {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return 0;
  const std::string login = session_.LoginDate();
  // The highest number is asked for only when the lowest came, so checking high below covers both.
  // Until then no field is touched, and a failure leaves the old range standing.
  auto low =
      server_.AskInt(bills, [&](IBillTable& b) { return b.MaxMinNumber(m_nTableID, 0, login); });
  auto high = low ? server_.AskInt(
                        bills, [&](IBillTable& b) { return b.MaxMinNumber(m_nTableID, 1, login); })
                  : std::nullopt;
  if (!high) return 0;
  lowest = firstNumber = *low;
  highest = lastNumber = *high;
  return 1;
}

void AllAuditModel::OnNumberChange() {
  if (!initialised) return;
  // The first number is settled before the last, which takes it as its lower bound. In a range of
  // 1 to 50, a first of 60 and a last of 10 both become 50.
  firstNumber = std::clamp(firstNumber, lowest, highest);
  lastNumber = std::clamp(lastNumber, firstNumber, highest);
}

void AllAuditModel::OnBillTypeChange(int index) {
  // An index of -1, as a combo box gives with nothing selected, changes nothing.
  if (index < 0 || index >= static_cast<int>(billTypes.size())) return;
  billType = index;
  m_nTableID = billTypes[index].id;
  // The range belongs to one table, so a new type reads it anew and drops the numbers chosen for
  // the old one.
  UpdateNumberRange();
}

std::optional<std::vector<int32_t>> AllAuditModel::BillAndOrderTables() {
  auto creator = server_.Open<ICreateTable>(kCreateTable);
  if (!creator) return std::nullopt;
  auto answer = server_.Ask(creator, [](ICreateTable& c) { return c.TableName(7); });
  if (!answer) return std::nullopt;
  std::vector<int32_t> tables;
  auto grid = PackedGrid::FromVariant(*answer);
  for (int r = 0; grid && r < grid->Rows(); ++r) {
    const int kind = text::LeadingInt(grid->Cell(r, 2));
    if (kind == kBillKind || kind == kOrderKind)
      tables.push_back(text::LeadingInt(grid->Cell(r, 0)));
  }
  return tables;
}

std::optional<bool> AllAuditModel::MayAudit(int32_t tableId) {
  auto title = server_.Open<IShowTitle>(kShowTitle);
  if (!title) return std::nullopt;
  auto right =
      server_.AskInt(title, [&](IShowTitle& t) { return t.SingleSmallPurview(tableId, "审核"); });
  if (!right) return std::nullopt;
  // A right number of 0 means the table asks for no right; any other must be held by the session.
  // A failed question is neither yes nor no and comes back as nullopt.
  return *right == 0 || session_.HoldsRight(*right);
}

std::optional<AllAuditModel::Tally> AllAuditModel::Counts(int32_t tableId, const std::string& first,
                                                          const std::string& last,
                                                          const std::string& makerText, int32_t low,
                                                          int32_t high, bool audit) {
  auto bills = server_.Open<IBillTable>(kBillTable);
  if (!bills) return std::nullopt;
  const std::string login = session_.LoginDate();
  // A batch may take a while, or wait a few seconds for bills another workstation holds.
  const WaitingProgram waiting(session_.SoftPath(), "审核单据");
  // Both calls take the same limits and answer their three counts in the same order, so the caller
  // can treat a count like an audit. An answer of any other shape is a failure, not a zero.
  auto answer = server_.Ask(bills, [&](IBillTable& b) {
    return audit
               ? b.AllAudit(tableId, first, last, low, high, makerText, session_.UserName(), login)
               : b.AllAuditCounts(tableId, first, last, low, high, makerText, session_.UserName(),
                                  login);
  });
  if (!answer || !answer->isIntList() || answer->intList().size() != 3) return std::nullopt;
  const std::vector<int32_t>& counts = answer->intList();
  return Tally{.audited = counts[0], .own = counts[1], .withoutMaker = counts[2]};
}

bool AllAuditModel::AuditTable(int32_t tableId, const std::string& makerText, int32_t low,
                               int32_t high, Tally& tally) {
  auto bills = server_.Open<IBillTable>(kBillTable);
  auto settle = server_.Open<IMonthSettle>(kMonthSettle);
  if (!bills || !settle) return false;
  const std::string login = session_.LoginDate();
  auto pending = server_.Ask(bills, [&](IBillTable& b) { return b.AuditState(tableId, 0, login); });
  if (!pending) return false;
  auto grid = PackedGrid::FromVariant(*pending);
  // The set keeps a month once, however many bills it has, and yields the months oldest first.
  std::set<std::pair<int, int>> months;
  for (int r = 0; grid && r < grid->Rows(); ++r)
    if (const QDate date = DateOfText(grid->CellString(r, 1)); date.isValid())
      months.insert({date.year(), date.month()});
  const QDate start = DateOfText(session_.StartDate());
  for (const auto& [year, month] : months) {
    const QDate first(year, month, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    std::vector<Stretch> stretches;
    // A start on March 15 splits March into 1 to 14, opening, and 15 to 31, ordinary. A start on
    // the 1st needs no split. A month that ends before the start is opening as a whole, and
    // without a valid start every month is ordinary.
    if (start.isValid() && start > first && start <= last) {
      stretches.push_back({first, start.addDays(-1), true});
      stretches.push_back({start, last, false});
    } else {
      stretches.push_back({first, last, start.isValid() && last < start});
    }
    for (Stretch s : stretches) {
      // The chosen period trims the stretch, which is why the loop works on a copy. March 10 to 20
      // turns the stretches 1 to 14 and 15 to 31 into 10 to 14 and 15 to 20; one left without days
      // is skipped before the server is asked.
      if (!allPeriod) {
        s.first = std::max(s.first, periodStart);
        s.last = std::min(s.last, periodEnd);
        if (s.first > s.last) continue;
      }
      auto settled = server_.AskInt(settle, [&, year = year, month = month](IMonthSettle& m) {
        return s.opening ? m.CanBuildBill(0, 0) : m.CanBuildBill(year, month);
      });
      if (!settled) return false;
      // An answer of 1 means settled, and such a stretch is only counted.
      const std::optional<Tally> stretch =
          Counts(tableId, DateText(s.first), DateText(s.last), makerText, low, high, *settled != 1);
      if (!stretch) return false;
      if (*settled == 1) {
        // In a settled stretch the month is the reason for every bill, so all three counts go to
        // settled and none to own or withoutMaker.
        tally.settled += stretch->audited + stretch->own + stretch->withoutMaker;
        continue;
      }
      tally.audited += stretch->audited;
      tally.own += stretch->own;
      tally.withoutMaker += stretch->withoutMaker;
    }
  }
  return true;
}

bool AllAuditModel::OnAudit() {
  // The text stays empty for all makers, and also when no maker is selected, where maker is -1.
  const std::string makerText = allMakers || maker < 0 || maker >= static_cast<int>(makers.size())
                                    ? std::string()
                                    : makers[maker].text;
  std::vector<int32_t> tables;
  int32_t low = firstNumber, high = lastNumber;
  Tally tally;
  if (allBillTypes) {
    // Every bill and order type, but only those the operator may audit.
    low = high = 0;
    // The zeros replace the dialog's number range, which was read for the single table m_nTableID.
    const std::optional<std::vector<int32_t>> every = BillAndOrderTables();
    if (!every) return false;
    for (int32_t table : *every) {
      const std::optional<bool> may = MayAudit(table);
      // Not knowing the right ends the run, whereas a plain no lets it go on with the next table.
      if (!may) return false;
      if (*may) {
        tables.push_back(table);
        continue;
      }
      const std::optional<Tally> refused = Counts(table, "", "", makerText, low, high, false);
      if (!refused) return false;
      tally.noRight += refused->audited + refused->own + refused->withoutMaker;
    }
  } else {
    tables.push_back(m_nTableID);
  }
  // The tables share one tally, so the message gives sums over all of them.
  for (int32_t table : tables)
    if (!AuditTable(table, makerText, low, high, tally)) return false;
  // Bills left unaudited make it a warning.
  Prompt(Report(tally), tally.audited > 0 && tally.Left() == 0 ? ui::MessageIcon::Information
                                                               : ui::MessageIcon::Warning);
  // Only an audit that audited something is logged.
  if (tally.audited > 0) session_.WriteOperationLog("执行批量审核操作");
  return true;
}

std::string AllAuditModel::Report(const Tally& tally) {
  if (tally.audited == 0 && tally.Left() == 0) return "没有需要审核的单据!";
  std::string text = tally.audited > 0
                         ? "审核成功!共审核 " + std::to_string(tally.audited) + " 张单据。"
                         : std::string("没有单据被审核。");
  if (tally.Left() == 0) return text;
  text += "\n以下 " + std::to_string(tally.Left()) + " 张单据未审核:";
  // The reasons in the words the single audit and the month check give them.
  const std::pair<int64_t, const char*> reasons[] = {
      {tally.own, "审核和录入不能为同一个人!"},
      {tally.withoutMaker, "录入人不能为空!"},
      {tally.settled, "本月已经结账!"},
      {tally.noRight, "您没有审核功能的权限!"},
  };
  // A reason with no bills gets no line: 2 under own and 1 under settled give two lines, in the
  // order of the array.
  for (const auto& [count, reason] : reasons)
    if (count > 0) text += "\n" + std::string(reason) + " (" + std::to_string(count) + " 张)";
  return text;
}

}  // namespace koval::client
